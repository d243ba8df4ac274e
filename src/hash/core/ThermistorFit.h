#pragma once
// The thermistor curve fit: the divider circuit modelled at 101 temperatures over a range, and
// the least-squares polynomial that gives the temperature from the analog reading (a fraction of
// full scale). It runs without a window; the fit window shows and drives it.
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace morva {

enum class TemperatureScale { Celsius = 1, Fahrenheit = 2 };

// The values of one fit, as a command or the sandbox gives them. Tmin and Tmax are in `Scale`,
// and so is the temperature the polynomial gives.
struct ThermistorValues {
    double R25 = 10000;
    double Beta = 3840;
    double Rfeed = 10000;
    double Vfeed = 5;
    double Vfs = 5;
    double Theta = 1;
    double Tmin = 0;
    double Tmax = 100;
    int Order = 5;
    int Bits = 10;
    TemperatureScale Scale = TemperatureScale::Celsius;
};

// A(0) .. A(20), the coefficients a command receives.
inline constexpr int MaxThermistorOrder = 20;
using ThermistorCoefficients = std::array<double, MaxThermistorOrder + 1>;

// The highest order the fit can make from its samples.
inline constexpr int ThermistorSampleCount = 101;
inline constexpr int MaxFitOrder = ThermistorSampleCount - 1;

// Why values cannot be fitted, checked before any sample is computed; empty when they can.
QString ThermistorLimitsMessage(const ThermistorValues& values);

// The reading at `celsius` as a fraction of full scale, with three passes of self-heating; empty
// when the model has no value there (a zero divider or a temperature at or below absolute zero).
std::optional<double> AdcFraction(const ThermistorValues& values, double celsius);

// The least-squares polynomial of degree `order` through (x[i], y[i]): c[0 .. order] receive the
// power coefficients and c[order + 1] is 0. Built from orthonormal polynomials.
QList<double> Fit(const QList<double>& x, const QList<double>& y, int order);

// A number as the sandbox boxes and the generated data lines write it: up to 15 significant
// digits, no leading blank, exponent form for very large and very small magnitudes.
QString PlainNumberText(double value);

class ThermistorFit {
public:
    enum class Outcome { Fitted, OutOfLimits, OverRange };

    // Models the circuit, fits the polynomial and works out the resolution column. On a failure
    // the samples and coefficients are all zero and `message` says why; over-ranging is also
    // shown in a message box, as it stops the sample run.
    Outcome Compute(const ThermistorValues& values, QString* message = nullptr);

    // "Coefficients" and one "A( i)= value" line per coefficient.
    QString CoefficientText(int order) const;
    // One line per sample: the polynomial's temperature, its error and the resolution, each
    // right-aligned in a column as wide as its longest number or its title, four blanks after the
    // temperature and six after the error. In a fixed-pitch font each number stands under the end
    // of its title in ResultTableHeading.
    QString ResultTableText(int order) const;
    // "Temp", "Error" and "Resolution" over the columns of ResultTableText.
    QString ResultTableHeading(int order) const;

    const QList<double>& SampleTemp() const { return sampleTemp_; }
    const QList<double>& SampleFraction() const { return sampleFraction_; }
    const QList<double>& SampleResolution() const { return sampleResolution_; }
    const QList<double>& FitCoefficients() const { return coefficients_; }

private:
    void clear(int order);
    // The numbers of the result table, a row per sample, and each column's width.
    QList<std::array<QString, 3>> resultCells(int order, std::array<qsizetype, 3>& widths) const;

    QList<double> sampleTemp_;
    QList<double> sampleFraction_;
    QList<double> sampleResolution_;
    QList<double> coefficients_;
};

inline const QString OverRangeMessage = QStringLiteral(
    "The values given lead to over-ranging the analog input. You must either reduce Vfeed or increase Rfeed");

// Told when a command's fit failed and the translation stops for it.
inline const QString FitStoppedMessage = QStringLiteral(
    "The translation has stopped: no curve could be fitted for this #THERMISTOR command, so it has no "
    "coefficients to give the board.");

// The fit of one #THERMISTOR command. The window implements it; without one the fit runs hidden.
class ThermistorFitter {
public:
    virtual ~ThermistorFitter() = default;
    // Fits the command's values and fills result(0 .. Order); -1 to go on translating, 0 to stop
    // (after a refusal or over-ranging, whose message has been shown, or the user's choice).
    virtual int ThermistorParam(const QString& sourceLineText, const ThermistorValues& values,
                                ThermistorCoefficients& result) = 0;
};

// The fit with no window: the command asked for no display, or there is no window to show.
// Values outside the limits are refused in the error box; over-ranging stops the translation.
class HiddenThermistorFit : public ThermistorFitter {
public:
    int ThermistorParam(const QString& sourceLineText, const ThermistorValues& values,
                        ThermistorCoefficients& result) override;
};

// Copies the coefficients of a fit into a command's result (the rest zero).
void CopyCoefficients(const QList<double>& coefficients, int order, ThermistorCoefficients& result);

} // namespace morva
