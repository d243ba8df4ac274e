// The trace pane, the toast and the settings pickers in the terminal window: a trace message
// shows after "Show trace", a speech message shows the toast until it is clicked away, and the
// folder "..." puts the chosen folder into its box.
#include "TerminalWindowDoubles.h"
#include "PanelTestMessages.h"
#include "PtyPair.h"
#include "comms/core/ComPortList.h"
#include "support/Doubles.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/ui/frmTerminal.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

class PanelTraceWindowTest : public ::testing::Test {
protected:
    PanelTraceWindowTest()
    {
        panel.AttachOptions(&session.Options());
        panel.AttachReplies(&sink);
        window = RegisterTerminalWindow(session, panel, sio, ports, link);
        window->show();
        window->SSTab1()->setCurrentIndex(1);
    }
    ~PanelTraceWindowTest() override { delete window; }

    template <typename T>
    T* child(const char* name) const
    {
        return window->findChild<T*>(QLatin1String(name));
    }
    void receive(const QByteArray& bytes)
    {
        QByteArray input = bytes;
        panel.Reader().SplitPanelMessages(input);
    }

    PanelEmulator panel;
    TerminalSession session{panel.Reader()};
    RecordingReplies sink;
    NoSio sio;
    NoPorts ports;
    LinkPortAt link;
    frmTerminal* window = nullptr;
};

TEST_F(PanelTraceWindowTest, ATraceMessageShowsAfterShowTrace)
{
    auto* pane = child<QWidget>("fraLogging");
    auto* text = child<QPlainTextEdit>("txtHMITrace");
    auto* show = child<QPushButton>("cmdShowTrace");
    ASSERT_TRUE(pane && text && show);
    EXPECT_FALSE(pane->isVisible());
    EXPECT_TRUE(text->isReadOnly());

    show->click();
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(sink.sent, QByteArray("\x06\x04"));
    receive(PanelMessage('!', {"Temp=21"}) + PanelMessage('!', {"\r\nok"}));
    ASSERT_TRUE(WaitUntil([&] { return text->toPlainText() == QStringLiteral("Temp=21\nok"); }))
        << text->toPlainText().toStdString();

    child<QPushButton>("cmdLogFrz")->click();
    EXPECT_EQ(child<QPushButton>("cmdLogFrz")->text(), QStringLiteral("Update"));
    child<QPushButton>("cmdHideLog")->click();
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(sink.sent, QByteArray("\x06\x04\x06\x04"));

    // "To disk" is the terminal's option.
    child<QCheckBox>("chkHMITraceToDisk")->click();
    EXPECT_TRUE(session.Options().logHmi);
}

// A board that floods the trace while the pane is shown: a line costs its own length whatever the
// trace holds, so the trace is read at the pace of plain text on the panel's screen, however long
// it has run, and the pane shows its last line.
TEST_F(PanelTraceWindowTest, ATraceFloodIsReadAtThePaceOfPlainText)
{
    child<QPushButton>("cmdShowTrace")->click();
    auto* text = child<QPlainTextEdit>("txtHMITrace");
    ASSERT_TRUE(text && text->isVisible());
    constexpr int Lines = 30000;
    const auto flood = [](char letter, int from) {
        QByteArray bytes;
        for (int n = from; n < from + Lines; ++n)
            bytes += PanelMessage(letter, {"trace " + QByteArray::number(n) + "\r\n"});
        return bytes;
    };
    const auto processorMs = [] { return std::clock() * 1000.0 / CLOCKS_PER_SEC; };
    const auto timed = [&](const QByteArray& bytes) {
        const double start = processorMs();
        receive(bytes);
        QCoreApplication::processEvents();
        return processorMs() - start;
    };
    // The trace full first.
    receive(flood('!', 0));
    const double plain = timed(flood('@', 0));
    const double trace = timed(flood('!', Lines));
    std::printf("%d lines: %.0f ms as plain text, %.0f ms as trace\n", Lines, plain, trace);
    EXPECT_LT(trace, 2 * plain + 200) << "the trace is read slower than plain text";
    EXPECT_EQ(panel.Trace().Buffer().size(), TraceBufferKeep);
    const QString last = QStringLiteral("trace %1\n").arg(2 * Lines - 1);
    ASSERT_TRUE(WaitUntil([&] { return text->toPlainText().endsWith(last); })) << "the pane shows no last line";
}

// Nothing on the panel tab covers a control: the tools (with "Show trace") stand clear of the
// screen and of its F1 to F8, and the trace pane, once shown, clear of the screen and the tools.
TEST_F(PanelTraceWindowTest, TheToolsAndTheTraceCoverNoControl)
{
    QWidget* tab = child<QWidget>("picHMI1")->parentWidget();
    QWidget* screen = child<QWidget>("picHMI1");
    QWidget* pane = child<QWidget>("fraLogging");
    const auto placeOnTab = [tab](const QWidget* w) { return QRect(w->mapTo(tab, QPoint(0, 0)), w->size()); };
    const auto clear = [&](const char* what) {
        SCOPED_TRACE(what);
        QList<QWidget*> tools;
        for (QWidget* w : tab->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisible() && w != screen && w != pane && w->objectName() != "lblHMITitle"
                && w->objectName() != "fraToastMsg" && w->objectName() != "fraUserDataInput")
                tools.append(w);
        }
        int shownKeys = 0;
        for (const QPushButton* key : screen->findChildren<QPushButton*>())
            shownKeys += key->isVisible() ? 1 : 0;
        EXPECT_GE(shownKeys, 8) << "F1 to F8";
        for (const QWidget* tool : tools) {
            EXPECT_FALSE(placeOnTab(tool).intersects(placeOnTab(screen))) << tool->objectName().toStdString();
            if (pane->isVisible()) {
                EXPECT_FALSE(placeOnTab(tool).intersects(placeOnTab(pane))) << tool->objectName().toStdString();
            }
        }
        if (pane->isVisible()) {
            EXPECT_FALSE(placeOnTab(screen).intersects(placeOnTab(pane)));
        }
    };
    clear("the trace hidden");
    child<QPushButton>("cmdShowTrace")->click();
    ASSERT_TRUE(pane->isVisible());
    clear("the trace shown");
}

// F1 to F8 follow the screen when "Show trace" shrinks it and "Hide" gives it its room back: each
// lies whole inside the screen's drawing area, clear of the trace pane, and still answers a click.
// In a window too low for the whole tab (a laptop's screen), "Show trace" scrolls the tab to the
// pane: all of it is in view, its last button too.
TEST_F(PanelTraceWindowTest, ShowingTheTraceScrollsItIntoView)
{
    // Cut so by the work area it first showed on.
    window->setFixedSize(1100, 640);
    QCoreApplication::processEvents();
    child<QPushButton>("cmdShowTrace")->click();
    QCoreApplication::processEvents();
    auto* page = qobject_cast<QScrollArea*>(window->SSTab1()->currentWidget());
    ASSERT_NE(page, nullptr);
    const QWidget* view = page->viewport();
    for (const char* name : {"fraLogging", "cmdHideLog"}) {
        const QWidget* w = child<QWidget>(name);
        const QRect inView(w->mapTo(view, QPoint(0, 0)), w->size());
        EXPECT_TRUE(view->rect().contains(inView)) << name << " at " << inView.y() << "+" << inView.height() << " of "
                                                   << view->height();
    }
}

TEST_F(PanelTraceWindowTest, TheFKeysStayOnTheScreenWithTheTraceShown)
{
    QWidget* screen = child<QWidget>("picHMI1");
    QWidget* pane = child<QWidget>("fraLogging");
    const auto key = [screen](int i) {
        return screen->findChild<QPushButton*>(QStringLiteral("cmdHMIUserButton_%1").arg(i));
    };
    QList<QRect> design;
    const auto onScreen = [&](const char* what) {
        SCOPED_TRACE(what);
        const QRect area = screen->contentsRect();
        const QRect paneOnScreen(screen->mapFrom(window, pane->mapTo(window, QPoint(0, 0))), pane->size());
        for (int i = 0; i < 8; ++i) {
            QPushButton* b = key(i);
            ASSERT_NE(b, nullptr) << i;
            EXPECT_EQ(b->text(), QStringLiteral("F%1").arg(i + 1));
            EXPECT_TRUE(b->isVisible()) << i;
            EXPECT_TRUE(area.contains(b->geometry())) << i << ": " << b->geometry().y() << "+" << b->geometry().height()
                                                     << " in " << area.height();
            if (pane->isVisible()) {
                EXPECT_FALSE(paneOnScreen.intersects(b->geometry())) << i;
            }
        }
    };
    onScreen("the trace hidden");
    for (int i = 0; i < 8; ++i)
        design.append(key(i)->geometry());
    const int roomHidden = screen->height();

    child<QPushButton>("cmdShowTrace")->click();
    ASSERT_TRUE(pane->isVisible());
    ASSERT_LT(screen->height(), roomHidden);
    onScreen("the trace shown");
    sink.sent.clear();
    QTest::mouseClick(key(7), Qt::LeftButton);
    EXPECT_EQ(sink.sent, QByteArray("8\x04"));

    child<QPushButton>("cmdHideLog")->click();
    onScreen("the trace hidden again");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(key(i)->geometry(), design[i]) << i;
}

TEST_F(PanelTraceWindowTest, ASpeechMessageShowsTheToastUntilClicked)
{
    auto* toast = child<QWidget>("fraToastMsg");
    auto* label = child<QLabel>("lblToastMsg");
    ASSERT_TRUE(toast && label);
    EXPECT_FALSE(toast->isVisible());
    receive(PanelMessage('q', {"42"}));
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Speaks:\n\n\"42\""));
    EXPECT_EQ(child<QLabel>("lblDismissToastMsg")->text(), QStringLiteral("Click to dismiss"));

    // A look at the toast over the panel tab.
    const QString folder = qEnvironmentVariable("TERMINAL_LOOK_DIR", QDir::temp().filePath(QStringLiteral("terminal-window")));
    QDir().mkpath(folder);
    child<QPushButton>("cmdShowTrace")->click();
    receive(PanelMessage('!', {"Trace line one\r\nTrace line two"}));
    auto* trace = child<QPlainTextEdit>("txtHMITrace");
    ASSERT_TRUE(trace);
    ASSERT_TRUE(WaitUntil([&] { return trace->toPlainText().endsWith(QStringLiteral("Trace line two")); }))
        << "the trace shows " << trace->toPlainText().toStdString();
    window->grab().toImage().save(QDir(folder).filePath(QStringLiteral("panel-trace-toast.png")));

    QTest::mouseClick(child<QLabel>("lblDismissToastMsg"), Qt::LeftButton);
    EXPECT_FALSE(toast->isVisible());
}

TEST_F(PanelTraceWindowTest, TheFilePickersFillTheirBoxes)
{
    QTemporaryDir dir;
    Doubles().folderDialog.answer = dir.path();
    child<QPushButton>("cmdSelectHMILogFolder")->click();
    EXPECT_EQ(child<QLineEdit>("txtHMIlogFolderName")->text(), dir.path());
    EXPECT_EQ(session.Options().hmiLogFolder, dir.path());

    // The trace file's "Clear" empties it.
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    session.Options().hmiTraceFile = trace;
    session.Options().logHmi = true;
    receive(PanelMessage('!', {"abc"}));
    EXPECT_EQ(QFileInfo(trace).size(), 3);
    child<QPushButton>("cmdClearHMILogFile_1")->click();
    EXPECT_EQ(QFileInfo(trace).size(), 0);
}

// No log folder when the board opens a log, and the folder browser cancelled: the box sends the
// user to the settings tab. A folder set there, with the button or typed into its box, takes the
// board's next log.
TEST_F(PanelTraceWindowTest, AFolderSetInTheSettingsTabTakesTheNextLog)
{
    QTemporaryDir dir;
    const QList<std::pair<const char*, std::function<void()>>> roads = {
        {"the folder button", [&] {
             Doubles().folderDialog.answer = dir.path();
             child<QPushButton>("cmdSelectHMILogFolder")->click();
         }},
        {"typed into its box", [&] {
             auto* box = child<QLineEdit>("txtHMIlogFolderName");
             box->setFocus();
             QTest::keyClicks(box, dir.path());
         }},
    };
    int logs = 0;
    for (const auto& [road, setFolder] : roads) {
        const QByteArray name = "Log" + QByteArray::number(++logs);
        session.Options().hmiLogFolder.clear();
        child<QLineEdit>("txtHMIlogFolderName")->clear();
        Doubles().folderDialog.answer.clear();
        Doubles().messages.boxes.clear();
        receive(PanelMessage('Y', {name, "0"}));
        ASSERT_EQ(Doubles().messages.boxes.size(), 1) << road;
        EXPECT_EQ(Doubles().messages.boxes[0].text, NoFolderOnOpen) << road;

        setFolder();
        EXPECT_EQ(session.Options().hmiLogFolder, dir.path()) << road;
        receive(PanelMessage('Y', {name, "0"}) + PanelMessage('B', {"t=21"}) + PanelMessage('A', {}));
        QFile file(dir.filePath(QString::fromLatin1(name + ".log")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << road;
        EXPECT_EQ(file.readAll(), QByteArray("t=21\r\n")) << road;
        EXPECT_EQ(Doubles().messages.boxes.size(), 1) << road;
    }
}

} // namespace
} // namespace morva::test
