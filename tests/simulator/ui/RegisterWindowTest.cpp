// The register window offscreen: its rows per dialect, register boxes committed by Enter and by
// leaving them, keys passed to the editor, repaints once a frame, the clock frame and its event
// boxes, and its requests through the registry.
#include "simulator/SimulatorTestSupport.h"
#include "simulator/core/run/SimulatorCodes.h"
#include "simulator/ui/frmVP.h"
#include "shell/FakeMonitors.h"
#include "shell/core/settings/SettingsFile.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/windows/WindowArrangement.h"
#include "shell/core/text/TextFileWriter.h"
#include "shell/ui/WindowOnFirstShow.h"
#include "shell/ui/WindowsOnScreen.h"
#include "support/ProgramSettings.h"
#include "support/SettingsFileSections.h"
#include "support/CurrentTestDocument.h"
#include "support/Waits.h"
#include "support/ui/KeysToCurrentDocument.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

// The current editor window: records every request it gets.
class RecordingDocument : public CallFormTarget {
public:
    int CallForm(int code, CallArgs& args) override
    {
        calls.append({code, args});
        return 0;
    }
    QList<QPair<int, CallArgs>> calls;
};

class RegisterWindowTest : public SimulatorTest {
protected:
    RegisterWindowTest()
    {
        window = RegisterRegisterWindow(core, ports.rtc);
        window->show();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    ~RegisterWindowTest() override { delete window; }

    ProcessorState& Processor() { return core.Processor(); }
    void Type(int index, const QString& text, int key = Qt::Key_Return)
    {
        QLineEdit* box = window->txtRegister(index);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        if (key != 0)
            QTest::keyClick(box, Qt::Key(key));
    }
    void OpenDocument()
    {
        Windows().RegisterDocument(1, &document);
        test::SetCurrentDocument(1);
    }
    // The line's bottom edge lies inside the window.
    bool Shows(const QWidget* control) const
    {
        const QPoint bottom = control->mapTo(window, QPoint(0, control->height()));
        return bottom.y() <= window->height();
    }

    RecordingDocument document;
    test::KeysToCurrentDocument mainWindow;
    frmVP* window = nullptr;
};

TEST_F(RegisterWindowTest, TheWindowFitsTheRowsOfTheDialect)
{
    struct Case {
        int dialect;
        bool c, ir, clock;
    };
    for (const Case& d : {Case{20, true, true, true}, Case{15, true, true, false}, Case{6, true, true, false},
                          Case{5, true, false, false}, Case{3, false, false, false}}) {
        CallArgs args;
        args.setCharCode(1, d.dialect);
        Windows().CallForm(RegisterWindowName, VpFitRegisterRows, args);
        EXPECT_TRUE(Shows(window->txtSP())) << d.dialect;
        EXPECT_EQ(Shows(window->txtRegister(RegC)), d.c) << d.dialect;
        EXPECT_EQ(Shows(window->txtRegister(RegR)), d.ir) << d.dialect;
        EXPECT_EQ(Shows(window->txtJRegister()), d.clock) << d.dialect;
        EXPECT_EQ(Shows(window->frmRTC()), d.clock) << d.dialect;
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Regs"));
}

TEST_F(RegisterWindowTest, EnterCommitsTheBoxAndStaysOutOfTheEditorWhileF5Reaches)
{
    OpenDocument();
    Type(RegX, QStringLiteral("'FF"));
    EXPECT_EQ(Processor().X(), 255);
    EXPECT_EQ(window->txtRegister(RegX)->text(), QStringLiteral(" T")) << "shown in the display format";
    for (const auto& call : document.calls)
        EXPECT_NE(call.second.at(1), QStringLiteral("13")) << "Enter reached the editor";

    document.calls.clear();
    window->txtRegister(RegY)->setFocus();
    QTest::keyClick(window->txtRegister(RegY), Qt::Key_F5);
    ASSERT_EQ(document.calls.size(), 1) << "once, though the window sees it too";
    EXPECT_EQ(document.calls.first().second.at(1), QStringLiteral("116"));
    EXPECT_EQ(document.calls.first().second.at(2), QStringLiteral("0"));
}

TEST_F(RegisterWindowTest, LeavingABoxCommitsOnlyWhatWasTyped)
{
    Type(RegC, QStringLiteral("300"), 0);
    window->txtRegister(RegI)->setFocus();
    EXPECT_EQ(Processor().C(), 255);
    EXPECT_EQ(window->txtRegister(RegC)->text(), QStringLiteral("255"));

    // X shows " T" for 5: passing through its box leaves 5 (" T" would read back as 255).
    Processor().X() = 5;
    core.Registers().RefreshRegisters();
    window->Flush();
    window->txtRegister(RegX)->setFocus();
    window->txtRegister(RegY)->setFocus();
    QTest::keyClick(window->txtRegister(RegX), Qt::Key_Return);
    EXPECT_EQ(Processor().X(), 5);
}

TEST_F(RegisterWindowTest, AnUndefinedNameWithoutADocumentShowsTheErrorBox)
{
    Processor().Z() = 7;
    Type(RegZ, QStringLiteral("Counter"));
    EXPECT_EQ(Processor().Z(), 0);
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(Doubles().errorBox.shown.first().text,
              QStringLiteral("You can't set a register to a symbol value which is not defined"));
}

TEST_F(RegisterWindowTest, InstructionsRepaintTheBoxesAtTheNextFrame)
{
    window->Flush();
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(Execute(QStringLiteral("INCX")), OutcomeNext);
    EXPECT_EQ(window->txtRegister(RegX)->text(), QStringLiteral("F")) << "no repaint per instruction";
    EXPECT_TRUE(WaitUntil([&] { return window->txtRegister(RegX)->text() == QStringLiteral(" T"); }))
        << "the box shows " << window->txtRegister(RegX)->text().toStdString() << " after the next frame";
    EXPECT_EQ(window->txtST()->text(), QStringLiteral("0"));

    QTest::mouseClick(window->cmdFormat(), Qt::LeftButton);
    EXPECT_EQ(window->txtRegister(RegX)->text(), QStringLiteral(" 50"));
}

TEST_F(RegisterWindowTest, TheClockFrameAndItsEventBoxes)
{
    EXPECT_TRUE(window->tmrRTC().isActive());
    EXPECT_EQ(window->tmrRTC().interval(), 200);

    Doubles().clock.now = QDateTime(QDate(2025, 1, 1), QTime(12, 34, 5));
    core.Registers().ResetProcessor();
    ASSERT_EQ(Execute(QStringLiteral("RTCREADTIME")), OutcomeNext);
    window->Flush();
    EXPECT_EQ(window->lblHHMMSS()->text(), QStringLiteral("12:34:05"));
    EXPECT_EQ(window->lblDN()->text(), QStringLiteral("2"));
    EXPECT_EQ(window->lblDayMask()->text(), QStringLiteral("--W----"));

    QTest::mouseClick(window->chkEvent(3), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_TRUE(ports.rtc.EventBox(3));
    ASSERT_EQ(Execute(QStringLiteral("RTCTESTEVENT"), QStringLiteral("3")), OutcomeNext);
    EXPECT_EQ(Processor().X(), 255);
    window->Flush();
    EXPECT_FALSE(window->chkEvent(3)->isChecked());
}

TEST_F(RegisterWindowTest, RequestsAndPlacementThroughTheRegistry)
{
    Processor().X() = 42;
    EXPECT_EQ(Windows().CallForm(RegisterWindowName, VpGetX), 42);
    EXPECT_EQ(FindPlacement(Windows(), RegisterWindowName), &window->Placement());

    CallArgs running{QStringLiteral("1")};
    Windows().CallForm(RegisterWindowName, VpLinkStateChanged, running);
    EXPECT_FALSE(window->isVisible());
    CallArgs stopped{QStringLiteral("2")};
    Windows().CallForm(RegisterWindowName, VpLinkStateChanged, stopped);
    EXPECT_TRUE(window->isVisible());

    delete window;
    window = nullptr;
    EXPECT_FALSE(Windows().IsRegistered(RegisterWindowName));
}

// Made when first shown: until then the simulator answers its requests, the register model
// keeps its place and the clock keeps time; showing its place makes the window, which then ticks
// the clock.
TEST_F(SimulatorTest, TheRegisterWindowMadeWhenFirstShownKeepsTheClockGoing)
{
    std::unique_ptr<WindowOnFirstShow> registers = RegisterRegisterWindowOnFirstShow(core, ports.rtc);
    ASSERT_EQ(registers->MadeWindow(), nullptr);
    CallArgs args(1);
    args[1] = QStringLiteral("5");
    Windows().CallForm(RegisterWindowName, VpSetSubStackSize, args);
    EXPECT_EQ(registers->MadeWindow(), nullptr);

    const int second = ports.rtc.Clock().second;
    Doubles().clock.now = Doubles().clock.now.addSecs(7);
    EXPECT_TRUE(WaitUntil([&] { return bool(ports.rtc.Clock().second != second); }));
    EXPECT_EQ(registers->MadeWindow(), nullptr);

    FindPlacement(Windows(), RegisterWindowName)->SetTop(1500);
    FindPlacement(Windows(), RegisterWindowName)->SetVisible(true);
    auto* window = qobject_cast<frmVP*>(registers->MadeWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Placement().Top(), 1500);
    EXPECT_TRUE(window->tmrRTC().isActive());
    const int shownSecond = ports.rtc.Clock().second;
    Doubles().clock.now = Doubles().clock.now.addSecs(7);
    EXPECT_TRUE(WaitUntil([&] { return bool(ports.rtc.Clock().second != shownSecond); }));
}

// The register window's section over starts of the program on one small screen at twice the
// scale: the main window's outline as given, the section read and written through the settings
// file, and the places of a first start.
class RegisterWindowStarts {
public:
    RegisterWindowStarts(const QRect& screen, const QRect& work, const MainWindowParts& main)
        : outline_(main)
    {
        monitors_.Add(1, screen, work);
        monitors_.ratio = 2;
        arrangement.SetMainWindowOutline(&outline_);
        arrangement.AddDefaultPlace(RegisterWindowName, {});
        file.AddSection(QStringLiteral("[VP]"), owner_);
        QFile::remove(IniFilePath());
    }

    // A first start that never shows the window: its section as written.
    QStringList FirstStart(SimulatorCore& core, RtcClock& clock)
    {
        std::unique_ptr<WindowOnFirstShow> registers = RegisterRegisterWindowOnFirstShow(core, clock);
        file.ReadIni();
        arrangement.PutAtDefaultPlaces();
        file.WriteIni();
        return SectionInFile(QStringLiteral("[VP]"));
    }

private:
    struct GivenOutline : MainWindowOutline {
        explicit GivenOutline(const MainWindowParts& parts) : parts(parts) {}
        MainWindowParts Outline() const override { return parts; }
        MainWindowParts parts;
    };
    FakeMonitors monitors_;
    ScopedMonitorPlatform scope_{&monitors_};
    GivenOutline outline_;
    RegisteredOwner owner_{RegisterWindowName};

public:
    WindowArrangement arrangement{Windows()};
    SettingsFile file{arrangement};
};

// 800 x 600 at twice the scale, a work area of 400 x 288 over a task bar: a first start that never
// shows the register window writes where the room of a first start puts it (higher than the room
// below the main window's menu bar), and the next start, with no change, writes the same.
TEST_F(SimulatorTest, OnASmallScreenTheRegisterWindowNeverShownIsWrittenTheSameAtTheNextStart)
{
    const QRect frame(0, 0, 400, 220);
    RegisterWindowStarts starts(QRect(0, 0, 400, 300), QRect(0, 0, 400, 288),
                                {.frame = frame, .textArea = frame.adjusted(1, 41, -1, -27), .titleHeight = 21});
    const QStringList first = starts.FirstStart(core, ports.rtc);
    std::unique_ptr<WindowOnFirstShow> registers = RegisterRegisterWindowOnFirstShow(core, ports.rtc);
    starts.file.ReadIni();
    starts.arrangement.PlaceAnewWhatNoLongerFits();
    starts.file.WriteIni();
    EXPECT_EQ(registers->MadeWindow(), nullptr);
    EXPECT_EQ(SectionInFile(QStringLiteral("[VP]")), first);
}

// 1366 x 768 at twice the scale, a work area of 683 x 371: a file of an earlier start holds the
// register window below the main window's menu bar, its foot off the work area. Restored there and
// shown with the main window, it would be pulled onto the work area as it shows, over the menu
// bar, and written there: not shown yet when start-up places anew what no longer fits, it is
// placed by where it will show, and shows where a first start puts it.
TEST_F(SimulatorTest, RestoredWithItsFootOffTheWorkAreaTheRegisterWindowShowsBelowTheMenuBar)
{
    const QRect frame(0, 0, 554, 371);
    RegisterWindowStarts starts(QRect(0, 0, 683, 384), QRect(0, 0, 683, 371),
                                {.frame = frame, .textArea = frame.adjusted(3, 31, -3, -20), .titleHeight = 12});
    (void)starts.FirstStart(core, ports.rtc);
    QStringList lines = ReadTextLines(IniFilePath());
    const qsizetype visible = lines.indexOf(QStringLiteral("VISIBLE=False"), lines.indexOf(QStringLiteral("[VP]")));
    ASSERT_GT(visible, 0);
    lines[visible] = QStringLiteral("VISIBLE=True");
    // Its foot off the work area, 20 pixels below it.
    const qsizetype height = lines.indexOf(QRegularExpression(QStringLiteral("HEIGHT=.*")), lines.indexOf(QStringLiteral("[VP]")));
    const qsizetype top = lines.indexOf(QRegularExpression(QStringLiteral("TOP=.*")), lines.indexOf(QStringLiteral("[VP]")));
    ASSERT_GT(height, 0);
    ASSERT_GT(top, 0);
    lines[height] = QStringLiteral("HEIGHT=%1").arg((371 + 20 - lines.at(top).mid(4).toInt() / 15) * 15);
    WriteTextLines(IniFilePath(), lines);

    // The next start: the main window shows once start-up is through.
    QWidget mainWindow;
    KeepToolWindowsAbove(&mainWindow);
    std::unique_ptr<WindowOnFirstShow> registers = RegisterRegisterWindowOnFirstShow(core, ports.rtc);
    starts.file.ReadIni();
    auto* window = qobject_cast<QWidget*>(registers->MadeWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_GT(window->height(), 371 - 31) << "higher than the room below the menu bar";
    starts.arrangement.PlaceAnewWhatNoLongerFits();
    mainWindow.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->isVisible());
    EXPECT_GE(window->frameGeometry().top(), 31) << "over the main window's menu bar";
    // At the right of the main window's text area, where a first start puts it.
    EXPECT_GE(window->frameGeometry().left(), 551 - window->frameGeometry().width());
}

// 1366 x 768 at twice the scale, a work area of 683 x 371: the register window, higher than the
// room below the main window's menu bar, is cut to that room as a first start shows it, its frame
// wholly on the work area (a window manager moves a window with its foot off the screen wholly
// onto it, over the bar), and its rows scroll, so that every box can be reached. The next start,
// with no change, shows it at the same place and size and writes the same section.
TEST_F(SimulatorTest, HigherThanTheRoomBelowTheMenuBarTheRegisterWindowIsCutToItAndItsRowsScroll)
{
    const QRect frame(0, 0, 554, 340);
    const MainWindowParts parts{.frame = frame, .textArea = frame.adjusted(3, 31, -3, -20), .titleHeight = 12};
    const QRect work(0, 0, 683, 371);
    RegisterWindowStarts starts(QRect(0, 0, 683, 384), work, parts);
    QWidget mainWindow;
    KeepToolWindowsAbove(&mainWindow);
    mainWindow.show();
    QStringList sections;
    QRect shownAt;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "next start");
        std::unique_ptr<WindowOnFirstShow> registers = RegisterRegisterWindowOnFirstShow(core, ports.rtc);
        starts.file.ReadIni();
        if (start == 0)
            starts.arrangement.PutAtDefaultPlaces();
        else
            starts.arrangement.PlaceAnewWhatNoLongerFits();
        FindPlacement(Windows(), RegisterWindowName)->SetVisible(true);
        auto* window = qobject_cast<QWidget*>(registers->MadeWindow());
        ASSERT_NE(window, nullptr);
        QCoreApplication::processEvents();
        ASSERT_TRUE(window->isVisible());
        const QRect shown = window->frameGeometry();
        EXPECT_GE(shown.top(), parts.textArea.top()) << "over the main window's menu bar";
        EXPECT_TRUE(work.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height()
                                          << " is not wholly on the work area";
        if (start == 1) {
            EXPECT_EQ(shown, shownAt) << "shown elsewhere at the next start";
        }
        shownAt = shown;
        // Every box can be scrolled into view.
        auto* view = window->findChild<QScrollArea*>();
        ASSERT_NE(view, nullptr) << "the window is cut with no view that scrolls";
        for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
            if (box->isHidden())
                continue;
            view->ensureWidgetVisible(box, 0, 0);
            const QRect inWindow(box->mapTo(window, QPoint(0, 0)), box->size());
            EXPECT_TRUE(window->rect().contains(inWindow)) << box->objectName().toStdString() << " cannot be reached";
        }
        starts.file.WriteIni();
        sections.append(SectionInFile(QStringLiteral("[VP]")).join(u'\n'));
        FindPlacement(Windows(), RegisterWindowName)->SetVisible(false);
    }
    EXPECT_EQ(sections.at(1).toStdString(), sections.at(0).toStdString());
}

} // namespace
} // namespace morva::test
