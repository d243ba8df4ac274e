#include "translator/core/SpecialEncodings.h"

namespace morva {

namespace {

SpecialEncodings* installed = nullptr;

bool notTranslated(PassTwoLine& line)
{
    return line.Fail(QStringLiteral("The instruction ") + line.Mnemonic()
                     + QStringLiteral(" cannot be translated by this version of Morva/PC."));
}

} // namespace

bool SpecialEncodingsStandIn::EncodeMacro(PassTwoLine& line)
{
    return notTranslated(line);
}

bool SpecialEncodingsStandIn::EncodeQuickLane(PassTwoLine& line)
{
    return notTranslated(line);
}

SpecialEncodings& InstalledSpecialEncodings()
{
    static SpecialEncodingsStandIn standIn;
    return installed != nullptr ? *installed : standIn;
}

void InstallSpecialEncodings(SpecialEncodings* encodings)
{
    installed = encodings;
}

} // namespace morva
