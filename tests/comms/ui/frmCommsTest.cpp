// The Module window: a click on Connect reaches a simulated board on a pseudo-terminal, the board
// is identified, and the broadcasts and the board's set-up reach the other windows in order.
#include "support/SessionInstructions.h"
#include "PtyLine.h"
#include "RecordingBoardSetup.h"
#include "SimulatedBoard.h"
#include "comms/core/BoardIdentityDecoder.h"
#include "comms/core/CommsLink.h"
#include "comms/core/LiveMemory.h"
#include "comms/ui/frmCommMon.h"
#include "comms/ui/frmComms.h"
#include "instructions/core/CurrentBoard.h"
#include "peripherals/io/core/DataMemory.h"
#include "peripherals/io/core/FloatVariableRefresh.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/windows/Twips.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/ui/TwoButtonSpinner.h"
#include "shell/ui/frmMDI.h"
#include "support/Doubles.h"
#include "support/LinkStandIns.h"
#include "support/PeripheralStandIns.h"
#include "support/Waits.h"
#include "support/simulator/StandInPorts.h"
#include "support/ui/ForwardedKeyRuns.h"
#include "support/ui/KeysToCurrentDocument.h"
#include "support/ui/ScreenFits.h"
#include "support/ui/StandInShell.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <iostream>

namespace morva {
namespace {

using test::Doubles;
using test::SimulatedBoard;

class NoPoints : public BoardPointsSink {
public:
    void OutputsFromBoard(const QByteArray&) override {}
    void InputsFromBoard(const QByteArray&) override {}
};

class frmCommsTest : public ::testing::Test {
protected:
    ProgramRun run{State().shell};
    SimulatedBoard board;
    NoPoints points;
    StandInBoardAnalog analog;
    StandInCommsPanels panels;
    CommsWindowModel model{panels};
    test::RequestLog log;
    test::RecordingBoardSetup setup{log};
    test::RecordingLinkStateListeners listeners{log};
    CurrentBoard target{test::SessionInstructions()};
    BoardIdentityDecoder decoder{model, setup, target};
    StandInCommsMonitor monitor;
    StandInTerminalPort terminal;
    CommsLink link{LinkParts{&points, &analog, &decoder, &model, &monitor, &terminal}};
    StandInPorts standIns;
    StandInFloatVariableRefresh floats;
    RegistryDocumentSymbolReset symbols;
    DataMemory memory{floats, symbols, standIns.operandSymbols, standIns.labels};
    struct FloatWindow : HasPlacement {
        StoredPlacement placement;
        PlaceableWindow* Placement() override { return &placement; }
    } floatWindow;
    LiveMemory live{link, memory, floatWindow};
    frmComms* window = nullptr;

    void SetUp() override
    {
        link.SetComPortNumber(board.DevicePath());
        board.identity[3] = char(128);  // data memory
        board.identity[16] = 0;         // dialect 3
        board.identity[17] = 3;
        model.AttachLink(link);
        listeners.AttachTo(model);
        link.AttachLiveData(&live);
        window = RegisterCommsWindow(model, live, &run);
        window->show();
    }

    // Pumps events and the port until the condition holds (EventWaitMs at most).
    bool Until(const std::function<bool()>& done)
    {
        return test::WaitUntil([&] {
            link.PumpReceive();
            return done();
        });
    }
    QByteArray LastHeard() const { return board.heard.isEmpty() ? QByteArray() : board.heard.last(); }
    int Heard(const QByteArray& command) const { return int(board.heard.count(command)); }

    static void Type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The compact window ends where the frames below the button row begin; the full one at the
    // bottom of the program-memory label.
    bool Compact() const { return window->height() == window->fraPermDisp()->y(); }
    bool Full() const { return window->height() == window->lblProgMemSize()->geometry().bottom() + 1; }
    void TearDown() override { delete window; }

    bool TickUntilStopped()
    {
        return test::TicksUntil(board, link, [this] { return link.LinkState() == LinkStopped; }, 40) != -1;
    }

    QStringList Broadcasts(const QString& windowName) const
    {
        QStringList states;
        for (const RecordedCall& call : log.calls) {
            if (call.window == windowName && call.code == 3)
                states.append(call.args.at(1));
        }
        return states;
    }
};

// The editor's keys pressed in the Module window or on its buttons each run their command once.
TEST_F(frmCommsTest, EachForwardedKeyRunsItsCommandOnce)
{
    QLineEdit elsewhere; // the window the focus goes to when a command runs
    elsewhere.show();
    test::KeysToCurrentDocument mainWindow;
    test::CountingEditor editor(&elsewhere);
    test::ExpectEachKeyRunsOnce(window, "frmComms", editor);
}

TEST_F(frmCommsTest, ConnectClickReachesConnectedAndTheBoardSetsUpTheProgram)
{
    EXPECT_EQ(window->windowTitle(), "Module: Disc");
    EXPECT_TRUE(window->cmdConnect()->isVisible());
    EXPECT_FALSE(window->cmdRun()->isVisible());

    QTest::mouseClick(window->cmdConnect(), Qt::LeftButton);
    EXPECT_EQ(window->windowTitle(), "Module: Connecting");
    EXPECT_FALSE(window->cmdRun()->isEnabled());
    ASSERT_TRUE(TickUntilStopped());
    EXPECT_EQ(window->windowTitle(), "Module V3.10 Stop");
    EXPECT_TRUE(window->cmdRun()->isVisible());
    EXPECT_TRUE(window->cmdRun()->isEnabled());
    EXPECT_FALSE(window->cmdConnect()->isVisible());
    EXPECT_EQ(window->lblProgMemSize()->text(), "Prog mem:65487 bytes");

    // The main window heard connecting, then connected, each once.
    EXPECT_EQ(Broadcasts("frmMDI"), QStringList({" 3", " 2"}));
    // The board's set-up and its dialect reached their windows; the board is named.
    QStringList order;
    for (const RecordedCall& call : log.calls) {
        if (call.window == "frmIOsim" && call.code == 8)
            order.append("io");
        if (call.window == "frmMDI" && call.args.at(1) == " 2")
            order.append("connected");
        if (call.window == "frmDialects" && call.code == 4)
            order.append("dialect " + call.args.at(1));
    }
    EXPECT_EQ(order, QStringList({"io", "connected", "dialect  3"}));
    EXPECT_EQ(target.CurrentBoardName(), "Kex733");
    // Dialect 3 asks for the permanent memory.
    bool permanentAsked = false;
    for (const QByteArray& command : board.heard)
        permanentAsked |= command == QByteArray(1, char(0xC0));
    EXPECT_TRUE(permanentAsked);

    // Disc drops the link; the window shows Connect again.
    QTest::mouseClick(window->cmdDisconnect(), Qt::LeftButton);
    EXPECT_EQ(window->windowTitle(), "Module: Disc");
    EXPECT_EQ(Broadcasts("frmMDI").last(), " 0");
}

TEST_F(frmCommsTest, BoardUnpluggedWhileItRunsShowsTheLinkGone)
{
    QTest::mouseClick(window->cmdConnect(), Qt::LeftButton);
    ASSERT_TRUE(TickUntilStopped());
    QTest::mouseClick(window->cmdRun(), Qt::LeftButton);
    ASSERT_TRUE(Until([this] { return link.LinkState() == LinkRunning; }));
    EXPECT_EQ(window->windowTitle(), "Module V3.10 Run");
    board.Vanish();
    EXPECT_TRUE(Until([this] { return window->windowTitle() == "Module: Disc"; })) << window->windowTitle().toStdString();
    EXPECT_TRUE(window->cmdConnect()->isVisible());
    EXPECT_FALSE(window->cmdRun()->isVisible());
    EXPECT_EQ(Broadcasts("frmMDI").last(), " 0");
}

// A port given by a long link (as under /dev/serial/by-id/): the button and the speed caption
// name the device whole, and the link itself is in their tool tips. Unplugged, the link goes with
// the adapter and the button keeps the name of the device it led to; a port never seen present is
// shown by its link's name, cut short rather than shrunk past reading.
TEST_F(frmCommsTest, ALinkedPortIsShownByItsDeviceName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString linkPath = dir.filePath("usb-Maker_Serial_Adapter_A1B2C3D4-if00-port0");
    ASSERT_TRUE(QFile::link(board.DevicePath(), linkPath));
    link.SetComPortNumber(linkPath);
    QTest::mouseClick(window->cmdConnect(), Qt::LeftButton);
    ASSERT_TRUE(TickUntilStopped());
    const QString device = board.DevicePath().mid(QStringLiteral("/dev/").size());
    EXPECT_EQ(window->lblBaudRate()->text(), device + " 9600 baud");
    EXPECT_TRUE(QString("COM:" + device).endsWith(window->cmdCom()->text())) << window->cmdCom()->text().toStdString();
    EXPECT_TRUE(window->cmdCom()->text().endsWith(device));
    EXPECT_TRUE(window->lblBaudRate()->toolTip().contains(linkPath));
    EXPECT_TRUE(window->cmdCom()->toolTip().contains(linkPath));
    EXPECT_TRUE(window->cmdCom()->toolTip().startsWith("Select the serial port used to connect to your controller"));
    for (const QWidget* shown : {static_cast<const QWidget*>(window->lblBaudRate()), static_cast<const QWidget*>(window->cmdCom())}) {
        const QString text = shown->property("text").toString();
        EXPECT_LE(shown->fontMetrics().horizontalAdvance(text), shown->contentsRect().width()) << text.toStdString();
    }

    const QString caption = window->cmdCom()->text();
    board.Vanish();
    QFile::remove(linkPath);
    ASSERT_TRUE(Until([this] { return !link.Port().IsOpen(); }));
    QTest::mouseClick(window->cmdDisconnect(), Qt::LeftButton);
    EXPECT_EQ(window->cmdCom()->text(), caption);
    EXPECT_EQ(window->lblBaudRate()->text(), device + " 9600 baud");

    link.SetComPortNumber("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    model.ShowPortCaption(QString());
    const QPushButton* button = window->cmdCom();
    EXPECT_GE(button->font().pointSizeF(), frmComms::PortCaptionLeastPoints);
    EXPECT_TRUE(button->text().startsWith("usb-FT")) << button->text().toStdString();
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->contentsRect().width());
}

TEST_F(frmCommsTest, ConnectWithoutAPortOnlySaysSo)
{
    link.SetComPortNumber(QString());
    QTest::mouseClick(window->cmdConnect(), Qt::LeftButton);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text, NoPortText);
    EXPECT_EQ(link.LinkState(), LinkDisconnected);
    EXPECT_EQ(link.Record().PortMode, PortInitial);
}

TEST_F(frmCommsTest, ShiftOnConnectAndComOpenThePortChooser)
{
    QTest::mousePress(window->cmdConnect(), Qt::LeftButton, Qt::ShiftModifier);
    QTest::mouseClick(window->cmdCom(), Qt::LeftButton);
    EXPECT_EQ(panels.portChoosers, 2);
    EXPECT_EQ(link.LinkState(), LinkDisconnected);
}

TEST_F(frmCommsTest, LivePanelRangeGetPutAndPermDriveTheBoard)
{
    // At load: 0 to 15, Manual, no auto fetch, the panel hidden until ML opens it.
    EXPECT_EQ(window->txtStartAddress()->text(), "0");
    EXPECT_EQ(window->txtEndAddr()->text(), "15");
    EXPECT_EQ(window->lblLDCount()->text(), "16 bytes");
    EXPECT_EQ(window->txtMorvaLinkInterval()->text(), "1.0S");
    EXPECT_TRUE(window->optFetchMode(1)->isChecked());
    EXPECT_FALSE(window->tmrMorvaLink().isActive());
    EXPECT_FALSE(window->fraMorvaLink()->isVisible());
    EXPECT_EQ(window->chkMLLog()->toolTip(), "Logged to " + live.LogPath());
    QTest::mouseClick(window->cmdMorvaLink(), Qt::LeftButton);
    EXPECT_TRUE(window->fraMorvaLink()->isVisible());
    EXPECT_FALSE(window->fraPermDisp()->isVisible());

    // The range boxes and up-downs keep the window in bounds and show it.
    memory.SetMemorySize(128); // top 127
    Type(window->txtEndAddr(), "200");
    EXPECT_EQ(window->txtStartAddress()->text(), "112");
    EXPECT_EQ(window->txtEndAddr()->text(), "127");
    Type(window->txtStartAddress(), "5");
    EXPECT_EQ(window->txtEndAddr()->text(), "20");
    QTest::mouseClick(window->spnByteCount()->DownButton(), Qt::LeftButton);
    EXPECT_EQ(window->txtEndAddr()->text(), "19");
    EXPECT_EQ(window->lblLDCount()->text(), "15 bytes");
    QTest::mouseClick(window->spnStartAddress()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(window->txtStartAddress()->text(), "6");
    EXPECT_EQ(window->lblLDCount()->text(), "14 bytes");

    // Get asks for the window and the reply lands in the simulated data memory.
    for (int a = 0; a < 32; ++a)
        board.dataMemory[a] = char(100 + a);
    QTest::mouseClick(window->cmdGet(), Qt::LeftButton);
    ASSERT_TRUE(Until([this] { return memory.Cell(19) == 119; }));
    EXPECT_EQ(Heard(QByteArray("\xE0\x04\x06\x0E", 4)), 1);
    EXPECT_EQ(memory.Cell(6), 106);
    EXPECT_EQ(memory.Cell(5), 0);

    // Put writes the simulated bytes back.
    for (int a = 6; a <= 19; ++a)
        memory.StoreByte(a, a);
    QTest::mouseClick(window->cmdPut(), Qt::LeftButton);
    ASSERT_TRUE(Until([this] { return LastHeard().startsWith("\xE0\x03\x06"); }));
    EXPECT_EQ(board.dataMemory.mid(6, 14), QByteArray("\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13", 14));

    // Perm: only a press with Shift alone stores.
    const QByteArray store("\x80\x02", 2);
    QTest::mouseClick(window->cmdPermStore(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::mouseClick(window->cmdPermStore(), Qt::LeftButton);
    QTest::mouseClick(window->cmdPermStore(), Qt::RightButton, Qt::ShiftModifier);
    ASSERT_TRUE(Until([&] { return Heard(store) > 0; }));
    // A Put after them: the line keeps its order, so once it arrives every store sent is in.
    QTest::mouseClick(window->cmdPut(), Qt::LeftButton);
    ASSERT_TRUE(Until([this] { return LastHeard().startsWith("\xE0\x03\x06"); }));
    EXPECT_EQ(Heard(store), 1);
}

TEST_F(frmCommsTest, AutoFetchTicksAtTheIntervalUntilManual)
{
    QTest::mouseClick(window->cmdMorvaLink(), Qt::LeftButton);
    for (int step = 0; step < 5; ++step)
        QTest::mouseClick(window->Spin1()->DownButton(), Qt::LeftButton);
    EXPECT_EQ(window->txtMorvaLinkInterval()->text(), ".05S");
    QTest::mouseClick(window->optFetchMode(0), Qt::LeftButton);
    EXPECT_TRUE(window->tmrMorvaLink().isActive());
    EXPECT_EQ(window->tmrMorvaLink().interval(), 50);
    EXPECT_FALSE(window->cmdGet()->isEnabled());
    EXPECT_FALSE(window->cmdPermStore()->isEnabled());

    const QByteArray fetch("\xE0\x04\x00\x10", 4);
    EXPECT_TRUE(Until([&] { return Heard(fetch) >= 2; }));

    QTest::mouseClick(window->optFetchMode(1), Qt::LeftButton);
    EXPECT_FALSE(window->tmrMorvaLink().isActive());
    EXPECT_TRUE(window->cmdGet()->isEnabled());
    QTest::mouseClick(window->Spin1()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(window->txtMorvaLinkInterval()->text(), ".1S");
    EXPECT_FALSE(window->tmrMorvaLink().isActive());
}

TEST_F(frmCommsTest, PermViewListsTheDumpInTheChosenRadixAndCloses)
{
    QTest::mouseClick(window->cmdMorvaLink(), Qt::LeftButton);
    QTest::mouseClick(window->cmdMorvaLink(), Qt::LeftButton); // closed again: compact
    ASSERT_TRUE(Compact());

    const auto dump = [this](const QByteArray& reply) {
        link.ReceiveBuffer() = SimulatedBoard::Encode(reply);
        link.ParseReceiveBuffer();
    };
    const auto rows = [this] {
        QStringList shown;
        for (int row = 0; row < window->lstPerm()->count(); ++row)
            shown.append(window->lstPerm()->item(row)->text());
        return shown;
    };
    dump(QByteArray("\xC0\x01\x0A\x0B", 4));
    EXPECT_EQ(window->lblPermStatus()->text(), "Indicator: 1 (Old)");
    EXPECT_EQ(rows(), QStringList({" 6.......  10", " 7.......  11"}));
    EXPECT_TRUE(window->fraPermDisp()->isVisible());
    EXPECT_FALSE(window->fraMorvaLink()->isVisible());
    EXPECT_TRUE(Full());

    QTest::mouseClick(window->cmdFormat(), Qt::LeftButton);
    EXPECT_EQ(rows().value(0), " 6....... '0A");
    QTest::mouseClick(window->cmdFormat(), Qt::LeftButton);
    EXPECT_EQ(rows().value(0), " 6 %0000 1010");

    // No data empties the list; an unknown indicator also leaves the label as it was.
    dump(QByteArray("\xC0\x02", 2));
    EXPECT_EQ(window->lblPermStatus()->text(), "Indicator: 2 (No Data)");
    EXPECT_TRUE(rows().isEmpty());
    dump(QByteArray("\xC0\x00\x01", 3));
    dump(QByteArray("\xC0\x07\x01", 3));
    EXPECT_EQ(window->lblPermStatus()->text(), "Indicator: 0 (OK)");
    EXPECT_TRUE(rows().isEmpty());

    QTest::mouseClick(window->cmdClose(), Qt::LeftButton);
    EXPECT_TRUE(Compact());
}

TEST_F(frmCommsTest, CloseAsksAndNoKeepsTheWindow)
{
    Doubles().messages.answers = {AnswerNo};
    window->close();
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].title, "QUIT?");
    EXPECT_TRUE(window->isVisible());
}

// With this window open the program ends as a user ends it: File > Exit asks nothing more, and
// closing this window asks its one question; either way the settings are written and the event
// loop returns (this window once refused the close that ends the program and asked again).
TEST_F(frmCommsTest, TheProgramEndsWithTheWindowOpen)
{
    struct Case {
        const char* how;
        bool closeThisWindow;
        qsizetype questions;
    };
    for (const Case& c : {Case{"File > Exit", false, 0}, Case{"this window closed, Yes", true, 1}}) {
        SCOPED_TRACE(c.how);
        State().shell.ProgramEnding = false;
        QFile::remove(IniFilePath());
        test::StandInShell shell;
        frmMDI main(shell.Parts());
        frmMDI::Greetings& greetings = main.GreetingCalls();
        greetings.ConnectionHints = greetings.TitleScreen = greetings.Welcome = [](QWidget*) {};
        ASSERT_TRUE(main.Load());
        main.show();
        window->show();
        const qsizetype asked = Doubles().messages.boxes.size();
        Doubles().messages.answers = {AnswerYes};
        QTimer::singleShot(0, &main, [&] {
            if (c.closeThisWindow)
                window->close();
            else
                main.Exit();
        });
        QTimer stuck; // ends a loop that would otherwise run on
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        stuck.start(5000);
        EXPECT_EQ(QApplication::exec(), 0) << "the program ran on";
        EXPECT_EQ(Doubles().messages.boxes.size() - asked, c.questions);
        EXPECT_TRUE(QFile::exists(IniFilePath()));
    }
}

// The Module window, compact and at its full height, and the comms monitor on the screens the
// program starts on, at every scale: below the main window's menu bar each lies whole, or is cut
// with its controls scrolling (at its full height at twice the scale on 800 x 600 the Module
// window was higher than the room there, its lower controls past the screen's foot).
TEST_F(frmCommsTest, OnEveryScreenAtEveryScaleItsControlsCanBeReached)
{
    std::string table = test::ScreenFitsTableHead();
    test::ExpectReachableOnEveryScreen("frmComms", window, table);
    QTest::mouseClick(window->cmdMorvaLink(), Qt::LeftButton); // the MorvaLink panel: full height
    ASSERT_TRUE(Full());
    test::ExpectReachableOnEveryScreen("frmComms full", window, table);
    QTest::mouseClick(window->cmdMorvaLink(), Qt::LeftButton);
    EXPECT_TRUE(Compact());
    QTest::mouseClick(window->cmdMorvaLink(), Qt::LeftButton);
    EXPECT_TRUE(Full()) << "opened again, the window keeps the size it was cut to";
    frmCommMon monitor;
    test::ExpectReachableOnEveryScreen("frmCommMon", &monitor, table);
    std::cout << table;
}

} // namespace
} // namespace morva
