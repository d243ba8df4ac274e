// The title window and About box, the connection hints, the welcome window, the backdrop and
// the what's-new offer.
#include "shell/core/services/MakerSite.h"
#include "shell/core/settings/EditorSettings.h"
#include "shell/core/settings/SettingsFile.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/QuickTourPlayer.h"
#include "shell/core/text/GreetingTexts.h"
#include "shell/core/text/TextFiles.h"
#include "shell/core/windows/DefaultPlace.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/ui/GreetingPictures.h"
#include "shell/ui/frmBackground.h"
#include "shell/ui/frmConnectPrompt.h"
#include "shell/ui/frmErrorMsgBox.h"
#include "shell/ui/frmHello.h"
#include "shell/ui/frmSecrets.h"
#include "shell/ui/frmWelcome.h"
#include "shell/ui/frmWhatsNew.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowsOnScreen.h"
#include "support/Doubles.h"
#include "support/ProgramSettings.h"
#include "support/StandInWindow.h"
#include "support/Waits.h"
#include "support/ui/ModalBoxes.h"
#include "support/ui/ScreenFits.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>
#include <gtest/gtest.h>
#include <iostream>

using namespace morva;
using morva::test::Doubles;
using morva::test::WhenModal;

namespace {

// Time for a box whose timer was cut short to close by itself.
constexpr int CloseByItselfMs = 5000;

TEST(TitleWindow, ShowsTheVersionAndClosesItselfAfterFiveSeconds)
{
    State().shell.VersionText = QStringLiteral("V7.016");
    frmHello hello;
    EXPECT_EQ(hello.Label1()->text(), QStringLiteral("V7.016"));
    EXPECT_EQ(hello.Timer1()->interval(), 5000);
    EXPECT_TRUE(hello.Timer1()->isActive());
    EXPECT_EQ(hello.width(), hello.Picture1()->width());
    EXPECT_TRUE(hello.cmdClose()->isHidden());

    // Start-up's modal title screen ends by itself.
    QPointer<frmHello> shown;
    bool okHidden = false;
    WhenModal<frmHello>(
        [&](frmHello* w) {
            shown = w;
            okHidden = w->cmdClose()->isHidden();
            w->Timer1()->setInterval(10);
        },
        CloseByItselfMs);
    ShowTitleScreen();
    EXPECT_TRUE(okHidden);
    EXPECT_TRUE(shown.isNull()); // unloaded when closed
}

TEST(TitleWindow, TheAboutBoxClosesOnOKOnADoubleClickOrByItself)
{
    struct Way {
        const char* name;
        std::function<void(frmHello*)> close;
        int closeWithinMs;
    };
    const Way ways[] = {
        {"OK", [](frmHello* w) { QTest::mouseClick(w->cmdClose(), Qt::LeftButton); }, 0},
        {"double-click", [](frmHello* w) { QTest::mouseDClick(w->Picture1(), Qt::LeftButton); }, 0},
        {"by itself", [](frmHello* w) { w->Timer1()->setInterval(10); }, CloseByItselfMs},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QPointer<frmHello> shown;
        bool okVisible = false;
        bool closesItself = false;
        WhenModal<frmHello>(
            [&](frmHello* w) {
                shown = w;
                okVisible = w->cmdClose()->isVisible();
                closesItself = w->Timer1()->isActive();
                way.close(w);
            },
            way.closeWithinMs);
        ShowAbout();
        EXPECT_TRUE(okVisible);
        EXPECT_TRUE(closesItself);
        EXPECT_TRUE(shown.isNull()); // closed and unloaded
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// The About box's OK button shows whole: its caption fits and it keeps clear of the box's edges
// and of the picture's tagline.
TEST(TitleWindow, TheAboutBoxShowsItsOKButtonWhole)
{
    frmHello hello;
    hello.ShowCloseButton();
    const QRect button = hello.cmdClose()->geometry();
    EXPECT_GE(button.width(), hello.cmdClose()->sizeHint().width());
    EXPECT_TRUE(hello.rect().adjusted(4, 4, -4, -4).contains(button))
        << button.right() << "," << button.bottom() << " in " << hello.width() << "x" << hello.height();
    EXPECT_FALSE(button.intersects(TitleTagline().adjusted(-4, -4, 4, 4)))
        << "button top " << button.top() << ", tagline bottom " << TitleTagline().bottom();
}

// The program's icon, which every window shows: the title picture's green board across the middle
// on a clear ground, at each size a window manager shows.
TEST(TitleWindow, TheProgramIconIsTheTitlePicturesBoard)
{
    const QIcon icon = ProgramIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 24, 32, 48, 64}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(image.pixelColor(size / 2, size / 2), QColor(40, 130, 60));
        for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
            EXPECT_EQ(image.pixelColor(corner).alpha(), 0);
    }
}

TEST(ConnectionHints, TheTextIsFixedAndTheButtonsSetTheFlag)
{
    frmConnectPrompt prompt;
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("A hint or two to get you started ...."));
    const QString text = prompt.Text1()->toPlainText();
    EXPECT_EQ(text, ConnectionHintLines().join(u'\n'));
    EXPECT_EQ(ConnectionHintLines().size(), 23);
    EXPECT_EQ(ConnectionHintLines().at(8),
              QStringLiteral("The Connect button in the Module window will make the  connection to the controller, if the "
                             "correct COM port is  selected. "));

    prompt.show();
    prompt.Text1()->setFocus();
    QTest::keyClicks(prompt.Text1(), QStringLiteral("abc"));
    QTest::keyClick(prompt.Text1(), Qt::Key_Backspace);
    QTest::keyClick(prompt.Text1(), Qt::Key_Delete);
    EXPECT_EQ(prompt.Text1()->toPlainText(), text);

    State().shell.ShowConnectPrompt = -1;
    QString caption;
    WhenModal<frmConnectPrompt>([&caption](frmConnectPrompt* w) {
        caption = w->CancelButton()->text();
        QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
    });
    ShowConnectionHints();
    EXPECT_EQ(caption, QStringLiteral("I get it. Don't show this again"));
    EXPECT_EQ(State().shell.ShowConnectPrompt, 0);

    WhenModal<frmConnectPrompt>([&caption](frmConnectPrompt* w) {
        caption = w->OKButton()->text();
        QTest::mouseClick(w->OKButton(), Qt::LeftButton);
    });
    ShowConnectionHints();
    EXPECT_EQ(caption, QStringLiteral("Thanks for the hint"));
    EXPECT_EQ(State().shell.ShowConnectPrompt, -1);
}

// The main window's own settings section, for a write and a read of the settings file.
class EditorSectionOwner : public CallFormTarget, public SettingsOwner {
public:
    EditorSectionOwner() { Windows().Register(QStringLiteral("frmMDI"), this); }
    ~EditorSectionOwner() override { Windows().Unregister(QStringLiteral("frmMDI"), this); }
    int CallForm(int, CallArgs&) override { return 0; }
    void LoadSettings(SettingsReader& section) override { LoadEditorSettings(placement, editor, section); }
    void SaveSettings(SettingsWriter& section) override { SaveEditorSettings(placement, editor, section); }
    StandInWindow placement{QStringLiteral("frmMDI")};
    KeptEditorPreferences editor;
};

TEST(ConnectionHints, DontShowAgainIsKeptInTheSettingsFile)
{
    EditorSectionOwner mainWindow;
    StandInWindows otherWindows;
    test::ProgramSettings program;
    State().shell.ShowConnectPrompt = -1;
    WhenModal<frmConnectPrompt>([](frmConnectPrompt* w) { QTest::mouseClick(w->CancelButton(), Qt::LeftButton); });
    ShowConnectionHints();
    ASSERT_EQ(State().shell.ShowConnectPrompt, 0);
    program.settings.WriteIni();

    // The next start: the default is to show the hints, the file says otherwise.
    State().shell.ShowConnectPrompt = -1;
    program.settings.ReadIni();
    EXPECT_EQ(State().shell.ShowConnectPrompt, 0);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
}

class WelcomeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        State().shell.ProgramFolderPath = folder.path();
        mainWindow.hide();
    }
    void TearDown() override
    {
        if (welcome)
            delete welcome.data();
    }
    void Readme(const QString& name, const QStringList& lines)
    {
        ASSERT_TRUE(WriteTextLines(folder.filePath(name), lines));
    }
    frmWelcome* Open()
    {
        welcome = ShowWelcomeWindow(&mainWindow, &tour);
        return welcome;
    }
    // The tutorial player, which says whether tutorials are available and counts the tours.
    struct RecordingTour : QuickTourPlayer {
        bool TutorialsAvailable() const override { return available; }
        void StartQuickTour() override { ++starts; }
        bool available = false;
        int starts = 0;
    } tour;
    QTemporaryDir folder;
    QMainWindow mainWindow;
    QPointer<frmWelcome> welcome;
};

TEST_F(WelcomeTest, TheTextFollowsTheFlagTheReadmeFilesAndTheTutorials)
{
    const QString invite =
        QStringLiteral("Click the \"Take the Quick Tour now\" button to launch the Quick Tour Mini Tutorial now.");
    const QString stars(63, u'*');
    const QString missing = stars + u'\n'
        + QStringLiteral("The Mini Tutorial files are missing from your installation. You will not be able to run the "
                         "Mini Tutorials. Please re-install the latest version of Morva/PC.\n")
        + stars + u'\n';
    struct Case {
        const char* what;
        int welcomeFormFlag;
        bool tutorials;
        QString text;
        bool laterAtOnce;
        bool missingBox;
    };
    const Case cases[] = {
        {"readme.txt with tutorials", 0, true, QStringLiteral("first\n\nlast\n") + invite, false, false},
        {"readme.txt without tutorials", 0, false, QStringLiteral("first\n\nlast\n") + missing, false, false},
        {"readme1.txt when the form flag is set", 1, true, QStringLiteral("new one\n") + invite, true, false},
    };
    Readme(QStringLiteral("readme.txt"), {QStringLiteral("first"), QString(), QStringLiteral("last")});
    Readme(QStringLiteral("readme1.txt"), {QStringLiteral("new one")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        morva::test::ResetDoubles();
        State().shell.WelcomeFormFlag = c.welcomeFormFlag;
        tour.available = c.tutorials;
        frmWelcome w(&mainWindow, &tour);
        EXPECT_EQ(w.Text1()->toPlainText(), c.text);
        EXPECT_EQ(w.cmdClose()->isHidden(), !c.laterAtOnce);
        EXPECT_EQ(w.cmdTutorial()->isEnabled(), c.tutorials);
        EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    }

    SCOPED_TRACE("no read-me");
    QFile::remove(folder.filePath(QStringLiteral("readme.txt")));
    State().shell.WelcomeFormFlag = 0;
    tour.available = false;
    frmWelcome w(&mainWindow, &tour);
    EXPECT_EQ(w.Text1()->toPlainText(), QString());
    EXPECT_FALSE(w.cmdTutorial()->isEnabled());
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.first().title, QStringLiteral("Missing readme"));
    EXPECT_EQ(Doubles().messages.boxes.first().text, QStringLiteral("The ReadMe.txt and/or ReadMe1.txt file is missing."));
    EXPECT_EQ(Doubles().messages.boxes.first().style, BoxExclamation);
}

// The read-me texts that the build puts beside the program fill the welcome window.
TEST_F(WelcomeTest, TheReadmeFilesBesideTheProgramFillTheWindow)
{
    State().shell.ProgramFolderPath = QStringLiteral(MORVA_PROGRAM_DIR);
    tour.available = true;
    for (const int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        State().shell.WelcomeFormFlag = flag;
        frmWelcome w(&mainWindow, &tour);
        EXPECT_TRUE(w.Text1()->toPlainText().startsWith(QStringLiteral("Welcome"))) << qPrintable(w.Text1()->toPlainText());
        EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    }
}

TEST_F(WelcomeTest, LaterAppearsAfterFifteenSecondsAndBringsTheMainWindowBack)
{
    Readme(QStringLiteral("readme.txt"), {QStringLiteral("hello")});
    State().shell.ShowWelcomeMiniTute = -1;
    frmWelcome* w = Open();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Check1()->isChecked());
    EXPECT_EQ(w->Timer1()->interval(), 15000);
    EXPECT_TRUE(w->cmdClose()->isHidden());
    EXPECT_EQ(ShowWelcomeWindow(&mainWindow), w); // one welcome window at a time

    w->Timer1()->setInterval(10);
    EXPECT_TRUE(test::WaitUntil([&] { return bool(w->cmdClose()->isVisible()); }));
    QTest::mouseClick(w->cmdClose(), Qt::LeftButton);
    EXPECT_TRUE(test::WaitUntil([&] { return bool(welcome.isNull()); }));
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_EQ(State().shell.ShowWelcomeMiniTute, -1);
}

TEST_F(WelcomeTest, HoweverTheWindowClosesTheMainWindowComesBack)
{
    Readme(QStringLiteral("readme.txt"), {QStringLiteral("hello")});
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        mainWindow.hide();
        frmWelcome* w = Open();
        if (way == 0)
            w->close(); // the window manager's close
        else
            QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(test::WaitUntil([&] { return bool(welcome.isNull()); }));
        EXPECT_TRUE(mainWindow.isVisible());
    }
}

TEST_F(WelcomeTest, TheQuickTourStartsTheFirstTutorial)
{
    Readme(QStringLiteral("readme.txt"), {QStringLiteral("hello")});
    tour.available = true;
    frmWelcome* w = Open();
    QTest::mouseClick(w->cmdTutorial(), Qt::LeftButton);
    EXPECT_TRUE(test::WaitUntil([&] { return bool(welcome.isNull()); }));

    EXPECT_EQ(tour.starts, 1);
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(WelcomeTest, TheCheckBoxAndTheQuietWaysOutSetTheStartUpFlag)
{
    Readme(QStringLiteral("readme.txt"), {QStringLiteral("hello")});
    State().shell.ShowWelcomeMiniTute = 0;
    tour.available = true;
    frmWelcome* w = Open();
    EXPECT_FALSE(w->Check1()->isChecked());
    QTest::mouseClick(w->Check1(), Qt::LeftButton);
    EXPECT_EQ(State().shell.ShowWelcomeMiniTute, 1);
    QTest::mouseClick(w->Check1(), Qt::LeftButton);
    EXPECT_EQ(State().shell.ShowWelcomeMiniTute, 0);

    // Shift and Ctrl on the tour button: no tour, no welcome window next time.
    State().shell.ShowWelcomeMiniTute = 1;
    w->Check1()->setChecked(true);
    QTest::mousePress(w->cmdTutorial(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(test::WaitUntil([&] { return bool(welcome.isNull()); }));
    EXPECT_EQ(State().shell.ShowWelcomeMiniTute, 0);
    EXPECT_EQ(tour.starts, 0);
    EXPECT_TRUE(mainWindow.isVisible());

    // Shift and a click on the background.
    State().shell.ShowWelcomeMiniTute = 1;
    mainWindow.hide();
    w = Open();
    const QPoint background(w->width() / 2, w->Text1()->geometry().bottom() + 10);
    ASSERT_EQ(w->childAt(background), nullptr);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, background); // without Shift: nothing
    EXPECT_TRUE(w->isVisible());
    QTest::mouseClick(w, Qt::LeftButton, Qt::ShiftModifier, background);
    EXPECT_TRUE(test::WaitUntil([&] { return bool(welcome.isNull()); }));
    EXPECT_EQ(State().shell.ShowWelcomeMiniTute, 0);
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(WelcomeTest, TheHintShowsOverLaterAndTheCheckBox)
{
    Readme(QStringLiteral("readme1.txt"), {QStringLiteral("hello")});
    State().shell.WelcomeFormFlag = 1;
    frmWelcome* w = Open();
    EXPECT_TRUE(w->Text2()->isHidden());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w->cmdClose(), &enter);
    EXPECT_TRUE(w->Text2()->isVisible());
    QApplication::sendEvent(w->Text1(), &enter);
    EXPECT_TRUE(w->Text2()->isHidden());
    QApplication::sendEvent(w->Check1(), &enter);
    EXPECT_TRUE(w->Text2()->isVisible());
    QApplication::sendEvent(w->cmdTutorial(), &enter);
    EXPECT_TRUE(w->Text2()->isHidden());
}

// Along the bottom edge: the check box, the tour and "Later", each as wide as its caption, apart
// and clear of the edges; the check box's box shows light on the blue window.
TEST_F(WelcomeTest, TheBottomRowShowsWholeAndTheCheckBoxShows)
{
    Readme(QStringLiteral("readme1.txt"), {QStringLiteral("hello")});
    State().shell.WelcomeFormFlag = 1;
    frmWelcome* w = Open();
    QList<QWidget*> row = {w->Check1(), w->cmdTutorial(), w->cmdClose()};
    for (qsizetype i = 0; i < row.size(); ++i) {
        const QWidget* control = row.at(i);
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(control->isVisible());
        EXPECT_GE(control->width(), control->sizeHint().width());
        EXPECT_TRUE(w->rect().adjusted(4, 0, -4, 0).contains(control->geometry()));
        if (i > 0) {
            EXPECT_FALSE(control->geometry().intersects(row.at(i - 1)->geometry()));
        }
    }

    QStyleOptionButton option;
    option.initFrom(w->Check1());
    const QRect box = w->Check1()->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, w->Check1());
    const QImage look = w->grab().toImage();
    const QColor inside = look.pixelColor(w->Check1()->mapTo(w, box.topLeft() + QPoint(2, 2)));
    EXPECT_GT(inside.lightness(), 160) << "the box on the blue window: " << inside.name().toStdString();
}

TEST(Backdrop, TheClockUsesEnglishNamesWhateverTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(BackdropClockText(QDateTime(QDate(2026, 12, 10), QTime(9, 5, 7))), QStringLiteral("09:05:07\r\nThu 10 Dec"));
    EXPECT_EQ(BackdropClockText(QDateTime(QDate(2027, 5, 2), QTime(23, 59, 0))), QStringLiteral("23:59:00\r\nSun 02 May"));
    QLocale::setDefault(before);

    struct Draw {
        double r;
        int slogan;
    };
    for (const Draw d : {Draw{0.0, 0}, Draw{0.1999, 0}, Draw{0.2, 1}, Draw{0.5, 2}, Draw{0.7, 3}, Draw{0.9999, 4}})
        EXPECT_EQ(SloganFor(d.r), Slogans().at(d.slogan)) << d.r;
    EXPECT_EQ(Slogans().at(4), QStringLiteral("We understand OEMs"));
}

TEST(Backdrop, ClockSloganAndClicks)
{
    Doubles().clock.now = QDateTime(QDate(2026, 12, 10), QTime(9, 5, 7));
    frmBackground* backdrop = ToggleBackground();
    ASSERT_NE(backdrop, nullptr);
    QPointer<frmBackground> guard(backdrop);
    EXPECT_TRUE(backdrop->isVisible());
    EXPECT_TRUE(Slogans().contains(backdrop->Label1()->text()));
    EXPECT_TRUE(backdrop->lblHelp()->isHidden());
    EXPECT_EQ(backdrop->lblQry()->text(), QStringLiteral("?"));

    backdrop->ShowTime();
    EXPECT_EQ(backdrop->lblTime()->text(), QStringLiteral("09:05:07\nThu 10 Dec"));

    // The slogan changes one second after loading, and then every 300 seconds.
    EXPECT_EQ(backdrop->SloganCountdown(), 0);
    backdrop->CountSlogan();
    EXPECT_EQ(backdrop->SloganCountdown(), 300);
    for (int i = 0; i < 299; ++i)
        backdrop->CountSlogan();
    EXPECT_EQ(backdrop->SloganCountdown(), 1);
    backdrop->CountSlogan();
    EXPECT_EQ(backdrop->SloganCountdown(), 300);

    // The timers drive both.
    Doubles().clock.Advance(2000);
    backdrop->Timer1()->setInterval(5);
    EXPECT_TRUE(test::WaitUntil([&] { return backdrop->lblTime()->text() == QStringLiteral("09:05:09\nThu 10 Dec"); }))
        << "the timer showed " << backdrop->lblTime()->text().toStdString();

    // "?" shows the help line, moving over the backdrop hides it.
    QTest::mouseMove(backdrop->lblQry());
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), backdrop->lblQry()->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(backdrop->lblQry(), &move);
    EXPECT_TRUE(backdrop->lblHelp()->isVisible());
    QMouseEvent away(QEvent::MouseMove, QPointF(600, 400), backdrop->mapToGlobal(QPointF(600, 400)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(backdrop, &away);
    EXPECT_TRUE(backdrop->lblHelp()->isHidden());

    // A click on the clock keeps it; a click on the backdrop hides it; the menu item shows it again.
    QTest::mouseClick(backdrop->lblTime(), Qt::LeftButton);
    EXPECT_TRUE(backdrop->isVisible());
    const QPoint empty(backdrop->width() / 2, backdrop->height() / 2);
    ASSERT_EQ(backdrop->childAt(empty), nullptr);
    QTest::mouseClick(backdrop, Qt::LeftButton, Qt::NoModifier, empty);
    EXPECT_TRUE(backdrop->isHidden());
    EXPECT_EQ(ToggleBackground(), backdrop); // merely hidden: the same backdrop comes back
    EXPECT_TRUE(backdrop->isVisible());

    // The menu item on a visible backdrop unloads it.
    EXPECT_EQ(ToggleBackground(), nullptr);
    EXPECT_TRUE(test::WaitUntil([&] { return bool(guard.isNull()); }));
    frmBackground* fresh = ToggleBackground();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->SloganCountdown(), 0);
    ToggleBackground();
}

TEST(WhatsNew, YesOpensTheDownloadPageAndDontAskKeepsTheVersion)
{
    State().shell.VersionText = QStringLiteral("V7.016");
    State().shell.MakerSiteAddress = QStringLiteral("maker.example");
    frmWhatsNew w;
    EXPECT_TRUE(w.Label1()->text().endsWith(QStringLiteral("This is version V7.016")));
    w.show();
    w.chkDontAsk()->setChecked(true);
    QTest::mouseClick(w.cmdYes(), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(Doubles().shell.opened.size(), 1);
    EXPECT_EQ(Doubles().shell.opened.first().toString(), QStringLiteral("https://maker.example/morva32_dl.htm"));
    EXPECT_EQ(State().shell.ShowWhatsNew, QStringLiteral("V7.016"));

    State().shell.ShowWhatsNew = QStringLiteral("NO");
    State().shell.MakerSiteAddress.clear();
    frmWhatsNew again;
    again.show();
    QTest::mouseClick(again.cmdYes(), Qt::LeftButton);
    EXPECT_EQ(Doubles().shell.opened.size(), 1); // no address: nothing opened
    ASSERT_EQ(Doubles().messages.boxes.size(), 1) << "a box says why";
    EXPECT_EQ(Doubles().messages.boxes.first().text, NoMakerSiteMessage());
    EXPECT_EQ(State().shell.ShowWhatsNew, QStringLiteral("NO"));
}

} // namespace

namespace {

// The backdrop goes behind the other windows without taking the focus: it tells the window
// manager that it takes none, so the window the user was in keeps the keys (the shortcut that
// shows the backdrop hides it again). The stacking itself is the window manager's.
TEST(Backdrop, ItTakesNoFocus)
{
    frmBackground* backdrop = ToggleBackground();
    ASSERT_NE(backdrop, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(backdrop->isVisible());
    EXPECT_TRUE(backdrop->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(backdrop->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(ToggleBackground(), nullptr);
}

// The window manager raises a clicked window: every click on the backdrop (its picture, its
// slogan, its clock, the bare backdrop) sends it back behind the others. Only the clock did.
TEST(Backdrop, EveryClickSendsItBack)
{
    frmBackground* backdrop = ToggleBackground();
    ASSERT_NE(backdrop, nullptr);
    struct Lowerings : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::ZOrderChange;
            return false;
        }
    } lowerings;
    backdrop->installEventFilter(&lowerings);
    const struct {
        const char* name;
        QWidget* widget;
    } places[] = {{"picture", backdrop->Picture1()}, {"slogan", backdrop->Label1()}, {"clock", backdrop->lblTime()}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        const int before = lowerings.count;
        QTest::mousePress(place.widget, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        EXPECT_GT(lowerings.count, before);
        QTest::mouseRelease(place.widget, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        EXPECT_TRUE(backdrop->isVisible()) << "a click on a picture or a text keeps the backdrop";
    }
    const int before = lowerings.count;
    QTest::mousePress(backdrop, Qt::LeftButton, Qt::NoModifier, QPoint(backdrop->width() / 2, backdrop->height() / 2));
    EXPECT_GT(lowerings.count, before);
    backdrop->removeEventFilter(&lowerings);
    EXPECT_EQ(ToggleBackground(), nullptr);
}

// A tool window stays above the main window: the window manager is told it is transient for the
// main window; an ordinary window is not.
TEST(ToolWindows, AreTransientForTheMainWindow)
{
    QMainWindow mainWindow;
    KeepToolWindowsAbove(&mainWindow);
    QWidget early(nullptr, Qt::Tool); // from the settings file, before the main window
    early.move(300, 200);
    early.show();
    EXPECT_EQ(mainWindow.windowHandle(), nullptr) << "the main window's own window waits for its show";
    mainWindow.show();
    QWidget tool(nullptr, Qt::Tool);
    tool.show();
    QWidget ordinary;
    ordinary.show();
    ASSERT_NE(mainWindow.windowHandle(), nullptr);
    EXPECT_EQ(tool.windowHandle()->transientParent(), mainWindow.windowHandle());
    EXPECT_EQ(ordinary.windowHandle()->transientParent(), nullptr);
    EXPECT_TRUE(test::WaitUntil([&] { return early.windowHandle()->transientParent() == mainWindow.windowHandle(); }))
        << "the window shown early does not stay above the main window";
    EXPECT_TRUE(early.isVisible());
    EXPECT_EQ(early.pos(), QPoint(300, 200));
}

// Tool windows shown from the settings file before the main window are shown again once it shows,
// from the highest to the lowest, so that each lies above the ones higher up and their title bars
// stay in view, whatever order the file shows them in.
// The names of the objects that receive events of one type, in the order received.
struct EventOrder : QObject {
    explicit EventOrder(QEvent::Type watchedType)
        : type(watchedType)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type)
            names << watched->objectName();
        return false;
    }
    QEvent::Type type;
    QStringList names;
};

// Tool windows named and placed at the tops given, shown, their events going to the filter.
std::vector<std::unique_ptr<QWidget>> shownToolWindows(std::initializer_list<std::pair<const char*, int>> tops,
                                                       QObject* filter)
{
    std::vector<std::unique_ptr<QWidget>> tools;
    for (const auto& [name, top] : tops) {
        auto& w = tools.emplace_back(std::make_unique<QWidget>(nullptr, Qt::Tool));
        w->setObjectName(name);
        w->setGeometry(100, top, 200, 150);
        w->show();
        w->installEventFilter(filter);
    }
    return tools;
}

TEST(ToolWindows, ShownBeforeTheMainWindowComeBackHighestFirst)
{
    EventOrder order(QEvent::Show);
    QMainWindow mainWindow;
    KeepToolWindowsAbove(&mainWindow);
    const auto tools = shownToolWindows({{"low", 300}, {"high", 0}, {"middle", 58}}, &order);
    mainWindow.show();
    ASSERT_TRUE(test::WaitUntil([&order] { return order.names.size() >= 3; }))
        << "shown again: " << order.names.join(' ').toStdString();
    EXPECT_EQ(order.names, (QStringList{"high", "middle", "low"}));
}

// A tool window shown from the settings file and placed anew while start-up stacks the tool
// windows (the settings were saved on a larger screen) is stacked again by its new place; a key in
// a box of start-up keeps the stacking going, and the first key in the main window ends it.
TEST(ToolWindows, PlacedAnewDuringStartUpAreStackedAgainByTheirPlace)
{
    EventOrder raises(QEvent::ZOrderChange);
    struct Room : FirstStartRoom {
        int top = 0;
        QRect TakePlace(const ToolWindowShape& w) override { return QRect(QPoint(100, top), w.outer); }
    } room;
    QMainWindow mainWindow;
    KeepToolWindowsAbove(&mainWindow);
    mainWindow.show();
    const auto tools = shownToolWindows({{"first", 0}, {"second", 100}}, &raises);
    WidgetPlacement first(tools[0].get());
    WidgetPlacement second(tools[1].get());
    QDialog hints(&mainWindow);
    hints.show();
    QTest::keyClick(&hints, Qt::Key_Space);
    QCoreApplication::processEvents();
    raises.names.clear();
    room.top = 200;
    first.SetDefaultPlace({.room = &room});
    const QStringList byTop{"second", "first"};
    EXPECT_TRUE(test::WaitUntil([&] { return raises.names == byTop; })) << raises.names.join(' ').toStdString();

    QTest::keyClick(&mainWindow, Qt::Key_Space);
    raises.names.clear();
    room.top = 300;
    second.SetDefaultPlace({.room = &room});
    // The stacking has ended: none comes with the events that follow (above, it came with them).
    EXPECT_TRUE(test::HoldsFor([&] { return raises.names.isEmpty(); }, 50)) << raises.names.join(' ').toStdString();
}

// The greeting windows and the shell's dialogs on the screens the program starts on, at every
// scale: each lies whole on the work area, or is fitted to it as it shows with its buttons on it.
TEST(GreetingWindowsOnScreens, EveryDialogFitsOrIsFittedToTheWorkArea)
{
    const QList<std::pair<const char*, std::function<QDialog*()>>> dialogs = {
        {"frmConnectPrompt", [] { return new frmConnectPrompt; }}, {"frmHello", [] { return new frmHello; }},
        {"frmWelcome", [] { return new frmWelcome; }},             {"frmWhatsNew", [] { return new frmWhatsNew; }},
        {"frmSecrets", [] { return new frmSecrets; }},             {"frmErrorMsgBox", [] { return new frmErrorMsgBox; }},
    };
    std::string table = test::ScreenFitsTableHead();
    for (const auto& [name, make] : dialogs) {
        std::unique_ptr<QDialog> dialog(make());
        test::ExpectReachableOnEveryScreen(name, dialog.get(), table);
    }
    std::cout << table;
}

} // namespace
