// The terminal window made when it is first needed: a run that never shows it writes its
// settings section back as it was read, and every way of reaching it makes it with the settings
// that the file gave.
#include "PtyPair.h"
#include "shell/FakeMonitors.h"
#include "TerminalWindowDoubles.h"
#include "shell/core/settings/SettingsFile.h"
#include "support/ProgramSettings.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "shell/core/windows/WindowArrangement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"
#include "support/SettingsFileSections.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/ui/TerminalWindowOnFirstUse.h"
#include "terminal/ui/frmTerminal.h"
#include "shell/ui/WindowFrame.h"
#include "shell/ui/WindowsOnScreen.h"

#include <QCheckBox>
#include <QDir>
#include <QExposeEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

// A section as a program that showed the window wrote it: a place and size of its own, and
// options other than the defaults.
const QStringList TerminalSection = {
    "[TERMINAL]",
    "TOP=1500",
    "LEFT=2250",
    "HEIGHT=6000",
    "WIDTH=8130",
    "VISIBLE=False",
    "WINDOWSTATE=0",
    "RXFORMAT=ASCII",
    "TXMSG0=",
    "TXMSG1=Hello'0D'0A ; greeting",
    "TXMSG2=",
    "TXMSG3=",
    "TXMSG4=",
    "TXMSG5=",
    "TXMSG6=",
    "TXMSG7=",
    "TXMSG8=",
    "TXMSG9=last",
    "BAUDSELECT=4",
    "CHARSELECT=2",
    "LOGASCII=1",
    "LOGHEX=0",
    "LOGHMI=0",
    "LOGSENT=1",
    "HMILOGFOLDER=logs",
    "HMITRACEFILE=trace.txt",
    "ASCIILOGFILE=ascii.log",
    "HEXLOGFILE=hex.log",
};

// The settings file with the terminal's section, as the program adds it.
SettingsFile& terminalSettings()
{
    static WindowArrangement arrangement(Windows());
    static test::RegisteredOwner terminal(QStringLiteral("frmTerminal"));
    static SettingsFile file = [] {
        SettingsFile f(arrangement);
        f.AddSection(QStringLiteral("[TERMINAL]"), terminal);
        return f;
    }();
    return file;
}

void ReadIni()
{
    terminalSettings().ReadIni();
}

void WriteIni()
{
    terminalSettings().WriteIni();
}

class TerminalWindowOnFirstUseTest : public ::testing::Test {
protected:
    PanelEmulator panel;
    TerminalSession session{panel.Reader()};
    NoSio sio;
    NoPorts ports;
    LinkPortAt link;
    TerminalWindowOnFirstUse terminal{session, panel, sio, ports, link};
};

TEST(TerminalWindowOnFirstUse, TheSessionLoadsOnThePortChosenForTheLink)
{
    PanelEmulator panel;
    TerminalSession session{panel.Reader()};
    NoSio sio;
    NoPorts ports;
    {
        const LinkPortAt link(QStringLiteral("/dev/ttyUSB3"));
        TerminalWindowOnFirstUse terminal{session, panel, sio, ports, link};
        EXPECT_EQ(session.Port().PortName(), QStringLiteral("/dev/ttyUSB3"));
        EXPECT_FALSE(session.Port().IsOpen());
    }
    // The window made at once loads it the same way.
    const LinkPortAt none;
    std::unique_ptr<frmTerminal> window(RegisterTerminalWindow(session, panel, sio, ports, none));
    EXPECT_EQ(session.Port().PortName(), QString());
}

TEST_F(TerminalWindowOnFirstUseTest, ARunThatNeverShowsItWritesItsSectionBackAsItWasRead)
{
    ASSERT_EQ(dynamic_cast<SettingsOwner*>(Windows().Find("frmTerminal")), &terminal);
    test::WriteSettingsSections({TerminalSection});
    ReadIni();
    EXPECT_EQ(terminal.MadeWindow(), nullptr);
    // The settings reach the session at once: its port takes them whether or not the window is made.
    EXPECT_EQ(session.Options().baudIndex, 4);
    EXPECT_EQ(session.SettingsText(), QStringLiteral("4800,O,7,1"));
    // The link closes the terminal as it starts: nothing to hide yet.
    session.Action(TerminalClose, QString());
    WriteIni();
    EXPECT_EQ(terminal.MadeWindow(), nullptr);
    EXPECT_EQ(test::SectionInFile("[TERMINAL]"), TerminalSection);
}

// A transmit line pasted with a line break and a header after it, and characters beyond Latin-1
// in a transmit line and in the log folder: the next run reads every one back as it was, and the
// rest of the section with them.
TEST(TerminalWindowOnFirstUse, TypedTextReadsBackAsItWasTyped)
{
    PanelEmulator panel;
    NoSio sio;
    NoPorts ports;
    LinkPortAt link;
    TerminalOptions typed;
    {
        TerminalSession session{panel.Reader()};
        TerminalWindowOnFirstUse terminal{session, panel, sio, ports, link};
        session.Options().txLines[1] = QStringLiteral("first\r\n[BOGUS]\r\nsecond");
        session.Options().txLines[2] = QString::fromUtf8("\xe2\x82\xac 5'0D");
        session.Options().hmiLogFolder = QString::fromUtf8("~/\xd0\x94\xd0\xbe\xd0\xba\xd1\x83\xd0\xbc\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8b");
        session.Options().baudIndex = 3;
        session.Options().logSent = true;
        typed = session.Options();
        WriteIni();
    }
    Doubles().messages.boxes.clear();
    TerminalSession session{panel.Reader()};
    TerminalWindowOnFirstUse terminal{session, panel, sio, ports, link};
    ReadIni();
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_FALSE(terminalSettings().ReadAbandoned());
    for (int n = 0; n < TransmitLineCount; ++n)
        EXPECT_EQ(session.Options().txLines[n], typed.txLines[n]) << n;
    EXPECT_EQ(session.Options().hmiLogFolder, typed.hmiLogFolder);
    EXPECT_EQ(session.Options().baudIndex, 3);
    EXPECT_TRUE(session.Options().logSent);
}

// Without a settings file the section written is the one the window, made and never shown,
// writes: the frame its first show takes, which the window, made hidden for it, measures.
TEST(TerminalWindowOnFirstUse, WithoutASettingsFileTheSectionIsTheUnshownWindows)
{
    PanelEmulator panel;
    TerminalSession session{panel.Reader()};
    NoSio sio;
    NoPorts ports;
    LinkPortAt link;
    QStringList lazy;
    {
        TerminalWindowOnFirstUse terminal{session, panel, sio, ports, link};
        WriteIni();
        lazy = test::SectionInFile("[TERMINAL]");
        ASSERT_NE(terminal.MadeWindow(), nullptr);
        EXPECT_FALSE(terminal.MadeWindow()->isVisible());
    }
    std::unique_ptr<frmTerminal> window(RegisterTerminalWindow(session, panel, sio, ports, link));
    WriteIni();
    EXPECT_EQ(test::SectionInFile("[TERMINAL]"), lazy);
}

// Without a settings file, on a screen lower than the window's own size (1366 x 768 at twice the
// scale), the section written reads back as it was written: the next start does not cut it, nor
// make the window.
TEST(TerminalWindowOnFirstUse, WithoutASettingsFileTheSectionWrittenReadsBackTheSame)
{
    FakeMonitors monitors;
    monitors.Add(1, QRect(0, 0, 683, 384));
    ScopedMonitorPlatform scope(&monitors);
    PanelEmulator panel;
    TerminalSession session{panel.Reader()};
    NoSio sio;
    NoPorts ports;
    LinkPortAt link;
    QStringList first;
    {
        TerminalWindowOnFirstUse terminal{session, panel, sio, ports, link};
        WriteIni();
        first = test::SectionInFile("[TERMINAL]");
    }
    TerminalWindowOnFirstUse terminal{session, panel, sio, ports, link};
    ReadIni();
    WriteIni();
    EXPECT_EQ(terminal.MadeWindow(), nullptr);
    EXPECT_EQ(test::SectionInFile("[TERMINAL]"), first);
}

// Every way to the window makes it, placed and filled in as the file says; from then on the
// window itself answers the section.
TEST(TerminalWindowMadeOnFirstUseTest, EachWayToTheWindowMakesItWithTheSettingsRead)
{
    const struct {
        const char* way;
        std::function<void(TerminalSession&, const QString& port)> reach;
        bool shown;
    } ways[] = {
        {"the SIO button", [](TerminalSession& s, const QString& port) { s.Action(TerminalOpen, port); }, true},
        {"its placement", [](auto&, auto&) { FindPlacement(Windows(), "frmTerminal")->SetVisible(true); }, true},
        {"a request", [](auto&, auto&) { Windows().CallForm("frmTerminal", 1); }, false},
    };
    test::WriteSettingsSections({TerminalSection});
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        PanelEmulator panel;
        TerminalSession session{panel.Reader()};
        NoSio sio;
        NoPorts ports;
        LinkPortAt link;
        TerminalWindowOnFirstUse terminal{session, panel, sio, ports, link};
        PtyPair pty;
        ReadIni();
        ASSERT_EQ(terminal.MadeWindow(), nullptr);
        way.reach(session, pty.DevicePath());
        frmTerminal* window = terminal.MadeWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->isVisible(), way.shown);
        EXPECT_EQ(window->Placement()->Top(), 1500);
        EXPECT_EQ(window->Placement()->Left(), 2250);
        EXPECT_TRUE(window->optRxASCII()->isChecked());
        EXPECT_TRUE(window->optBaud(4)->isChecked());
        EXPECT_TRUE(window->optCharacter(2)->isChecked());
        EXPECT_EQ(window->txtTx(1)->text(), QStringLiteral("Hello'0D'0A ; greeting"));
        EXPECT_TRUE(window->chkLogASCII()->isChecked());
        EXPECT_EQ(window->txtASCIILogFileName()->text(), QStringLiteral("ascii.log"));
        EXPECT_EQ(window->StatusPanel()->text(), QStringLiteral("4800,O,7,1"));

        window->optBaud(6)->click();
        WriteIni();
        const QStringList written = test::SectionInFile("[TERMINAL]");
        EXPECT_TRUE(written.contains("BAUDSELECT=6"));
        EXPECT_TRUE(written.contains("VISIBLE=False"));
        EXPECT_FALSE(window->isVisible());
        test::WriteSettingsSections({TerminalSection});
    }
}

// One start of the program as far as the terminal goes: the window made at once or when first
// used, the settings file read when there is one.
struct TerminalStart {
    explicit TerminalStart(bool madeAtOnce)
    {
        if (madeAtOnce)
            atOnce.reset(RegisterTerminalWindow(session, panel, sio, ports, link));
        else
            onFirstUse = std::make_unique<TerminalWindowOnFirstUse>(session, panel, sio, ports, link);
    }
    // The SIO button shows it.
    frmTerminal* Shown()
    {
        session.Action(TerminalOpen, pty.DevicePath());
        QCoreApplication::processEvents();
        return atOnce ? atOnce.get() : onFirstUse->MadeWindow();
    }

    PanelEmulator panel;
    TerminalSession session{panel.Reader()};
    NoSio sio;
    NoPorts ports;
    LinkPortAt link;
    std::unique_ptr<TerminalWindowOnFirstUse> onFirstUse;
    std::unique_ptr<frmTerminal> atOnce;
    PtyPair pty;
};

// The terminal keeps its own size, however it is made: its natural size where the work area of
// its monitor holds it, cut to that work area where not (its tabs scroll), fixed, so the user
// cannot size it. A size the settings file holds (written on another screen or at another scale,
// or edited by hand) is never its size; the file gives its place. The frame it showed at is the
// one written, and the next start, changing nothing, writes the same section.
TEST(TerminalWindowFrameTest, ItKeepsItsOwnSizeAtThePlaceTheFileGives)
{
    const auto twips = [](int pixels) { return QString::number(pixels * 15); };
    const auto sectionAt = [&twips](const QRect& frame) {
        QStringList section = TerminalSection;
        section[1] = "TOP=" + twips(frame.top());
        section[2] = "LEFT=" + twips(frame.left());
        section[3] = "HEIGHT=" + twips(frame.height());
        section[4] = "WIDTH=" + twips(frame.width());
        return section;
    };
    QStringList noFrame = TerminalSection;
    noFrame.remove(1, 4);
    const QRect large(0, 0, 1920, 1050);
    const QRect small(0, 0, 640, 450);
    enum class File { Section, NoFrame, None, FirstStartsUnshown };
    const struct {
        const char* row;
        File file;
        QRect read; // the frame of the section
        bool madeAtOnce;
        QRect work;
    } rows[] = {
        {"a user's place, made at first use", File::Section, QRect(94, 182, 943, 656), false, large},
        {"a user's place, made at once", File::Section, QRect(94, 182, 943, 656), true, large},
        {"a size cut on another screen", File::Section, QRect(94, 182, 909, 683), false, large},
        {"a size of 200 x 100, made at once", File::Section, QRect(94, 182, 200, 100), true, large},
        {"a work area that cannot hold it", File::Section, QRect(94, 182, 200, 100), false, small},
        {"no settings file, made at first use", File::None, {}, false, large},
        {"no settings file, made at once", File::None, {}, true, large},
        {"a section without its frame", File::NoFrame, {}, false, large},
        {"the section a first start wrote, never shown", File::FirstStartsUnshown, {}, false, large},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        FakeMonitors monitors;
        monitors.Add(1, QRect(row.work.topLeft(), row.work.size() + QSize(0, 30)), row.work);
        ScopedMonitorPlatform scope(&monitors);
        QFile::remove(IniFilePath());
        if (row.file == File::Section)
            test::WriteSettingsSections({sectionAt(row.read)});
        else if (row.file == File::NoFrame)
            test::WriteSettingsSections({noFrame});
        else if (row.file == File::FirstStartsUnshown) {
            TerminalStart first(false);
            WriteIni();
        }
        QStringList written;
        {
            TerminalStart start(row.madeAtOnce);
            if (row.file != File::None)
                ReadIni();
            frmTerminal* window = start.Shown();
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(window->isVisible());
            const QRect shown = window->frameGeometry();
            EXPECT_EQ(window->size(), window->sizeHint().boundedTo(row.work.size() - FrameGuess(window)));
            EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the user can size it";
            EXPECT_TRUE(row.work.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
            if (row.read.isValid() && row.work == large) {
                EXPECT_EQ(shown.topLeft(), row.read.topLeft());
            }
            WriteIni();
            written = test::SectionInFile("[TERMINAL]");
            const QStringList frameLines = {"TOP=" + twips(shown.top()), "LEFT=" + twips(shown.left()),
                                            "HEIGHT=" + twips(shown.height()), "WIDTH=" + twips(shown.width())};
            EXPECT_EQ(written.mid(1, 4), frameLines);
        }
        TerminalStart again(row.madeAtOnce);
        ReadIni();
        ASSERT_NE(again.Shown(), nullptr);
        WriteIni();
        EXPECT_EQ(test::SectionInFile("[TERMINAL]"), written);
    }
}

// Shown at start from its section before any window has been framed, the terminal is cut with no
// frame counted; once the window manager frames it, a frame the work area cannot hold is cut to
// lie on it (its tabs scroll), still of a size the user cannot change. The frame written is that
// one, and a start that does not show the window writes the same.
TEST(TerminalWindowFrameTest, ShownBeforeAnyFrameItIsCutOnceFramed)
{
    const QRect work(0, 0, 1366, 600);
    const QMargins frame(1, 20, 1, 1);
    FakeMonitors monitors;
    monitors.Add(1, work, work);
    ScopedMonitorPlatform scope(&monitors);
    // Framed as the window manager maps it.
    ScopedFrameReport manager([&frame](const QWidget* w, const QMargins&) {
        return w->windowHandle() && w->windowHandle()->isExposed() ? frame : QMargins();
    });
    QStringList section = TerminalSection;
    section[1] = "TOP=2730";
    section[2] = "LEFT=1410";
    section[3] = "HEIGHT=10245";
    section[4] = "WIDTH=13635";
    section.replace(section.indexOf("VISIBLE=False"), "VISIBLE=True");
    test::WriteSettingsSections({section});
    QStringList written;
    {
        TerminalStart start(false);
        ReadIni();
        frmTerminal* window = start.onFirstUse->MadeWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        QCoreApplication::processEvents();
        ASSERT_TRUE(window->windowHandle()->isExposed());
        ASSERT_GT(window->sizeHint().height() + FrameExtra(frame).height(), work.height());
        const QRect shown = FrameAround(window->geometry(), FrameMarginsNow(window));
        EXPECT_TRUE(work.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        EXPECT_EQ(shown.height(), work.height());
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the user can size it";
        // The user moves it a moment later, and it shows again: it stays where the user put it, at
        // the size it was cut to.
        const QSize cut = window->size();
        window->move(window->pos() + QPoint(40, 0));
        QExposeEvent exposed(QRegion(window->rect()));
        QCoreApplication::sendEvent(window->windowHandle(), &exposed);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->size(), cut);
        EXPECT_EQ(FrameAround(window->geometry(), FrameMarginsNow(window)).topLeft(), shown.topLeft() + QPoint(40, 0));
        WriteIni();
        written = test::SectionInFile("[TERMINAL]");
        ASSERT_GT(written.size(), 5);
        EXPECT_EQ(written.mid(1, 4), QStringList({"TOP=" + QString::number(shown.top() * 15), "LEFT=" + QString::number((shown.left() + 40) * 15),
                                                  "HEIGHT=" + QString::number(shown.height() * 15),
                                                  "WIDTH=" + QString::number(shown.width() * 15)}));
    }
    ASSERT_TRUE(written.contains("VISIBLE=False"));
    TerminalStart again(false);
    ReadIni();
    ASSERT_EQ(again.onFirstUse->MadeWindow(), nullptr);
    WriteIni();
    EXPECT_EQ(test::SectionInFile("[TERMINAL]").join(u'\n').toStdString(), written.join(u'\n').toStdString());
}

TEST_F(TerminalWindowOnFirstUseTest, ASectionThatShowsTheWindowMakesItAtOnce)
{
    QStringList section = TerminalSection;
    section.replace(section.indexOf("VISIBLE=False"), "VISIBLE=True");
    test::WriteSettingsSections({section});
    ReadIni();
    ASSERT_NE(terminal.MadeWindow(), nullptr);
    EXPECT_TRUE(terminal.MadeWindow()->isVisible());
    EXPECT_EQ(terminal.MadeWindow()->txtTx(9)->text(), QStringLiteral("last"));
}

} // namespace
} // namespace morva::test
