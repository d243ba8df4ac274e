/*
 * Turns the values of a thermistor circuit into a polynomial from reading to temperature. Compute
 * checks the limits, runs the circuit model at evenly spaced temperatures and passes the readings
 * as x and the temperatures as y to Fit, so the curve is the inverse of the model. Samples and
 * coefficients stay in the object, and the text methods work from them, so they have rows to show
 * after a Compute and none before it. A failed Compute leaves zeros behind, not the previous fit.
 */
#include "hash/core/ThermistorFit.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/NewLine.h"

#include <algorithm>
#include <cmath>

namespace morva {

namespace {

double toCelsius(double t, TemperatureScale scale)
{
    // 212 degrees Fahrenheit gives (212 - 32) * 5 / 9 = 100.
    return scale == TemperatureScale::Fahrenheit ? (t - 32.0) * 5.0 / 9.0 : t;
}

// The plain text with a leading blank for values that are not negative.
QString signedNumberText(double value)
{
    const QString text = PlainNumberText(value);
    return text.startsWith(u'-') ? text : QStringLiteral(" ") + text;
}

// Fixed decimals, at least one digit before the point; a value that rounds to zero has no sign.
QString fixedText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // A text of just sign, zeros and point is a rounded zero: -0.004 at two decimals prints as
    // "-0.00" and becomes "0.00", while "-0.05" leaves a 5 and keeps its sign.
    if (text.startsWith(u'-') && QString(text).remove(u'-').remove(u'0').remove(u'.').isEmpty())
        text.remove(0, 1);
    return text;
}

} // namespace

QString ThermistorLimitsMessage(const ThermistorValues& v)
{
    const auto finite = [](double d) { return std::isfinite(d); };
    // This test comes first because a NaN compares unequal to everything and would pass the zero
    // checks below.
    if (!finite(v.R25) || !finite(v.Beta) || !finite(v.Rfeed) || !finite(v.Vfeed) || !finite(v.Vfs) || !finite(v.Theta)
        || !finite(v.Tmin) || !finite(v.Tmax))
        return QStringLiteral("The thermistor values must be finite numbers");
    if (v.R25 == 0)
        return QStringLiteral("R25 must not be zero");
    if (v.Beta == 0)
        return QStringLiteral("Beta must not be zero");
    if (v.Vfeed == 0)
        return QStringLiteral("Vfeed must not be zero");
    if (v.Vfs == 0)
        return QStringLiteral("Vfs must not be zero");
    if (v.Tmin == v.Tmax)
        return QStringLiteral("Tmin and Tmax must differ");
    if (v.Order < 1 || v.Order > MaxFitOrder)
        return QStringLiteral("The Order must lie between 1 and ") + QString::number(MaxFitOrder);
    return QString();
}

// Each pass computes the resistance at the temperature raised by the self-heating of the pass
// before; the first assumes none. With the default values at 25 degrees, kelvin is 298, rt is
// 10000, vout is 2.5 and the power 0.625 milliwatts, so with Theta 1 the second pass runs at
// 298.625.
std::optional<double> AdcFraction(const ThermistorValues& v, double celsius)
{
    double rise = 0;
    double vout = 0;
    for (int pass = 0; pass < 3; ++pass) {
        const double kelvin = celsius + rise + 273.0;
        // Written as a negation so that a NaN, which a rise computed from a zero rt can produce,
        // is refused too.
        if (!(kelvin > 0))
            return std::nullopt;
        const double rt = v.R25 * std::exp(v.Beta * (1.0 / kelvin - 1.0 / 298.0));
        const double divider = rt + v.Rfeed;
        if (divider == 0 || !std::isfinite(rt))
            return std::nullopt;
        vout = v.Vfeed * rt / divider;
        const double milliwatts = vout * 1000.0 * vout / rt;
        rise = milliwatts * v.Theta;
    }
    const double fraction = vout / v.Vfs;
    if (!std::isfinite(fraction))
        return std::nullopt;
    return fraction;
}

// Builds polynomials that are orthonormal over the samples, one degree per round, and adds each
// one's projection of y to the result, which avoids solving the normal equations. The order must
// be at least 0, y as long as x, and x must hold more than `order` distinct values, or a norm
// becomes zero. For x = {0, 1}, y = {1, 3} and order 1, the constant term gives 2, the linear one
// adds -1 + 2x, and the result is {1, 2, 0}.
QList<double> Fit(const QList<double>& x, const QList<double>& y, int order)
{
    const qsizetype m = x.size();
    const int d = order + 1;
    QList<double> p(m), pPrev(m, 0.0);
    // Index k holds the coefficient of x^(k - 1); index 0 stays 0.
    QList<double> cur(d + 1, 0.0), prev(d + 1, 0.0), acc(d + 1, 0.0);

    double s = std::sqrt(double(m));
    double alpha = 0, beta = 0;
    for (qsizetype i = 0; i < m; ++i) {
        // p holds the values of the current polynomial at the samples, alpha its x-weighted mean
        // and beta the projection of y on it.
        p[i] = 1.0 / s;
        alpha += x[i] * p[i] * p[i];
        beta += p[i] * y[i];
    }
    cur[1] = 1.0 / s;
    acc[1] = beta * cur[1];

    for (int j = 1; j != d;) {
        const double sPrev = s;
        const double alphaPrev = alpha;
        double sum = 0;
        for (qsizetype i = 0; i < m; ++i) {
            // The three-term recurrence makes the next polynomial orthogonal to the earlier ones.
            // In the first round pPrev is zero, so the starting value of sPrev has no effect.
            const double q = (x[i] - alphaPrev) * p[i] - sPrev * pPrev[i];
            pPrev[i] = p[i];
            p[i] = q;
            sum += q * q;
        }
        s = std::sqrt(sum);
        alpha = beta = 0;
        for (qsizetype i = 0; i < m; ++i) {
            p[i] /= s;
            alpha += x[i] * p[i] * p[i];
            beta += p[i] * y[i];
        }
        ++j;
        // Runs downward because cur[k - 1] must still be the old coefficient when cur[k] is
        // replaced.
        for (int k = j; k >= 1; --k) {
            const double c = (k > 1 ? cur[k - 1] : 0.0) - alphaPrev * cur[k] - sPrev * prev[k];
            prev[k] = cur[k];
            cur[k] = c / s;
        }
        for (int k = 1; k <= d; ++k)
            acc[k] += beta * cur[k];
    }

    QList<double> c(d + 1, 0.0);
    for (int k = 1; k <= d; ++k)
        c[k - 1] = acc[k];
    return c;
}

QString PlainNumberText(double value)
{
    // Also catches negative zero, which would otherwise print with a sign.
    if (value == 0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15).toUpper();
    // Two exponent digits at least, as "2.5E-07".
    const qsizetype e = text.indexOf(u'E');
    if (e >= 0) {
        const QChar sign = text.at(e + 1);
        QString digits = text.mid(e + 2);
        while (digits.size() < 2)
            digits.prepend(u'0');
        text = text.left(e + 1) + sign + digits;
    }
    return text;
}

void ThermistorFit::clear(int order)
{
    sampleTemp_ = QList<double>(ThermistorSampleCount, 0.0);
    sampleFraction_ = QList<double>(ThermistorSampleCount, 0.0);
    sampleResolution_ = QList<double>(ThermistorSampleCount, 0.0);
    // The same length as the list Fit returns: order + 1 coefficients and a closing zero.
    coefficients_ = QList<double>(std::max(order, 0) + 2, 0.0);
}

ThermistorFit::Outcome ThermistorFit::Compute(const ThermistorValues& v, QString* message)
{
    const QString refusal = ThermistorLimitsMessage(v);
    // A refused Order is not used to size the list, as it can be negative or very large.
    clear(refusal.isEmpty() ? v.Order : 0);
    auto fail = [this, message](Outcome outcome, const QString& text) {
        clear(0);
        if (message)
            *message = text;
        return outcome;
    };
    if (!refusal.isEmpty())
        return fail(Outcome::OutOfLimits, refusal);

    // The 101 samples make 100 steps, so 0 to 100 degrees is sampled at every whole degree. Tmin
    // may exceed Tmax; the step is then negative.
    const double step = (v.Tmax - v.Tmin) / double(ThermistorSampleCount - 1);
    for (int i = 0; i < ThermistorSampleCount; ++i) {
        sampleTemp_[i] = i * step + v.Tmin;
        // The model works in Celsius, while sampleTemp_ keeps the command's scale and so decides
        // the scale of the polynomial.
        const std::optional<double> fraction = AdcFraction(v, toCelsius(sampleTemp_[i], v.Scale));
        if (!fraction)
            return fail(Outcome::OutOfLimits,
                        QStringLiteral("The thermistor model has no value at ") + PlainNumberText(sampleTemp_[i])
                            + QStringLiteral(" degrees: the temperature lies at or below absolute zero, or Rt + Rfeed is zero"));
        if (*fraction > 1) {
            MsgBox(OverRangeMessage, BoxOkOnly);
            return fail(Outcome::OverRange, OverRangeMessage);
        }
        sampleFraction_[i] = *fraction;
    }
    // Equal neighbours would also make the divisor of the resolution below zero.
    for (int i = 1; i < ThermistorSampleCount; ++i)
        if (sampleFraction_[i] == sampleFraction_[i - 1])
            return fail(Outcome::OutOfLimits, QStringLiteral("The readings do not change over the range, so no curve can be fitted"));

    coefficients_ = Fit(sampleFraction_, sampleTemp_, v.Order);
    if (v.Bits > 0) {
        // One count as a fraction of full scale: 10 bits give 1/1024. If the reading falls by 0.01
        // over a 1 degree step, the resolution is about 0.098 degrees. The minus sign makes it
        // positive for a reading that falls with rising temperature. The last sample has no
        // successor and keeps 0.
        const double count = std::ldexp(1.0, -v.Bits);
        for (int i = 0; i + 1 < ThermistorSampleCount; ++i)
            sampleResolution_[i] = -(sampleTemp_[i + 1] - sampleTemp_[i]) * count / (sampleFraction_[i + 1] - sampleFraction_[i]);
    }
    return Outcome::Fitted;
}

QString ThermistorFit::CoefficientText(int order) const
{
    QString text = QStringLiteral("Coefficients") + NewLine;
    for (int i = 0; i <= order && i < coefficients_.size(); ++i)
        text += QStringLiteral("A(") + signedNumberText(i) + QStringLiteral(")= ") + signedNumberText(coefficients_[i]) + NewLine;
    return text;
}

namespace {

const std::array<QString, 3> ResultTitles = {QStringLiteral("Temp"), QStringLiteral("Error"), QStringLiteral("Resolution")};
const std::array<QString, 2> ResultGaps = {QStringLiteral("    "), QStringLiteral("      ")};

QString resultLine(const std::array<QString, 3>& cells, const std::array<qsizetype, 3>& widths)
{
    return cells[0].rightJustified(widths[0]) + ResultGaps[0] + cells[1].rightJustified(widths[1]) + ResultGaps[1]
        + cells[2].rightJustified(widths[2]);
}

} // namespace

QList<std::array<QString, 3>> ThermistorFit::resultCells(int order, std::array<qsizetype, 3>& widths) const
{
    QList<std::array<QString, 3>> cells;
    cells.reserve(sampleTemp_.size());
    for (int c = 0; c < 3; ++c)
        widths[c] = ResultTitles[c].size();
    for (int i = 0; i < sampleTemp_.size(); ++i) {
        const double x = sampleFraction_[i];
        // value(0) yields 0 for an empty list, so this also works before the first Compute.
        double y = coefficients_.value(0);
        for (int k = 1; k <= order && k < coefficients_.size(); ++k)
            y += coefficients_[k] * std::pow(x, k);
        cells.append({fixedText(y, 2), fixedText(y - sampleTemp_[i], 2), fixedText(sampleResolution_[i], 3)});
        for (int c = 0; c < 3; ++c)
            widths[c] = std::max(widths[c], cells.last()[c].size());
    }
    return cells;
}

QString ThermistorFit::ResultTableText(int order) const
{
    std::array<qsizetype, 3> widths{};
    QString text;
    for (const std::array<QString, 3>& row : resultCells(order, widths))
        text += resultLine(row, widths) + NewLine;
    return text;
}

QString ThermistorFit::ResultTableHeading(int order) const
{
    // The rows are computed for their widths alone, so that the heading matches a table made with
    // the same order.
    std::array<qsizetype, 3> widths{};
    resultCells(order, widths);
    return resultLine(ResultTitles, widths);
}

void CopyCoefficients(const QList<double>& coefficients, int order, ThermistorCoefficients& result)
{
    result.fill(0.0);
    // Stops at the smallest of three bounds, since a fit may have more coefficients than the
    // result has room for.
    for (int i = 0; i <= order && i <= MaxThermistorOrder && i < coefficients.size(); ++i)
        result[i] = coefficients[i];
}

int HiddenThermistorFit::ThermistorParam(const QString&, const ThermistorValues& values, ThermistorCoefficients& result)
{
    result.fill(0.0);
    ThermistorFit fit;
    QString message;
    switch (fit.Compute(values, &message)) {
    case ThermistorFit::Outcome::OutOfLimits:
        ErrorBox(message);
        return 0;
    case ThermistorFit::Outcome::OverRange:
        return 0; // the message box has been shown
    case ThermistorFit::Outcome::Fitted:
        break;
    }
    CopyCoefficients(fit.FitCoefficients(), values.Order, result);
    return -1;
}

} // namespace morva
