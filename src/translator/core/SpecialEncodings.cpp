#include "translator/core/SpecialEncodings.h"
#include "translator/core/InstructionExpansions.h"

namespace morva {

namespace {

SpecialEncodings* installed = nullptr;

} // namespace

SpecialEncodings& InstalledSpecialEncodings()
{
    static InstructionExpansions expansions;
    return installed != nullptr ? *installed : expansions;
}

void InstallSpecialEncodings(SpecialEncodings* encodings)
{
    installed = encodings;
}

} // namespace morva
