#include "editor/core/PrintSettings.h"

namespace morva {

PrintSettings& PageSettings()
{
    static PrintSettings settings;
    return settings;
}

void InitPrintSettings()
{
    PrintSettings& s = PageSettings();
    s.header = QStringLiteral("&f");
    s.footer = QStringLiteral("Page &p");
    s.leftMargin = 0.75;
    s.topMargin = 1;
    s.rightMargin = 0.75;
    s.bottomMargin = 1;
}

} // namespace morva
