// The Module window made when it is first shown: its model loads the link and answers its
// section from the start, a run that never shows the window writes the section back as it was
// read, and the link showing the window (or the Window menu, by its place) makes it where the file
// put it.
#include "support/SessionInstructions.h"
#include "RecordingBoardSetup.h"
#include "comms/core/BoardIdentityDecoder.h"
#include "comms/core/CommsLink.h"
#include "comms/core/CommsRequests.h"
#include "comms/core/LiveMemory.h"
#include "comms/ui/frmComms.h"
#include "peripherals/io/core/DataMemory.h"
#include "peripherals/io/core/FloatVariableRefresh.h"
#include "shell/core/settings/SettingsFile.h"
#include "support/ProgramSettings.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowArrangement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/WindowsOnScreen.h"
#include "support/Doubles.h"
#include "support/LinkStandIns.h"
#include "support/PeripheralStandIns.h"
#include "support/SettingsFileSections.h"
#include "support/simulator/StandInPorts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <functional>
#include <gtest/gtest.h>

namespace morva {
namespace {

const QStringList CommsSection = {
    "[MODULE_COMMS]", "TOP=1500", "LEFT=2250", "HEIGHT=810", "WIDTH=3870", "VISIBLE=False", "WINDOWSTATE=0",
    "COMMPORT=/dev/ttyNONE", "ALLOW38K=0",
};

class NoPoints : public BoardPointsSink {
public:
    void OutputsFromBoard(const QByteArray&) override {}
    void InputsFromBoard(const QByteArray&) override {}
};

SettingsFile& settings()
{
    static WindowArrangement arrangement(Windows());
    static test::RegisteredOwner owner(CommsWindowName);
    static SettingsFile file = [] {
        SettingsFile f(arrangement);
        f.AddSection(QStringLiteral("[MODULE_COMMS]"), owner);
        return f;
    }();
    return file;
}

class CommsWindowOnFirstShowTest : public ::testing::Test {
protected:
    NoPoints points;
    StandInBoardAnalog analog;
    StandInCommsPanels panels;
    CommsWindowModel model{panels};
    test::RequestLog log;
    test::RecordingBoardSetup setup{log};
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

    void SetUp() override { model.AttachLink(link); }
};

// Also a section with the size a first start wrote (the window's own size with the frame then
// expected round it), not the one the model gives a window as it loads.
TEST_F(CommsWindowOnFirstShowTest, ARunThatNeverShowsItWritesItsSectionBackAsRead)
{
    QStringList firstStart = CommsSection;
    firstStart[3] = "HEIGHT=720";
    firstStart[4] = "WIDTH=3900";
    for (const QStringList& section : {CommsSection, firstStart}) {
        SCOPED_TRACE(section.mid(3, 2).join(" ").toStdString());
        std::unique_ptr<WindowOnFirstShow> window = RegisterCommsWindowOnFirstShow(model, live);
        test::WriteSettingsSections({section});
        settings().ReadIni();
        EXPECT_EQ(window->MadeWindow(), nullptr);
        EXPECT_EQ(link.Status().ComPortNumber, QStringLiteral("/dev/ttyNONE"));
        settings().WriteIni();
        EXPECT_EQ(window->MadeWindow(), nullptr);
        EXPECT_EQ(test::SectionInFile("[MODULE_COMMS]"), section);
    }
}

TEST_F(CommsWindowOnFirstShowTest, TheLinkOrItsPlaceShowingItMakesItWhereTheFilePutIt)
{
    const struct {
        const char* way;
        std::function<void(CommsWindowModel&)> show;
    } ways[] = {
        {"the link", [](CommsWindowModel& m) { m.MakeVisible(); }},
        {"its place by name", [](CommsWindowModel&) { FindPlacement(Windows(), CommsWindowName)->SetVisible(true); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        std::unique_ptr<WindowOnFirstShow> registration = RegisterCommsWindowOnFirstShow(model, live);
        test::WriteSettingsSections({CommsSection});
        settings().ReadIni();
        ASSERT_EQ(registration->MadeWindow(), nullptr);
        way.show(model);
        auto* window = qobject_cast<frmComms*>(registration->MadeWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->Placement().Top(), 1500);
        EXPECT_EQ(window->Placement().Left(), 2250);
        EXPECT_EQ(model.Placement(), &window->Placement());
        settings().WriteIni();
        const QStringList written = test::SectionInFile("[MODULE_COMMS]");
        EXPECT_TRUE(written.contains("VISIBLE=True"));
        EXPECT_TRUE(written.contains("COMMPORT=/dev/ttyNONE"));
    }
}

// A section holding a size of its own (200 x 100, from another build or edited by hand) shows the
// window at its own width and its compact height, whole: not cut to a strip whose controls scroll.
TEST_F(CommsWindowOnFirstShowTest, ASizeTheSectionHoldsLeavesItItsOwnSize)
{
    QStringList section = CommsSection;
    section[3] = "HEIGHT=1500";
    section[4] = "WIDTH=3000";
    section[5] = "VISIBLE=True";
    std::unique_ptr<WindowOnFirstShow> registration = RegisterCommsWindowOnFirstShow(model, live);
    test::WriteSettingsSections({section});
    settings().ReadIni();
    auto* window = qobject_cast<frmComms*>(registration->MadeWindow());
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(TwipsToPixels(CommsWindowModel::WidthTwips), TwipsToPixels(CommsWindowModel::CompactClientTwips)));
    EXPECT_EQ(window->findChild<QScrollArea*>(QStringLiteral("cutView")), nullptr) << "cut, its controls scrolling";
    EXPECT_EQ(window->Placement().Top(), 1500);
    EXPECT_EQ(window->Placement().Left(), 2250);
}

// A first start shows it whole: the width it is given counts the frame expected round it (the
// sides a window of another kind was framed with), so that nothing of it is cut off and scrolled.
TEST_F(CommsWindowOnFirstShowTest, AFirstStartShowsItWholeWithinTheFrameExpected)
{
    QWidget framed(nullptr, Qt::Tool);
    framed.show();
    QCoreApplication::processEvents();
    NoteFrame(&framed);
    ASSERT_GT(FrameGuess(&framed).width(), 0);
    std::unique_ptr<WindowOnFirstShow> registration = RegisterCommsWindowOnFirstShow(model, live);
    model.MakeVisible();
    auto* window = qobject_cast<frmComms*>(registration->MadeWindow());
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->width(), TwipsToPixels(CommsWindowModel::WidthTwips));
}

} // namespace
} // namespace morva
