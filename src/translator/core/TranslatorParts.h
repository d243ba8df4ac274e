#pragma once
// What a translation takes from the subsystems beside the translator, handed to each run;
// null: the built-in one.
namespace morva {

class HashCommandSet;
class SpecialEncodings;
struct TranslatorState;

struct TranslatorParts {
    // The hash commands other than the translator's own; none: the built-in set.
    HashCommandSet* hashCommands = nullptr;
    // The expansions of the macro and Quick-lane lines; none: InstructionExpansions.
    SpecialEncodings* specialEncodings = nullptr;
    // The translator's values that the window's settings, its abandon question and the
    // documents' translations share (app/ hands the program's over); none: the window's own.
    TranslatorState* translator = nullptr;
};

} // namespace morva
