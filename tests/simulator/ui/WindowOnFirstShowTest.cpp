// The simulator windows made when they are first shown: a run that never shows one writes its
// settings section back as it was read, and every way of showing one makes it with the place the
// file gave (its own size where the window keeps a designed size).
#include "EditorTestSupport.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/frmNotePad.h"
#include "peripherals/devices/core/FloatRequests.h"
#include "peripherals/devices/ui/frmFPoint.h"
#include "peripherals/io/core/DataMemoryRequests.h"
#include "peripherals/io/core/TimerRequests.h"
#include "peripherals/io/ui/frmDataMem.h"
#include "peripherals/io/ui/frmTimers.h"
#include "shell/FakeMonitors.h"
#include "shell/core/settings/SettingsFile.h"
#include "support/ProgramSettings.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "shell/core/windows/DefaultPlace.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowArrangement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/ui/WindowOnFirstShow.h"
#include "shell/ui/WindowsOnScreen.h"
#include "simulator/core/run/SimulatorCodes.h"
#include "support/Doubles.h"
#include "support/PeripheralStandIns.h"
#include "support/RegistryPorts.h"
#include "support/SettingsFileSections.h"
#include "support/simulator/StandInPorts.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

// Sections as a program that showed the windows wrote them, each with a place and a size that
// the window, made at start, would not have kept as they stand (a designed size, a size pulled
// into the screen).
const QStringList DataMemorySection = {
    "[DATAMEM]", "TOP=1500", "LEFT=2250", "HEIGHT=5010", "WIDTH=3990", "VISIBLE=False", "WINDOWSTATE=0",
    "MEMEND=127", "FORMAT=2",
};
const QStringList TimersSection = {
    "[TIMERS]", "TOP=900", "LEFT=1200", "HEIGHT=3000", "WIDTH=456", "VISIBLE=False", "WINDOWSTATE=0",
    "100MSTIMERS=2", "10MSTIMERS=3",
};
const QStringList FPointSection = {
    "[FPOINT]", "TOP=600", "LEFT=750", "HEIGHT=5100", "WIDTH=321", "VISIBLE=False", "WINDOWSTATE=0",
};

class NoDocument : public DocumentSymbolReset {
public:
    bool ForgetDefinitions() override { return false; }
};

// The settings file with the three windows' sections, as the program adds them.
SettingsFile& settings()
{
    static WindowArrangement arrangement(Windows());
    static test::RegisteredOwner timers(TimersWindowName);
    static test::RegisteredOwner dataMemory(DataMemoryWindowName);
    static test::RegisteredOwner floatingPoint(FloatingPointWindowName);
    static SettingsFile file = [] {
        SettingsFile f(arrangement);
        f.AddSection(QStringLiteral("[TIMERS]"), timers);
        f.AddSection(QStringLiteral("[DATAMEM]"), dataMemory);
        f.AddSection(QStringLiteral("[FPOINT]"), floatingPoint);
        return f;
    }();
    return file;
}

QStringList withLine(QStringList section, const QString& from, const QString& to)
{
    section.replace(section.indexOf(from), to);
    return section;
}

// The data memory, the timers and the floating-point unit with what they are handed.
struct ModelParts {
    StandInFloatVariableRefresh floats;
    NoDocument symbols;
    RegistryActiveDocument activeDocument;
    DocumentSymbolSource operands{activeDocument};
    MemoryLabels labels;
    DataMemory memory{floats, symbols, operands, labels};
    TimerBank timers{symbols, operands};
    StandInFloatAnalog analog;
    StandInTimerValues timerValues;
    RecordingMainWindowNotices notices;
    FloatUnit floatUnit{FloatExecutorPorts{memory, analog, timerValues, operands, notices, labels}};
};

// The three models with their windows made when first shown, as the program registers them.
struct Models : ModelParts {
    std::unique_ptr<WindowOnFirstShow> memoryWindow
        = MakeWindowOnFirstShow<frmDataMem>(DataMemoryWindowName, memory);
    std::unique_ptr<WindowOnFirstShow> timersWindow
        = MakeWindowOnFirstShow<frmTimers>(TimersWindowName, timers, WindowOnFirstShow::Size::OwnWidth);
    std::unique_ptr<WindowOnFirstShow> floatWindow = MakeWindowOnFirstShow<frmFPoint>(
        FloatingPointWindowName, floatUnit, WindowOnFirstShow::Size::OwnWidth);

    bool anyMade() const { return memoryWindow->MadeWindow() || timersWindow->MadeWindow() || floatWindow->MadeWindow(); }
};

class WindowOnFirstShowTest : public EditorTest {};

TEST_F(WindowOnFirstShowTest, ARunThatNeverShowsThemWritesTheirSectionsBackAsRead)
{
    Models models;
    test::WriteSettingsSections({TimersSection, DataMemorySection, FPointSection});
    settings().ReadIni();
    EXPECT_FALSE(models.anyMade());
    // The settings reach the models at once.
    EXPECT_EQ(models.memory.LastAddress(), 127);
    EXPECT_EQ(models.memory.DisplayRadix(), 2);
    // What a run does to them without showing them: the link takes the board and gives it back.
    const QList<QPair<QString, int>> linkStateRequests = {{DataMemoryWindowName, DataMemLinkStateChanged},
                                                          {TimersWindowName, TimerLinkStateChanged},
                                                          {FloatingPointWindowName, FPointLinkStateChanged}};
    for (const auto& [window, code] : linkStateRequests) {
        for (const char* state : {"1", "0"}) {
            CallArgs args(1);
            args[1] = QString::fromLatin1(state);
            Windows().CallForm(window, code, args);
        }
    }
    settings().WriteIni();
    EXPECT_FALSE(models.anyMade());
    EXPECT_EQ(test::SectionInFile("[DATAMEM]"), DataMemorySection);
    EXPECT_EQ(test::SectionInFile("[TIMERS]"), TimersSection);
    EXPECT_EQ(test::SectionInFile("[FPOINT]"), FPointSection);
}

// Without a settings file the sections written are the ones the windows, made and not shown,
// write: their own default places.
TEST_F(WindowOnFirstShowTest, WithoutASettingsFileTheSectionsAreTheUnshownWindows)
{
    QFile::remove(IniFilePath());
    QStringList lazy;
    {
        Models models;
        settings().ReadIni();
        EXPECT_FALSE(models.anyMade());
        settings().WriteIni();
        for (const char* header : {"[DATAMEM]", "[TIMERS]", "[FPOINT]"})
            lazy += test::SectionInFile(header);
    }
    QFile::remove(IniFilePath());
    ModelParts parts;
    std::unique_ptr<frmDataMem> memoryWindow(RegisterDataMemoryWindow(parts.memory));
    std::unique_ptr<frmTimers> timersWindow(RegisterTimersWindow(parts.timers));
    std::unique_ptr<frmFPoint> floatWindow(RegisterFPointWindow(parts.floatUnit));
    settings().ReadIni();
    settings().WriteIni();
    QStringList eager;
    for (const char* header : {"[DATAMEM]", "[TIMERS]", "[FPOINT]"})
        eager += test::SectionInFile(header);
    EXPECT_EQ(lazy, eager);
}

// A first start: the windows never shown in it are written where the room of a first start puts
// them as they are shown after the one shown, not where nothing put them (over the main window's
// title and menu bars, say); the next start shows them there.
TEST_F(WindowOnFirstShowTest, AWindowNeverShownAtAFirstStartIsWrittenWhereTheRoomPutsIt)
{
    // The main window on the left half of the work area: a title bar of 21 and a menu bar of 20
    // above its text area, a status bar of 23 below.
    struct LeftHalf : MainWindowOutline {
        MainWindowParts Outline() const override
        {
            const QRect frame(QPoint(0, 0), QSize(DefaultWorkArea().width() / 2, DefaultWorkArea().height()));
            return {.frame = frame, .textArea = frame.adjusted(1, 41, -1, -27), .titleHeight = 21};
        }
    } outline;
    WindowArrangement arrangement(Windows());
    arrangement.SetMainWindowOutline(&outline);
    const QStringList names = {TimersWindowName, DataMemoryWindowName, FloatingPointWindowName};
    for (const QString& name : names)
        arrangement.AddDefaultPlace(name, {});
    test::RegisteredOwner timers(TimersWindowName);
    test::RegisteredOwner dataMemory(DataMemoryWindowName);
    test::RegisteredOwner floatingPoint(FloatingPointWindowName);
    SettingsFile file(arrangement);
    file.AddSection(QStringLiteral("[TIMERS]"), timers);
    file.AddSection(QStringLiteral("[DATAMEM]"), dataMemory);
    file.AddSection(QStringLiteral("[FPOINT]"), floatingPoint);
    const QStringList headers = {"[TIMERS]", "[DATAMEM]", "[FPOINT]"};
    const auto placeLines = [&headers] {
        QStringList lines;
        for (const QString& header : headers)
            lines += test::SectionInFile(header).mid(1, 4);
        return lines.join(' ').toStdString();
    };
    // A first start that shows the timers and then the others, and one that shows the timers only.
    // The frame seen round the timers is the one expected round the others (the program notes
    // each frame it sees).
    const auto firstStart = [&](qsizetype shown) {
        QFile::remove(IniFilePath());
        Models models;
        file.ReadIni();
        arrangement.PutAtDefaultPlaces();
        const QList<QWidget*> windows = {qobject_cast<QWidget*>(models.timersWindow->MadeWindow()),
                                         qobject_cast<QWidget*>(models.memoryWindow->MadeWindow()),
                                         qobject_cast<QWidget*>(models.floatWindow->MadeWindow())};
        for (qsizetype i = 0; i < shown; ++i) {
            FindPlacement(Windows(), names.at(i))->SetVisible(true);
            QCoreApplication::processEvents();
            for (QWidget* w : windows)
                NoteFrame(w, windows.first()->windowHandle()->frameMargins());
        }
        file.WriteIni();
        return placeLines();
    };
    const std::string allShown = firstStart(3);
    EXPECT_EQ(firstStart(1), allShown);

    // The next start shows the data memory there.
    Models models;
    file.ReadIni();
    arrangement.PlaceAnewWhatNoLongerFits();
    FindPlacement(Windows(), DataMemoryWindowName)->SetVisible(true);
    QCoreApplication::processEvents();
    file.WriteIni();
    EXPECT_EQ(placeLines(), allShown);
}

// 800 x 600 at twice the scale: a work area of 400 x 288 above a task bar.
void SmallScreen(FakeMonitors& monitors)
{
    monitors.Add(1, QRect(0, 0, 400, 300), QRect(0, 0, 400, 288));
    monitors.ratio = 2;
}

// On a small screen, windows never shown write back the sections they read as they read them:
// one larger than the work area, one with its foot below it, one past its right edge.
TEST_F(WindowOnFirstShowTest, OnASmallScreenWindowsNeverShownWriteBackWhatTheyRead)
{
    FakeMonitors monitors;
    SmallScreen(monitors);
    ScopedMonitorPlatform scope(&monitors);
    const QList<QStringList> read = {
        withLine(withLine(TimersSection, "HEIGHT=3000", "HEIGHT=5505"), "WIDTH=456", "WIDTH=6780"),
        withLine(DataMemorySection, "TOP=1500", "TOP=3000"),
        withLine(FPointSection, "LEFT=750", "LEFT=5850"),
    };
    Models models;
    test::WriteSettingsSections(read);
    settings().ReadIni();
    settings().WriteIni();
    EXPECT_FALSE(models.anyMade());
    for (const QStringList& section : read)
        EXPECT_EQ(test::SectionInFile(section.first()), section);
    // Shown, the window with its foot below the work area comes onto it.
    PlaceableWindow* memory = FindPlacement(Windows(), DataMemoryWindowName);
    memory->SetVisible(true);
    EXPECT_GE(memory->Top(), 0);
    EXPECT_LE(memory->Top() + memory->Height(), 288 * 15);
}

// Every way to a window makes it where the file put it, with the size the file gave or its own;
// from then on the window itself answers for its place.
TEST_F(WindowOnFirstShowTest, EachWayToAWindowMakesItWithThePlaceRead)
{
    const struct {
        const char* way;
        std::function<void(Models&, frmNotePad&)> reach;
    } ways[] = {
        {"its Window menu item",
         [](Models&, frmNotePad& editor) { editor.findChild<QAction*>(QStringLiteral("mnUWindowTimers"))->trigger(); }},
        {"its placement by name (show all, a core)",
         [](Models&, frmNotePad&) { FindPlacement(Windows(), TimersWindowName)->SetVisible(true); }},
        {"a request", [](Models&, frmNotePad&) {
             // Remembered visible, then the link gives the board back.
             FindPlacement(Windows(), TimersWindowName)->SetVisible(true);
             CallArgs args(1);
             args[1] = QStringLiteral("1");
             Windows().CallForm(TimersWindowName, TimerLinkStateChanged, args);
             args[1] = QStringLiteral("0");
             Windows().CallForm(TimersWindowName, TimerLinkStateChanged, args);
         }},
        {"the settings file", [](Models&, frmNotePad&) {
             test::WriteSettingsSections({withLine(TimersSection, "VISIBLE=False", "VISIBLE=True"), DataMemorySection});
             settings().ReadIni();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        test::WriteSettingsSections({TimersSection, DataMemorySection});
        Models models;
        settings().ReadIni();
        frmNotePad* editor = Window(documents.NewUntitledDocument());
        ASSERT_EQ(models.timersWindow->MadeWindow(), nullptr);
        way.reach(models, *editor);
        auto* window = qobject_cast<frmTimers*>(models.timersWindow->MadeWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->Placement().Top(), 900);
        EXPECT_EQ(window->Placement().Left(), 1200);
        // The timers window takes the height read and keeps its own width.
        EXPECT_EQ(window->Placement().Height(), 3000);
        EXPECT_NE(window->Placement().Width(), 456);
        EXPECT_EQ(models.timers.Placement(), &window->Placement());
        // The other windows stay unmade.
        EXPECT_EQ(models.memoryWindow->MadeWindow(), nullptr);

        settings().WriteIni();
        const QStringList written = test::SectionInFile("[TIMERS]");
        EXPECT_TRUE(written.contains("VISIBLE=True"));
        EXPECT_TRUE(written.contains(QStringLiteral("HEIGHT=%1").arg(window->Placement().Height())));
        EXPECT_TRUE(written.contains("100MSTIMERS=2"));
        EXPECT_EQ(test::SectionInFile("[DATAMEM]"), DataMemorySection);
    }
}

// A window that takes the size read gets it, and the lines after "VISIBLE=True" in its section
// (the state) reach the window made on that line.
TEST_F(WindowOnFirstShowTest, AWindowShownByItsSectionTakesTheRestOfIt)
{
    Models models;
    QStringList section = withLine(DataMemorySection, "VISIBLE=False", "VISIBLE=True");
    section = withLine(section, "WINDOWSTATE=0", "WINDOWSTATE=2");
    test::WriteSettingsSections({section, withLine(FPointSection, "VISIBLE=False", "VISIBLE=True")});
    settings().ReadIni();
    auto* memory = qobject_cast<frmDataMem*>(models.memoryWindow->MadeWindow());
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(memory->isVisible());
    EXPECT_TRUE(memory->isMaximized());
    EXPECT_EQ(memory->Placement().WindowState(), WindowMaximised);
    models.memory.Placement()->SetWindowState(WindowNormal);
    EXPECT_EQ(memory->Placement().Width(), 3990);
    EXPECT_EQ(memory->Placement().Height(), 5010);
    EXPECT_EQ(memory->Placement().Top(), 1500);
    // The floating-point window keeps its own width and takes the height read.
    auto* floats = qobject_cast<frmFPoint*>(models.floatWindow->MadeWindow());
    ASSERT_NE(floats, nullptr);
    EXPECT_NE(floats->Placement().Width(), 321);
    EXPECT_EQ(floats->Placement().Height(), 5100);
    EXPECT_EQ(models.timersWindow->MadeWindow(), nullptr);
}

} // namespace
} // namespace morva::test
