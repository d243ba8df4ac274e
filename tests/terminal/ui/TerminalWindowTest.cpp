// The terminal window: it answers the settings file as "frmTerminal", its options drive the
// session's port, the close box goes to the SIO path, received data shows in the box, and a look
// at each tab.
#include "PtyPair.h"
#include "SeenWhole.h"
#include "TerminalWindowDoubles.h"
#include "comms/core/ComPortList.h"
#include "support/SettingsSections.h"
#include "support/Doubles.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/ui/frmTerminal.h"
#include "shell/FakeMonitors.h"
#include "shell/core/services/ProgramPlugins.h"
#include "shell/core/services/Services.h"
#include "shell/ui/QtServices.h"
#include "shell/ui/frmErrorMsgBox.h"
#include "support/ui/ModalBoxes.h"
#include "support/ui/ScreenFits.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

namespace morva::test {
namespace {

class CountingSio : public SioPath {
public:
    void PressSio() override { ++presses; }
    int presses = 0;
};

class TerminalWindowTest : public ::testing::Test {
protected:
    TerminalWindowTest()
        : window(RegisterTerminalWindow(session, panel, sio, ports, link))
    {
    }
    ~TerminalWindowTest() override { delete window; }

    PanelEmulator panel;
    TerminalSession session{panel.Reader()};
    CountingSio sio;
    NoPorts ports;
    LinkPortAt link;
    frmTerminal* window;
};

TEST_F(TerminalWindowTest, ItOwnsTheTerminalSectionAndRoundTripsIt)
{
    ASSERT_EQ(dynamic_cast<frmTerminal*>(Windows().Find("frmTerminal")), window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("SIO"));
    EXPECT_EQ(window->StatusPanel()->text(), QStringLiteral("38400,N,8,1"));
    EXPECT_TRUE(window->optBaud(7)->isChecked());
    EXPECT_FALSE(window->optRxASCII()->isChecked());
    EXPECT_FALSE(window->optRxHex()->isChecked());

    // The placement lines as written, then the terminal's own.
    const QStringList lines = {"RXFORMAT=ASCII", "TXMSG1=Hello'0D'0A", "BAUDSELECT=4", "CHARSELECT=2", "LOGSENT=1"};
    test::LoadSection(*window, test::SaveSection(*window).mid(0, 6) + lines);
    EXPECT_TRUE(window->optRxASCII()->isChecked());
    EXPECT_EQ(window->txtTx(1)->text(), QStringLiteral("Hello'0D'0A"));
    EXPECT_TRUE(window->optBaud(4)->isChecked());
    EXPECT_TRUE(window->optCharacter(2)->isChecked());
    EXPECT_TRUE(window->chkLogSent()->isChecked());
    EXPECT_EQ(window->StatusPanel()->text(), QStringLiteral("4800,O,7,1"));

    window->show();
    const QStringList written = test::SaveSection(*window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(written.contains(QStringLiteral("VISIBLE=False"))) << written.join(u'|').toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("TXMSG1=Hello'0D'0A")));
    EXPECT_TRUE(written.contains(QStringLiteral("BAUDSELECT=4")));
}

TEST_F(TerminalWindowTest, OptionsReopenTheOpenPortAndTheCloseBoxPressesSio)
{
    PtyPair pty;
    session.Action(TerminalOpen, pty.DevicePath());
    EXPECT_TRUE(window->isVisible());
    window->optBaud(6)->click();
    window->optCharacter(3)->click();
    EXPECT_EQ(window->StatusPanel()->text(), QStringLiteral("19200,E,8,1"));
    EXPECT_TRUE(session.Port().IsOpen());
    EXPECT_EQ(pty.LineSpeed(), 19200);

    window->txtTx(0)->setText(QString());
    QTest::keyClicks(window->txtTx(0), QStringLiteral("Hi'0D"));
    EXPECT_EQ(window->lblCheckDisp()->text(), QStringLiteral("48 69 0D "));
    window->cmdSend(0)->click();
    EXPECT_EQ(pty.ReadFromProgram(3), QByteArray("Hi\r"));

    // With no knowledge-base address set, the hint's double click opens nothing.
    QTest::mouseDClick(window->findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton);
    EXPECT_TRUE(Doubles().shell.opened.isEmpty());

    window->close();
    EXPECT_EQ(sio.presses, 1);
    EXPECT_TRUE(window->isVisible());
}

// The terminal is shown in front as the port fails to open, while the focus is still on its way
// from the main window: the box goes over the terminal, so the two stay in front together.
TEST_F(TerminalWindowTest, ThePortFailureBoxShowsOverTheTerminal)
{
    static ProgramPlugins plugins(QStringLiteral(MORVA_PROGRAM_DIR));
    InstallQtServices(plugins);
    ErrorBoxDisplay* realBox = services().errorBox;
    test::Doubles().Install();
    services().errorBox = realBox;

    QWidget mainWindow;
    mainWindow.show();
    mainWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));

    QWidget* over = nullptr;
    bool terminalShown = false;
    test::WhenModal<frmErrorMsgBox>([&](frmErrorMsgBox* box) {
        over = box->parentWidget();
        terminalShown = window->isVisible();
        box->Command1->click();
    });
    session.Action(TerminalOpen, QDir::tempPath() + "/no-such-port");
    test::Doubles().Install();
    EXPECT_TRUE(terminalShown);
    EXPECT_EQ(over, window);
}

TEST_F(TerminalWindowTest, ReceivedDataShowsInTheChosenViewAndFreezes)
{
    PtyPair pty;
    session.Action(TerminalOpen, pty.DevicePath());
    pty.Write(QByteArray::fromHex("48656C6C6F0D0A01"));
    ASSERT_TRUE(WaitUntil([&] { return window->txtRxData()->toPlainText() == QStringLiteral("48 65 6C 6C 6F 0D 0A 01 "); }));
    window->optRxASCII()->click();
    EXPECT_EQ(window->txtRxData()->toPlainText(), QStringLiteral("Hello\n'01 "));
    window->cmdRxFreeze()->click();
    EXPECT_EQ(window->cmdRxFreeze()->text(), QStringLiteral("Update"));
    pty.Write("more");
    ASSERT_TRUE(WaitUntil([&] { return session.AsciiHistory().endsWith(QStringLiteral("more")); }));
    // The frozen view stays as it was for several frames.
    EXPECT_TRUE(HoldsFor([&] { return !window->txtRxData()->toPlainText().contains(QStringLiteral("more")); }, 120))
        << "the frozen view shows what came";
    window->cmdRxClear()->click();
    EXPECT_TRUE(window->txtRxData()->toPlainText().isEmpty());
}

// Each tab as a user sees it on a large screen, a laptop's and a small one: the window on the
// screen with its status line; each control shown once its page is scrolled to it, none cut off
// by the window or its frame, their captions whole; the receive box shows a whole hex line from
// its start, however long the last line is.
class TerminalOnScreen : public TerminalWindowTest, public ::testing::WithParamInterface<QSize> {
};

TEST_P(TerminalOnScreen, EachTabShowsItsControlsWhole)
{
    const QRect work(QPoint(0, 0), GetParam() - QSize(0, 28)); // a task bar along the bottom
    FakeMonitors monitors;
    monitors.Add(1, QRect(QPoint(0, 0), GetParam()), work);
    ScopedMonitorPlatform scope(&monitors);
    window->move(200, 100);
    window->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(work.contains(window->frameGeometry()))
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    EXPECT_TRUE(SeenWhole(window->StatusBar1(), window));
    // A control is seen once its page is scrolled to it; one larger than the page's view is
    // seen a part at a time, so the page must scroll over all of it.
    const auto seen = [this](QWidget* control) -> ::testing::AssertionResult {
        for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
            auto* scroller = qobject_cast<QScrollArea*>(w);
            if (!scroller)
                continue;
            scroller->ensureWidgetVisible(control, 0, 0);
            const QWidget* view = scroller->viewport();
            if (control->width() <= view->width() && control->height() <= view->height())
                break;
            const QRect inPage(control->mapTo(scroller->widget(), QPoint(0, 0)), control->size());
            const int scrollsDown = scroller->verticalScrollBar()->maximum() + view->height();
            const int scrollsAcross = scroller->horizontalScrollBar()->maximum() + view->width();
            if (inPage.bottom() >= scrollsDown || inPage.right() >= scrollsAcross)
                return ::testing::AssertionFailure() << control->objectName().toStdString() << " cannot be scrolled to";
            return ::testing::AssertionSuccess();
        }
        return SeenWhole(control, window);
    };

    QTest::keyClicks(window->txtTx(0), QStringLiteral("Hello'0D'0A"));
    session.AddThisLot(QByteArray::fromHex("48656C6C6F0D0A01") + QByteArray(40, 'x'));
    session.AddThisLot("Hello" + QByteArray(300, 'y')); // a long last line in the ASCII view
    window->UpDateRxDisplayDebug();
    const QStringList required[] = {
        {"fraRx", "txtRxData", "optRxASCII", "optRxHex", "chkLogASCII", "chkLogHex", "cmdTerminalLogMarkerLine",
         "cmdRxFreeze", "cmdRxClear", "fraTx", "chkLogSent", "lblInfo", "lblCheckDisp"},
        {"picHMI1", "lblHMITitle"},
        {"fraCommsParameters", "Label1",
         "fraLogFiles", "txtASCIILogFileName", "txtHexLogFileName", "txtHMITraceFileName", "cmdSelectASCIILogFile",
         "cmdSelectHexLogFile"},
    };
    for (int tab = 0; tab < 3; ++tab) {
        window->SSTab1()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        QWidget* page = window->SSTab1()->widget(tab);
        for (const QString& name : required[tab]) {
            const QWidget* control = page->findChild<QWidget*>(name);
            ASSERT_NE(control, nullptr) << name.toStdString();
            EXPECT_TRUE(seen(const_cast<QWidget*>(control)));
        }
        for (QWidget* control : page->findChildren<QWidget*>()) {
            const bool named = !control->objectName().isEmpty() && !control->objectName().startsWith("qt_")
                && !qobject_cast<QScrollArea*>(control) && !control->objectName().endsWith("Tab");
            if (named && control->isVisibleTo(page) && control->parentWidget()->objectName() != "picHMI1") {
                EXPECT_TRUE(seen(control));
            }
        }
    }
    window->SSTab1()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    // The terminal tab, the one used most, needs no scrolling across.
    const auto* terminalPage = qobject_cast<QScrollArea*>(window->SSTab1()->widget(0));
    ASSERT_NE(terminalPage, nullptr);
    EXPECT_EQ(terminalPage->horizontalScrollBar()->maximum(), 0)
        << "the page is " << terminalPage->widget()->width() << " wide in a view of " << terminalPage->viewport()->width();
    for (int n = 0; n < TransmitLineCount; ++n) {
        EXPECT_TRUE(seen(window->txtTx(n)));
        EXPECT_TRUE(seen(window->cmdSend(n)));
    }
    EXPECT_EQ(window->lblCheckDisp()->text(), QStringLiteral("48 65 6C 6C 6F 0D 0A "));

    QPlainTextEdit* box = window->txtRxData();
    const QString firstHexLine = session.HexHistory().section(QStringLiteral("\r\n"), 0, 0);
    ASSERT_EQ(firstHexLine.size(), 75);
    EXPECT_LE(box->fontMetrics().horizontalAdvance(firstHexLine), box->viewport()->width());
    window->optRxASCII()->click();
    EXPECT_TRUE(box->toPlainText().endsWith("y"));
    EXPECT_EQ(box->horizontalScrollBar()->value(), 0) << "the lines keep their start in view";
}

// On the screens the program starts on, at every scale: the window lies whole on the work area
// below the main window's menu bar, or is cut with every control still reached.
TEST_F(TerminalWindowTest, OnEveryScreenAtEveryScaleItsControlsCanBeReached)
{
    std::string table = ScreenFitsTableHead();
    ExpectReachableOnEveryScreen("frmTerminal", window, table);
    std::cout << table;
}

INSTANTIATE_TEST_SUITE_P(Screens, TerminalOnScreen,
                         ::testing::Values(QSize(1920, 1080), QSize(1366, 768), QSize(1024, 768)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
} // namespace morva::test
