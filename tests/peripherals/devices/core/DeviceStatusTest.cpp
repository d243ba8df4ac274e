// The quadrature counter, the serial-device status panel and the network status: what each
// accepts and reports, and their settings sections of placement lines only.
#include "peripherals/devices/core/NetworkStatus.h"
#include "peripherals/devices/core/QuadratureCounter.h"
#include "peripherals/devices/core/SerialDeviceStatus.h"
#include "support/SettingsSections.h"
#include "shell/core/windows/RequestCodes.h"
#include "support/Doubles.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

// The rows run one after another on the same counter, so a refused text shows what the row before
// it left in the box.
TEST(QuadratureCounterTest, CountAndRateBoxesRefuseWhatIsOutOfRange)
{
    QuadratureCounter qc;
    qc.CreateQuadratureCells();
    EXPECT_EQ(qc.RateText(), QStringLiteral("1000"));
    EXPECT_EQ(qc.Rate(), 1000);

    struct Case {
        const char* text;
        const char* shown;
        double count;
    };
    // The accepted range is that of a signed 24-bit number, -8388608 to 8388607. One step beyond
    // it, 8388608, leaves the earlier -8388608 standing. Empty and non-numeric text stay in the
    // box but count as 0.
    const Case counts[] = {
        {"9000000", "0", 0}, {"-8388608", "-8388608", -8388608}, {"8388608", "-8388608", -8388608},
        {"8388607", "8388607", 8388607}, {"", "", 0}, {"abc", "abc", 0},
    };
    for (const Case& c : counts) {
        qc.SetCountText(QLatin1String(c.text));
        EXPECT_EQ(qc.CountText(), QLatin1String(c.shown)) << c.text;
        EXPECT_EQ(qc.Count(), c.count) << c.text;
    }
    EXPECT_EQ(Doubles().sounds.beeps, 0) << "the count box does not beep";

    // The count field holds the expected rate here. 3000 is the highest rate accepted; 3001 and -1
    // leave it unchanged, while an empty box is allowed and means 0.
    const Case rates[] = {{"3000", "3000", 3000}, {"3001", "3000", 3000}, {"-1", "3000", 3000}, {"", "", 0}};
    int beeps = 0;
    for (const Case& c : rates) {
        qc.SetRateText(QLatin1String(c.text));
        EXPECT_EQ(qc.RateText(), QLatin1String(c.shown)) << c.text;
        EXPECT_EQ(qc.Rate(), c.count) << c.text;
        // A beep is expected exactly where the text was refused, which is the case for two of the
        // four rows.
        if (QLatin1String(c.text) != QLatin1String(c.shown))
            ++beeps;
    }
    EXPECT_EQ(Doubles().sounds.beeps, beeps);
}

TEST(QuadratureCounterTest, CountsBySimulatedTimeAndReportsMiscountOnce)
{
    QuadratureCounter qc;
    qc.CreateQuadratureCells();
    qc.AdvanceQuadrature(1);
    EXPECT_EQ(qc.CountText(), QStringLiteral("0")) << "stopped";
    EXPECT_TRUE(qc.TakesTypedCount());

    qc.SetMode(QuadCountUp);
    EXPECT_FALSE(qc.TakesTypedCount());
    // The count moves by time times rate: 0.5 * 1000 = 500 up, then 0.75 * 1000 = 750 down, which
    // gives -250.
    qc.AdvanceQuadrature(0.5);
    EXPECT_EQ(qc.CountText(), QStringLiteral("500"));
    qc.SetMode(QuadCountDown);
    qc.AdvanceQuadrature(0.75);
    EXPECT_EQ(qc.CountText(), QStringLiteral("-250"));
    // The shown whole number replaces the fraction.
    qc.SetMode(QuadCountUp);
    // 0.0006 * 1000 = 0.6 takes the count to -249.4, shown as -249. The count read back is that
    // whole number, so fractions do not build up between steps.
    qc.AdvanceQuadrature(0.0006);
    EXPECT_EQ(qc.Count(), -249);

    CallArgs args;
    EXPECT_EQ(qc.CallForm(QuadratureResetPeripheral, args), 0);
    EXPECT_EQ(qc.CountText(), QStringLiteral("0"));
    EXPECT_EQ(qc.Mode(), QuadCountUp) << "reset keeps the mode";
    EXPECT_EQ(qc.RateText(), QStringLiteral("1000"));

    qc.SetMiscount(true);
    // Taking the miscount returns -1 and clears the flag in the same call, so a second request
    // gets 0.
    EXPECT_EQ(qc.CallForm(QuadratureTakeMiscount, args), -1);
    EXPECT_FALSE(qc.Miscount());
    EXPECT_EQ(qc.CallForm(QuadratureTakeMiscount, args), 0);
}

// The test sets the window state directly. Status notifications are ignored because the tests read
// the status from the panel itself.
class FakeTspView : public TspView {
public:
    PlaceableWindow& Placement() override { return window; }
    TspWindowState WindowState() const override { return state; }
    void StatusChanged(bool) override {}

    StoredPlacement window;
    TspWindowState state;
};

TEST(SerialDeviceStatusTest, StatusByWindowState)
{
    // The status after the transfer and the one reported are kept apart because the query can
    // itself change the status.
    struct Case {
        bool shown;
        bool minimised;
        int before;
        int afterTransfer;
        int reported; // by GetTspStatus after the transfer
    };
    const Case cases[] = {
        {false, false, TspErr, TspErr, TspErr},   // hidden: nothing changes
        {true, false, TspData, TspBusy, TspBusy}, // shown and normal
        {true, true, TspData, TspIdle, TspIdle},  // minimised: idle
        {false, true, TspData, TspData, TspIdle}, // hidden but minimised: the query switches it
    };
    for (const Case& c : cases) {
        SerialDeviceStatus panel;
        FakeTspView view;
        panel.AttachView(&view);
        view.state = {c.shown, c.minimised};
        EXPECT_EQ(panel.Status(), TspErr) << "a new panel starts at Err";
        // The hidden row keeps the initial Err, so it also shows that a transfer does not move a
        // new panel away from it.
        if (c.before != TspErr)
            panel.Select(c.before);
        CallArgs args;
        panel.CallForm(TspBeginTransfer, args);
        // Read before the query below, which turns the hidden but minimised row from Data into
        // Idle; in the reverse order that row would fail.
        EXPECT_EQ(panel.Status(), c.afterTransfer) << c.shown << c.minimised;
        EXPECT_EQ(panel.CallForm(TspGetStatus, args), c.reported) << c.shown << c.minimised;
        // The view is declared after the panel and so is destroyed first; detaching it keeps the
        // panel from holding a pointer to a dead view.
        panel.AttachView(nullptr);
    }
    // Closing destroys the panel; the next one starts at Err; reset selects Idle.
    SerialDeviceStatus panel;
    panel.Select(TspData);
    FakeTspView view;
    panel.AttachView(&view);
    // Detaching the view stands for closing: it discards the selected Data. The reset afterwards
    // works without a view attached.
    panel.AttachView(nullptr);
    EXPECT_EQ(panel.GetTspStatus(), TspErr);
    panel.ResetPeripheral();
    EXPECT_EQ(panel.GetTspStatus(), TspIdle);
}

TEST(SerialDeviceStatusTest, WindowMenuWarnsWhenShown)
{
    SerialDeviceStatus panel;
    panel.ToggleShown();
    // Stops the test if no box appeared, since the next lines read the first one.
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.at(0).text, SerialDeviceStatus::DiscontinuedWarning());
    EXPECT_EQ(Doubles().messages.boxes.at(0).title, QStringLiteral("Warning"));
    panel.ToggleShown();
    EXPECT_EQ(Doubles().messages.boxes.size(), 1) << "hiding it says nothing";
}

TEST(NetworkStatusTest, IdleFlagInAutomaticAndManualMode)
{
    NetworkStatus network;
    EXPECT_EQ(network.Idle(), 255) << "ticked at start";
    EXPECT_FALSE(network.IdleBoxEnabled());
    // In automatic mode the flag follows the calls: Start makes it 0 and Stopp makes it 255, while
    // the box stays disabled.
    network.Start();
    EXPECT_EQ(network.Idle(), 0);
    network.Stopp();
    EXPECT_EQ(network.Idle(), 255);

    network.SetAutomatic(false);
    EXPECT_TRUE(network.IdleBoxEnabled());
    EXPECT_EQ(network.Idle(), 255) << "switching the mode keeps the tick";
    network.Start();
    EXPECT_EQ(network.Idle(), 255);
    // In manual mode only the tick counts. Stopp would give 255 in automatic mode, but the cleared
    // tick keeps it at 0.
    network.SetIdleTicked(false);
    network.Stopp();
    EXPECT_EQ(network.Idle(), 0);
}

TEST(DeviceSettingsTest, ExtraLinesAreInvalidItems)
{
    QuadratureCounter qc;
    SerialDeviceStatus tsp;
    NetworkStatus network;
    // All three windows are driven through their common request interface, so one body checks the
    // same section layout for each.
    for (CallFormTarget* window : {static_cast<CallFormTarget*>(&qc), static_cast<CallFormTarget*>(&tsp),
                                   static_cast<CallFormTarget*>(&network)}) {
        CallArgs args;
        window->CallForm(RequestSaveSettings, args);
        EXPECT_TRUE(args.at(6).startsWith(QStringLiteral("WINDOWSTATE=")));
        EXPECT_TRUE(args.at(7).isEmpty());

        // Feeds the window's own saved lines back with two unknown ones appended, so the invalid
        // item can only come from those.
        SettingsReader section = SectionReader(args.list() + QStringList{"EXTRA=1", "MORE=2"});
        // The cast goes from one base of the window to another; as a reference cast it throws if a
        // window does not own settings.
        dynamic_cast<SettingsOwner&>(*window).LoadSettings(section);
        EXPECT_EQ(section.InvalidItem(), QStringLiteral("MORE=2")) << "the last one wins";
    }
}

} // namespace
} // namespace morva::test
