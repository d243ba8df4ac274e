#pragma once
// What a translation takes from the subsystems beside the translator, handed to each run;
// null: the built-in one.
namespace morva {

class HashCommandSet;
class SpecialEncodings;

struct TranslatorParts {
    // The hash commands other than the translator's own; none: the built-in set.
    HashCommandSet* hashCommands = nullptr;
    // The expansions of the macro and Quick-lane lines; none: InstructionExpansions.
    SpecialEncodings* specialEncodings = nullptr;
};

} // namespace morva
