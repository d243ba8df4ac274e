// The thermistor fit window: the wait ends on Continue, Stop or Esc; a failed fit never
// continues; the sandbox recalculates, copies its command line and ends the wait with Bits 0.
#include "hash/ui/frmThermistorHash.h"
#include "support/Doubles.h"
#include "shell/FakeMonitors.h"
#include "shell/ui/WindowsOnScreen.h"
#include "support/ui/ScreenFits.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <iostream>

namespace morva::test {
namespace {

class ThermistorWindow : public ::testing::Test {
protected:
    template <typename T>
    T* child(const char* name)
    {
        T* widget = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* name) { child<QPushButton>(name)->click(); }
    // Runs `step` on the first pass of the wait, then a safety Stop after a few passes.
    int runWaiting(const ThermistorValues& values, std::function<void()> step)
    {
        int passes = 0;
        Doubles().pump.onPump = [&] {
            if (++passes == 1)
                step();
            else if (passes > 20)
                click("cmdCancel");
        };
        const int answer = window.ThermistorParam("#THERMISTOR Params(10000, 3840)", values, result);
        Doubles().pump.onPump = nullptr;
        return answer;
    }

    frmThermistorHash window;
    ThermistorCoefficients result{};
};

TEST_F(ThermistorWindow, ContinueStopAndEscEndTheWait)
{
    bool visibleWhileWaiting = false;
    EXPECT_EQ(runWaiting(ThermistorValues(), [&] {
                  visibleWhileWaiting = window.isVisible();
                  click("cmdContinue");
              }),
              -1);
    EXPECT_TRUE(visibleWhileWaiting);
    EXPECT_FALSE(window.isVisible());
    EXPECT_NEAR(result[5], -2697.721403233844, 1e-6 * 2697.7);
    EXPECT_EQ(child<QLabel>("lblSourceLine")->text(), "#THERMISTOR Params(10000, 3840)");
    const QString table = child<QPlainTextEdit>("txtResult")->toPlainText();
    EXPECT_TRUE(table.startsWith("-0.52    -0.52           0.102\n")) << table.left(40).toStdString();
    EXPECT_TRUE(table.contains("      0.000"));
    EXPECT_TRUE(child<QPlainTextEdit>("txtCoefficients")->toPlainText().startsWith("Coefficients\nA( 0)=  141.32"));

    EXPECT_EQ(runWaiting(ThermistorValues(), [&] { click("cmdCancel"); }), 0);

    EXPECT_EQ(runWaiting(ThermistorValues(), [&] {
                  QTest::keyClick(child<QLineEdit>("txtBits"), Qt::Key_Escape);
              }),
              -1);
}

TEST_F(ThermistorWindow, AFailedFitNeverContinues)
{
    ThermistorValues over;
    over.Vfeed = 10;
    EXPECT_EQ(runWaiting(over, [&] { click("cmdContinue"); }), 0);
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
    for (double c : result)
        EXPECT_EQ(c, 0.0);
    // Continue cannot go on: the user is told that the translation stopped, and why.
    const QString stopped = FitStoppedMessage + "\r\n\r\n" + OverRangeMessage + ".";
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(Doubles().errorBox.shown.at(0).text, stopped);
    // Stop was the user's own choice: nothing more to tell.
    EXPECT_EQ(runWaiting(over, [&] { click("cmdCancel"); }), 0);
    EXPECT_EQ(Doubles().errorBox.shown.size(), 1);

    // Without a display the window never shows and never waits, and tells the stop as well.
    over.Bits = 0;
    Doubles().pump.calls = 0;
    EXPECT_EQ(window.ThermistorParam("x", over, result), 0);
    EXPECT_EQ(Doubles().pump.calls, 0);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(Doubles().errorBox.shown.size(), 2);
    EXPECT_EQ(Doubles().errorBox.shown.at(1).text, stopped);
    Doubles().errorBox.shown.clear();

    // Values outside the fit's limits: a message, then stop.
    ThermistorValues zero;
    zero.R25 = 0;
    EXPECT_EQ(window.ThermistorParam("x", zero, result), 0);
    EXPECT_EQ(Doubles().errorBox.shown.value(0).text, "R25 must not be zero");
    EXPECT_FALSE(window.isVisible());
}

// Each number of the result table ends under the end of its column's title, on the screen: a
// range from below zero to above a hundred gives temperatures of several widths.
TEST_F(ThermistorWindow, TheResultColumnsStandUnderTheirTitles)
{
    ThermistorValues values;
    values.Tmin = -40;
    values.Tmax = 150;
    values.Bits = 12;
    EXPECT_EQ(runWaiting(values,
                         [&] {
                             auto* heading = child<QLabel>("lblResultHeading");
                             auto* table = child<QPlainTextEdit>("txtResult");
                             const QString titles = heading->text();
                             QList<qsizetype> ends;
                             for (const char* title : {"Temp", "Error", "Resolution"}) {
                                 const qsizetype at = titles.indexOf(QLatin1String(title));
                                 ASSERT_GE(at, 0) << title;
                                 ends.append(at + qsizetype(qstrlen(title)));
                             }
                             const int headingLeft = heading->mapTo(&window, heading->contentsRect().topLeft()).x();
                             QTextDocument* document = table->document();
                             ASSERT_EQ(document->blockCount(), 102);
                             for (int row = 0; row < 101; ++row) {
                                 const QTextBlock line = document->findBlockByNumber(row);
                                 const QString text = line.text();
                                 for (const qsizetype end : ends) {
                                     ASSERT_LE(end, text.size()) << text.toStdString();
                                     EXPECT_TRUE(text.at(end - 1).isDigit() && (end == text.size() || text.at(end) == u' '))
                                         << row << ": " << text.toStdString() << " under " << titles.toStdString();
                                 }
                                 if (row % 50 != 0)
                                     continue;
                                 // Where the eye sees it: the same font, the same left edge.
                                 EXPECT_EQ(heading->font(), table->font());
                                 for (const qsizetype end : ends) {
                                     QTextCursor at(line);
                                     at.setPosition(line.position() + int(end));
                                     const int inTable = table->viewport()->mapTo(&window, table->cursorRect(at).topLeft()).x();
                                     const int underTitle = headingLeft + heading->fontMetrics().horizontalAdvance(titles.left(end));
                                     EXPECT_NEAR(inTable, underTitle, 1) << row << " column end " << end;
                                 }
                             }
                             click("cmdContinue");
                         }),
              -1);
}

TEST_F(ThermistorWindow, NoDisplayContinuesAtOnce)
{
    ThermistorValues values;
    values.Bits = 0;
    EXPECT_EQ(window.ThermistorParam("x", values, result), -1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_NE(result[0], 0.0);
}

TEST_F(ThermistorWindow, SandboxRecalculatesCopiesAndEndsTheWaitWithBitsZero)
{
    ThermistorValues values;
    values.Scale = TemperatureScale::Fahrenheit;
    values.Tmin = 32;
    values.Tmax = 212;
    const int answer = runWaiting(values, [&] {
        click("cmdSandBox");
        EXPECT_TRUE(window.SandboxOpen());
        auto* copy = child<QPushButton>("cmdCopy");
        child<QLineEdit>("txtOrder")->setText("4");
        EXPECT_FALSE(copy->isEnabled());
        click("cmdRecalc");
        EXPECT_TRUE(copy->isEnabled());
        EXPECT_EQ(child<QPlainTextEdit>("txtCoefficients")->toPlainText().count("A("), 5);

        // A typed letter in R25 is dropped; digits pass.
        QLineEdit* r25 = child<QLineEdit>("txtR25");
        r25->setFocus();
        r25->setText("");
        QTest::keyClicks(r25, "1x2");
        EXPECT_EQ(r25->text(), "12");
        r25->setText("10000");

        child<QLineEdit>("txtTheta")->setText("");
        click("cmdRecalc");
        click("cmdCopy");
        EXPECT_EQ(QApplication::clipboard()->text(),
                  "# Thermistor Params(10000, 3840) Feed(5, 5, 10000) RangeF(32, 212) Order(4) Display(10)");

        // Values outside the limits keep the last result and say why.
        const QString before = child<QPlainTextEdit>("txtResult")->toPlainText();
        child<QLineEdit>("txtVfs")->setText("0");
        click("cmdRecalc");
        EXPECT_EQ(child<QPlainTextEdit>("txtResult")->toPlainText(), before);
        EXPECT_TRUE(child<QLabel>("lblStatus")->text().startsWith("Vfs must not be zero"));
        child<QLineEdit>("txtVfs")->setText("5");

        // Recalculate with Bits 0 ends the wait as Continue does.
        child<QLineEdit>("txtBits")->setText("0");
        click("cmdRecalc");
    });
    EXPECT_EQ(answer, -1);
    // The command's own values: Fahrenheit, order 5, A(0) near 1.8 * 141.33 + 32.
    EXPECT_NEAR(result[0], 1.8 * 141.3262281108404 + 32, 1e-4);
    EXPECT_NE(result[5], 0.0);
}

// On the screens the program starts on, at every scale: the window lies whole on the work area
// below the main window's menu bar, or is cut with every control still reached. On 800 x 600 at
// twice the scale (a work area of 400 x 300) it shows cut to the work area, and its Continue
// button can be scrolled into view and clicked (at its own size, 668 x 430, it lay past the
// screen's foot).
TEST_F(ThermistorWindow, OnEveryScreenAtEveryScaleItsControlsCanBeReached)
{
    std::string table = ScreenFitsTableHead();
    ExpectReachableOnEveryScreen("frmThermistorHash", &window, table);
    std::cout << table;

    FakeMonitors monitors;
    const QRect work(0, 0, 400, 300);
    monitors.Add(1, work, work);
    monitors.ratio = 2;
    ScopedMonitorPlatform scope(&monitors);
    // The frame this platform puts round a window, as seen round the windows shown before.
    NoteFrame(&window, QMargins(2, 2, 2, 2));
    QSize shown;
    bool reached = false;
    EXPECT_EQ(runWaiting(ThermistorValues(), [&] {
                  shown = window.frameGeometry().size();
                  auto* view = window.findChild<QScrollArea*>();
                  QPushButton* button = child<QPushButton>("cmdContinue");
                  if (!view || !button)
                      return;
                  view->ensureWidgetVisible(button, 0, 0);
                  const QRect at(button->mapTo(&window, QPoint(0, 0)), button->size());
                  reached = window.rect().contains(at);
                  if (reached)
                      QTest::mouseClick(button, Qt::LeftButton);
              }),
              -1);
    EXPECT_TRUE(shown.width() <= work.width() && shown.height() <= work.height())
        << shown.width() << "x" << shown.height() << " is larger than the work area";
    EXPECT_TRUE(reached) << "Continue cannot be scrolled into view";
    NoteFrame(&window, QMargins());
}

} // namespace
} // namespace morva::test
