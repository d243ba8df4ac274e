#include "FakeMonitors.h"
#include "shell/core/settings/RememberedVisibility.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "shell/core/windows/DefaultPlace.h"
#include "shell/core/windows/FirstStartLayout.h"
#include "shell/core/windows/Monitors.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/core/windows/WindowArrangement.h"
#include "shell/core/windows/WindowPlacement.h"
#include "support/Doubles.h"
#include "support/ProgramSettings.h"
#include "support/SettingsSections.h"
#include "support/StandInWindow.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace morva;
using test::Doubles;
using test::FakeMonitors;

namespace {

// The section read last.
SettingsReader section;

void setLines(const QStringList& lines)
{
    section = test::SectionReader(lines);
}

QStringList placementLines(const QString& top, const QString& left, const QString& height, const QString& width,
                           const QString& visible = "False", const QString& state = "0")
{
    return {"TOP=" + top, "LEFT=" + left, "HEIGHT=" + height, "WIDTH=" + width, "VISIBLE=" + visible, "WINDOWSTATE=" + state};
}

// One monitor: 1920 x 1080 with a task bar of 40 pixels at the bottom.
class SingleMonitor : public testing::Test {
protected:
    SingleMonitor() { monitors.Add(65537, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)); }
    FakeMonitors monitors;
    ScopedMonitorPlatform scope{&monitors};
};

} // namespace

TEST(WindowPlacement, SavedLinesAreTheSixPositionLinesInTheirOrder)
{
    StandInWindow w("frmVP");
    w.SetTop(1215);
    w.SetLeft(7432.5);
    w.SetHeight(3000);
    w.SetWidth(-15);
    w.SetVisible(true);
    w.SetWindowState(WindowMaximised);
    SettingsWriter written;
    SaveWindowPosition(w, written);
    EXPECT_EQ(written.Written(),
              (QStringList{"TOP=1215", "LEFT=7432.5", "HEIGHT=3000", "WIDTH=-15", "VISIBLE=True", "WINDOWSTATE=2"}));
    EXPECT_EQ(written.Index(), 7);
}

// What is written reads back as the single-precision number it was: never in exponent form.
TEST(WindowPlacement, PositionTextsReadBackAsWritten)
{
    struct Case {
        double value;
        const char* text;
        qint32 readBack;
    };
    const Case cases[] = {
        {0.5, "0.5", 0},
        {7432.5, "7432.5", 7432},
        {-15, "-15", -15},
        {0, "0", 0},
        {16777217.0, "16777216", 16777216}, // single precision keeps 24 bits
        {123456789, "123456792", 123456792},
        {2147483647, "2147483648", 2147483647}, // beyond a long: its end
        {-2147483648.0, "-2147483648", -2147483647 - 1},
        {1e20, "100000002004087734272", 2147483647},
        {0.00001, "0.00001", 0},
        {1.0 / 3, "0.3333333", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SingleText(c.value), c.text);
        EXPECT_EQ(IniNumber("WIDTH=" + SingleText(c.value)), c.readBack);
    }
}

TEST_F(SingleMonitor, RestoredWindowsArePulledIntoTheWorkArea)
{
    // Work area in twips: 0..28800 across, 0..15600 down.
    struct Case {
        const char* name;
        QString top, left, height, width;
        int wantTop, wantLeft, wantHeight, wantWidth;
    };
    const Case cases[] = {
        {"inside stays", "1500", "3000", "4000", "6000", 1500, 3000, 4000, 6000},
        {"right edge pulled back", "1500", "30000", "4000", "6000", 1500, 22800, 4000, 6000},
        {"bottom edge pulled up", "14000", "3000", "4000", "6000", 11600, 3000, 4000, 6000},
        {"above the top comes down", "-3000", "3000", "4000", "6000", 0, 3000, 4000, 6000},
        {"left of the left edge comes right", "1500", "-900", "4000", "6000", 1500, 0, 4000, 6000},
        {"as tall as the work area", "1500", "3000", "15600", "6000", 0, 3000, 15600, 6000},
        {"taller than the work area: as tall, top on top", "1500", "3000", "20000", "6000", 0, 3000, 15600, 6000},
        {"wider than the work area: as wide, left on left", "1500", "3000", "4000", "40000", 1500, 0, 4000, 28800},
        {"a hundred million twips tall", "-5000", "3000", "100000000", "6000", 0, 3000, 15600, 6000},
        {"beyond a long", "1E30", "-1E30", "99999999999999999999", "2147483648", 0, 0, 15600, 28800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInWindow w("frmVP");
        setLines(placementLines(c.top, c.left, c.height, c.width));
        RestoreWindowPosition(w, section);
        EXPECT_EQ(w.Top(), c.wantTop);
        EXPECT_EQ(w.Left(), c.wantLeft);
        EXPECT_EQ(w.Height(), c.wantHeight);
        EXPECT_EQ(w.Width(), c.wantWidth);
        EXPECT_EQ(section.Lines().list(), QStringList(6, "DONE"));
        EXPECT_EQ(section.Index(), 7);
    }
}

// Once a window's frame is known, the frame (title bar and borders included) is put wholly on the
// work area: a window left partly below the screen is pulled up by its frame's height, one larger
// than the work area is cut to it, not below its least size; one still higher keeps a top that
// lies on the work area (below the main window's menu bar).
TEST(WindowPlacement, AFrameEndsWhollyOnTheWorkArea)
{
    const QRect work(0, 0, 1366, 768);
    struct Case {
        const char* name;
        QRect frame;
        QSize least;
        QRect want;
    };
    const Case cases[] = {
        {"on it stays", QRect(900, 399, 134, 369), QSize(134, 369), QRect(900, 399, 134, 369)},
        {"bottom at 789 comes up to 767", QRect(900, 420, 134, 369), QSize(134, 369), QRect(900, 399, 134, 369)},
        {"pulled up by the frame's height", QRect(20, 500, 322, 489), QSize(322, 100), QRect(20, 279, 322, 489)},
        {"right edge comes back", QRect(1300, 0, 204, 393), QSize(204, 393), QRect(1162, 0, 204, 393)},
        {"title bar above the screen comes down", QRect(1792, -20, 311, 449), QSize(311, 449), QRect(1055, 0, 311, 449)},
        {"taller: cut to it", QRect(3, 0, 642, 953), QSize(642, 100), QRect(3, 0, 642, 768)},
        {"taller, cannot be cut: keeps its top on the work area", QRect(3, 50, 642, 953), QSize(642, 953), QRect(3, 50, 642, 953)},
        {"taller, cannot be cut, top above the work area: top on top", QRect(3, -30, 642, 953), QSize(642, 953), QRect(3, 0, 642, 953)},
        {"taller, cannot be cut, top below the work area: top on top", QRect(3, 800, 642, 953), QSize(642, 953), QRect(3, 0, 642, 953)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FrameOnWorkArea(c.frame, c.least, work), c.want);
    }
}

namespace {

// A 1366 x 768 screen at twice the scale: 683 x 384; windows made when first shown are made by
// nothing here.
class ScreenAtScale2 : public testing::Test {
protected:
    ScreenAtScale2() { monitors.Add(1, QRect(0, 0, 683, 384)); }
    FakeMonitors monitors;
    ScopedMonitorPlatform scope{&monitors};
    struct Maker : StoredPlacement::WindowMaker {
        PlaceableWindow* MakeWindow(const StoredPlacement&) override { return nullptr; }
    } maker;
};

} // namespace

// A window higher than the work area by its own size (the serial window at twice the scale on a
// 1366 x 768 screen: 683 x 384) keeps the top it was saved with below the main window's menu bar
// at the next start, its bottom off the screen, whether it is made already or not yet; a window
// that can be cut, or one saved with its top off the work area, comes to the work area's top (one
// not made yet as it is made: until then it keeps the top read, to write it back).
TEST_F(ScreenAtScale2, AWindowHigherThanTheWorkAreaByItsOwnSizeKeepsItsTop)
{
    const struct {
        const char* name;
        int top;
        bool ownSize;
        bool made;
        int wantTop;
    } cases[] = {
        {"own size, made", 41, true, true, 41},
        {"own size, not made yet", 41, true, false, 41},
        {"can be cut", 41, false, true, 0},
        {"own size, saved above the work area", -35, true, true, 0},
        {"own size, not made yet, saved above the work area", -35, true, false, -35},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setLines(placementLines(QString::number(c.top * 15), "1050", QString::number(475 * 15), QString::number(544 * 15)));
        if (c.made) {
            StandInWindow window("frmSIO", false);
            if (c.ownSize)
                window.SetLeastOuterSize(QSize(544, 475));
            RestoreWindowPosition(window, section);
            EXPECT_EQ(window.Top(), c.wantTop * 15);
        } else {
            StoredPlacement kept;
            kept.MakeWindowWhenShown(&maker);
            kept.SetLeft(0);
            RestoreWindowPositionKeepingSize(kept, section);
            EXPECT_EQ(kept.top, c.wantTop * 15);
        }
    }
}

// A window of its own size that no start shows (the serial window, 544 x 465 outside, at 1366 x
// 768 and scale 2) writes back the lines it read, start after start: its size is its own, not the
// work area's, and its top stays below the main window's menu bar. One that fits, or that lies
// partly off the work area, is no different.
TEST_F(ScreenAtScale2, AWindowOfItsOwnSizeNeverShownWritesBackWhatItRead)
{
    const struct {
        const char* name;
        QStringList lines;
    } cases[] = {
        {"higher than the work area", placementLines("435", "2085", "6975", "8160")},
        {"higher, at the work area's top", placementLines("0", "2085", "6975", "8160")},
        {"fits", placementLines("435", "2085", "3000", "8160")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = c.lines;
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE(start);
            setLines(lines);
            StoredPlacement kept;
            kept.MakeWindowWhenShown(&maker);
            RestoreWindowPositionKeepingSize(kept, section);
            SettingsWriter written;
            SaveWindowPosition(kept, written);
            EXPECT_EQ(written.Written().join(' ').toStdString(), c.lines.join(' ').toStdString());
            lines = written.Written();
        }
    }
}

// Whatever lines a section holds, and in whatever order, the window ends wholly inside the work
// area, and what would be written back is what was applied. A missing or displaced
// "WINDOWSTATE=" line once left a window 32767 pixels tall above the screen, saved back so.
TEST_F(SingleMonitor, EverySectionEndsOnTheScreen)
{
    struct Case {
        const char* name;
        QStringList lines;
        int wantState;
    };
    const Case cases[] = {
        {"no WINDOWSTATE", {"TOP=-37665", "LEFT=3000", "HEIGHT=491880", "WIDTH=7860", "VISIBLE=True"}, WindowNormal},
        {"WINDOWSTATE pushed out by a line of the window's own",
         {"TOP=-37665", "LEFT=3000", "HEIGHT=491880", "WIDTH=7860", "MEMEND=255", "VISIBLE=True", "WINDOWSTATE=0"},
         WindowNormal},
        {"WINDOWSTATE before the place", {"WINDOWSTATE=2", "TOP=90000", "LEFT=-9000", "HEIGHT=100000000", "WIDTH=6000"},
         WindowMaximised},
        {"only a place", {"TOP=4050", "LEFT=40000"}, WindowNormal},
        {"only a size", {"HEIGHT=20000", "WIDTH=50000"}, WindowNormal},
        {"cut at the third line", {"TOP=20000", "LEFT=30000", ""}, WindowNormal},
        {"top low, height cut", {"TOP=4050", "LEFT=0", "HEIGHT=20000", "WIDTH=6000", "VISIBLE=True", "WINDOWSTATE=0"},
         WindowNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInWindow w("frmMDI");
        w.SetTop(14000); // a place of its own partly below the work area
        setLines(c.lines);
        RestoreWindowPosition(w, section);
        EXPECT_GE(w.Top(), 0);
        EXPECT_GE(w.Left(), 0);
        EXPECT_LE(w.Top() + w.Height(), 15600);
        EXPECT_LE(w.Left() + w.Width(), 28800);
        EXPECT_EQ(w.WindowState(), c.wantState);

        // Written back as applied: read again, nothing moves.
        const double top = w.Top(), left = w.Left(), height = w.Height(), width = w.Width();
        SettingsWriter written;
        SaveWindowPosition(w, written);
        StandInWindow again("frmMDI");
        setLines(written.Written());
        RestoreWindowPosition(again, section);
        EXPECT_EQ(again.Top(), top);
        EXPECT_EQ(again.Left(), left);
        EXPECT_EQ(again.Height(), height);
        EXPECT_EQ(again.Width(), width);
    }
}

TEST_F(SingleMonitor, StateVisibilityAndLineHandling)
{
    {
        SCOPED_TRACE("maximised comes back maximised over its normal rectangle");
        StandInWindow w("frmVP");
        setLines(placementLines("1500", "3000", "4000", "6000", "True", "2"));
        RestoreWindowPosition(w, section);
        EXPECT_EQ(w.WindowState(), WindowMaximised);
        EXPECT_TRUE(w.Visible());
        EXPECT_EQ(w.Left(), 3000);
    }
    {
        SCOPED_TRACE("minimised comes back normal; VISIBLE=true (lower case) hides");
        StandInWindow w("frmVP");
        w.SetVisible(true);
        setLines(placementLines("1500", "3000", "4000", "6000", "true", "1"));
        RestoreWindowPosition(w, section);
        EXPECT_EQ(w.WindowState(), WindowNormal);
        EXPECT_FALSE(w.Visible());
    }
    {
        SCOPED_TRACE("an empty third line ends the lines");
        StandInWindow w("frmVP");
        setLines({"TOP=600", "LEFT=900", "", "WIDTH=100"});
        RestoreWindowPosition(w, section);
        EXPECT_EQ(w.Top(), 600);
        EXPECT_EQ(w.Left(), 900);
        EXPECT_EQ(w.Width(), 4800); // untouched
        EXPECT_EQ(section.Index(), 3);
    }
    {
        SCOPED_TRACE("without WINDOWSTATE the window is still pulled in");
        StandInWindow w("frmVP");
        setLines({"TOP=1500", "LEFT=30000", "HEIGHT=4000", "WIDTH=6000", "VISIBLE=False", "MEMEND=255"});
        RestoreWindowPosition(w, section);
        EXPECT_EQ(w.Left(), 22800);
        EXPECT_EQ(section.Lines().at(6), "MEMEND=255");
        EXPECT_EQ(section.Index(), 6) << "left for the window's own reader";
        EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    }
}

// A bad line among the placement lines (not "KEY=value", or a key met a second time) is told and
// skipped, and every other line is applied as read: a placement line that it pushed past the
// sixth too, and a line of the window's own among them is left to the window's reader, which
// starts at the first such line and passes over the lines dealt with.
TEST_F(SingleMonitor, ABadPlacementLineIsToldAndSkipped)
{
    const QString invalidLine = "The INI file contains an invalid line:\r\n%1\r\nAbandoning ini file";
    struct Case {
        const char* name;
        QStringList lines;
        QString box;         // the box's text, empty for none
        QString invalidItem; // the line reported once the whole file is read
        int index;           // where the window's own reader starts
        QList<int> ownLines; // the lines it reads
    };
    const QStringList six = placementLines("1500", "3000", "4000", "6000", "True", "2");
    const auto with = [&six](int at, const QString& line, bool replace = false) {
        QStringList lines = six;
        if (replace)
            lines[at] = line;
        else
            lines.insert(at, line);
        return lines << "OWN=1" << "OWN2=2";
    };
    const Case cases[] = {
        {"no \"=\" in place of a line", with(2, "HEIGHT 4000", true), invalidLine.arg("HEIGHT 4000"), "", 7, {7, 8}},
        {"no \"=\" among them", with(1, "junk"), invalidLine.arg("junk"), "", 8, {8, 9}},
        {"an empty name among them", with(5, "=True"), invalidLine.arg("=True"), "", 8, {8, 9}},
        {"a key met a second time", with(1, "TOP=99"), "", "TOP=99", 8, {8, 9}},
        {"a line of the window's own among them", with(2, "OWN0=0"), "", "", 3, {3, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ResetDoubles();
        StandInWindow w("frmVP");
        setLines(c.lines);
        RestoreWindowPosition(w, section);

        const auto& boxes = Doubles().messages.boxes;
        EXPECT_EQ(boxes.size(), c.box.isEmpty() ? 0 : 1);
        if (!c.box.isEmpty() && !boxes.isEmpty()) {
            EXPECT_EQ(boxes.at(0).text, c.box);
            EXPECT_EQ(boxes.at(0).title, "Dubious INI file");
            EXPECT_EQ(boxes.at(0).style, BoxCritical);
        }
        EXPECT_EQ(section.InvalidItem(), c.invalidItem);
        EXPECT_EQ(w.Top(), 1500);
        EXPECT_EQ(w.Left(), 3000);
        EXPECT_EQ(w.Width(), 6000);
        EXPECT_EQ(w.Height(), c.lines.contains("HEIGHT 4000") ? 3600 : 4000);
        EXPECT_TRUE(w.Visible());
        EXPECT_EQ(w.WindowState(), WindowMaximised);
        EXPECT_EQ(section.Index(), c.index);

        QList<int> read;
        section.ReadRest([&read, &c](const QString&, const QString& line) {
            read << int(c.lines.indexOf(line)) + 1;
            return true;
        });
        EXPECT_EQ(read, c.ownLines);
        for (int i = 1; i <= c.lines.size(); ++i)
            EXPECT_EQ(section.Used(i), section.Line(i) == "DONE" || read.contains(i)) << "line " << i;
    }
}

TEST(Monitors, TheGridFindsEachMonitorOnceInProbingOrder)
{
    FakeMonitors fake;
    fake.Add(77, QRect(1920, 0, 1920, 1080)); // the right one is listed first by the platform
    fake.Add(42, QRect(0, 0, 1920, 1080));
    fake.Add(9, QRect(-1280, -1024, 1280, 1024)); // above and to the left
    ScopedMonitorPlatform scope(&fake);

    MonitorList list;
    ASSERT_EQ(list.Monitors().size(), 3);
    EXPECT_EQ(list.Monitors().at(0).Handle, 9);
    EXPECT_EQ(list.Monitors().at(1).Handle, 42);
    EXPECT_EQ(list.Monitors().at(2).Handle, 77);
    const MonitorRecord& right = list.Monitors().at(2);
    EXPECT_EQ(right.Left, 1920);
    EXPECT_EQ(right.Right, 3840);
    EXPECT_EQ(right.Width, 1920);
    EXPECT_EQ(right.Bottom, 1080);
    EXPECT_EQ(list.DesktopLeft(), -1280);
    EXPECT_EQ(list.DesktopTop(), -1024);
    EXPECT_EQ(list.DesktopWidth(), 5120);
}

TEST(Monitors, WithoutMultiMonitorSupportTheScreenIsTheOneMonitor)
{
    MonitorList list; // the default platform: one 1024 x 768 screen, no monitor calls
    ASSERT_EQ(list.Monitors().size(), 1);
    EXPECT_EQ(list.Monitors().at(0).Handle, 0);
    EXPECT_EQ(list.Monitors().at(0).WorkRight, 1024);
    EXPECT_EQ(list.Monitors().at(0).WorkBottom, 768);

    StandInWindow w("frmVP");
    setLines(placementLines("1500", "20000", "3000", "3000"));
    RestoreWindowPosition(w, section);
    EXPECT_EQ(w.Left(), 1024 * 15 - 3000);
}

TEST(Monitors, AWindowComesBackOnTheMonitorUnderItsCorner)
{
    FakeMonitors fake;
    fake.Add(1, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040));
    fake.Add(2, QRect(1920, 0, 1280, 1024), QRect(1920, 30, 1280, 994));
    ScopedMonitorPlatform scope(&fake);

    // On the right monitor, partly off its right and top edges: pulled in on that monitor.
    StandInWindow w("frmVP");
    setLines(placementLines("0", "46500", "3000", "3000"));
    RestoreWindowPosition(w, section);
    EXPECT_EQ(w.Left(), 3200 * 15 - 3000);
    EXPECT_EQ(w.Top(), 30 * 15);

    // A monitor that the platform names but the list lacks: the primary monitor's work area.
    fake.nearestOverride = 99;
    StandInWindow lost("frmVP");
    setLines(placementLines("0", "46500", "3000", "3000"));
    RestoreWindowPosition(lost, section);
    EXPECT_EQ(lost.Left(), 1920 * 15 - 3000);
}

TEST(ShowAll, SimulatorWindowsGoBackToTheirDefaultArrangement)
{
    StandInWindows standIns;
    for (const QString& name : StandInWindows::Names()) {
        standIns.Find(name)->SetVisible(true);
        standIns.Find(name)->SetWindowState(WindowMinimised);
    }
    standIns.Find("frmVP")->SetLeft(4500);
    State().shell.CommandArguments = {"x.mvt", HiddenSwitchName(HiddenSwitch::CommsMonitor)};
    test::ProgramSettings program;

    program.arrangement.ShowAll();

    EXPECT_EQ(test::StartupLogLines(),
              (QStringList{"About to set DataMem windowstates in showall", "About to set IO windowstates in showall",
                           "About to set CmdPad windowstates in showall", "About to set VP windowstates in showall",
                           "About to set Analog windowstates in showall", "About to set FP windowstates in showall",
                           "About to CallForm frmDataMem", "About to make frmIOSim visible", "About to CallForm frmIOSim",
                           "About to CallForm frmCommandPad", "About to CallForm frmVP", "About to CallForm frmComms",
                           "About to CallForm frmTimers"}));

    struct Expect {
        const char* window;
        QList<int> codes;
        bool visible;
        int state;
    };
    const Expect expected[] = {
        {"frmDataMem", {7}, false, WindowNormal},   {"frmIOsim", {9}, true, WindowNormal},
        {"frmCommandPad", {4}, false, WindowNormal}, {"frmVP", {6}, false, WindowNormal},
        {"frmComms", {6}, false, WindowMinimised},   {"frmAnalog", {9}, false, WindowNormal},
        {"frmFPoint", {7}, false, WindowNormal},     {"frmTimers", {11}, false, WindowNormal},
        {"frmCommMon", {}, true, WindowMinimised},   {"frmLCD", {}, true, WindowMinimised},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.window);
        const StandInWindow* w = standIns.Find(e.window);
        EXPECT_EQ(w->Codes(), e.codes);
        EXPECT_EQ(w->Visible(), e.visible);
        EXPECT_EQ(w->WindowState(), e.state);
        for (const RecordedCall& call : w->Calls())
            EXPECT_EQ(call.args.list(), QStringList{""});
    }
    EXPECT_EQ(standIns.Find("frmVP")->Left(), 4500); // nothing is moved

    State().shell.CommandArguments = {"x.mvt"};
    program.arrangement.ShowAll();
    EXPECT_FALSE(standIns.Find("frmCommMon")->Visible());
}

// The main window as a window manager frames it: a title bar of 21 pixels and 4 pixels of frame
// below, a menu bar of 20 and a status bar of 23 inside.
struct StandInOutline : MainWindowOutline {
    const PlaceableWindow* main = nullptr;
    MainWindowParts Outline() const override
    {
        const auto px = [](double twips) { return qRound(twips / 15); };
        const QRect frame(px(main->Left()), px(main->Top()), px(main->Width()), px(main->Height()));
        return {.frame = frame, .textArea = frame.adjusted(1, 21 + 20, -1, -(4 + 23)), .titleHeight = 21};
    }
};

namespace {

// The tool windows as they show, in the order of the Window menu: their outer sizes, whether they
// can be cut, and whether they are seldom used.
struct ToolWindowCase {
    const char* name;
    QSize outer;
    bool fixed;
    bool seldom;
};
const QList<ToolWindowCase> ToolWindowsInMenuOrder = {
    {"frmAnalog", {289, 90}, false, false},   {"frmDataMem", {311, 449}, false, false},
    {"frmFPoint", {204, 393}, false, false},  {"frmIOsim", {530, 131}, true, false},
    {"frmComms", {260, 48}, true, false},     {"frmLCD", {418, 129}, true, false},
    {"frmVP", {134, 369}, true, false},       {"frmTimers", {322, 489}, false, false},
    {"frmUV", {300, 103}, true, false},       {"frmOBQC", {246, 150}, true, false},
    {"frmNVEM", {302, 183}, true, true},      {"frmSIO", {544, 475}, true, true},
    {"frmTSP", {257, 102}, true, false},      {"frmCommandPad", {198, 89}, true, false},
    {"frmNexlo", {299, 241}, false, true},
};

// The main window as the stand-in outline frames it (below).
MainWindowParts mainPartsOf(const QRect& frame)
{
    return {.frame = frame, .textArea = frame.adjusted(1, 21 + 20, -1, -(4 + 23)), .titleHeight = 21};
}

// Each window, in the order shown (each above the ones before), keeps the main window's title bar,
// menu bar and status bar (and, with titlesToo, the title bars of the windows before it) in view,
// and lies on the work area (one that cannot be cut and is larger than it: from its top-left
// corner, below the main window's menu bar where it is only higher).
// A window named as one that may cover the status bar fits nowhere else; it still keeps the bars
// above the text area in view.
void expectAllInView(const QRect& work, const MainWindowParts& main, const QList<QPair<QString, QRect>>& shown,
                     bool titlesToo, const QString& mayCoverStatusBar = QString())
{
    const QRect menus(main.frame.topLeft(), QPoint(main.frame.right(), main.textArea.top() - 1));
    const QRect statusBar(QPoint(main.frame.left(), main.textArea.bottom() + 1), main.frame.bottomRight());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const auto& [name, r] = shown.at(i);
        SCOPED_TRACE(name.toStdString());
        if (r.width() > work.width() || r.height() > work.height()) {
            // Larger than the screen: its title bar on it, from its top-left corner; only higher
            // than the screen, below the main window's title bar and menu bar.
            EXPECT_TRUE(work.contains(r.topLeft())) << r.x() << "," << r.y();
            if (r.width() <= work.width()) {
                EXPECT_TRUE(work.contains(QRect(r.topLeft(), QSize(r.width(), 1))));
                EXPECT_FALSE(r.intersects(menus)) << "covers the main window's title bar or menu bar " << r.x() << "," << r.y() << " menus " << menus.bottom();
            }
            continue;
        }
        EXPECT_TRUE(work.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_FALSE(r.intersects(menus)) << "covers the main window's title bar or menu bar";
        if (name != mayCoverStatusBar) {
            EXPECT_FALSE(r.intersects(statusBar)) << "covers the main window's status bar";
        }
        for (qsizetype j = 0; titlesToo && j < i; ++j) {
            const QRect title(shown.at(j).second.topLeft(), QSize(shown.at(j).second.width(), 21));
            EXPECT_FALSE(r.intersects(title)) << "covers the title bar of " << shown.at(j).first.toStdString();
        }
    }
}

} // namespace

// A first start (no settings file): the main window at its share of the work area, larger where
// its text area could not hold the largest window that cannot be cut; each tool window, as it is
// shown, where it keeps the main window's controls and the title bars of the windows before it
// in view. At each screen size a laptop or a small monitor has, and a 1366 x 768 screen at twice
// the scale, with the windows' outer sizes as they show, opened in the Window menu's order and in
// the reverse one. Every title bar stays in view where the screen can hold all the windows opened
// in the menu's order; the main window's controls on every screen and in every order.
TEST(DefaultPlaces, ToolWindowsKeepTheMainWindowsControlsAndTheTitleBarsInView)
{
    for (const QSize screen : {QSize(1366, 768), QSize(1024, 768), QSize(800, 600), QSize(683, 384), QSize(960, 540)}) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1x%2%3").arg(screen.width()).arg(screen.height()).arg(reversed ? " reversed" : "").toStdString());
            const QRect work(QPoint(0, 0), screen);
            QSize toHold(0, 0);
            for (const ToolWindowCase& w : ToolWindowsInMenuOrder) {
                if (w.fixed)
                    toHold = toHold.expandedTo(w.outer);
            }
            const QRect share(0, 0, qRound(screen.width() * 0.5), qRound(screen.height() * 0.76));
            const MainWindowParts main = mainPartsOf(MainFrameHolding(share, work, toHold, QSize(2, 21 + 20 + 4 + 23)));
            EXPECT_TRUE(main.frame.contains(share));
            if (screen.height() >= 600) {
                EXPECT_GE(main.textArea.height(), 475) << "holds the serial window whole";
            }

            QList<ToolWindowCase> order = ToolWindowsInMenuOrder;
            if (reversed)
                std::reverse(order.begin(), order.end());
            QList<PlacedWindow> placed;
            QList<QPair<QString, QRect>> shown;
            // The serial window, the largest that cannot be cut, keeps its place until shown.
            const ToolWindowShape serial{.name = "frmSIO", .outer = QSize(544, 475), .least = QSize(544, 475),
                                         .titleHeight = 21, .seldomUsed = true};
            bool serialShown = false;
            for (const ToolWindowCase& w : order) {
                QList<QRect> reserved;
                if (!serialShown && w.name != serial.name)
                    reserved << KeptPlace(main, serial.outer);
                serialShown = serialShown || w.name == serial.name;
                const QRect r = PlaceToolWindow(work, main, placed,
                                                {.outer = w.outer, .least = w.fixed ? w.outer : QSize(100, 60),
                                                 .titleHeight = 21, .seldomUsed = w.seldom},
                                                reserved);
                if (w.fixed) {
                    EXPECT_EQ(r.size(), w.outer) << w.name;
                }
                placed.append({r, 21});
                shown.append({w.name, r});
            }
            // 1920 x 1080 at twice the scale: the text area, as high as the work area allows, is a
            // little too low to hold the serial window, and no room beside the main window is as
            // wide; the serial window goes where it covers only the status bar.
            const bool serialFitsNowhere = main.textArea.height() < serial.outer.height()
                && work.width() - main.frame.width() < serial.outer.width() && work.height() >= serial.outer.height();
            expectAllInView(work, main, shown, screen.width() >= 1024 && !reversed, serialFitsNowhere ? "frmSIO" : "");
            // Where there is room, the ones used most are beside the main window, none over
            // another; the seldom-used ones over its text area.
            if (screen.width() >= 1366 && !reversed) {
                for (const QString name : {"frmDataMem", "frmFPoint", "frmIOsim", "frmAnalog"}) {
                    const QRect r = std::find_if(shown.begin(), shown.end(), [&](const auto& s) { return s.first == name; })->second;
                    EXPECT_FALSE(r.intersects(main.frame)) << name.toStdString();
                }
            }
        }
    }
}

// A window that covers the main window's title and menu bars wherever it lies wholly on the work
// area starts just below the menu bar, its foot off the screen: the serial window (544 x 525) at
// 1920 x 1080 and twice the scale (960 x 540), lower than the work area but higher than the room
// below the bars, beside a main window that leaves no room as wide; the display window, wider
// than an 800 x 600 screen at twice the scale. A window that fits below the bars, or that can be
// cut to the room there, stays wholly on the screen.
TEST(DefaultPlaces, AWindowThatWouldCoverTheBarsAnywhereStartsBelowTheMenuBar)
{
    const struct {
        const char* what;
        QRect work;
        ToolWindowShape window;
        bool footOff;
    } cases[] = {
        {"lower than the work area, higher than the room below the bars", QRect(0, 0, 960, 540),
         {.name = "frmSIO", .outer = QSize(544, 525), .least = QSize(544, 525), .titleHeight = 21, .seldomUsed = true}, true},
        {"wider than the screen", QRect(0, 0, 400, 300),
         {.name = "frmLCD", .outer = QSize(420, 140), .least = QSize(420, 140), .titleHeight = 21}, false},
        {"fits below the bars", QRect(0, 0, 960, 540),
         {.name = "frmSIO", .outer = QSize(544, 475), .least = QSize(544, 475), .titleHeight = 21, .seldomUsed = true}, false},
        {"can be cut to the room below the bars", QRect(0, 0, 960, 540),
         {.name = "frmTimers", .outer = QSize(560, 525), .least = QSize(322, 100), .titleHeight = 21}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The main window of a first start, made to hold the serial window where the work area allows.
        const QRect share(c.work.topLeft(), QSize(qRound(c.work.width() * 0.5), qRound(c.work.height() * 0.76)));
        const MainWindowParts main = mainPartsOf(MainFrameHolding(share, c.work, QSize(544, 525), QSize(2, 21 + 20 + 4 + 23)));
        const QRect menus(main.frame.topLeft(), QPoint(main.frame.right(), main.textArea.top() - 1));
        const QRect r = PlaceToolWindow(c.work, main, {}, c.window);
        EXPECT_FALSE(r.intersects(menus)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_TRUE(c.work.contains(r.topLeft()));
        EXPECT_EQ(r.bottom() > c.work.bottom(), c.footOff) << r.y() << " " << r.height();
        if (c.footOff) {
            EXPECT_EQ(r.top(), main.textArea.top()) << "just below the menu bar";
            EXPECT_EQ(r.size(), c.window.outer);
        }
        if (c.window.outer.width() <= c.work.width()) {
            EXPECT_TRUE(r.left() >= c.work.left() && r.right() <= c.work.right());
        }
    }
}

// A first start's main window made larger to hold a window never fills the work area: a window
// manager (xfwm4, metacity) maps a window whose frame is as large as the work area maximised, and
// the program would save it so. Its frame, not known on a first start, fits in the room left: the
// sizes of 800 x 600 at one and a half times and at twice the scale, and of 1366 x 768.
TEST(DefaultPlaces, TheFirstStartsMainWindowLeavesRoomRoundItsFrame)
{
    for (const QSize screen : {QSize(533, 400), QSize(400, 288), QSize(1366, 741)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        const QRect work(QPoint(0, 0), screen);
        const QRect share(0, 0, qRound(screen.width() * 0.5), qRound(screen.height() * 0.76));
        // The serial window's size at the scale, and one larger than the screen.
        for (const QSize toHold : {QSize(544, 525), QSize(363, 350), QSize(2000, 2000)}) {
            const QRect frame = MainFrameHolding(share, work, toHold, QSize(2, 21 + 20 + 4 + 23));
            EXPECT_TRUE(frame.contains(share));
            // A frame of a title bar and borders round what the window was given.
            const QRect framed = frame.adjusted(-3, -3, 3, 3 + 21);
            EXPECT_LT(framed.width(), work.width()) << toHold.width() << "x" << toHold.height();
            EXPECT_LT(framed.height(), work.height()) << toHold.width() << "x" << toHold.height();
        }
    }
}

// A window whose controls scroll when it is cut is cut only where it cannot lie whole below the
// main window's bars: on 800 x 600, with the room beside the main window taken, the register
// window (142 x 377) keeps its size (cut to the main window's text area, lower than it, its rows
// would scroll for nothing); at 1920 x 1080 and twice the scale the serial window (544 x 525) is
// cut to the room below the bars, wholly on the work area.
TEST(DefaultPlaces, AWindowThatScrollsWhenCutIsCutOnlyWhereItDoesNotFit)
{
    const struct {
        const char* what;
        QRect work;
        QSize outer;
        QList<PlacedWindow> placed;
        bool cut;
    } cases[] = {
        {"fits below the bars", QRect(0, 0, 800, 575), QSize(142, 377), {{QRect(400, 0, 400, 575), 21}}, false},
        {"higher than the room below the bars", QRect(0, 0, 960, 540), QSize(544, 525), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect share(c.work.topLeft(), QSize(qRound(c.work.width() * 0.5), qRound(c.work.height() * 0.76)));
        const MainWindowParts main = mainPartsOf(MainFrameHolding(share, c.work, QSize(0, 0), QSize(2, 21 + 20 + 4 + 23)));
        const QRect r = PlaceToolWindow(c.work, main, c.placed,
                                        {.name = "w", .outer = c.outer, .least = QSize(100, 60), .titleHeight = 21, .cutOnlyToFit = true});
        EXPECT_EQ(r.size() != c.outer, c.cut) << r.width() << "x" << r.height();
        EXPECT_TRUE(c.work.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        const QRect bars(main.frame.topLeft(), QPoint(main.frame.right(), main.textArea.top() - 1));
        EXPECT_FALSE(r.intersects(bars)) << "over the main window's bars";
    }
}

// Through the arrangement: the main window's place takes the largest window that cannot be cut
// into account, and the tool windows take their places from it.
TEST(DefaultPlaces, TheArrangementMakesRoomForTheWindowsThatCannotBeCut)
{
    const QRect work(0, 0, 800, 600);
    FakeMonitors monitors;
    monitors.Add(1, work);
    ScopedMonitorPlatform scope(&monitors);
    StandInWindows standIns;
    RegisteredStandIn main("frmMDI");
    for (const ToolWindowCase& w : ToolWindowsInMenuOrder) {
        StandInWindow* s = standIns.Find(w.name);
        s->SetWidth(w.outer.width() * 15);
        s->SetHeight(w.outer.height() * 15);
        if (w.fixed)
            s->SetLeastOuterSize(w.outer);
    }
    WindowArrangement arrangement(Windows());
    AddDefaultPlaces(arrangement);
    StandInOutline outline;
    outline.main = &main;
    arrangement.SetMainWindowOutline(&outline);
    arrangement.PutAtDefaultPlaces();

    const MainWindowParts parts = outline.Outline();
    EXPECT_GE(parts.textArea.width(), 544);
    EXPECT_GE(parts.textArea.height(), 475);
    QList<QPair<QString, QRect>> shown;
    for (const ToolWindowCase& w : ToolWindowsInMenuOrder) {
        const StandInWindow* s = standIns.Find(w.name);
        shown.append({w.name, QRect(qRound(s->Left() / 15), qRound(s->Top() / 15), qRound(s->Width() / 15),
                                    qRound(s->Height() / 15))});
    }
    const QRect sio = std::find_if(shown.begin(), shown.end(), [](const auto& s) { return s.first == "frmSIO"; })->second;
    EXPECT_EQ(sio.size(), QSize(544, 475));
    EXPECT_TRUE(parts.textArea.contains(sio));
}

// A window larger than the work area (a large scale factor) is cut to it, and the main window
// keeps its share.
TEST(DefaultPlaces, AWindowLargerThanTheWorkAreaIsCutToIt)
{
    const QRect work(0, 0, 683, 364);
    FakeMonitors monitors;
    monitors.Add(1, QRect(0, 0, 683, 384), work);
    ScopedMonitorPlatform scope(&monitors);
    StandInWindows standIns;
    RegisteredStandIn main("frmMDI");
    WindowArrangement arrangement(Windows());
    arrangement.AddDefaultPlace("frmMDI", {.widthShare = 0.5, .heightShare = 0.8});
    arrangement.AddDefaultPlace("frmTimers", {});
    StandInWindow* timers = standIns.Find("frmTimers");
    timers->SetHeight(489 * 15);
    timers->SetWidth(322 * 15);
    arrangement.PutAtDefaultPlaces();
    EXPECT_EQ(main.Width(), 342 * 15);
    EXPECT_EQ(main.Height(), qRound(364 * 0.8) * 15);
    const QRect r(qRound(timers->Left() / 15), qRound(timers->Top() / 15), qRound(timers->Width() / 15),
                  qRound(timers->Height() / 15));
    EXPECT_TRUE(work.contains(r)) << r.y() << " " << r.height();
}

// A window made when first shown keeps its place of a first start until it is made, instead of
// being made for it (start-up makes no window it does not show); a place given later wins.
TEST(DefaultPlaces, AWindowNotMadeYetTakesItsPlaceWhenMade)
{
    struct Maker : StoredPlacement::WindowMaker {
        StandInWindow window{"frmVP", false};
        int made = 0;
        PlaceableWindow* MakeWindow(const StoredPlacement& kept) override
        {
            ++made;
            if (kept.KeptDefaultPlace())
                window.SetDefaultPlace(*kept.KeptDefaultPlace());
            return &window;
        }
    } maker;
    StoredPlacement kept;
    struct Room : FirstStartRoom {
        QRect TakePlace(const ToolWindowShape& w) override { return QRect(QPoint(1024 - w.outer.width(), 0), w.outer); }
    } room;
    kept.SetLeft(5000); // the model's own place as it loads
    kept.MakeWindowWhenShown(&maker);
    kept.SetDefaultPlace({.room = &room});
    EXPECT_EQ(maker.made, 0);
    kept.SetVisible(true);
    EXPECT_EQ(maker.made, 1);
    EXPECT_EQ(maker.window.Left(), 1024 * 15 - maker.window.Width());

    StoredPlacement moved;
    Maker other;
    moved.MakeWindowWhenShown(&other);
    moved.SetDefaultPlace({.room = &room});
    moved.SetLeft(3000);
    EXPECT_FALSE(moved.KeptDefaultPlace().has_value());
}

// Frames left on the screen they were saved on stay (a window left partly off it is only pulled
// back); once one frame shows the places were saved on a larger screen, each that no longer fits
// is placed anew.
TEST(RestoredPlaces, OnlyFramesSavedOnALargerScreenArePlacedAnew)
{
    const QRect work(0, 0, 800, 570);
    const struct {
        const char* what;
        QList<QRect> frames; // the first one the main window's
        QList<bool> anew;
    } cases[] = {
        {"all on the work area", {QRect(0, 0, 400, 300), QRect(600, 100, 200, 470)}, {false, false}},
        {"one left partly below and right", {QRect(0, 0, 400, 300), QRect(700, 400, 200, 300)}, {false, false}},
        {"one dragged partly off the left", {QRect(0, 0, 400, 300), QRect(-100, 20, 300, 200)}, {false, false}},
        {"a corner beyond the right edge", {QRect(10, 10, 50, 50), QRect(900, 0, 200, 100), QRect(700, 400, 200, 300)}, {false, true, true}},
        {"a corner below the bottom edge", {QRect(0, 0, 400, 300), QRect(0, 600, 200, 100)}, {false, true}},
        {"a main window wider than the work area", {QRect(0, 0, 1280, 500), QRect(600, 100, 300, 100)}, {true, true}},
        {"a main window far higher than the work area", {QRect(0, 0, 300, 700)}, {true}},
        {"a main window a little higher than the work area", {QRect(0, 0, 300, 640), QRect(700, 400, 200, 300)}, {false, false}},
        {"a main window a little wider than the work area", {QRect(-1, 0, 802, 500)}, {false}},
        {"a tool window of its own size higher than the work area", {QRect(0, 0, 400, 300), QRect(70, 0, 544, 600), QRect(700, 400, 200, 300)}, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<SavedFrame> saved;
        for (const QRect& frame : c.frames)
            saved.append({frame, work, saved.isEmpty()});
        EXPECT_EQ(FramesToPlaceAnew(saved), c.anew);
    }
}

namespace {

// A screen with the program's windows as stand-ins and their arrangement, where places saved as
// frames (pixels) are read from the settings and then placed anew where they no longer fit.
struct RestoredScreen {
    explicit RestoredScreen(const QRect& screen, const QRect& work)
    {
        monitors.Add(1, screen, work);
        AddDefaultPlaces(arrangement);
        outline.main = &main;
        arrangement.SetMainWindowOutline(&outline);
    }
    PlaceableWindow& window(const QString& name)
    {
        return name == "frmMDI" ? static_cast<PlaceableWindow&>(main) : *standIns.Find(name);
    }
    // Restores each frame, shown unless named hidden, then places anew what no longer fits. The
    // main window's section says the scale the places were written at (0: it does not say).
    void restore(const QList<QPair<QString, QRect>>& saved, const QString& hidden, double savedScale = 0)
    {
        for (const auto& [name, r] : saved) {
            setLines(placementLines(QString::number(r.top() * 15), QString::number(r.left() * 15),
                                    QString::number(r.height() * 15), QString::number(r.width() * 15),
                                    name == hidden ? "False" : "True"));
            RestoreWindowPosition(window(name), section);
        }
        main.NoteSavedScale(savedScale);
        arrangement.PlaceAnewWhatNoLongerFits();
    }
    QRect frameOf(const QString& name)
    {
        const PlaceableWindow& w = window(name);
        return QRect(qRound(w.Left() / 15), qRound(w.Top() / 15), qRound(w.Width() / 15), qRound(w.Height() / 15));
    }

    FakeMonitors monitors;
    ScopedMonitorPlatform scope{&monitors};
    StandInWindows standIns;
    RegisteredStandIn main{"frmMDI"};
    WindowArrangement arrangement{Windows()};
    StandInOutline outline;
};

} // namespace

// Places saved on a 2560 x 1440 screen and read on an 800 x 600 one: the windows that no longer
// fit go where a first start puts them, keeping the main window's controls in view, and the title
// bars too where the screen has room for them (as on a first start); a window that fits stays on
// the pixel where it was left. Read on the screen they were saved on, every window stays.
TEST(RestoredPlaces, WindowsSavedOnALargerScreenKeepTheControlsAndTitleBarsInView)
{
    // Frames as saved (pixels): the main window, then the tool windows shown, then one hidden.
    const QList<QPair<QString, QRect>> savedFrames = {
        {"frmMDI", QRect(0, 0, 1280, 1098)},      {"frmUV", QRect(599, 1280, 300, 103)},
        {"frmOBQC", QRect(1999, 180, 246, 150)},  {"frmDataMem", QRect(1799, 880, 311, 449)},
        {"frmVP", QRect(2399, 980, 134, 369)},    {"frmTimers", QRect(999, 880, 322, 489)},
        {"frmAnalog", QRect(2199, 1280, 289, 90)}, {"frmFPoint", QRect(1499, 980, 204, 393)},
        {"frmLCD", QRect(149, 280, 418, 129)},     {"frmNVEM", QRect(1130, 639, 302, 183)},
    };
    for (const QSize screen : {QSize(800, 600), QSize(1366, 768), QSize(2560, 1440)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()).toStdString());
        const QRect work(QPoint(0, 0), screen - QSize(0, 30));
        RestoredScreen s(QRect(QPoint(0, 0), screen), work);
        s.restore(savedFrames, "frmNVEM");
        if (screen.width() == 2560) {
            for (const auto& [name, r] : savedFrames)
                EXPECT_EQ(s.frameOf(name), r) << name.toStdString();
            continue;
        }
        EXPECT_EQ(s.frameOf("frmMDI"), QRect(0, 0, screen.width() / 2, qRound(work.height() * 0.76))) << "the main window at its share";
        EXPECT_EQ(s.frameOf("frmLCD"), QRect(149, 280, 418, 129)) << "fits: kept";
        // In the order the arrangement places them (each above the ones before).
        QList<QPair<QString, QRect>> shown;
        for (const QString name : {"frmVP", "frmTimers", "frmDataMem", "frmFPoint", "frmAnalog", "frmUV", "frmOBQC"})
            shown.append({name, s.frameOf(name)});
        const bool roomForTitles = screen.width() >= 1024;
        expectAllInView(work, s.outline.Outline(), shown, roomForTitles);
        // Placed anew, a window keeps the size it was saved with where the screen holds it.
        for (const auto& [name, r] : shown) {
            const QRect was = std::find_if(savedFrames.begin(), savedFrames.end(), [&](const auto& f) { return f.first == name; })->second;
            if (screen.width() >= 1366) {
                EXPECT_EQ(r.size(), was.size()) << name.toStdString();
            }
        }
        const QRect lcdTitle(149, 280, 418, 21);
        for (const auto& [name, r] : shown) {
            if (roomForTitles) {
                EXPECT_FALSE(r.intersects(lcdTitle)) << name.toStdString() << " covers the title bar of the window kept";
            }
        }
        EXPECT_TRUE(work.contains(s.frameOf("frmNVEM")));
    }
}

// At twice the scale a 1366 x 768 screen is 683 x 384: the serial window, of its own size, is
// higher than that on every start. It does not make the places look saved on a larger screen: a
// window the user left partly off the screen is only pulled back onto it, and the others stay.
TEST(RestoredPlaces, AToolWindowLargerThanTheScreenByItsOwnSizeMovesNoOther)
{
    const QRect work(0, 0, 683, 384);
    RestoredScreen s(work, work);
    s.restore({{"frmMDI", QRect(0, 0, 546, 384)}, {"frmSIO", QRect(70, -35, 544, 465)},
               {"frmVP", QRect(-22, 101, 134, 359)}, {"frmTimers", QRect(1, 59, 322, 299)}},
              "frmSIO");
    EXPECT_EQ(s.frameOf("frmMDI"), QRect(0, 0, 546, 384));
    EXPECT_EQ(s.frameOf("frmTimers"), QRect(1, 59, 322, 299));
    EXPECT_EQ(s.frameOf("frmVP"), QRect(0, 25, 134, 359)) << "pulled back onto the screen";
}

// Places written at another scale of the window system are pixels of another size, with other
// frames and bars round the windows: read on a 1920 x 1080 screen at scale 1, a layout written at
// scale 2 (a screen of 960 x 540 then) has its tool windows placed as a first start places them,
// the main window's controls in view, round the main window, which keeps the place and size the
// user gave it (cut to the work area where it is larger); and a layout written at scale 1 read at
// scale 2 too. At the scale it was written at, or from a file that does not say, every window
// stays where it was left.
TEST(RestoredPlaces, PlacesWrittenAtAnotherScaleArePlacedAnew)
{
    // Each tool window just below the main window's title and menu bars as they were at scale 2.
    const QList<QPair<QString, QRect>> atScale2 = {
        {"frmMDI", QRect(0, 0, 480, 520)},       {"frmTimers", QRect(480, 0, 322, 489)},
        {"frmOBQC", QRect(1, 30, 246, 150)},      {"frmFPoint", QRect(250, 30, 204, 393)},
    };
    const QList<QPair<QString, QRect>> atScale1 = {
        {"frmMDI", QRect(0, 0, 960, 1040)},      {"frmTimers", QRect(1500, 0, 322, 489)},
        {"frmOBQC", QRect(1, 41, 246, 150)},      {"frmFPoint", QRect(700, 500, 204, 393)},
    };
    // A main window the user sized and moved.
    const QList<QPair<QString, QRect>> sizedByTheUser = {
        {"frmMDI", QRect(299, 180, 702, 475)},   {"frmTimers", QRect(1010, 0, 322, 489)},
        {"frmOBQC", QRect(300, 210, 246, 150)},   {"frmFPoint", QRect(560, 210, 204, 393)},
    };
    const struct {
        const char* what;
        const QList<QPair<QString, QRect>>& saved;
        double savedScale;
        double scale;
        bool anew;
    } cases[] = {
        {"written at 2, read at 1", atScale2, 2, 1, true},
        {"a main window the user sized, written at 2, read at 1", sizedByTheUser, 2, 1, true},
        {"written at 1, read at 2", atScale1, 1, 2, true},
        {"written at 1.5, read at 1", atScale2, 1.5, 1, true},
        {"written and read at 2", atScale2, 2, 2, false},
        {"written and read at 4/3 (written to seven digits)", atScale2, 1.333333, 4.0 / 3, false},
        {"a file that does not say, read at 1", atScale2, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QSize screen = QSize(1920, 1080) / c.scale;
        const QRect work(QPoint(0, 0), screen - QSize(0, 40 / c.scale));
        RestoredScreen s(QRect(QPoint(0, 0), screen), work);
        s.monitors.ratio = c.scale;
        s.restore(c.saved, "frmOBQC", c.savedScale);
        if (!c.anew) {
            for (const auto& [name, r] : c.saved)
                EXPECT_EQ(s.frameOf(name), r) << name.toStdString();
            continue;
        }
        EXPECT_EQ(s.frameOf("frmMDI"), FrameOnWorkArea(c.saved.first().second, QSize(), work)) << "the main window as the user left it";
        QList<QPair<QString, QRect>> shown;
        for (const QString name : {"frmTimers", "frmOBQC", "frmFPoint"})
            shown.append({name, s.frameOf(name)});
        expectAllInView(work, s.outline.Outline(), shown, false);
    }
}

// A main window a little larger than the screen is the user's (a window manager lets a window grow
// past the screen by a frame or a title bar): it is cut to the work area, and the tool windows left
// partly off the screen are only pulled back, never placed anew far from where they were left.
TEST(RestoredPlaces, AMainWindowALittleLargerThanTheScreenKeepsTheUsersLayout)
{
    const QRect work(0, 0, 1366, 768);
    RestoredScreen s(work, work);
    s.restore({{"frmMDI", QRect(59, 0, 713, 788)}, {"frmFPoint", QRect(1265, 130, 204, 393)},
               {"frmVP", QRect(400, 600, 134, 369)}, {"frmTimers", QRect(900, 20, 322, 299)}},
              "");
    EXPECT_EQ(s.frameOf("frmMDI"), QRect(59, 0, 713, 768)) << "cut to the work area";
    EXPECT_EQ(s.frameOf("frmFPoint"), QRect(1162, 130, 204, 393)) << "pulled back";
    EXPECT_EQ(s.frameOf("frmVP"), QRect(400, 399, 134, 369)) << "pulled back";
    EXPECT_EQ(s.frameOf("frmTimers"), QRect(900, 20, 322, 299));
}

// A main window left half off the right edge of the screen comes back onto it, and the tool
// windows that the pull leaves over its title and menu bars are placed anew, keeping the bars in
// view; a tool window the user left over the bars stays. The serial window, saved just below the
// bars with its foot off the screen (lower than the work area, higher than the room below the
// bars), is pulled up over them as it is read, and comes back below them.
TEST(RestoredPlaces, ToolWindowsThePullLeavesOverTheMainWindowsBarsArePlacedAnew)
{
    {
        SCOPED_TRACE("the main window pulled back onto the screen");
        const QRect work(0, 0, 1366, 768);
        RestoredScreen s(work, work);
        const QRect overSavedBars(1100, 105, 134, 369);
        s.restore({{"frmMDI", QRect(900, 100, 700, 500)}, {"frmFPoint", QRect(650, 120, 204, 300)},
                   {"frmTimers", QRect(300, 90, 322, 400)}, {"frmVP", overSavedBars}, {"frmOBQC", QRect(1000, 300, 246, 150)}},
                  "");
        EXPECT_EQ(s.frameOf("frmMDI"), QRect(666, 100, 700, 500)) << "pulled back";
        const MainWindowParts main = s.outline.Outline();
        const QRect menus(main.frame.topLeft(), QPoint(main.frame.right(), main.textArea.top() - 1));
        EXPECT_FALSE(s.frameOf("frmFPoint").intersects(menus)) << "placed anew";
        EXPECT_TRUE(work.contains(s.frameOf("frmFPoint")));
        EXPECT_EQ(s.frameOf("frmTimers"), QRect(300, 90, 322, 400)) << "clear of the bars: kept";
        EXPECT_EQ(s.frameOf("frmOBQC"), QRect(1000, 300, 246, 150)) << "clear of the bars: kept";
        EXPECT_EQ(s.frameOf("frmVP"), overSavedBars) << "the user's";
    }
    {
        SCOPED_TRACE("a window saved with its foot off the screen below the bars");
        const QRect work(0, 0, 960, 540);
        RestoredScreen s(work, work);
        s.standIns.Find("frmSIO")->SetLeastOuterSize(QSize(544, 525));
        const QRect serial(0, 41, 544, 525);
        s.restore({{"frmMDI", QRect(0, 0, 546, 540)}, {"frmSIO", serial}}, "");
        EXPECT_EQ(s.frameOf("frmMDI"), QRect(0, 0, 546, 540));
        EXPECT_EQ(s.frameOf("frmSIO"), serial);
    }
}
