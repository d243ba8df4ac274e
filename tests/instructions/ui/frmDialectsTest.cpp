/*
 * Drives the dialects window the way the rest of the program does, through numbered requests sent
 * to the window registry, and through clicks and keys while it is shown modally. The fixture
 * supplies a main window with the dialect label, the followers and recording windows, so a test
 * can follow one request to the session's dialect, the label and the windows told of it. Settings
 * tests pass sections in and compare what is written back, down to frames in twips. The last pair
 * works together: one test starts this program again on a small screen, and the other runs only
 * inside that child.
 */
#include "instructions/core/Dialects.h"
#include "support/SessionInstructions.h"
#include "instructions/ui/frmDialects.h"
#include "shell/FakeMonitors.h"
#include "shell/core/settings/SettingsFile.h"
#include "support/SettingsSections.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"
#include "support/ProgramSettings.h"
#include "support/RegistryPorts.h"
#include "support/StateResets.h"
#include "support/StandInWindow.h"
#include "shell/ui/WindowsOnScreen.h"
#include "support/TestEnvironment.h"
#include "support/ui/ModalBoxes.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace morva;

namespace {

// Passed to RunOnScreens by the test that starts the child and looked up by the test that runs in
// it, so both must use this one constant.
const char* const SmallScreenChild = "MORVA_DIALECTS_SMALL_SCREEN_CHILD";

const QString Unknown = "That dialect is not known to this version of Morva/PC. Do you need to upgrade?";

// Holds what the window works with for one test. Members are built in the order declared:
// followers must come before window, which receives a reference to it, and mainWindow before the
// constructor body hangs the label on it.
class DialectsWindow : public testing::Test {
protected:
    DialectsWindow()
    {
        // The window is never handed the label; these object names are what identifies the pair.
        // Tests read the label to see what the user would.
        mainWindow.setObjectName("frmMDI");
        field = new QLabel("Dialect", &mainWindow);
        field->setObjectName("lblDialect");
    }

    // Sends a request as other windows do. Arguments count from 1, so index 0 stays unused, and
    // arguments not given arrive as empty strings.
    int request(int code, const QString& a1 = QString(), const QString& a2 = QString())
    {
        CallArgs args(2);
        args[1] = a1;
        args[2] = a2;
        return Windows().CallForm("frmDialects", code, args);
    }

    // Shows the window through request 3 and runs the action, which closes it, once it is up.
    void showModal(const std::function<void()>& action)
    {
        // Has to be arranged before the request, since a modal show returns only after the window
        // has closed. The action must therefore close the window on every path, or the test never
        // gets past the request.
        test::WhenModal<frmDialects>([action](frmDialects*) { action(); });
        EXPECT_EQ(request(3), 0);
    }

    // Lists the calls one window received, each as the code and the character code of the first
    // argument. Dialect -1 shows up as 255, its low byte, as in "8 255", and 101 as "8 101".
    QStringList recorded(const QString& name)
    {
        QStringList calls;
        for (const RecordedCall& call : otherWindows.Calls())
            if (call.window == name)
                calls.append(QStringLiteral("%1 %2").arg(call.code).arg(call.args.charCode(1)));
        return calls;
    }

    QWidget mainWindow;
    // Owned by mainWindow as its child, so it is not deleted here.
    QLabel* field;
    RegistryDialectFollowers followers;
    frmDialects window{test::SessionInstructions(), followers, test::SessionLabels()};
    StandInWindows otherWindows; // the windows the dialect's followers tell
};

} // namespace

// Follows request 4 through accepted and refused numbers; a refusal returns -1 and must leave the
// dialect in force untouched.
TEST_F(DialectsWindow, SetDialectAppliesValidNumbersOnly)
{
    EXPECT_EQ(Windows().Find("frmDialects"), &window);
    // 65535 is -1 read as a signed 16-bit number and is accepted as such.
    EXPECT_EQ(request(4, "65535"), 0);
    EXPECT_EQ(test::SessionInstructions().CurrentDialect(), -1);
    EXPECT_EQ(field->text(), "D = -1 (Anything goes)");
    EXPECT_EQ(window.txtDialectEntry()->text(), "Anything goes");
    EXPECT_EQ(recorded("frmIOsim"), QStringList({"10 0"}));
    EXPECT_EQ(recorded("frmVP"), QStringList({"5 6", "8 255"}));

    // Values just outside the accepted ones: 30 follows 29, while 99 and 102 surround 100 and 101.
    // 65541 is 65536 + 5 and must not wrap round to 5, and -2 shows that -1 is the only negative
    // number accepted.
    for (const QString& bad : {"30", "99", "102", "65541", "-2"}) {
        EXPECT_EQ(request(4, bad), -1) << bad.toStdString();
        EXPECT_EQ(test::SessionInstructions().CurrentDialect(), -1);
    }
    // A leading space does no harm to the number.
    EXPECT_EQ(request(4, " 5"), 0);
    EXPECT_EQ(test::SessionInstructions().CurrentDialect(), 5);
    EXPECT_EQ(field->text(), "D = 5");
    EXPECT_EQ(window.RememberedDialect(), 5);
    EXPECT_EQ(request(4, "100"), 0);
    // The form of a settings line is accepted as well as the bare number.
    EXPECT_EQ(request(4, "DIALECT=101"), 0);
    EXPECT_EQ(test::SessionInstructions().CurrentDialect(), 101);
    EXPECT_EQ(recorded("frmVP").last(), "8 101");

    // Here -2 is not a refusal of everything: the first argument still ends up as the board
    // dialect.
    EXPECT_EQ(request(5, "15", "16"), -2);
    EXPECT_EQ(test::SessionInstructions().BoardDialect(), 15);
    EXPECT_EQ(request(9), 0);
    EXPECT_TRUE(window.isEnabled());
}

// The main window shows its documents, and the one activated puts its dialect in force while Qt
// still walks the children it listed: an object waiting for deletion (the layout's finished
// animation) must still be there when the show reaches it. The same holds with the window shown.
TEST_F(DialectsWindow, PutInForceDuringAShowDeletesNothingWaiting)
{
    // Runs the handler from inside its show event, which puts the request in the middle of Qt's
    // own showing of the widget and its children.
    class ShowsWithDialect : public QWidget {
    public:
        std::function<void()> onShow;

    protected:
        void showEvent(QShowEvent*) override { onShow(); }
    };
    for (const bool dialectsShown : {false, true}) {
        SCOPED_TRACE(dialectsShown ? "dialects window shown" : "dialects window hidden");
        window.setVisible(dialectsShown);
        ShowsWithDialect shown;
        // deleteLater() only posts an event. If request 4 let that event be handled, the object
        // would go and the QPointer would turn null, which the check after show() would see.
        QPointer<QObject> waiting = new QObject(&shown);
        waiting->deleteLater();
        shown.onShow = [&] { EXPECT_EQ(request(4, "7"), 0); };
        shown.show();
        EXPECT_FALSE(waiting.isNull());
        EXPECT_EQ(test::SessionInstructions().CurrentDialect(), 7);
        EXPECT_TRUE(window.isEnabled());
        // The second round leaves the dialects window visible, and later steps should not find it
        // open.
        window.hide();
    }
}

TEST_F(DialectsWindow, OkAppliesTheEntry)
{
    showModal([&] {
        // The leading number counts and the rest is dropped, so 7abc applies dialect 7.
        window.txtDialectEntry()->setText("7abc");
        QTest::mouseClick(window.cmdOK(), Qt::LeftButton);
    });
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(test::SessionInstructions().CurrentDialect(), 7);
    EXPECT_EQ(field->text(), "D = 7");

    // Enter in the entry box acts as OK; the entry shows the remembered dialect on showing.
    QString shown;
    showModal([&] {
        // Read before the entry is changed: it has to be the applied 7, not the 7abc typed last
        // time.
        shown = window.txtDialectEntry()->text();
        window.txtDialectEntry()->setText("Anything goes");
        QTest::keyClick(window.txtDialectEntry(), Qt::Key_Return);
    });
    EXPECT_EQ(shown, "7");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(test::SessionInstructions().CurrentDialect(), -1);
    EXPECT_TRUE(test::Doubles().errorBox.shown.isEmpty());
}

// A blank entry is answered by putting the dialect in force back into the box, an unknown one by
// an error box; neither closes the window or changes the dialect.
TEST_F(DialectsWindow, EmptyAndUnknownEntriesKeepTheWindowOpen)
{
    request(4, "12");
    // The state is noted inside the action and checked after it, because by then Cancel has closed
    // the window.
    bool openAfterEmpty = false;
    bool openAfterUnknown = false;
    QString entryAfterEmpty;
    showModal([&] {
        window.txtDialectEntry()->setText("   ");
        QTest::mouseClick(window.cmdOK(), Qt::LeftButton);
        openAfterEmpty = window.isVisible();
        entryAfterEmpty = window.txtDialectEntry()->text();
        window.txtDialectEntry()->setText("30");
        QTest::keyClick(window.txtDialectEntry(), Qt::Key_Enter);
        openAfterUnknown = window.isVisible();
        window.txtDialectEntry()->setText("65541");
        QTest::mouseClick(window.cmdOK(), Qt::LeftButton);
        // Nothing before this closes the window, so the modal show ends only here.
        QTest::mouseClick(window.cmdCancel(), Qt::LeftButton);
    });
    EXPECT_TRUE(openAfterEmpty);
    EXPECT_EQ(entryAfterEmpty, "12");
    EXPECT_TRUE(openAfterUnknown);
    EXPECT_FALSE(window.isVisible());
    // Two boxes, for 30 and 65541; the blank entry shows none. It must be an ASSERT, as the next
    // lines index the list.
    ASSERT_EQ(test::Doubles().errorBox.shown.size(), 2);
    EXPECT_EQ(test::Doubles().errorBox.shown[0].text, Unknown);
    EXPECT_EQ(test::Doubles().errorBox.shown[1].text, Unknown);
    EXPECT_EQ(test::SessionInstructions().CurrentDialect(), 12);
}

TEST_F(DialectsWindow, AnythingGoesAndCancel)
{
    request(4, "16");
    showModal([&] {
        window.txtDialectEntry()->setText("3");
        // Escape drops the typed 3, so 16 stays in force.
        QTest::keyClick(window.txtDialectEntry(), Qt::Key_Escape);
    });
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(test::SessionInstructions().CurrentDialect(), 16);

    // Command1 applies -1 whatever the entry holds, and closes the window at once.
    showModal([&] { QTest::mouseClick(window.Command1(), Qt::LeftButton); });
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(test::SessionInstructions().CurrentDialect(), -1);
    EXPECT_EQ(field->text(), "D = -1 (Anything goes)");
}

// Of the three keys pressed, just the F5 on OK may arrive; the F8 presses, on the entry box and on
// Command1, leave no trace.
TEST_F(DialectsWindow, FunctionKeysReachTheEditorFromTheButtonsOnly)
{
    struct Editor : CallFormTarget {
        int CallForm(int code, CallArgs& args) override
        {
            // Records code and first argument as one text. F5 arrives as 116, the Windows
            // virtual-key code, not as the value of Qt::Key_F5.
            keys.append(QString::number(code) + u':' + args[1]);
            return 0;
        }
        QStringList keys;
    } editor; // the main window, which hands the keys on to the current editor window
    Windows().Register(MainWindowName, &editor);
    showModal([&] {
        QTest::keyClick(window.cmdOK(), Qt::Key_F5);
        QTest::keyClick(window.txtDialectEntry(), Qt::Key_F8);
        QTest::keyClick(window.Command1(), Qt::Key_F8);
        window.reject();
    });
    EXPECT_EQ(editor.keys, QStringList({QString::number(MdiForwardShortcutKey) + ":116"}));
}

// Covers both ways in, LoadSection and request 1, and the way out, request 2.
TEST_F(DialectsWindow, SettingsSectionReadAndWritten)
{
    const QStringList section = {"TOP=1500", "LEFT=3000", "HEIGHT=99", "WIDTH=99", "VISIBLE=False", "WINDOWSTATE=0",
                                 "DONE", "DIALECT=16", "COLOUR=5"};
    const QSize size = window.size();
    SettingsReader read = test::SectionReader(section);
    window.LoadSection(read);
    EXPECT_EQ(test::SessionInstructions().CurrentDialect(), 16);
    EXPECT_EQ(field->text(), "D = 16");
    // DONE is passed over in silence; the line with the unknown name is the one reported.
    EXPECT_EQ(read.InvalidItem(), "COLOUR=5");
    EXPECT_EQ(window.size(), size); // only the position comes from the section
    EXPECT_FALSE(window.isVisible());

    // Request 1: the section is the arguments.
    CallArgs args = test::SectionReader(section.mid(0, 6) + QStringList{"DIALECT=65535"}).Lines();
    // Unlike request 4, a settings section does not take 65535 for -1: it shows the box and keeps
    // the dialect, and the request still returns 0.
    EXPECT_EQ(Windows().CallForm("frmDialects", 1, args), 0);
    ASSERT_EQ(test::Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(test::Doubles().errorBox.shown[0].text, "The INI file refers to an unknown dialect. Entry ignored.");
    EXPECT_EQ(test::SessionInstructions().CurrentDialect(), 16); // as it was
    args = test::SectionReader(section.mid(0, 6) + QStringList{"DIALECT=7.5"}).Lines();
    EXPECT_EQ(Windows().CallForm("frmDialects", 1, args), 0);
    EXPECT_EQ(test::SessionInstructions().CurrentDialect(), 8); // 7.5 rounds to even

    request(4, "-1");
    CallArgs written;
    EXPECT_EQ(Windows().CallForm("frmDialects", 2, written), 0);
    EXPECT_TRUE(written[1].startsWith("TOP="));
    EXPECT_TRUE(written[6].startsWith("WINDOWSTATE="));
    EXPECT_EQ(written[7], "DIALECT=-1");
    EXPECT_EQ(written[8], "");
}

// Never shown, the window writes back the lines it read, whatever frame was expected round it as
// they were read and as they are written: the frames seen change while the program starts.
TEST_F(DialectsWindow, NeverShownItWritesBackThePlaceAndSizeItRead)
{
    // Kept so that the frame guess can be put back at the end, as the test replaces it twice.
    const QMargins before = FrameMarginsGuess(&window);
    const QMargins thin(2, 20, 2, 2);
    const QMargins thick(4, 22, 4, 4);
    const QSize own = window.size();
    // A twip is 1/1440 inch, so a pixel at 96 dots per inch is 15 twips; 100 pixels give 1500.
    const auto twips = [](int pixels) { return QString::number(pixels * 15); };
    // Its own size with the frame expected as the lines are read, and another size.
    for (const QSize& outer : {own.grownBy(thin), QSize(452, 369)}) {
        SCOPED_TRACE(outer.height());
        const QStringList lines{"TOP=1500", "LEFT=3000", "HEIGHT=" + twips(outer.height()),
                                "WIDTH=" + twips(outer.width()), "VISIBLE=False", "WINDOWSTATE=0"};
        NoteFrame(&window, thin);
        SettingsReader read = test::SectionReader(lines + QStringList{"DIALECT=16"});
        window.LoadSection(read);
        // The size lines are remembered but not applied to the window, even for 452 x 369.
        EXPECT_EQ(window.size(), own);
        // The thick frame is 4 pixels wider and 4 higher in total than the thin one. A size worked
        // out afresh from the window and this frame would come out 60 twips off in both
        // directions.
        NoteFrame(&window, thick);
        SettingsWriter written;
        window.SaveSection(written);
        EXPECT_EQ(written.Written().mid(0, 6).join(" ").toStdString(), lines.join(" ").toStdString());
    }
    NoteFrame(&window, before);
}

// On a small screen (800 x 600 at twice the scale), where the window is larger than the work
// area, a window never shown writes back the frame it read, pulled onto the work area or not;
// the lines a first start writes read back the same at the next start.
TEST_F(DialectsWindow, NeverShownOnASmallScreenItWritesBackWhatItRead)
{
    // Declared before the scope that points at it, so it outlives that scope. The work area is 12
    // pixels shorter than the screen.
    test::FakeMonitors monitors;
    monitors.Add(1, QRect(0, 0, 400, 300), QRect(0, 0, 400, 288));
    monitors.ratio = 2;
    ScopedMonitorPlatform scope(&monitors);
    SettingsWriter firstStart;
    window.SaveSection(firstStart);
    // At 15 twips a pixel this frame is 452 x 367, larger than the 400 x 288 work area both ways.
    // The next one, 380 wide from 20, just reaches the right edge at 400, but from 100 down its
    // foot lies at 467.
    const QStringList larger = {"TOP=0", "LEFT=0", "HEIGHT=5505", "WIDTH=6780", "VISIBLE=False", "WINDOWSTATE=0"};
    const QStringList footOff = {"TOP=1500", "LEFT=300", "HEIGHT=5505", "WIDTH=5700", "VISIBLE=False", "WINDOWSTATE=0"};
    for (const QStringList& lines : {larger, footOff, firstStart.Written().mid(0, 6)}) {
        SCOPED_TRACE(lines.join(' ').toStdString());
        SettingsReader read = test::SectionReader(lines + QStringList{"DIALECT=16"});
        window.LoadSection(read);
        SettingsWriter written;
        window.SaveSection(written);
        EXPECT_EQ(written.Written().mid(0, 6), lines);
    }
}

TEST_F(DialectsWindow, SectionRoundTripsThroughTheSettingsFile)
{
    // Takes the place of the main window in the registry while the settings file is written and
    // read.
    StandInWindow editorSection("frmMDI");
    Windows().Register("frmMDI", &editorSection);
    test::ProgramSettings program;
    request(4, "13");
    program.settings.WriteIni();

    // Both values are moved away from 13 first, so that only the reading can bring them back. No
    // dialect is -2, which makes sure the table counts as built for another one.
    test::SessionInstructions().SetCurrentDialect(0);
    test::SessionInstructions().SetTableDialect(-2);
    program.settings.ReadIni();
    EXPECT_EQ(test::SessionInstructions().CurrentDialect(), 13);
    EXPECT_EQ(test::SessionInstructions().TableDialect(), 13);
    // Reports the text of each message box, which says more than a count would.
    for (const test::ShownBox& box : test::Doubles().messages.boxes)
        ADD_FAILURE() << box.text.toStdString();
    EXPECT_TRUE(test::Doubles().errorBox.shown.isEmpty());
}

TEST(DialectsRegistration, TheWindowIsMadeAtItsFirstRequest)
{
    RegistryDialectFollowers followers;
    DialectsWindowOnFirstUse onFirstUse(test::SessionInstructions(), followers, test::SessionLabels());
    // Before the first request the name already leads to a target, but not yet to the real window.
    CallFormTarget* standIn = Windows().Find("frmDialects");
    ASSERT_NE(standIn, nullptr);
    CallArgs args(2);
    args[1] = "9";
    EXPECT_EQ(Windows().CallForm("frmDialects", 4, args), 0);
    EXPECT_EQ(test::SessionInstructions().CurrentDialect(), 9);
    // The cast succeeds only if the registry now holds the window itself. The request that caused
    // its making was not lost either, since 9 is in force.
    auto* made = dynamic_cast<frmDialects*>(Windows().Find("frmDialects"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->RememberedDialect(), 9);
    // The test deletes the window itself, while followers and onFirstUse still exist.
    delete made;
}

// At twice the scale on an 800x600 screen the window is larger than the screen: cut to it, every
// control stays whole inside it, the buttons in their row, none covering another. The screen's
// size is given when the program starts: the test runs this program again on a small screen.
TEST(DialectsOnSmallScreen, EveryButtonShowsWhole)
{
    // A 400 x 300 screen at ratio 1 leaves the same room for the layout as 800 x 600 at twice the
    // scale.
    const test::ChildRun run = test::RunOnScreens(
        R"({"screens":[{"name":"small","x":0,"y":0,"width":400,"height":300,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})",
        SmallScreenChild, "DialectsWindow.OnASmallScreen", 1);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

TEST_F(DialectsWindow, OnASmallScreen)
{
    // In an ordinary run the screen has another size, so the test passes itself over unless the
    // child's variable is set.
    if (qEnvironmentVariableIsEmpty(SmallScreenChild))
        GTEST_SKIP() << "runs only inside DialectsOnSmallScreen";
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(400, 300));
    // Called before the window is shown, so that the show already finds the fitting in place.
    FitDialogsOnScreen();
    showModal([this] {
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(work.contains(window.frameGeometry()));
        // In the order expected from left to right; the loop compares each control with the one
        // before it.
        const QList<QWidget*> row = {window.txtDialectEntry(), window.cmdOK(), window.Command1(), window.cmdCancel()};
        for (int i = 0; i < row.size(); ++i) {
            const QRect at = row[i]->geometry();
            EXPECT_TRUE(window.rect().contains(at)) << row[i]->objectName().toStdString() << " at " << at.x() << ","
                                                    << at.y() << " outside " << window.width() << "x" << window.height();
            if (i > 0) {
                // right() is the last column inside the control, so neighbours may touch but not
                // share a column.
                EXPECT_LT(row[i - 1]->geometry().right(), at.left()) << row[i]->objectName().toStdString();
            }
        }
        auto* help = window.findChild<QWidget*>("txtHelp");
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(window.rect().contains(help->geometry()));
        EXPECT_LE(help->geometry().bottom(), window.cmdOK()->geometry().top());
        window.reject();
    });
}
