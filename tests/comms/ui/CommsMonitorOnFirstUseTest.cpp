// The comms monitor made when it is first shown: while hidden, what the link and the simulator
// write to it makes no window, and the window made later shows what a window made at once would.
#include "comms/core/SerialPortControl.h"
#include "comms/ui/CommsMonitorOnFirstUse.h"
#include "comms/ui/frmCommMon.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/core/windows/WindowRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <functional>
#include <gtest/gtest.h>

namespace morva {
namespace {

// What the link and the simulator write while the monitor is hidden.
template <typename Monitor>
void writeAsTheLinkDoes(Monitor& monitor)
{
    monitor.AppendRxSim("R3\r\n");
    monitor.SetRxSimText("Waited 120mS");
    monitor.AppendRxSim("CS\r\n");
    monitor.AppendRxSim("17\r\n");
    monitor.ShowTx("Tx: 02 41");
    monitor.ShowRx("Rx: 06");
    monitor.ShowEeprom("Perm: 01 ");
    monitor.ShowBlockSent("00 28 01 02 ");
    monitor.ShowBlockReadBack("00 28 01 03 ");
    monitor.SetMonitorVisible(false);
}

TEST(CommsMonitorOnFirstUseTest, WritingToTheHiddenMonitorMakesNoWindow)
{
    CommsMonitorOnFirstUse monitor;
    writeAsTheLinkDoes(monitor);
    FindPlacement(Windows(), "frmCommMon")->SetVisible(false);
    EXPECT_FALSE(monitor.LogTicked());
    EXPECT_FALSE(FindPlacement(Windows(), "frmCommMon")->Visible());
    EXPECT_EQ(monitor.MadeWindow(), nullptr);
}

// Each way to the monitor makes it showing what was written before, as a window made at start-up
// shows it; from then on the window itself answers by name.
TEST(CommsMonitorOnFirstUseTest, EachWayToTheWindowMakesItWithWhatWasWritten)
{
    frmCommMon reference;
    writeAsTheLinkDoes(reference);
    Windows().Unregister("frmCommMon", &reference);

    const struct {
        const char* way;
        std::function<void(CommsMonitorOnFirstUse&)> reach;
        bool shown;
    } ways[] = {
        {"the link showing it", [](CommsMonitorOnFirstUse& m) { m.SetMonitorVisible(true); }, true},
        {"its placement", [](auto&) { FindPlacement(Windows(), "frmCommMon")->SetVisible(true); }, true},
        {"moving it", [](auto&) { FindPlacement(Windows(), "frmCommMon")->SetTop(300); }, false},
        {"a request", [](auto&) { Windows().CallForm("frmCommMon", 1); }, false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        SerialPortControl port;
        CommsMonitorOnFirstUse monitor;
        monitor.WatchPort(&port);
        writeAsTheLinkDoes(monitor);
        way.reach(monitor);
        frmCommMon* window = monitor.MadeWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->isVisible(), way.shown);
        EXPECT_EQ(Windows().Find("frmCommMon"), window);
        EXPECT_EQ(window->txtRxSim->toPlainText(), reference.txtRxSim->toPlainText());
        for (const auto& [made, atOnce] : {std::pair{window->lblTx, reference.lblTx}, {window->lblRx, reference.lblRx},
                                          {window->lblEeprom, reference.lblEeprom}, {window->Label3, reference.Label3},
                                          {window->Label4, reference.Label4}})
            EXPECT_EQ(made->text(), atOnce->text());

        window->chkMonLog->setChecked(true);
        EXPECT_TRUE(monitor.LogTicked());
        monitor.AppendRxSim("R4\r\n");
        EXPECT_TRUE(window->txtRxSim->toPlainText().endsWith("R4\n"));
        window->SetMonitorVisible(true);
        EXPECT_EQ(window->lblComm1->text(), "Comm1:  .Open=False .Settings=9600,N,8,1");
    }
}

} // namespace
} // namespace morva
