// The editor's rules without windows: the change event, the status bar, file names, the backup
// schedule and interval, history lists, the recent-file list and the small helps.
#include "editor/core/AutoBackupSchedule.h"
#include "editor/core/DocumentFields.h"
#include "editor/core/DocumentPaths.h"
#include "editor/core/EditorHelp.h"
#include "editor/core/HistoryList.h"
#include "editor/core/HotKeys.h"
#include "editor/core/ProfileFile.h"
#include "shell/core/text/FileReadCheck.h"
#include "editor/core/RecentFiles.h"
#include "editor/core/StatusBarTexts.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

namespace morva::test {

namespace {

struct ChangeRow {
    const char* what;
    QString captionIn;
    bool modified;
    bool togglingBreakpoint;
    bool backingUp;
    QString captionOut;
    bool modifiedOut;
    // The image, the context and the changed-since-save flag are all expected to equal this one
    // value, since an edit sets the three together.
    bool countsAsEdit;
};

} // namespace

TEST(EditorChangeEvent, CaptionFlagsAndModifiedFlag)
{
    // An edit stars the caption once and uses up the modified flag. A breakpoint toggle also uses
    // up the flag but marks nothing as changed, and a backup leaves the flag set so that the text
    // still counts as unsaved.
    const ChangeRow rows[] = {
        {"an edit", "Untitled:3", true, false, false, "*Untitled:3", false, true},
        {"an edit with the star shown", "*Untitled:3", true, false, false, "*Untitled:3", false, true},
        {"no change of the flag drops the star", "*C:/P/PROG.MVT", false, false, false, "C:/P/PROG.MVT", false, false},
        {"breakpoint toggle: caption rule only", "Untitled:1", true, true, false, "*Untitled:1", false, false},
        {"backup: the flag survives", "Untitled:1", true, false, true, "*Untitled:1", true, false},
    };
    for (const ChangeRow& row : rows) {
        SCOPED_TRACE(row.what);
        DocumentFields fields;
        fields.TogglingBreakpoint = row.togglingBreakpoint;
        fields.BackingUp = row.backingUp;
        QString caption = row.captionIn;
        // The caption is changed in place, and the returned value is what the control's modified
        // flag becomes.
        EXPECT_EQ(ApplyChangeEvent(fields, caption, row.modified), row.modifiedOut);
        EXPECT_EQ(caption, row.captionOut);
        EXPECT_EQ(fields.ImageStale, row.countsAsEdit);
        EXPECT_EQ(fields.ContextStale, row.countsAsEdit);
        EXPECT_EQ(FlagSet(fields.ChangedSinceSave), row.countsAsEdit);
    }
}

TEST(EditorChangeEvent, UntitledCaptions)
{
    // The star, the letter case and the number after the colon do not matter, but a path whose
    // file is called UNTITLED is a real name.
    EXPECT_TRUE(IsUntitledCaption("*untitled:4"));
    EXPECT_TRUE(IsUntitledCaption("Untitled"));
    EXPECT_FALSE(IsUntitledCaption("/HOME/U/UNTITLED.MVT"));
    DocumentFields fields;
    fields.Path = "/home/u/p.mvt";
    EXPECT_FALSE(IsUntitledDocument(fields, "/HOME/U/P.MVT"));
    // A tutorial hands its document back captioned "Untitled": saving asks for a name again.
    EXPECT_TRUE(IsUntitledDocument(fields, "Untitled"));
    // Without a path the document is untitled whatever its caption says; either sign alone is
    // enough.
    fields.Path.clear();
    EXPECT_TRUE(IsUntitledDocument(fields, "/HOME/U/P.MVT"));
}

TEST(EditorStatusBar, ModePrecedenceAndPosition)
{
    struct Row {
        bool running, readOnly, insert, taskQueue;
        const char* field;
        const char* caption;
        bool opaque;
        const char* position;
    };
    // Running wins over read-only, and read-only wins over insert or overtype, which the second
    // and third rows show by differing only in the insert mode.
    const Row rows[] = {
        {true, true, true, false, "Run", "RUN", true, "Line=12 Col=5"},
        {false, true, true, false, "R/O", "Read Only", true, "Line=12 Col=5"},
        {false, true, false, false, "R/O", "Read Only", true, "Line=12 Col=5"},
        {false, false, true, false, "Ins", "EDIT", false, "Line=12 Col=5"},
        {false, false, false, true, "Ovr", "EDIT", false, "Line=12 Col=5 TaskWeavering"},
    };
    for (const Row& row : rows) {
        StatusBarInput in;
        in.anyDocumentOpen = true;
        in.isRunning = row.running;
        in.readOnly = row.readOnly;
        in.insertMode = row.insert;
        in.inTaskQueue = row.taskQueue;
        // Line and column count from 0 here and from 1 in the text, so 11 and 4 show as "Line=12
        // Col=5".
        in.line = 11;
        in.column = 4;
        const StatusBarTexts out = UpdateStatusBar(in);
        EXPECT_FALSE(out.blank);
        EXPECT_EQ(out.insertText, row.field);
        EXPECT_EQ(out.caption, row.caption);
        EXPECT_EQ(out.opaque, row.opaque);
        EXPECT_EQ(out.positionText, row.position);
    }
    // No document is open in this input. That blanks the texts even though isRunning is set, and
    // the caption falls back to the edit mode.
    StatusBarInput none;
    none.isRunning = true;
    const StatusBarTexts blank = UpdateStatusBar(none);
    EXPECT_TRUE(blank.blank);
    EXPECT_TRUE(blank.insertText.isEmpty());
    EXPECT_TRUE(blank.positionText.isEmpty());
    EXPECT_EQ(blank.caption, ModeEdit) << "no window is read-only once the last has closed";
}

TEST(EditorFileNames, ExtensionRules)
{
    struct Row {
        const char* given;
        const char* opened;
        const char* saved;
    };
    // Only a dot in the file name counts as an extension, not one in a folder, with either kind of
    // slash. A name that ends in a dot is treated differently: opening adds .MVT after the dot,
    // while saving takes the name as it is.
    const Row rows[] = {
        {"/p/PROG", "/p/PROG.MVT", "/p/PROG.MVT"},
        {"/p/PROG.", "/p/PROG..MVT", "/p/PROG."},
        {"/p/prog.txt", "/p/prog.txt", "/p/prog.txt"},
        {"/p.d/PROG", "/p.d/PROG.MVT", "/p.d/PROG.MVT"},
        {"C:\\P.D\\PROG", "C:\\P.D\\PROG.MVT", "C:\\P.D\\PROG.MVT"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SourcePathForOpen(row.given), row.opened) << row.given;
        EXPECT_EQ(SourcePathForSave(row.given), row.saved) << row.given;
    }
    EXPECT_EQ(ImagePathFor("/p/PROG.MVT"), "/p/PROG.b1n");
    // A saved document's backup lies beside its source, so the number and the backup folder play
    // no part. They are used below, where the path is empty.
    EXPECT_EQ(BackupPathFor("/p/PROG.MVT", 7, "/b/"), "/p/PROG.abk");
    EXPECT_EQ(BackupPathFor("", 3, "/b/"), "/b/UNTTL003.ABK");
    EXPECT_EQ(BackupPathFor("", 12, "/b/"), "/b/UNTTL012.ABK");
    // The number is cut to its last three digits, so 1003 gives the same name as 3.
    EXPECT_EQ(BackupPathFor("", 1003, "/b/"), "/b/UNTTL003.ABK");
}

TEST(EditorFileNames, SameFileComparesWholeResolvedPaths)
{
    const QString folder = TestHome() + "/same";
    QDir().mkpath(folder + "/sub");
    QFile(folder + "/PROG.MVT").open(QIODevice::WriteOnly);
    // The target comes first and the new name second; on Unix this makes a symbolic link.
    QFile::link(folder + "/PROG.MVT", folder + "/link.MVT");
    EXPECT_TRUE(SameFilePath(folder + "/PROG.MVT", folder + "/sub/../PROG.MVT"));
    EXPECT_TRUE(SameFilePath(folder + "/link.MVT", folder + "/PROG.MVT"));
    EXPECT_TRUE(SameFilePath(folder + "/new.MVT", folder + "/sub/../new.MVT")); // not there yet
    EXPECT_FALSE(SameFilePath(folder + "/PROG.MVT", folder + "/PROG"));
    EXPECT_FALSE(SameFilePath(folder + "/PROGRAM.MVT", folder + "/PROG.MVT"));
    EXPECT_FALSE(SameFilePath(folder + "/prog.mvt", folder + "/PROG.MVT"));
    // Two empty paths are not the same file, so untitled documents never match one another by
    // path.
    EXPECT_FALSE(SameFilePath(QString(), QString()));
    QDir(folder).removeRecursively();
}

// ".." after a symbolic link to a folder goes where the system goes, for a file not there yet too:
// with "a" a link to "x/sub", "d/a/../new.MVT" is "x/new.MVT", not "d/new.MVT".
TEST(EditorFileNames, DotDotAfterALinkIsWhereTheSystemGoes)
{
    // A link left by an earlier run would make QFile::link fail, since it does not replace an
    // existing name.
    QDir(TestHome() + "/dots").removeRecursively();
    ASSERT_TRUE(QDir().mkpath(TestHome() + "/dots/d"));
    ASSERT_TRUE(QDir().mkpath(TestHome() + "/dots/x/sub"));
    // The expected paths are compared as text below, so links in the path of the test folder
    // itself are resolved first.
    const QString folder = QDir(TestHome() + "/dots").canonicalPath();
    ASSERT_TRUE(QFile::link(folder + "/x/sub", folder + "/d/a"));
    // Both folders get a PROG.MVT, so each reading of ".." leads to a file that exists and the
    // wrong one cannot pass merely for being missing.
    ASSERT_TRUE(WriteTextFile(folder + "/x/PROG.MVT", "text\r\n"));
    ASSERT_TRUE(WriteTextFile(folder + "/d/PROG.MVT", "other\r\n"));
    EXPECT_EQ(CanonicalPath(folder + "/d/a/../new.MVT"), folder + "/x/new.MVT");
    EXPECT_TRUE(SameFilePath(folder + "/d/a/../new.MVT", folder + "/x/new.MVT"));
    EXPECT_FALSE(SameFilePath(folder + "/d/a/../new.MVT", folder + "/d/new.MVT"));
    EXPECT_TRUE(SameFilePath(folder + "/d/a/../PROG.MVT", folder + "/x/PROG.MVT"));
    EXPECT_FALSE(SameFilePath(folder + "/d/a/../PROG.MVT", folder + "/d/PROG.MVT"));
    QDir(folder).removeRecursively();
}

// A file is the file itself, whatever name reaches it: another name in its folder or in
// another folder (a hard link) is the same file; a copy is not, nor a name whose file was
// replaced since by another of that name.
TEST(EditorFileNames, SameFileIsTheFileWhateverNameReachesIt)
{
    const QString folder = TestHome() + "/names";
    QDir().mkpath(folder + "/other");
    const QString prog = folder + "/PROG.MVT";
    ASSERT_TRUE(WriteTextFile(prog, "text\r\n"));
    // QFile::link makes only symbolic links on Unix, so the system's link() is called to give the
    // file a second name of equal standing.
    const auto hardLink = [&prog](const QString& name) {
        return ::link(QFile::encodeName(prog).constData(), QFile::encodeName(name).constData()) == 0;
    };
    ASSERT_TRUE(hardLink(folder + "/HARD.MVT"));
    ASSERT_TRUE(hardLink(folder + "/other/Hard.mvt"));
    ASSERT_TRUE(QFile::link(folder + "/other/Hard.mvt", folder + "/sym.mvt"));
    // The copy has the same bytes but is a file of its own, so comparing contents would give the
    // wrong answer.
    ASSERT_TRUE(QFile::copy(prog, folder + "/COPY.MVT"));
    struct Case {
        const char* name;
        bool same;
    };
    const Case cases[] = {
        {"/HARD.MVT", true},        // a hard link beside it
        {"/other/Hard.mvt", true},  // a hard link in another folder
        {"/sym.mvt", true},         // a link to a hard link
        {"/other/../HARD.MVT", true},
        {"/COPY.MVT", false},
        {"/other", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asked in both orders, because the answer must not depend on which of the two names is
        // given first.
        EXPECT_EQ(SameFilePath(folder + c.name, prog), c.same);
        EXPECT_EQ(SameFilePath(prog, folder + c.name), c.same);
    }

    // PROG.MVT replaced by another file (a save by renaming): the names that led to the old
    // file lead to it still, and that is another file now.
    ASSERT_TRUE(WriteTextFile(folder + "/new.tmp", "new\r\n"));
    // rename() puts the new file under the old name in one step. PROG.MVT is now another file,
    // while the hard links still hold the first one.
    ASSERT_EQ(::rename(QFile::encodeName(folder + "/new.tmp").constData(), QFile::encodeName(prog).constData()), 0);
    EXPECT_FALSE(SameFilePath(folder + "/HARD.MVT", prog));
    EXPECT_TRUE(SameFilePath(folder + "/HARD.MVT", folder + "/other/Hard.mvt"));
    QDir(folder).removeRecursively();
}

TEST(EditorAutoBackup, FirstBackupAtTick62ThenEvery61)
{
    BackupCountdown countdown;
    QList<int> writes;
    // The loop runs to tick 184, just far enough for the third backup. After a backup 60000 ms are
    // left: 60 ticks use them up and the next one writes, which makes 61 from one backup to the
    // next.
    for (int tick = 1; tick <= 62 + 61 * 2; ++tick) {
        if (countdown.Tick(1, false))
            writes.append(tick);
    }
    EXPECT_EQ(writes, (QList<int>{62, 123, 184}));
}

TEST(EditorAutoBackup, StandsStillWithoutIntervalAndWaitsForARun)
{
    BackupCountdown countdown;
    for (int tick = 0; tick < 30; ++tick)
        countdown.Tick(1, false);
    const double left = countdown.RemainingMs();
    // With no interval the countdown neither runs nor starts afresh, so the time left is the same
    // when an interval is set again. A negative interval acts the same way.
    for (int tick = 0; tick < 100; ++tick)
        EXPECT_FALSE(countdown.Tick(0, false));
    EXPECT_EQ(countdown.RemainingMs(), left);
    EXPECT_FALSE(countdown.Tick(-3, false));
    EXPECT_EQ(countdown.RemainingMs(), left);

    int ticks = 0;
    while (countdown.RemainingMs() > 0) {
        EXPECT_FALSE(countdown.Tick(1, true));
        ++ticks;
    }
    // With the 30 ticks above these make 61, so the next tick would write, as in the test before.
    EXPECT_EQ(ticks, 31);
    // A backup that has come due waits for the simulator instead of being dropped, and is written
    // by the first tick without a run.
    for (int tick = 0; tick < 5; ++tick)
        EXPECT_FALSE(countdown.Tick(1, true)) << "no backup while the simulator runs";
    EXPECT_TRUE(countdown.Tick(1, false)) << "the first tick after the run";
    EXPECT_EQ(countdown.RemainingMs(), 60000);
    // A fraction holds: 2.5 minutes.
    for (int tick = 0; tick < 60; ++tick)
        countdown.Tick(1, false);
    // The 60 ticks before used up the 60000 ms, so this one writes. The new time is taken from the
    // interval passed with this very tick: 2.5 times 60000 is 150000.
    EXPECT_TRUE(countdown.Tick(2.5, false));
    EXPECT_EQ(countdown.RemainingMs(), 150000);
}

TEST(EditorAutoBackup, IntervalAnswersAndPrompt)
{
    struct Row {
        const char* answer;
        double interval;
    };
    // A positive answer below one minute is raised to 1, and text that is no number gives 0. A
    // negative number is kept as it is, which BackupCountdown treats as no interval.
    const Row rows[] = {{"0", 0}, {"", 0}, {"0.5", 1}, {"-3", -3}, {"2.5", 2.5}, {"7", 7}, {"abc", 0}, {" 3 ", 3}};
    for (const Row& row : rows)
        EXPECT_EQ(AutoBackupIntervalFromAnswer(row.answer), row.interval) << row.answer;
    EXPECT_EQ(AutoBackupIntervalText(1), "1");
    EXPECT_EQ(AutoBackupIntervalText(2.5), "2.5");
    // The folder is joined directly to the closing bracket, without a space or a full stop.
    EXPECT_EQ(AutoBackupPrompt("/u/AutoBackup/"),
              "Please enter number of minutes between auto-backups. Set 0 or click Cancel for no auto-backup. The "
              "auto-backup will be a file with the same name as your .MVT file but with the extension .ABK "
              "(UNTTLnnn.ABK if not yet saved -  in which case it will be in the folder)/u/AutoBackup/");
}

TEST(EditorHistory, PushHistoryItem)
{
    struct Row {
        QStringList before;
        const char* text;
        QStringList after;
    };
    // An equal entry moves to the front instead of appearing twice. Letter case makes entries
    // different, so "abc" goes in front of "ABC", and an empty text changes nothing.
    const Row rows[] = {
        {{"x", "abc", "y"}, "abc", {"abc", "x", "y"}},
        {{"abc", "x"}, "abc", {"abc", "x"}},
        {{"ABC", "x"}, "abc", {"abc", "ABC", "x"}},
        {{"x"}, "", {"x"}},
        {{}, "a", {"a"}},
    };
    for (const Row& row : rows) {
        QStringList list = row.before;
        PushHistoryItem(list, row.text);
        EXPECT_EQ(list, row.after) << row.text;
    }
}

TEST(EditorRecentFiles, RotationWrittenInProfileFormat)
{
    const QString path = RecentFilesProfilePath();
    EXPECT_TRUE(path.endsWith("/DUREZA.INI"));
    ShiftRecentFiles("/p/A.MVT");
    ShiftRecentFiles("/p/B.MVT");
    // Nothing looks for the same path further down, so B is expected in both the first and the
    // second place, with A moved to the third.
    AddRecentFile("/p/B.MVT"); // the menu never holds real paths: entered again
    EXPECT_EQ(QFile(path).exists(), true);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[Recent Files]\r\nRecentFile1=/p/B.MVT\r\nRecentFile2=/p/B.MVT\r\n"
                                         "RecentFile3=/p/A.MVT\r\n"));
    // Three more entries push the list B, B, A down by three. Only four places are kept, so N2,
    // N1, N0 and one B remain.
    for (int n = 0; n < 3; ++n)
        ShiftRecentFiles(QStringLiteral("/p/N%1.MVT").arg(n));
    const ProfileFile profile(path);
    EXPECT_EQ(profile.ReadString(RecentFilesSection, "RecentFile1", "Not Used"), "/p/N2.MVT");
    EXPECT_EQ(profile.ReadString(RecentFilesSection, "RecentFile4", "Not Used"), "/p/B.MVT");
    // There is no fifth place, so the default passed in comes back.
    EXPECT_EQ(profile.ReadString(RecentFilesSection, "RecentFile5", "Not Used"), "Not Used");
}

TEST(EditorRecentFiles, MissingKeysAreSkippedAndOtherSectionsKept)
{
    const QString path = RecentFilesProfilePath();
    QDir().mkpath(IniFileFolder());
    // The section and the first key are written in other letter case and must still be found. The
    // value of RecentFile2 begins with "Not Used", which counts as no entry.
    ASSERT_TRUE(WriteTextLines(path, {"[Other]", "RecentFile1=keep", "", "[recent files]", "recentfile1=first",
                                      "RecentFile3=third", "RecentFile2=Not Used here"}));
    ShiftRecentFiles("/p/NEW.MVT");
    const ProfileFile profile(path);
    EXPECT_EQ(profile.ReadString(RecentFilesSection, "RecentFile1", "-"), "/p/NEW.MVT");
    EXPECT_EQ(profile.ReadString(RecentFilesSection, "RecentFile2", "-"), "first");
    EXPECT_EQ(profile.ReadString(RecentFilesSection, "RecentFile3", "-"), "third");
    // The third entry moves to the fourth place, but the unused second one moves nowhere. The
    // third place therefore keeps its old value, and "third" stands in both.
    EXPECT_EQ(profile.ReadString(RecentFilesSection, "RecentFile4", "-"), "third");
    EXPECT_EQ(profile.ReadString("Other", "RecentFile1", "-"), "keep");
    // The seven lines written above and one new line for RecentFile4; the other keys are changed
    // where they stand.
    EXPECT_EQ(ReadTextLines(path).count(), 8);
}

// A recent-file list that is there but was not read is not replaced by one holding a single entry.
TEST(EditorRecentFiles, AFileThatWasNotReadIsNotReplaced)
{
    const QString path = RecentFilesProfilePath();
    QDir().mkpath(IniFileFolder());
    QFile::remove(path);
    ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::resize(path, MaxTextFileSize + 1)); // too large to be read: no room taken

    // Writing one key needs the rest of the file, so a file that cannot be read makes the write
    // fail. The unchanged size shows that it was left alone.
    EXPECT_FALSE(ProfileFile(path).WriteString(RecentFilesSection, "RecentFile1", "/p/A.MVT"));
    EXPECT_EQ(QFileInfo(path).size(), MaxTextFileSize + 1);
    // The tests of the recent files share this path, so the oversized file must not stay behind.
    QFile::remove(path);
}

TEST(EditorHelps, ColourConstantsAndHelpPages)
{
    EXPECT_EQ(ColourConstantText(QColor(255, 0, 0)), "'FF0000");
    // Two hexadecimal digits each for red, green and blue: 86 is 56, 52 is 34 and 18 is 12.
    EXPECT_EQ(ColourConstantText(QColor(86, 52, 18)), "'563412");
    EXPECT_EQ(ColourConstantText(QColor(0, 0, 0)), "'000000");

    EXPECT_EQ(OnlineInstructionHelpAddress("123 ADD"), "") << "no site address set";
    State().shell.MakerSiteAddress = "http://127.0.0.1:9/";
    // Only the number at the start of the text makes the page name, so "123 ADD" leads to 123.htm.
    EXPECT_EQ(OnlineInstructionHelpAddress("123 ADD"), "http://127.0.0.1:9/mvh/123.htm");
    EXPECT_EQ(OnlineInstructionHelpAddress("617"), "http://127.0.0.1:9/mvh/617.htm");
    // A number of 0, text without a number and an empty text have no page, even with the address
    // set.
    for (const char* none : {"0 ADD", "ABC", ""})
        EXPECT_EQ(OnlineInstructionHelpAddress(none), "") << none;
    // The argument is the length of the word: an empty word and one of 20 characters are refused,
    // and 19 still fits.
    EXPECT_FALSE(KeywordHelpWordFits(0));
    EXPECT_TRUE(KeywordHelpWordFits(19));
    EXPECT_FALSE(KeywordHelpWordFits(20));
}

TEST(EditorHotKeys, TableAsTheMenusCarryIt)
{
    const int ctrl = int(Qt::ControlModifier);
    const int shift = int(Qt::ShiftModifier);
    // The modifiers and the key are joined into one number, so a key matches only with exactly its
    // own modifiers.
    EXPECT_EQ(HotKeyCommandFor(ctrl | shift | Qt::Key_F12), 2007);
    EXPECT_EQ(HotKeyCommandFor(ctrl | shift | Qt::Key_F11), 2001);
    EXPECT_EQ(HotKeyCommandFor(ctrl | Qt::Key_K), 2005);
    EXPECT_EQ(HotKeyCommandFor(ctrl | Qt::Key_F6), 2006);
    EXPECT_EQ(HotKeyCommandFor(shift | Qt::Key_F1), 0) << "the hidden lookup item's key is no hot key";
    EXPECT_EQ(HotKeyCommandFor(shift | Qt::Key_Insert), 0);
    QList<int> order;
    for (const HotKeyCommand& command : HotKeyCommands())
        order.append(command.number);
    // The order is that of the table and not of the numbers: 2007 comes directly after 2001.
    EXPECT_EQ(order, (QList<int>{2001, 2007, 2002, 2003, 2004, 2005, 2006}));
}

} // namespace morva::test
