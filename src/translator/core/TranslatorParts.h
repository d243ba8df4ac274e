#pragma once
// What a translation takes from the subsystems beside the translator, handed to each run;
// null: the built-in one.
namespace morva {

class HashCommandSet;
class ProgramRun;
class SpecialEncodings;

struct TranslatorParts {
    // The hash commands other than the translator's own; none: the built-in set.
    HashCommandSet* hashCommands = nullptr;
    // The expansions of the macro and Quick-lane lines; none: InstructionExpansions.
    SpecialEncodings* specialEncodings = nullptr;
    // The program's run, whose switches "/C" (the progress box hidden at the end) and
    // "/CompTestFile" (no box for a listing that could not be written) a run follows; none: no
    // switches.
    const ProgramRun* programRun = nullptr;
};

} // namespace morva
