/*
 * Checks the polynomial that turns a thermistor divider's reading, as a fraction of full scale,
 * back into a temperature. Compute takes a set of circuit values, samples the range at 101 points
 * and fits the coefficients; the sample lists and result texts are read from the same object
 * afterwards, so Compute has to come first. Values outside the limits and readings above full
 * scale give outcomes of their own. HiddenThermistorFit wraps the same calculation for a command
 * line and reports through return values and boxes.
 */
#include "hash/core/ThermistorFit.h"
#include "support/Doubles.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>

using namespace morva;
using namespace morva::test;

namespace {

// The exact least-squares polynomial (order 5) of the default circuit's 101 samples from 0 to 100
// degrees, solved apart from this program in rational arithmetic.
const double ReferenceCoefficients[] = {141.3262281108404, -777.7312513049407, 2828.777345600176,
                                        -6018.583496124943, 6418.818981528326, -2697.721403233844};

// The tolerance is relative because the coefficients run from about 141 to 6419: it allows about
// 0.00014 on the first and 0.0064 on the largest. With an expected value of 0 only an exact match
// would pass.
void expectRelative(double actual, double expected, const char* what)
{
    EXPECT_LE(std::abs(actual - expected), 1e-6 * std::abs(expected)) << what << ": " << actual << " vs " << expected;
}

} // namespace

TEST(ThermistorFit, DefaultCircuitMatchesTheReferencePolynomial)
{
    ThermistorFit fit;
    ASSERT_EQ(fit.Compute(ThermistorValues()), ThermistorFit::Outcome::Fitted);
    const QList<double>& c = fit.FitCoefficients();
    // The list has seven places although order 5 fills only six, so the last one must stay 0.
    ASSERT_EQ(c.size(), 7);
    for (int i = 0; i <= 5; ++i)
        expectRelative(c[i], ReferenceCoefficients[i], "coefficient");
    EXPECT_EQ(c[6], 0.0);

    // The reading falls from about 0.76 of full scale to about 0.07 as the thermistor warms.
    EXPECT_NEAR(fit.SampleFraction().first(), 0.7607187267707678, 1e-12);
    EXPECT_NEAR(fit.SampleFraction().last(), 0.0694314335407603, 1e-12);
    // The sampling has to end exactly on Tmax, without rounding from repeated steps.
    EXPECT_EQ(fit.SampleTemp().last(), 100.0);
}

TEST(ThermistorFit, ResultAndCoefficientTexts)
{
    ThermistorFit fit;
    ASSERT_EQ(fit.Compute(ThermistorValues()), ThermistorFit::Outcome::Fitted);
    const QStringList rows = fit.ResultTableText(5).split("\r\n");
    ASSERT_EQ(rows.size(), 102); // 101 rows and the text after the last line break
    EXPECT_EQ(rows.last(), "");
    // Temperature, four blanks, error, six blanks, resolution, each right-aligned under its
    // title; the last row has no next point.
    const QString heading = fit.ResultTableHeading(5);
    // The rows are laid out to the width of this heading, so a change to a title shifts the
    // expected rows as well.
    EXPECT_EQ(heading, " Temp    Error      Resolution");
    // The four and six literal blanks separate the columns; the leading " *" takes up the padding
    // of the temperature.
    const QRegularExpression row(R"(^ *-?\d+\.\d\d    *-?\d+\.\d\d      *-?\d+\.\d\d\d$)");
    for (int i = 0; i < 101; ++i) {
        EXPECT_TRUE(row.match(rows[i]).hasMatch()) << rows[i].toStdString();
        EXPECT_EQ(rows[i].size(), heading.size()) << rows[i].toStdString();
    }
    // The first sample is at 0 degrees and the polynomial gives -0.52 there, so the fitted
    // temperature and its error are the same number.
    EXPECT_EQ(rows[0], "-0.52    -0.52           0.102");
    EXPECT_TRUE(rows[100].endsWith("      0.000"));
    // Errors within about a degree, resolutions positive as the reading falls.
    for (int i = 0; i < 101; ++i) {
        // Splitting at blanks leaves temperature, error and resolution as columns 0, 1 and 2.
        const QStringList columns = rows[i].split(' ', Qt::SkipEmptyParts);
        EXPECT_LT(std::abs(columns[1].toDouble()), 1.0);
        if (i < 100)
            EXPECT_GT(columns[2].toDouble(), 0.0);
    }

    const QStringList lines = fit.CoefficientText(5).split("\r\n");
    EXPECT_EQ(lines[0], "Coefficients");
    // Only the leading digits are compared, so differences in the last places don't matter. The
    // blank before 141 is the place where a minus sign would stand.
    EXPECT_TRUE(lines[1].startsWith("A( 0)=  141.32622811084")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("A( 1)= -777.7312513049")) << lines[2].toStdString();
    EXPECT_EQ(lines.size(), 8);
}

TEST(ThermistorFit, NumberTexts)
{
    EXPECT_EQ(PlainNumberText(25.5), "25.5");
    EXPECT_EQ(PlainNumberText(-3.25), "-3.25");
    EXPECT_EQ(PlainNumberText(0), "0");
    // Small values switch to an exponent with a sign and two digits, while 10000 above stays
    // plain.
    EXPECT_EQ(PlainNumberText(2.5e-7), "2.5E-07");
    EXPECT_EQ(PlainNumberText(10000), "10000");
    EXPECT_EQ(PlainNumberText(1.0 / 3), "0.333333333333333");
    // The text reads back as the value to 15 digits.
    const double v = -2697.721403233844;
    // With four digits before the point, 15 digits leave 11 decimals, which is where the tolerance
    // of 1e-11 comes from.
    EXPECT_NEAR(PlainNumberText(v).toDouble(), v, 1e-11);
}

TEST(ThermistorFit, FahrenheitFitGivesFahrenheit)
{
    ThermistorValues celsius;
    ThermistorValues fahrenheit;
    fahrenheit.Scale = TemperatureScale::Fahrenheit;
    // 32 and 212 degrees Fahrenheit are 0 and 100 Celsius, so both fits sample the same physical
    // points.
    fahrenheit.Tmin = 32;
    fahrenheit.Tmax = 212;
    ThermistorFit c, f;
    ASSERT_EQ(c.Compute(celsius), ThermistorFit::Outcome::Fitted);
    ASSERT_EQ(f.Compute(fahrenheit), ThermistorFit::Outcome::Fitted);
    // The same readings; T(F) = 1.8 T(C) + 32.
    for (int i = 0; i < 101; ++i)
        EXPECT_NEAR(f.SampleFraction()[i], c.SampleFraction()[i], 1e-12);
    // The offset of 32 goes into the constant term only: 1.8 times 141.326 plus 32 is about
    // 286.387. The other coefficients are just multiplied by 1.8.
    expectRelative(f.FitCoefficients()[0], 1.8 * c.FitCoefficients()[0] + 32, "A(0)");
    for (int i = 1; i <= 5; ++i)
        expectRelative(f.FitCoefficients()[i], 1.8 * c.FitCoefficients()[i], "A(i)");
}

TEST(ThermistorFit, DownwardRangeFitsTheSameCurve)
{
    ThermistorValues down;
    // Tmin may lie above Tmax. The samples are then the same temperatures in reverse order, which
    // can't change a least-squares fit beyond rounding.
    down.Tmin = 100;
    down.Tmax = 0;
    ThermistorFit up, fit;
    ASSERT_EQ(up.Compute(ThermistorValues()), ThermistorFit::Outcome::Fitted);
    ASSERT_EQ(fit.Compute(down), ThermistorFit::Outcome::Fitted);
    for (int i = 0; i <= 5; ++i)
        expectRelative(fit.FitCoefficients()[i], up.FitCoefficients()[i], "coefficient");
}

TEST(ThermistorFit, OverRangingStopsWithAMessageBox)
{
    ThermistorValues values;
    // The default circuit reads up to about 0.76 of full scale, so doubling the feed takes the
    // reading past 1.
    values.Vfeed = 10; // twice the full scale
    ThermistorFit fit;
    EXPECT_EQ(fit.Compute(values), ThermistorFit::Outcome::OverRange);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text, OverRangeMessage);
    // A stopped fit leaves its coefficients at 0, so a caller has to look at the outcome before
    // using them.
    for (double c : fit.FitCoefficients())
        EXPECT_EQ(c, 0.0);

    // A fraction of exactly 1 is not over-ranging: at 25 degrees Rt is R25, which equals Rfeed, so
    // the divider gives half of Vfeed, the full scale.
    ThermistorValues exact;
    exact.Theta = 0;
    // With Vfeed at 5, half of it is 2.5 and the first fraction comes out as exactly 1.0. Only
    // values above 1 may stop the fit.
    exact.Vfs = 2.5;
    exact.Tmin = 25;
    // The box from the first part has to go, or the check for no box at the end would fail.
    Doubles().messages.boxes.clear();
    EXPECT_EQ(fit.Compute(exact), ThermistorFit::Outcome::Fitted);
    EXPECT_EQ(fit.SampleFraction().first(), 1.0);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
}

TEST(ThermistorFit, ValuesOutsideTheLimitsAreRefused)
{
    struct Case {
        const char* what;
        void (*change)(ThermistorValues&);
    };
    // Each row spoils otherwise valid defaults in one respect, so the refusal can be put down to
    // it; the last row needs several values to bring Rt + Rfeed to zero. Orders 0 and 101 lie just
    // outside the accepted range of 1 to 100.
    const Case cases[] = {
        {"zero R25", [](ThermistorValues& v) { v.R25 = 0; }},
        {"zero Beta", [](ThermistorValues& v) { v.Beta = 0; }},
        {"zero Vfeed", [](ThermistorValues& v) { v.Vfeed = 0; }},
        {"zero Vfs", [](ThermistorValues& v) { v.Vfs = 0; }},
        {"equal limits", [](ThermistorValues& v) { v.Tmax = v.Tmin; }},
        {"negative order (would never end)", [](ThermistorValues& v) { v.Order = -3; }},
        {"order 0", [](ThermistorValues& v) { v.Order = 0; }},
        {"order above the samples", [](ThermistorValues& v) { v.Order = 101; }},
        {"below absolute zero", [](ThermistorValues& v) { v.Tmin = -300; }},
        {"Rt + Rfeed zero", [](ThermistorValues& v) {
             v.R25 = -10000; // at 25 degrees Rt is R25 exactly
             v.Theta = 0;
             v.Tmin = 25;
             v.Tmax = 30;
         }},
    };
    for (const Case& c : cases) {
        ThermistorValues values;
        c.change(values);
        ThermistorFit fit;
        QString message;
        // The reason for a refusal goes into the string passed in, and no message box is shown. An
        // over-range stop does show one.
        EXPECT_EQ(fit.Compute(values, &message), ThermistorFit::Outcome::OutOfLimits) << c.what;
        EXPECT_FALSE(message.isEmpty()) << c.what;
        EXPECT_TRUE(Doubles().messages.boxes.isEmpty()) << c.what;
    }
    // Order 100 is the most the samples allow.
    ThermistorValues highest;
    highest.Order = 100;
    ThermistorFit fit;
    // The check is only that order 100 passes the limits; how such a high order ends is left open.
    EXPECT_NE(fit.Compute(highest), ThermistorFit::Outcome::OutOfLimits);
}

TEST(ThermistorFit, HiddenFitRefusesOrStopsOrContinues)
{
    HiddenThermistorFit hidden;
    ThermistorCoefficients result;
    // Filling with 7 beforehand shows that the call writes every place, including the unused last
    // one, which must become 0.
    result.fill(7);
    // Success is -1 here and 0 means refused or stopped, the reverse of what HashCommands::Run
    // returns.
    EXPECT_EQ(hidden.ThermistorParam("#THERMISTOR", ThermistorValues(), result), -1);
    expectRelative(result[5], ReferenceCoefficients[5], "A(5)");
    EXPECT_EQ(result[6], 0.0);

    ThermistorValues zero;
    zero.R25 = 0;
    EXPECT_EQ(hidden.ThermistorParam("#THERMISTOR", zero, result), 0);
    // The wrapper reports refused values in an error box, as Compute itself shows nothing for
    // them.
    EXPECT_EQ(Doubles().errorBox.shown.size(), 1);

    ThermistorValues over;
    over.Rfeed = 100; // a stiff divider over-ranges
    over.Vfeed = 10;
    EXPECT_EQ(hidden.ThermistorParam("#THERMISTOR", over, result), 0);
    // The over-range stop shows its own message box. The count of 1 also means that the refusal
    // above added none.
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
}
