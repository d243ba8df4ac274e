// Opening and saving program files: bytes round-trip exactly, the extension rules, one window per
// file, the companion image, the blind-file rule, and failed saves that keep file and state.
#include "EditorTestSupport.h"
#include "editor/core/DocumentPaths.h"
#include "editor/core/ProfileFile.h"
#include "editor/core/RecentFiles.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/CutOffSaves.h"
#include "shell/core/text/KeptTextPutBack.h"
#include "shell/core/text/TextFiles.h"
#include "support/ChildAtWork.h"
#include "support/Doubles.h"
#include "support/FifoGuard.h"
#include "support/FileSizeLimit.h"
#include "support/SourceFileStates.h"
#include "support/SpecialNodes.h"
#include "support/ui/ModalBoxes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QFileDialog>
#include <QMdiArea>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morva::test {

namespace {

// Every byte value 1-255; CR and LF only as CR LF pairs.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int b = 1; b <= 255; ++b) {
        if (b == '\r' || b == '\n')
            continue;
        bytes.append(char(b));
        if (b % 32 == 0)
            bytes.append("\r\n");
    }
    bytes.append("\r\nlast line without end");
    return bytes;
}

// Save As under the path, answering No to the question about replacing: the dialog then comes
// again and is cancelled. Only the boxes of this save are kept.
void SaveAsAnsweringNo(frmNotePad* window, ScriptedDialogs& dialogs, const QString& path)
{
    Doubles().messages.boxes.clear();
    Doubles().messages.answers = {AnswerNo};
    dialogs.saveAnswers = {path, ""};
    window->mnuFSaveAs->trigger();
}

// A folder nobody may write to, not even the super-user (made immutable when running as one).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : path_(path)
    {
        ::chmod(path.toLocal8Bit().constData(), 0555);
        if (::geteuid() != 0) {
            ok_ = true;
            return;
        }
        const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            ok_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~ReadOnlyFolder()
    {
        if (::geteuid() == 0) {
            const int fd = ::open(path_.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
        ::chmod(path_.toLocal8Bit().constData(), 0755);
    }
    bool ok() const { return ok_; }

private:
    QString path_;
    bool ok_ = false;
};

// "PROG.MVT" holding "old text" in a new folder, opened in an editor window.
frmNotePad* OpenProgramIn(DocumentList& documents, const QString& folder)
{
    QDir().mkpath(folder);
    const QString path = folder + "/PROG.MVT";
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return nullptr;
        f.write("old text");
    }
    if (OpenSourceFile(documents, path, false) != -1)
        return nullptr;
    return documents.Current();
}

} // namespace

TEST_F(EditorTest, FilesRoundTripByteForByte)
{
    const QByteArray bytes = everyByte();
    const QString path = WriteFile("ALL.MVT", bytes);
    ASSERT_EQ(OpenSourceFile(documents, path, false), -1);
    frmNotePad* window = documents.Current();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Text1->Bytes(), bytes);
    EXPECT_EQ(window->windowTitle(), path.toUpper());
    EXPECT_EQ(window->Document().Fields().ChangedSinceSave, "") << "loading is no edit";
    EXPECT_FALSE(window->Text1->Modified());

    QFile::remove(path);
    window->mnuFSave->trigger();
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_EQ(dialogs.saveCalls, 0) << "a window holding a file saves without a dialog";
}

TEST_F(EditorTest, OpeningAddsTheDefaultExtension)
{
    WriteFile("PROG.MVT", "one");
    WriteFile("PROG..MVT", "two");
    ASSERT_EQ(OpenSourceFile(documents, FolderPath() + "/PROG", false), -1);
    EXPECT_EQ(documents.Current()->Text1->Bytes(), "one");
    ASSERT_EQ(OpenSourceFile(documents, FolderPath() + "/PROG.", false), -1);
    EXPECT_EQ(documents.Current()->Text1->Bytes(), "two");
    EXPECT_EQ(documents.Current()->Document().Fields().Path, FolderPath() + "/PROG..MVT");

    const QStringList log = ReadTextLines(StartupLogFolder() + "Log.Log");
    const QString opened = FolderPath() + "/PROG.MVT";
    EXPECT_TRUE(log.contains("About to .FileOpen " + QString::number(opened.size()) + " >" + opened + "<"));
    EXPECT_TRUE(log.contains("Done .FileOpen"));
}

TEST_F(EditorTest, SavingAddsTheExtensionOnlyToANameWithoutADot)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    Type(window, "x");
    dialogs.saveAnswers = {FolderPath() + "/PROG.", FolderPath() + "/PLAIN"};
    window->findChild<QAction*>("mnuFSaveAs")->trigger();
    EXPECT_EQ(ReadFile(FolderPath() + "/PROG."), "x");
    EXPECT_EQ(window->windowTitle(), (FolderPath() + "/PROG.").toUpper());
    window->findChild<QAction*>("mnuFSaveAs")->trigger();
    EXPECT_EQ(ReadFile(FolderPath() + "/PLAIN.MVT"), "x");
}

// Every way of naming a new file asks before replacing the file that is really written: a name
// typed without an extension replaces "<name>.MVT", so the question is about that file.
TEST_F(EditorTest, ReplacingAFileAsksAboutThePathThatIsWritten)
{
    struct Way {
        const char* name;
        std::function<bool(frmNotePad*)> save; // true when the window closed
    };
    const QList<Way> ways = {
        {"Save As", [](frmNotePad* w) { w->mnuFSaveAs->trigger(); return false; }},
        {"Save of an untitled window", [](frmNotePad* w) { w->mnuFSave->trigger(); return false; }},
        {"Yes in the close prompt",
         [](frmNotePad* w) {
             Doubles().messages.answers.prepend(AnswerYes);
             return w->Kill();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const QString existing = WriteFile("PROG.MVT", "old");
        frmNotePad* window = Window(documents.NewUntitledDocument());
        Type(window, "new");
        Doubles().messages.boxes.clear();

        // No: the dialog comes again; its Cancel writes nothing.
        Doubles().messages.answers = {AnswerNo};
        dialogs.saveAnswers = {FolderPath() + "/PROG", ""};
        EXPECT_FALSE(way.save(window));
        EXPECT_EQ(ReadFile(existing), "old");
        EXPECT_TRUE(dialogs.saveAnswers.isEmpty()) << "No shows the dialog again";
        const QString question = existing + " already exists.\r\nDo you want to replace it?";
        ASSERT_FALSE(Doubles().messages.boxes.isEmpty());
        EXPECT_EQ(Doubles().messages.boxes.constLast().text, question);
        EXPECT_EQ(Doubles().messages.boxes.constLast().style, BoxYesNo | BoxExclamation);

        // Yes replaces it.
        Doubles().messages.answers = {AnswerYes};
        dialogs.saveAnswers = {FolderPath() + "/PROG"};
        const bool closed = way.save(window);
        EXPECT_EQ(ReadFile(existing), "new");
        EXPECT_EQ(Doubles().messages.boxes.constLast().text, question);
        if (!closed)
            window->Kill();
        Doubles().messages.answers.clear();
    }

    // A name whose file does not exist yet is written without a question.
    frmNotePad* window = Window(documents.NewUntitledDocument());
    Type(window, "x");
    Doubles().messages.boxes.clear();
    dialogs.saveAnswers = {FolderPath() + "/FRESH"};
    window->mnuFSaveAs->trigger();
    EXPECT_EQ(ReadFile(FolderPath() + "/FRESH.MVT"), "x");
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
}

// File names here are case-sensitive, but a program saved under a name that differs from an
// existing one only in case would share its image and listing files: p.mvt would then load the
// other program's image. Such a name is asked about as a replace, and Yes replaces that file.
TEST_F(EditorTest, ANameDifferingOnlyInCaseIsAskedAboutAsAReplace)
{
    struct Case {
        const char* existing;
        const char* typed;
    };
    const QList<Case> cases = {
        {"p.mvt", "p"},        // ".MVT" added beside a lower-case file
        {"Prog.Mvt", "PROG.MVT"},
        {"PROG.MVT", "prog.mvt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing);
        const QString existing = WriteFile(c.existing, "old");
        const QString image = WriteFile(QString(c.existing).section(u'.', 0, 0) + ".b1n", "old image");
        frmNotePad* window = Window(documents.NewUntitledDocument());
        Type(window, "new");
        SaveAsAnsweringNo(window, dialogs, FolderPath() + "/" + c.typed);
        ASSERT_EQ(Doubles().messages.boxes.size(), 1);
        EXPECT_EQ(Doubles().messages.boxes.constLast().text, existing + " already exists.\r\nDo you want to replace it?");
        EXPECT_EQ(QDir(FolderPath()).entryList(QDir::Files).size(), 2) << "No writes nothing";
        EXPECT_EQ(ReadFile(image), "old image");

        Doubles().messages.answers = {AnswerYes};
        dialogs.saveAnswers = {FolderPath() + "/" + c.typed};
        window->mnuFSaveAs->trigger();
        EXPECT_EQ(ReadFile(existing), "new");
        EXPECT_EQ(QDir(FolderPath()).entryList(QDir::Files).size(), 2) << "no second source beside it";
        EXPECT_EQ(window->windowTitle(), existing.toUpper());
        window->Kill();
        Doubles().messages.answers.clear();
        QFile::remove(existing);
        QFile::remove(image);
    }
}

// A name whose source is gone (or kept elsewhere) may still have another program's image and
// listings beside it: saving and translating under that name would replace them, so the question
// names them, whatever their case. No writes nothing.
TEST_F(EditorTest, TheImageAndListingsOfAnotherProgramAreAskedAbout)
{
    struct Case {
        QStringList existing;
        const char* typed;
    };
    const QList<Case> cases = {
        {{"p.b1n", "p.LST"}, "p"},
        {{"P.B1N"}, "p"},
        {{"q_symbols.txt", "Q.debug"}, "q.mvt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QStringList paths;
        for (const QString& name : c.existing)
            paths << QDir::toNativeSeparators(WriteFile(name, "another program's"));
        frmNotePad* window = Window(documents.NewUntitledDocument());
        window->Document().KeepImage(QByteArray(48, '\0') + QByteArray("\x4A\xFF"), -1);
        Type(window, "new");
        SaveAsAnsweringNo(window, dialogs, FolderPath() + "/" + c.typed);
        ASSERT_EQ(Doubles().messages.boxes.size(), 1);
        const QString question = paths.size() == 1
            ? paths.first() + " already exists.\r\nDo you want to replace it?"
            : "These files already exist:\r\n" + paths.join("\r\n") + "\r\nDo you want to replace them?";
        EXPECT_EQ(Doubles().messages.boxes.constLast().text, question);
        EXPECT_EQ(QDir(FolderPath()).entryList(QDir::Files).size(), paths.size()) << "No writes nothing";
        for (const QString& path : paths)
            EXPECT_EQ(ReadFile(path), "another program's");

        Doubles().messages.answers = {AnswerYes};
        dialogs.saveAnswers = {FolderPath() + "/" + c.typed};
        window->mnuFSaveAs->trigger();
        EXPECT_EQ(ReadFile(SourcePathForSave(FolderPath() + "/" + c.typed)), "new");
        window->Kill();
        Doubles().messages.answers.clear();
        for (const QString& name : QDir(FolderPath()).entryList(QDir::Files))
            QFile::remove(FolderPath() + "/" + name);
    }
}

// Program files stay Latin-1: a character it cannot hold becomes "?", and the user is told which
// ones, once per paste and, for characters typed, once at the save that writes them.
TEST_F(EditorTest, CharactersLatin1CannotHoldAreNamedWhenReplaced)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    const QString title = "Characters replaced";
    auto boxesTitled = [&] {
        int n = 0;
        for (const auto& box : Doubles().messages.boxes)
            n += box.title == title;
        return n;
    };

    QApplication::clipboard()->setText(QString::fromUtf8("a\u20ACb\u201Cc\u201D\u20AC \u00E9 \u4E2D"));
    window->Text1->setFocus();
    window->Text1->ExecuteCmd(EditorControl::CmdPaste);
    QCoreApplication::processEvents();
    ASSERT_EQ(boxesTitled(), 1);
    const auto& pasted = Doubles().messages.boxes.constLast();
    EXPECT_TRUE(pasted.text.contains(QString::fromUtf8("\u20AC \u201C \u201D \u4E2D"))) << pasted.text.toStdString();
    EXPECT_FALSE(pasted.text.contains(QString::fromUtf8("\u00E9")));
    EXPECT_EQ(window->Text1->Bytes(), QByteArray("a?b?c?? \xE9 ?"));

    // Typed: told at the save, once.
    window->Text1->SelectRange(0, window->Text1->Bytes().size());
    window->Text1->DeleteSel();
    window->Text1->setFocus();
    for (const QString& typed : {QString("x"), QString::fromUtf8("\u0142"), QString("y"), QString::fromUtf8("\u2013")}) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(window->Text1, &key);
    }
    EXPECT_EQ(boxesTitled(), 1) << "no box while typing";
    dialogs.saveAnswers = {FolderPath() + "/typed"};
    window->mnuFSaveAs->trigger();
    EXPECT_EQ(ReadFile(FolderPath() + "/typed.MVT"), "x?y?");
    ASSERT_EQ(boxesTitled(), 2);
    EXPECT_TRUE(Doubles().messages.boxes.constLast().text.contains(QString::fromUtf8("\u0142 \u2013")));
    Type(window, "z");
    window->mnuFSave->trigger();
    EXPECT_EQ(boxesTitled(), 2) << "nothing new replaced";
}

TEST_F(EditorTest, SaveOfAnUntitledWindowAsksForANameAndClearsTheMarks)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    Type(window, "abc");
    EXPECT_EQ(window->windowTitle(), "*Untitled:1");
    dialogs.saveAnswers = {""};
    window->mnuFSave->trigger();
    EXPECT_EQ(dialogs.saveCalls, 1);
    EXPECT_EQ(window->windowTitle(), "*Untitled:1") << "cancelled: nothing written";
    EXPECT_FALSE(QFile::exists(RecentFilesProfilePath()));

    dialogs.saveAnswers = {FolderPath() + "/prog.mvt"};
    window->mnuFSave->trigger();
    EXPECT_EQ(ReadFile(FolderPath() + "/prog.mvt"), "abc");
    EXPECT_EQ(window->windowTitle(), (FolderPath() + "/prog.mvt").toUpper());
    EXPECT_EQ(window->Document().Fields().ChangedSinceSave, "F");
    EXPECT_TRUE(window->mnuFReloadAndGo->isEnabled());

    // The caption is upper case; the file keeps its own name.
    Type(window, "d");
    window->mnuFSave->trigger();
    EXPECT_EQ(ReadFile(FolderPath() + "/prog.mvt"), "abcd");
    EXPECT_FALSE(QFile::exists(FolderPath() + "/PROG.MVT"));
    EXPECT_EQ(dialogs.saveCalls, 2);
}

// One file, one window, whatever name reaches it: the same path written otherwise, a symbolic
// link, a hard link beside it or in another folder (two windows on one file each saved over
// the other's text). What only looks like it opens: a copy, and a hard link to the file that
// the window's name led to before that name was given to another file.
TEST_F(EditorTest, OneFileIsNeverOpenInTwoWindows)
{
    QDir().mkpath(FolderPath() + "/other");
    const QString path = WriteFile("PROG.MVT", "p");
    const auto hardLink = [](const QString& file, const QString& name) {
        return ::link(QFile::encodeName(file).constData(), QFile::encodeName(name).constData()) == 0;
    };
    ASSERT_TRUE(QFile::link(path, FolderPath() + "/SYM.MVT"));
    ASSERT_TRUE(hardLink(path, FolderPath() + "/HARD.MVT"));
    ASSERT_TRUE(hardLink(path, FolderPath() + "/other/F-link.mvt"));
    ASSERT_EQ(OpenSourceFile(documents, path, false), -1);
    Type(documents.Current(), "edit");
    const auto refused = [this](const QString& name) {
        Doubles().errorBox.shown.clear();
        const int opened = OpenSourceFile(documents, name, false);
        const bool boxed = Doubles().errorBox.shown.size() == 1 && Doubles().errorBox.shown[0].text == OpenTwiceMessage;
        return opened == 0 && boxed;
    };
    for (const char* name : {"/sub/../PROG", "/SYM.MVT", "/HARD", "/other/F-link.mvt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(refused(FolderPath() + name));
        EXPECT_EQ(documents.OpenSlots().size(), 1);
    }
    EXPECT_EQ(ReadFile(path), "p");

    // A copy is another file.
    const QString copy = FolderPath() + "/other/COPY.MVT";
    ASSERT_TRUE(QFile::copy(path, copy));
    EXPECT_FALSE(refused(copy));
    EXPECT_EQ(documents.OpenSlots().size(), 2);

    // A window's file saved again since it was opened (a new file under its name) is still its
    // file; a hard link made to it afterwards reaches it.
    const QString own = WriteFile("OWN.MVT", "o");
    ASSERT_EQ(OpenSourceFile(documents, own, false), -1);
    frmNotePad* window = documents.Current();
    Type(window, "saved ");
    window->mnuFSave->trigger();
    ASSERT_EQ(ReadFile(own), "saved o");
    const QString later = FolderPath() + "/other/OWN-link.MVT";
    ASSERT_TRUE(hardLink(own, later));
    EXPECT_TRUE(refused(later));
    // Another program replaces OWN.MVT by a new file: the link leads to the file the window was
    // opened from, which no window holds any more (the window saves under its name).
    const QString replacing = FolderPath() + "/replacing.tmp";
    ASSERT_TRUE(QFile::copy(own, replacing));
    ASSERT_EQ(::rename(QFile::encodeName(replacing).constData(), QFile::encodeName(own).constData()), 0);
    EXPECT_FALSE(refused(later));
    EXPECT_EQ(documents.OpenSlots().size(), 4);
}

// While an open of a file waits (for another copy's save in place of it, or for the user's answer
// about a save of it that was cut off), the user opens the same file again, by its name or by a
// hard link, or saves another window under its name: each is refused, the first open goes on, and
// the file ends in one window.
TEST_F(EditorTest, NothingDoneDuringAnOpensWaitGivesTheFileASecondWindow)
{
    const QString path = FolderPath() + "/PROG.MVT";
    const QString link = FolderPath() + "/LINK.MVT";
    const QByteArray before = "Old: GoTo Old\r\n";
    const QByteArray saving = "New: GoTo New, longer\r\n";
    enum class During { SaveInPlace, Question };
    enum class Then { OpenByName, OpenByLink, SaveAs };
    for (const During during : {During::SaveInPlace, During::Question}) {
        for (const Then then : {Then::OpenByName, Then::OpenByLink, Then::SaveAs}) {
            SCOPED_TRACE(QString("wait %1, then %2").arg(int(during)).arg(int(then)).toStdString());
            QFile::remove(path);
            QFile::remove(link);
            for (const QString& name : QDir(FolderPath()).entryList({"PROG.MVT.*"}, QDir::Files | QDir::Hidden))
                QFile::remove(FolderPath() + '/' + name);
            frmNotePad* other = Window(documents.NewUntitledDocument());
            int nested = -2;
            const auto meanwhile = [&] {
                if (nested != -2)
                    return;
                nested = 0;
                Doubles().errorBox.shown.clear();
                if (then == Then::SaveAs) {
                    dialogs.saveAnswers = {path};
                    Doubles().messages.answers.prepend(AnswerYes); // replace it
                    other->findChild<QAction*>("mnuFSaveAs")->trigger();
                    EXPECT_EQ(other->Document().Fields().Path, "");
                } else {
                    nested = OpenSourceFile(documents, then == Then::OpenByName ? path : link, false);
                    EXPECT_EQ(nested, 0);
                }
                ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
                EXPECT_TRUE(Doubles().errorBox.shown[0].text == OpenTwiceMessage
                            || Doubles().errorBox.shown[0].text == SaveElsewhereMessage)
                    << Doubles().errorBox.shown[0].text.toStdString();
            };
            int opened = 0;
            if (during == During::SaveInPlace) {
                ASSERT_TRUE(WriteTextFile(path, QString::fromLatin1(before)));
                ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
                auto copy = CopySavingInPlace(path, saving);
                int pumps = 0;
                Doubles().pump.onPump = [&] {
                    Doubles().clock.Advance(1000);
                    if (++pumps == 1)
                        meanwhile();
                    if (pumps == 3)
                        EXPECT_EQ(copy->Finish(), 0);
                };
                opened = OpenSourceFile(documents, path, false);
                Doubles().pump.onPump = nullptr;
            } else {
                ASSERT_TRUE(LeaveCutOffSave(path, before, saving, 5));
                ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
                Doubles().messages.answers = {AnswerCancel}; // keep the file as it is
                Doubles().messages.whileShown = [&](const ShownBox&) { meanwhile(); };
                opened = OpenSourceFile(documents, path, false);
                Doubles().messages.whileShown = nullptr;
            }
            EXPECT_NE(nested, -2) << "nothing was done during the wait";
            EXPECT_EQ(opened, -1);
            int holding = 0;
            for (const int slot : documents.OpenSlots())
                holding += SameFilePath(documents.Document(slot)->Document().Fields().Path, path) ? 1 : 0;
            EXPECT_EQ(holding, 1);
            // The window that has it saves it.
            frmNotePad* window = documents.Current();
            ASSERT_NE(window, nullptr);
            ASSERT_EQ(window->Document().Fields().Path, path);
            Type(window, "x");
            Doubles().errorBox.shown.clear();
            window->mnuFSave->trigger();
            EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
            EXPECT_TRUE(ReadFile(path).startsWith("x"));
            window->Kill();
            other->Kill();
        }
    }
}

// The window keeps the path the system opened: ".." after a symbolic link to a folder is not
// taken off as text ("d/a/../F.MVT" with "a" a link to "x/sub" is "x/F.MVT"), on open and on
// Save As, and the file of the same name beside the link stays another file.
TEST_F(EditorTest, AWindowKeepsThePathTheSystemOpened)
{
    ASSERT_TRUE(QDir().mkpath(FolderPath() + "/d"));
    ASSERT_TRUE(QDir().mkpath(FolderPath() + "/x/sub"));
    const QString folder = QDir(FolderPath()).canonicalPath();
    ASSERT_TRUE(QFile::link(folder + "/x/sub", folder + "/d/a"));
    WriteFile("x/F.MVT", "real");
    WriteFile("d/F.MVT", "beside the link");
    ASSERT_EQ(OpenSourceFile(documents, folder + "/d/a/../F.MVT", false), -1);
    frmNotePad* window = documents.Current();
    EXPECT_EQ(window->Document().Fields().Path, folder + "/x/F.MVT");
    EXPECT_EQ(window->windowTitle(), (folder + "/x/F.MVT").toUpper());
    EXPECT_EQ(OpenSourceFile(documents, folder + "/d/F.MVT", false), -1) << "another file";
    EXPECT_EQ(documents.OpenSlots().size(), 2);

    ASSERT_EQ(SaveDocumentAs(window, folder + "/d/a/../G.MVT"), 0);
    EXPECT_EQ(window->Document().Fields().Path, folder + "/x/G.MVT");
    EXPECT_EQ(ReadFile(folder + "/x/G.MVT"), "real");
}

TEST_F(EditorTest, SavingToAFileOpenElsewhereIsRefused)
{
    const QString prog = WriteFile("PROG.MVT", "held");
    WriteFile("PROGRAM.MVT", "other");
    ASSERT_EQ(OpenSourceFile(documents, prog, false), -1);
    frmNotePad* window = Window(documents.NewUntitledDocument());
    Type(window, "new");

    dialogs.saveAnswers = {FolderPath() + "/PROG"}; // becomes PROG.MVT, which window 1 holds
    window->findChild<QAction*>("mnuFSaveAs")->trigger();
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(Doubles().errorBox.shown[0].text, SaveElsewhereMessage);
    EXPECT_EQ(ReadFile(prog), "held");
    EXPECT_FALSE(QFile::exists(RecentFilesProfilePath()));

    // PROGRAM.MVT is open nowhere: saving over it is the user's choice (the dialog asked).
    dialogs.saveAnswers = {FolderPath() + "/PROGRAM.MVT"};
    window->findChild<QAction*>("mnuFSaveAs")->trigger();
    EXPECT_EQ(ReadFile(FolderPath() + "/PROGRAM.MVT"), "new");
    EXPECT_EQ(Doubles().errorBox.shown.size(), 1);

    // The window's own file is no other window's.
    window->mnuFSave->trigger();
    EXPECT_EQ(Doubles().errorBox.shown.size(), 1);

    // Another name of PROG.MVT, in another folder, is PROG.MVT.
    QDir().mkpath(FolderPath() + "/other");
    const QString link = FolderPath() + "/other/P-link.mvt";
    ASSERT_EQ(::link(QFile::encodeName(prog).constData(), QFile::encodeName(link).constData()), 0);
    dialogs.saveAnswers = {link};
    window->findChild<QAction*>("mnuFSaveAs")->trigger();
    ASSERT_EQ(Doubles().errorBox.shown.size(), 2);
    EXPECT_EQ(Doubles().errorBox.shown[1].text, SaveElsewhereMessage);
    EXPECT_EQ(ReadFile(prog), "held");
    EXPECT_EQ(window->Document().Fields().Path, FolderPath() + "/PROGRAM.MVT");
}

TEST_F(EditorTest, SaveAsEntersThePathIntoTheRecentListEachTime)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    const QString path = FolderPath() + "/R.MVT";
    dialogs.saveAnswers = {path, path};
    window->findChild<QAction*>("mnuFSaveAs")->trigger();
    window->findChild<QAction*>("mnuFSaveAs")->trigger();
    const ProfileFile profile(RecentFilesProfilePath());
    EXPECT_EQ(profile.ReadString(RecentFilesSection, "RecentFile1", "-"), path);
    EXPECT_EQ(profile.ReadString(RecentFilesSection, "RecentFile2", "-"), path);
}

TEST_F(EditorTest, AFailedSaveKeepsTheOldFileAndTheDocumentsState)
{
    const QString folder = FolderPath() + "/locked";
    const QString path = folder + "/PROG.MVT";
    frmNotePad* window = OpenProgramIn(documents, folder);
    ASSERT_NE(window, nullptr);
    Type(window, "new ");
    const QString caption = window->windowTitle();

    ReadOnlyFolder locked(folder);
    if (!locked.ok())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    window->mnuFSave->trigger();
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].style, BoxExclamation);
    EXPECT_EQ(Doubles().messages.boxes[0].title, "Morva32");
    EXPECT_FALSE(Doubles().messages.boxes[0].text.isEmpty());
    EXPECT_EQ(documents.Values().SaveFailed, -1);
    EXPECT_EQ(ReadFile(path), "old text");
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_EQ(window->Document().Fields().ChangedSinceSave, "T");
    EXPECT_TRUE(window->Text1->isUndoAvailable()) << "the undo history stays";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"PROG.MVT"});
}

// A save on a full disk: a box names the file with the system's reason, the old file stays
// whole, and the document stays modified, so that closing it asks again.
TEST_F(EditorTest, ASaveOnAFullDiskKeepsTheOldFileAndTheChanges)
{
    const QString folder = FolderPath() + "/full";
    const QString path = folder + "/PROG.MVT";
    frmNotePad* window = OpenProgramIn(documents, folder);
    ASSERT_NE(window, nullptr);
    Type(window, QString(40, u'x'));
    const QString caption = window->windowTitle();
    {
        test::FileSizeLimit full(20);
        window->mnuFSave->trigger();
    }
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text, "Unable to save " + path + "\r\nFile too large");
    EXPECT_EQ(ReadFile(path), "old text");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"PROG.MVT"});
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_EQ(window->Document().Fields().ChangedSinceSave, "T");

    Doubles().messages.answers = {AnswerCancel};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(Doubles().messages.boxes.size(), 2);
    EXPECT_TRUE(Doubles().messages.boxes[1].text.contains("has changed or has been translated"));
}

// A save in place (a file with another hard link) that a killed run cut off, then a Save As of
// another text onto the file: opening it asks, in a box that names the files that hold the text it
// had and the text that was being saved and whose buttons say what they do, and writes the file
// only for the text chosen, keeping its present text beside it. Once answered, the next open says
// nothing.
TEST_F(EditorTest, ACutOffSaveIsToldOnceWithTheFilesThatKeepItsTexts)
{
    const QString folder = FolderPath() + "/cut";
    const QString path = folder + "/PROG.MVT";
    const QString text = "Top: GoTo Top\r\n";
    const QString saving = "Half: GoTo Half\r\n";
    for (const int answer : {AnswerCancel, AnswerYes}) {
        SCOPED_TRACE(answer);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        ASSERT_TRUE(WriteTextFile(path, text));
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "/LINK.MVT").constData()), 0);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        ASSERT_TRUE(WriteTextFile(KeptTextName(path, info.st_dev, info.st_ino, 1, KeptRole::Before), text));
        ASSERT_TRUE(WriteTextFile(KeptTextName(path, info.st_dev, info.st_ino, 1, KeptRole::Saving), saving));
        ASSERT_EQ(RecordCutOffSave(QFileInfo(path).canonicalFilePath(), info.st_dev, info.st_ino, 1), 0);
        {
            QFile half(path);
            ASSERT_TRUE(half.open(QIODevice::ReadWrite));
            half.write("Half: G");
        }

        frmNotePad* window = Window(documents.NewUntitledDocument());
        Type(window, "SavedAs");
        Doubles().messages.answers = {AnswerYes};
        dialogs.saveAnswers = {path};
        window->mnuFSaveAs->trigger();
        ASSERT_EQ(ReadFile(path), "SavedAs");
        window->Kill();
        Doubles().messages.boxes.clear();

        Doubles().messages.answers = {answer};
        ASSERT_EQ(OpenSourceFile(documents, path, false), -1);
        ASSERT_EQ(Doubles().messages.boxes.size(), answer == AnswerYes ? 2 : 1);
        EXPECT_EQ(Doubles().messages.boxes[0].text,
                  path + " was being saved when the program ended, before the save was whole, and it holds neither "
                         "text, nor the start of the one and the end of the other: it has been written since. The text "
                         "it had before is kept in "
                      + path + ".before-save, and the text that was being saved in " + path
                      + ".unfinished-save.\r\n\r\nPut back the earlier text, put in the text that was being saved, "
                        "or keep " + path + " as it is? When a kept text is put in, the file's present text is kept in "
                      + path + ".found-at-open.");
        EXPECT_EQ(Doubles().messages.boxes[0].style, BoxYesNoCancel | BoxExclamation);
        EXPECT_EQ(Doubles().messages.boxes[0].buttons,
                  (QStringList{"Put back the earlier text", "Put in the text being saved", "Keep the file as it is"}));
        QStringList names = {"LINK.MVT", "PROG.MVT", "PROG.MVT.before-save", "PROG.MVT.unfinished-save"};
        ASSERT_NE(documents.Current(), nullptr);
        if (answer == AnswerYes) {
            EXPECT_EQ(Doubles().messages.boxes[1].text, path + ".before-save has been put back into " + path
                                                            + ". The text it had is kept in " + path + ".found-at-open.");
            EXPECT_EQ(Doubles().messages.boxes[1].style, BoxInformation);
            EXPECT_EQ(documents.Current()->Text1->Bytes(), text.toLatin1());
            EXPECT_EQ(ReadFile(folder + "/LINK.MVT"), text.toLatin1());
            EXPECT_EQ(ReadFile(path + ".found-at-open"), "SavedAs");
            names.insert(3, "PROG.MVT.found-at-open");
        } else {
            EXPECT_EQ(documents.Current()->Text1->Bytes(), "SavedAs");
            EXPECT_EQ(ReadFile(folder + "/LINK.MVT"), "SavedAs");
        }
        EXPECT_EQ(ReadFile(path + ".before-save"), text.toLatin1());
        EXPECT_EQ(ReadFile(path + ".unfinished-save"), saving.toLatin1());
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), names);

        documents.Current()->Kill();
        Doubles().messages.boxes.clear();
        ASSERT_EQ(OpenSourceFile(documents, path, false), -1);
        EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
        documents.Current()->Kill();
    }
}

namespace {

// Opens the file while another copy of the program works on it, as a user who waits: the clock goes
// on a second at each pump of the open's wait, and the other copy ends its work at the third when
// `endsInTime` (else it outlasts the wait). What the open answered, and whether the hourglass
// showed meanwhile.
struct WaitedOpen {
    int opened = 0;
    bool hourglass = false;
};

WaitedOpen openWhileAnotherCopyWorks(DocumentList& documents, const QString& path, ChildAtWork& copy, bool endsInTime)
{
    WaitedOpen result;
    int pumps = 0;
    Doubles().pump.onPump = [&] {
        result.hourglass = result.hourglass || QGuiApplication::overrideCursor() != nullptr;
        Doubles().clock.Advance(1000);
        if (++pumps == 3 && endsInTime) {
            EXPECT_EQ(copy.Finish(), 0);
        }
    };
    Doubles().messages.boxes.clear();
    result.opened = OpenSourceFile(documents, path, false);
    Doubles().pump.onPump = nullptr;
    return result;
}

} // namespace

// Another copy of the program writes into the file in place (it holds the file's lock) while this
// one opens it through another name: the open waits for the save, with the hourglass, and shows the
// whole text once it ends; a save that outlasts the wait opens nothing and says why.
TEST_F(EditorTest, AFileBeingSavedByAnotherCopyIsNeverReadHalfWritten)
{
    const QString folder = FolderPath() + "/busy";
    QDir().mkpath(folder);
    const QString path = folder + "/PROG.MVT";
    const QString link = folder + "/LINK.MVT";
    for (const bool endsInTime : {true, false}) {
        SCOPED_TRACE(endsInTime ? "the save ends within the wait" : "the save outlasts the wait");
        QFile::remove(path);
        QFile::remove(link);
        ASSERT_TRUE(WriteTextFile(path, "Old: GoTo Old\r\n"));
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
        ASSERT_TRUE(WriteTextFile(path, "Half: GoTo Old\r\n"));
        const QByteArray name = QFile::encodeName(path);
        auto writer = std::make_unique<ChildAtWork>(
            "morva32",
            [&] {
                const int fd = ::open(name.constData(), O_RDWR);
                ::flock(fd, LOCK_EX);
            },
            [&] {
                // The rest of its text, then the lock goes with the process.
                const int fd = ::open(name.constData(), O_WRONLY | O_TRUNC);
                return ::write(fd, "New: GoTo New\r\n", 15) == 15 ? 0 : 1;
            });
        const auto [opened, hourglass] = openWhileAnotherCopyWorks(documents, link, *writer, endsInTime);
        EXPECT_TRUE(hourglass);
        if (endsInTime) {
            EXPECT_EQ(opened, -1);
            EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
            ASSERT_NE(documents.Current(), nullptr);
            EXPECT_EQ(documents.Current()->Text1->Bytes(), "New: GoTo New\r\n");
            documents.Current()->Kill();
        } else {
            EXPECT_EQ(opened, 0);
            ASSERT_EQ(Doubles().messages.boxes.size(), 1);
            EXPECT_EQ(Doubles().messages.boxes[0].text,
                      link + " is being saved by another copy of the program (or written by another program that locks "
                             "it). It was not opened, so that no half-written text is shown: open it again once the "
                             "save is done.");
            EXPECT_EQ(documents.Current(), nullptr);
            EXPECT_EQ(writer->Finish(), 0);
        }
    }
}

// Another copy of the program asks about a cut-off save of the file (its box is up) while this one
// opens the file through another name: the open waits for the answer, with the hourglass, and shows
// the text the answer put back; an answer that outlasts the wait opens nothing and says why, and
// the question is asked here at the next open once that copy has ended without an answer.
TEST_F(EditorTest, AnOpenWaitsWhileAnotherCopyAsksAboutACutOffSave)
{
    const QString folder = FolderPath() + "/asked";
    const QString path = folder + "/PROG.MVT";
    const QString link = folder + "/LINK.MVT";
    const QByteArray text = "Top: GoTo Top\r\n";
    for (const bool answersInTime : {true, false}) {
        SCOPED_TRACE(answersInTime ? "answered within the wait" : "the question outlasts the wait");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        ASSERT_TRUE(WriteTextFile(path, text));
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        ASSERT_TRUE(WriteTextFile(KeptTextName(path, info.st_dev, info.st_ino, 1, KeptRole::Before), text));
        ASSERT_TRUE(WriteTextFile(KeptTextName(path, info.st_dev, info.st_ino, 1, KeptRole::Saving), "Half: GoTo Half\r\n"));
        ASSERT_EQ(RecordCutOffSave(QFileInfo(path).canonicalFilePath(), info.st_dev, info.st_ino, 1), 0);
        {
            QFile half(path);
            ASSERT_TRUE(half.open(QIODevice::ReadWrite));
            half.write("Half: G");
        }
        const QByteArray torn = ReadFile(path);
        QList<CutOffSave> asking;
        auto copy = std::make_unique<ChildAtWork>(
            "morva32", [&] { asking = TellCutOffSaves(path); },
            [&] {
                QString told;
                return asking.size() == 1 && AnswerCutOffSave(asking[0], AnswerYes, &told) ? 0 : 1;
            });
        const auto [opened, hourglass] = openWhileAnotherCopyWorks(documents, link, *copy, answersInTime);
        EXPECT_TRUE(hourglass);
        if (answersInTime) {
            EXPECT_EQ(opened, -1);
            EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
            ASSERT_NE(documents.Current(), nullptr);
            EXPECT_EQ(documents.Current()->Text1->Bytes(), text);
            documents.Current()->Kill();
            continue;
        }
        EXPECT_EQ(opened, 0);
        ASSERT_EQ(Doubles().messages.boxes.size(), 1);
        EXPECT_EQ(Doubles().messages.boxes[0].text,
                  link + " was being saved when a run of the program ended, and another copy of the program is asking "
                         "what the file is to hold. It was not opened, so that no half-written text is shown: open it "
                         "again once that question is answered.");
        EXPECT_EQ(documents.Current(), nullptr);
        EXPECT_EQ(copy->Kill(), 1000 + SIGKILL);
        // That copy ended with its box up: the question is asked here now.
        Doubles().messages.boxes.clear();
        Doubles().messages.answers = {AnswerCancel};
        ASSERT_EQ(OpenSourceFile(documents, link, false), -1);
        ASSERT_EQ(Doubles().messages.boxes.size(), 1);
        EXPECT_TRUE(Doubles().messages.boxes[0].text.startsWith(link + " was being saved when the program ended"));
        ASSERT_NE(documents.Current(), nullptr);
        EXPECT_EQ(documents.Current()->Text1->Bytes(), torn);
        documents.Current()->Kill();
    }
}

// Saving into a folder that was deleted meanwhile names the file with the system's description
// (which alone, "No such file or directory", does not say which file).
TEST_F(EditorTest, AFailedSaveNamesTheFile)
{
    const QString folder = FolderPath() + "/gone";
    const QString path = folder + "/PROG.MVT";
    frmNotePad* window = OpenProgramIn(documents, folder);
    ASSERT_NE(window, nullptr);
    Type(window, "new ");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    window->mnuFSave->trigger();
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    const QString text = Doubles().messages.boxes[0].text;
    EXPECT_TRUE(text.startsWith("Unable to save " + path + "\r\n")) << text.toStdString();
    EXPECT_GT(text.size(), QString("Unable to save " + path + "\r\n").size()) << "the system's description follows";
    EXPECT_EQ(documents.Values().SaveFailed, -1);
}

// Save As onto a name that leads to a named pipe, a socket, a folder or a device: before any
// question about replacing it, a box names the file as given and says what it is, and the dialog
// comes again; nothing is written or renamed, and the window keeps its text and state.
TEST_F(EditorTest, SaveAsNeverReplacesWhatIsNoOrdinaryFile)
{
    SpecialNodes nodes(FolderPath(), "node");
    ASSERT_GE(nodes.Nodes().size(), 8);
    int i = 0;
    for (const SpecialNodes::Node& node : nodes.Nodes()) {
        SCOPED_TRACE(node.what.toStdString());
        const QString path = FolderPath() + "/P" + QString::number(++i) + ".MVT";
        ASSERT_TRUE(QFile::link(node.path, path));
        frmNotePad* window = Window(documents.NewUntitledDocument());
        Type(window, "new");
        Doubles().messages.boxes.clear();
        Doubles().messages.answers = {AnswerYes};
        dialogs.saveAnswers = {path, ""};
        window->mnuFSaveAs->trigger();
        EXPECT_TRUE(dialogs.saveAnswers.isEmpty()) << "the dialog comes again";
        ASSERT_EQ(Doubles().messages.boxes.size(), 1) << Doubles().messages.boxes[0].text.toStdString();
        EXPECT_EQ(Doubles().messages.boxes[0].text,
                  "Unable to save " + path + "\r\n" + path + " " + node.says + ". Nothing was written to it.");
        EXPECT_TRUE(window->Document().IsUntitled());
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_TRUE(SpecialNodes::Untouched(node));
        EXPECT_FALSE(QFileInfo::exists(FolderPath() + "/P" + QString::number(i) + ".b1n"));
        Doubles().messages.answers = {AnswerNo};
        window->Kill();
        Doubles().messages.answers.clear();
    }
    EXPECT_FALSE(nodes.PipeOpened());
}

// A link to a file stays a link: Save As replaces the file it names.
TEST_F(EditorTest, SaveAsOntoALinkReplacesTheFileItNames)
{
    const QString real = WriteFile("REAL.MVT", "old");
    const QString path = FolderPath() + "/LINKED.MVT";
    ASSERT_TRUE(QFile::link(real, path));
    frmNotePad* window = Window(documents.NewUntitledDocument());
    Type(window, "new");
    Doubles().messages.answers = {AnswerYes};
    dialogs.saveAnswers = {path};
    window->mnuFSaveAs->trigger();
    EXPECT_EQ(documents.Values().SaveFailed, 0);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(ReadFile(real), "new");
}

TEST_F(EditorTest, TheCompanionImageGoesToRequestZero)
{
    const QString path = WriteFile("PROG.MVT", "src");
    const QByteArray image("\xFE" "abc\x00\xFF\xFF", 7);
    WriteFile("PROG.b1n", image);
    WriteFile("BARE.MVT", "src");
    ASSERT_EQ(OpenSourceFile(documents, path, false), -1);
    EXPECT_EQ(documents.Current()->Document().Fields().BoardImage, "abc");
    EXPECT_TRUE(documents.Current()->Document().Fields().ImageStale);
    EXPECT_EQ(documents.Current()->Document().Fields().ImageDialect, -1);
    ASSERT_EQ(OpenSourceFile(documents, FolderPath() + "/BARE.MVT", false), -1);
    EXPECT_TRUE(documents.Current()->Document().Fields().BoardImage.isEmpty());
}

TEST_F(EditorTest, AnUnreadableFileLeavesAnEmptyUntitledWindow)
{
    const QString path = FolderPath() + "/MISSING.MVT";
    EXPECT_EQ(OpenSourceFile(documents, path, false), 0);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text, "Unable to open file " + path + " Please try File>Open");
    EXPECT_EQ(Doubles().messages.boxes[0].title, "Morva32");
    frmNotePad* window = Window(1);
    EXPECT_EQ(window->windowTitle(), "Untitled");
    EXPECT_TRUE(window->Text1->Bytes().isEmpty());
    EXPECT_TRUE(documents.AnyDocumentOpen());
}

// A file chosen in File > Open that is no ordinary file, too large or not Latin-1 text: a box
// names it as chosen and says what is wrong, nothing is read and the program goes on.
TEST_F(EditorTest, FilesThatCannotBeProgramsAreRefusedByTheNameChosen)
{
    const QString pipe = FolderPath() + "/PIPE.MVT";
    FifoGuard guard(pipe);
    ASSERT_TRUE(guard.Made());
    const QString zero = FolderPath() + "/zero";
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QString folder = FolderPath() + "/sub";
    QDir().mkpath(folder);
    const QString big = WriteFile("BIG.MVT", "");
    ASSERT_TRUE(QFile::resize(big, qint64(2) << 30));
    struct Case {
        const char* what;
        QString chosen;
        QString says;
    };
    const Case cases[] = {
        {"a named pipe", pipe, pipe + " is a named pipe (FIFO), not an ordinary file."},
        {"a link to /dev/zero", zero, zero + " is a device, not an ordinary file."},
        {"a folder", folder, folder + " is a folder, not a file."},
        {"a 2 GB file", big, big + " holds 2147483648 bytes"},
        {"UTF-16", WriteFile("WIDE.MVT", QByteArray("\xFF\xFEL\0O\0A\0D\0", 10)), FolderPath() + "/WIDE.MVT is UTF-16 text"},
        {"UTF-8 beyond ASCII", WriteFile("UTF8.MVT", "\xEF\xBB\xBF; \xC2\xB0"), FolderPath() + "/UTF8.MVT starts with a UTF-8 byte-order mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doubles().messages.boxes.clear();
        const int before = int(documents.OpenSlots().size());
        dialogs.openAnswers = {c.chosen};
        OpenWithDialog(documents, QString());
        ASSERT_EQ(Doubles().messages.boxes.size(), 1);
        EXPECT_TRUE(Doubles().messages.boxes[0].text.startsWith(c.says)) << Doubles().messages.boxes[0].text.toStdString();
        EXPECT_EQ(Doubles().messages.boxes[0].title, "Morva32");
        EXPECT_FALSE(Doubles().messages.boxes[0].text.contains(".MVT.MVT"));
        // No window is left for it.
        EXPECT_EQ(documents.OpenSlots().size(), before);
        EXPECT_EQ(documents.Workspace()->subWindowList().size(), before);
    }
    EXPECT_FALSE(guard.Unblocked()) << "the named pipe was opened";
}

// A name from the command line is made absolute to be opened, but the box that refuses the file
// names it as typed, with the extension that opening added.
TEST_F(EditorTest, ARefusalNamesTheFileAsTheUserTypedIt)
{
    FifoGuard guard(FolderPath() + "/PIPE.MVT");
    ASSERT_TRUE(guard.Made());
    struct Case {
        QString typed;
        QString says;
    };
    const Case cases[] = {
        {"PIPE", "PIPE.MVT is a named pipe (FIFO), not an ordinary file."},
        {"./PIPE.MVT", "./PIPE.MVT is a named pipe (FIFO), not an ordinary file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Doubles().messages.boxes.clear();
        EXPECT_EQ(OpenSourceFile(documents, QDir::cleanPath(FolderPath() + '/' + c.typed), false, c.typed), 0);
        ASSERT_FALSE(Doubles().messages.boxes.isEmpty());
        EXPECT_TRUE(Doubles().messages.boxes.constLast().text.startsWith(c.says)) << Doubles().messages.boxes.constLast().text.toStdString();
    }
    EXPECT_FALSE(guard.Unblocked());
}

TEST_F(EditorTest, AUtf8MarkBeforePlainTextIsLeftOutWithANote)
{
    const QString path = WriteFile("MARKED.MVT", "\xEF\xBB\xBF LOADX 5\r\n");
    ASSERT_EQ(OpenSourceFile(documents, path, false), -1);
    EXPECT_EQ(documents.Current()->Text1->Bytes(), " LOADX 5\r\n");
    EXPECT_FALSE(documents.Current()->Text1->Modified());
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_TRUE(Doubles().messages.boxes[0].text.startsWith(path + " starts with a UTF-8 byte-order mark."));
    EXPECT_EQ(Doubles().messages.boxes[0].style, BoxInformation);
}

TEST_F(EditorTest, ACompanionImageThatIsNoOrdinaryFileIsRefusedAndTheSourceOpens)
{
    const QString path = WriteFile("PROG.MVT", "src");
    FifoGuard guard(FolderPath() + "/PROG.b1n");
    ASSERT_TRUE(guard.Made());
    ASSERT_EQ(OpenSourceFile(documents, path, false), -1);
    EXPECT_EQ(documents.Current()->Text1->Bytes(), "src");
    EXPECT_TRUE(documents.Current()->Document().Fields().BoardImage.isEmpty());
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text,
              FolderPath() + "/PROG.b1n is a named pipe (FIFO), not an ordinary file. Nothing was read from it.");
    EXPECT_FALSE(guard.Unblocked()) << "the named pipe was opened";
}

TEST_F(EditorTest, OpenDialogWithItsBlindFileRuleAndReadOnlyTick)
{
    WriteFile("BLIND.MVT", "; blind file\r\nx\r\n");
    WriteFile("SECOND.MVT", "; program\r\n; BLIND FILE\r\n");
    dialogs.openAnswers = {FolderPath() + "/BLIND.MVT", FolderPath() + "/SECOND.MVT", ""};

    OpenWithDialog(documents, QString());
    EXPECT_EQ(dialogs.openFileNames.value(0), "*.MVT");
    frmNotePad* blind = documents.Current();
    EXPECT_TRUE(blind->Text1->ReadOnly());
    EXPECT_FALSE(blind->mnuFTranslate->isEnabled());
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text, BlindFileMessage);
    EXPECT_EQ(Doubles().messages.boxes[0].title, "Blind File");
    EXPECT_EQ(main->labelInsert->text(), "R/O");

    dialogs.openReadOnly = true;
    OpenWithDialog(documents, QString());
    frmNotePad* second = documents.Current();
    EXPECT_NE(second, blind);
    EXPECT_TRUE(second->mnuFTranslate->isEnabled());
    EXPECT_TRUE(second->Text1->ReadOnly()) << "the dialog's read-only tick stays";
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(ProfileFile(RecentFilesProfilePath()).ReadString(RecentFilesSection, "RecentFile1", "-"),
              FolderPath() + "/SECOND.MVT");

    OpenWithDialog(documents, QString());
    EXPECT_EQ(documents.OpenSlots().size(), 2) << "cancelled: nothing opened";
}

TEST_F(EditorTest, TheTemporaryFolderIsDeletedWithWhatItHolds)
{
    const QString temp = TempFolder();
    QFile f(temp + "/merge.tmp");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    DeleteTempFolder();
    EXPECT_FALSE(QDir(temp).exists());
}

} // namespace morva::test

namespace morva::test {

// The program's own Open dialog carries the open-as-read-only box.
TEST_F(EditorTest, OpenDialogOffersTheReadOnlyBox)
{
    const QString path = WriteFile("DLG.MVT", "text");
    bool readOnly = false;
    bool sawBox = false;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        auto* box = dialog->findChild<QCheckBox*>("chkReadOnly");
        sawBox = box != nullptr;
        if (box)
            box->setChecked(true);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    const QString chosen = qtDialogs.OpenFile(main.get(), FolderPath(), "*.MVT", &readOnly);
    EXPECT_TRUE(sawBox);
    EXPECT_EQ(chosen, path);
    EXPECT_TRUE(readOnly);
}

} // namespace morva::test
