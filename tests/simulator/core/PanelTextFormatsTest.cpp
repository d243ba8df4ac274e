// W in a fixed-width field and the texts of X, as the print and display instructions send them.
#include "simulator/core/instructions/PanelTextFormats.h"
#include "support/simulator/StandInPorts.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

TEST(PanelTextFormats, WInAFixedWidthField)
{
    struct Case {
        const char* w;
        int width;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {"-3.14159", 6, 2, " -3.14"},
        {"12345.6", 4, 1, "####"},   // the integer part does not fit
        {"-12345.6", 4, 1, "-###"},
        {"123.456", 4, 2, " 123"},   // no room for decimals: a whole number
        {"123.5", 3, 0, "124"},      // halves away from zero
        {"2.675", 5, 2, " 2.68"},    // rounded as written, not as stored
        {"9.96", 3, 1, "###"},       // rounding to 10.0 overflows the field: filled, not cut to "0.0"
        {"99.6", 2, 0, "##"},
        {"-9.96", 4, 1, "-###"},
        {"9.94", 3, 1, "9.9"},
        {"0.5", 3, 2, "0.5"},        // decimals limited by the width
        {"NaN", 4, 1, " 0.0"},       // a text that is not a number counts as 0
        {"1.5", 9, 9, "1.5000000"},
        {"0.001", 6, 2, "  0.00"},
        {"1.5", 5, 6, ""},           // decimals above the width
        {"1.5", 0, 0, ""},
        {"1.5", 10, 2, ""},
        {"1E30", 9, 2, "#########"},
    };
    for (const Case& c : cases) {
        StandInFloatUnit floats;
        floats.w = QLatin1String(c.w);
        EXPECT_EQ(FixedWidthWText(floats, c.width, c.decimals), QLatin1String(c.text))
            << c.w << " in " << c.width << "," << c.decimals;
    }
}

TEST(PanelTextFormats, XTexts)
{
    struct Case {
        int x;
        XFormat format;
        QString text;
    };
    const Case cases[] = {
        {5, XFormat::SignedFixed, "   5"},     {200, XFormat::SignedFixed, " -56"},
        {128, XFormat::SignedFixed, "-128"},   {127, XFormat::SignedFixed, " 127"},
        {5, XFormat::SignedVariable, "5"},     {128, XFormat::SignedVariable, "-128"},
        {5, XFormat::UnsignedFixed, "  5"},    {200, XFormat::UnsignedFixed, "200"},
        {255, XFormat::UnsignedFixed, "255"},  {200, XFormat::UnsignedVariable, "200"},
        {10, XFormat::Hex, "0A"},              {255, XFormat::Hex, "FF"},
        {0, XFormat::Hex, "00"},               {-1, XFormat::Hex, "FF"},
        {65, XFormat::Character, "A"},         {233, XFormat::Character, QString(QChar(233))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatX(c.x, c.format), c.text) << c.x << " format " << int(c.format);
}

} // namespace
} // namespace morva::test
