#include "FakeMonitors.h"
#include "shell/core/settings/EditorSettings.h"
#include "shell/core/settings/SettingsFile.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "shell/core/windows/WindowArrangement.h"
#include "shell/core/windows/WindowPlacement.h"
#include "support/Doubles.h"
#include "support/FileSizeLimit.h"
#include "support/SpecialNodes.h"
#include "support/ProgramSettings.h"
#include "support/SettingsSections.h"
#include "support/StandInWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace morva;
using test::Doubles;

namespace {

// The program's settings file, with the window layout the program itself uses.
// One for each test, as the program has one for each run.
SettingsFile& programSettings()
{
    static std::unique_ptr<test::ProgramSettings> program;
    static const testing::TestInfo* madeFor = nullptr;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!program || madeFor != test) {
        program = std::make_unique<test::ProgramSettings>();
        madeFor = test;
    }
    return program->settings;
}

void ReadIni()
{
    programSettings().ReadIni();
}

void WriteIni()
{
    programSettings().WriteIni();
}

struct FileSection {
    QString header;
    QString window;
};

// The sections of a settings file and their owners, in the order the file has always had: a
// user's file is written back byte for byte only while this order holds.
const QList<FileSection>& fileSections()
{
    static const QList<FileSection> sections = {
        {"[UV]", "frmUV"},         {"[OBQC]", "frmOBQC"},     {"[MODULE_COMMS]", "frmComms"}, {"[COMPILER]", "frmCompiler"},
        {"[DATAMEM]", "frmDataMem"}, {"[IOSIM]", "frmIOsim"}, {"[VP]", "frmVP"},             {"[EDITOR]", "frmMDI"},
        {"[TIMERS]", "frmTimers"}, {"[DIALECTS]", "frmDialects"}, {"[ANALOG]", "frmAnalog"}, {"[FPOINT]", "frmFPoint"},
        {"[NVEM]", "frmNVEM"},     {"[TSP]", "frmTSP"},       {"[LCD]", "frmLCD"},           {"[SIO]", "frmSIO"},
        {"[NEXLO]", "frmNexlo"},   {"[TERMINAL]", "frmTerminal"},
    };
    return sections;
}

// The main window's [EDITOR] section, over a stand-in placement.
class MainWindowOwner : public CallFormTarget, public SettingsOwner {
public:
    MainWindowOwner() { Windows().Register("frmMDI", this); }
    ~MainWindowOwner() override { Windows().Unregister("frmMDI", this); }
    int CallForm(int, CallArgs&) override { return 0; }
    void LoadSettings(SettingsReader& section) override
    {
        ++calls;
        LoadEditorSettings(placement, editor, section);
    }
    void SaveSettings(SettingsWriter& section) override
    {
        ++calls;
        SaveEditorSettings(placement, editor, section);
    }
    StandInWindow placement{"frmMDI"};
    KeptEditorPreferences editor;
    int calls = 0;
};

// A row of a table run as a start of its own: the boxes, the shell's values and the backup of the
// row before are gone, and the windows are new.
struct RowRun {
    RowRun()
    {
        test::ResetDoubles();
        State().shell = ShellState();
        QFile::remove(IniBackupPath());
    }
    StandInWindows standIns;
    MainWindowOwner main;
};

QByteArray crlf(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

void writeSettingsFile(const QByteArray& bytes)
{
    QDir().mkpath(IniFileFolder());
    QFile file(IniFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList placement(int i)
{
    return {"TOP=" + QString::number(15 * (10 + i)), "LEFT=" + QString::number(15 * (20 + i)), "HEIGHT=1500",
            "WIDTH=3000", i % 2 ? "VISIBLE=True" : "VISIBLE=False", i % 3 ? "WINDOWSTATE=0" : "WINDOWSTATE=2"};
}

QStringList editorKeys()
{
    return {"SHOWCONNECTPROMPT=0", "SHOWWELCOMEMINITUTE=-1", "FONTNAME=Lucida Console", "FONTSIZE=12", "FONTBOLD=-1",
            "FONTITALIC=0", "FONTUNDERLINE=0", "FONTSTRIKETHRU=-1", "SHOWWHATSNEW=V7.010", "AUTOBACKUPINTERVAL=5",
            "SCREENSCALE=1"};
}

// A file with every section: each owner's placement lines and lines of its own.
QStringList everySection(QHash<QString, QStringList>* ownLines = nullptr)
{
    QStringList file{"V7.016"};
    int i = 0;
    for (const FileSection& section : fileSections()) {
        ++i;
        QStringList own = section.window == "frmMDI"
            ? editorKeys()
            : QStringList{section.window.toUpper() + "KEY=" + QString::number(i), "SHARED=value with = and ;", "DONE"};
        if (ownLines)
            ownLines->insert(section.window, own);
        file << section.header << placement(i) << own << "";
    }
    return file;
}

} // namespace

TEST(SettingsFile, EveryOwnerGetsExactlyItsLinesAndTheFileIsWrittenBackTheSame)
{
    StandInWindows standIns;
    MainWindowOwner main;
    QHash<QString, QStringList> own;
    const QStringList file = everySection(&own);
    writeSettingsFile(crlf(file));

    QStringList headers;
    for (const FileSection& section : fileSections())
        headers << section.header;
    EXPECT_EQ(programSettings().Headers(), headers);

    ReadIni();
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_EQ(programSettings().FileRead(), true);

    int i = 0;
    for (const FileSection& section : fileSections()) {
        ++i;
        SCOPED_TRACE(section.window.toStdString());
        if (section.window == "frmMDI") {
            EXPECT_EQ(main.calls, 1);
            EXPECT_EQ(main.placement.Top(), 15 * (10 + i));
            continue;
        }
        const StandInWindow* w = standIns.Find(section.window);
        EXPECT_NE(w, nullptr);
        if (!w)
            continue;
        EXPECT_EQ(w->KeptLines(), own.value(section.window));
        EXPECT_EQ(w->Codes().value(0), 1);
        EXPECT_EQ(w->Top(), 15 * (10 + i));
        EXPECT_EQ(w->Visible(), i % 2 == 1);
        EXPECT_EQ(w->WindowState(), i % 3 ? WindowNormal : WindowMaximised);
    }
    // The I/O window rebuilds its panel after its section.
    EXPECT_EQ(standIns.Find("frmIOsim")->Codes(), (QList<int>{1, 10}));
    EXPECT_EQ(State().shell.ShowConnectPrompt, 0);
    const EditorPreferenceValues& e = main.editor.values;
    EXPECT_EQ(e.EditorFontName, "Lucida Console");
    EXPECT_EQ(e.EditorFontSize, 12);
    EXPECT_EQ(e.EditorFontStrikethru, -1);
    EXPECT_EQ(e.AutoBackupInterval, 5);

    WriteIni();
    EXPECT_EQ(readFile(IniFilePath()), crlf(file));
    EXPECT_FALSE(QFile::exists(IniBackupPath()));
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
}

TEST(SettingsFile, FirstWriteWithoutAFileGivesSectionsTheNextReadAccepts)
{
    StandInWindows standIns;
    MainWindowOwner main;
    ReadIni();
    EXPECT_EQ(programSettings().FileRead(), false);
    EXPECT_EQ(test::StartupLogLines().last(), "IniFile not found. Abort ReadIni");

    WriteIni();
    const QStringList written = ReadTextLines(IniFilePath());
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written.first(), "V7.016");
    EXPECT_EQ(written.mid(written.size() - 8),
              (QStringList{"[TERMINAL]", "TOP=0", "LEFT=0", "HEIGHT=3600", "WIDTH=4800", "VISIBLE=False", "WINDOWSTATE=0", ""}));
    const qsizetype editor = written.indexOf("[EDITOR]");
    ASSERT_GT(editor, 0);
    EXPECT_EQ(written.at(editor + 15), "SHOWWHATSNEW=V7.016"); // "NO" becomes the version of the first writer
    EXPECT_EQ(written.at(editor + 16), "AUTOBACKUPINTERVAL=1");

    ReadIni();
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
}

TEST(SettingsFile, ReaderFailures)
{
    const QStringList uv = QStringList{"[UV]"} << placement(1) << "";
    struct Case {
        const char* name;
        QStringList file;
        QString text;  // the box, empty for none
        QString title;
        QStringList windowsRead; // the windows that got request 1
        bool abandoned;
    };
    const QString oops = "The INI file is not in a valid format. The program has not been properly initialized. "
                         "You will most likely have to delete MORVA.INI (old) or config.me (new)";
    const Case cases[] = {
        {"empty file", {}, oops, "Oops!", {}, true},
        {"only the version line", {"V7.016"}, oops, "Oops!", {}, true},
        {"a header as the first line is the version line", {"[UV]", "TOP=1", "LEFT=1", "HEIGHT=1", "WIDTH=1"}, oops, "Oops!", {}, true},
        {"four lines before the next header",
         QStringList{"V7.016", "[UV]", "TOP=1", "LEFT=1", "'comment", "HEIGHT=1", "'comment", "WIDTH=1"} << uv,
         "The INI file has too few lines in section [UV]\r\nAbandoning read of INI file.\r\n", "Dubious INI file", {}, true},
        {"three lines at the end of the file", {"V7.016", "[UV]", "TOP=1", "LEFT=1", "HEIGHT=1"},
         "The INI file has too few lines in section [UV]\r\nAbandoning read of INI file.\r\n", "Dubious INI file", {}, true},
        {"four lines at the end of the file are enough", {"V7.016", "[UV]", "TOP=1", "LEFT=1", "HEIGHT=1", "WIDTH=1"}, "", "",
         {"frmUV"}, false},
        {"a header on the last line is ignored", QStringList{"V7.016"} << uv << "[OBQC]", "", "", {"frmUV"}, false},
        {"a lower-case header stops the read",
         QStringList{"V7.016"} << uv << "[editor]" << placement(2) << "" << QStringList{"[OBQC]"} << placement(3) << "",
         "The INI file contains an unknown section name [editor]\r\nAborting INI file read.", "INI file error", {"frmUV"}, true},
        {"[MDI] is skipped and the keypad sections go to the keypad",
         QStringList{"V7.016", "[MDI]"} << placement(1) << "" << "[KeyPad]" << placement(2) << "" << "[CommandPad]"
                                        << placement(3) << "" << uv,
         "", "", {"frmCommandPad", "frmCommandPad", "frmUV"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ResetDoubles();
        State().shell = ShellState();
        StandInWindows standIns;
        writeSettingsFile(crlf(c.file));
        ReadIni();

        EXPECT_EQ(programSettings().FileRead(), true);
        EXPECT_EQ(programSettings().ReadAbandoned(), c.abandoned);
        const auto& boxes = Doubles().messages.boxes;
        if (c.text.isEmpty()) {
            EXPECT_TRUE(boxes.isEmpty());
        } else {
            EXPECT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes.value(0).text, c.text);
            EXPECT_EQ(boxes.value(0).title, c.title);
            EXPECT_EQ(boxes.value(0).style, BoxCritical);
        }
        QStringList read;
        for (const QString& name : StandInWindows::Names()) {
            for (int code : standIns.Find(name)->Codes()) {
                if (code == 1)
                    read << name;
            }
        }
        read.sort();
        EXPECT_EQ(read, c.windowsRead);
        if (c.title == "Oops!") {
            // The simulator windows are reset and the I/O panel rebuilt.
            EXPECT_EQ(standIns.Find("frmDataMem")->Codes(), QList<int>{7});
            EXPECT_EQ(standIns.Find("frmIOsim")->Codes(), (QList<int>{9, 10}));
        }
    }
}

TEST(SettingsFile, OnlyTheLastInvalidItemIsReportedOnceAfterTheWholeFile)
{
    StandInWindows standIns;
    MainWindowOwner main;
    const QStringList file = QStringList{"V7.016", "[EDITOR]"} << placement(1) << "BOGUS=1"
                                                               << "" << "[EDITOR]" << placement(1) << "FONTSIZE"
                                                               << "" << "[LCD]" << placement(2) << "";
    writeSettingsFile(crlf(file));
    ReadIni();
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.at(0).text, "The INI file contained an invalid item name or value:\r\nFONTSIZE\r\n");
    EXPECT_EQ(Doubles().messages.boxes.at(0).title, "Dubious INI file");
    EXPECT_EQ(standIns.Find("frmLCD")->Codes(), QList<int>{1}); // read on after the bad lines
    EXPECT_FALSE(programSettings().ReadAbandoned());
}

// An owner of a section of its own: a placement and one number under its key; every section
// it reads is logged by name.
class NumberOwner : public SettingsOwner {
public:
    NumberOwner(QString key, QStringList& log) : key_(std::move(key)), log_(log) {}
    void LoadSettings(SettingsReader& section) override
    {
        log_.append(key_);
        RestoreWindowPosition(placement, section);
        section.ReadRest([this](const QString& key, const QString& line) {
            if (key != key_)
                return false;
            number = IniNumber(line);
            return true;
        });
    }
    void SaveSettings(SettingsWriter& section) override
    {
        SaveWindowPosition(placement, section);
        section.Add(key_, number);
    }
    StandInWindow placement{"owner"};
    int number = 0;

private:
    QString key_;
    QStringList& log_;
};

// The file hands each section to the owner object added for it, in the order of the file's
// sections, and writes them in the order added. A line that an owner does not know is reported
// once, after the whole file, as the last such line of the file.
TEST(SettingsFile, OwnersAreObjectsReadInTheFilesOrderAndWrittenInTheirs)
{
    QStringList log;
    NumberOwner first("FIRST", log), second("SECOND", log), third("THIRD", log);
    WindowArrangement arrangement(Windows());
    SettingsFile settings(arrangement);
    settings.AddSection("[ONE]", first);
    settings.AddSection("[TWO]", second);
    settings.AddSection("[THREE]", third);

    writeSettingsFile(crlf(QStringList{"V7.016", "[THREE]"} << placement(3) << "THIRD=33" << "" << "[ONE]" << placement(1)
                                                            << "COLOUR=7" << "FIRST=11" << "" << "[TWO]" << placement(2)
                                                            << "SECOND=22" << "SHADE=2" << ""));
    settings.ReadIni();
    EXPECT_EQ(log, (QStringList{"THIRD", "FIRST", "SECOND"}));
    EXPECT_EQ(first.number, 11);
    EXPECT_EQ(second.number, 22);
    EXPECT_EQ(third.number, 33);
    EXPECT_EQ(second.placement.Top(), 15 * 12);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.at(0).text, "The INI file contained an invalid item name or value:\r\nSHADE=2\r\n");
    EXPECT_EQ(Doubles().messages.boxes.at(0).title, "Dubious INI file");
    EXPECT_TRUE(settings.LinesDropped()) << "the unknown lines are not written back";
    EXPECT_FALSE(settings.ReadAbandoned());

    Doubles().messages.boxes.clear();
    settings.WriteIni();
    const QByteArray written = readFile(IniFilePath());
    EXPECT_EQ(written, crlf(QStringList{"V7.016", "[ONE]"} << placement(1) << "FIRST=11" << "" << "[TWO]" << placement(2)
                                                           << "SECOND=22" << "" << "[THREE]" << placement(3) << "THIRD=33"
                                                           << ""));
    QFile::remove(IniBackupPath());
}

// An owner of a section of its own: a placement and texts under their keys, written in the
// keys' order.
class TextOwner : public SettingsOwner {
public:
    void LoadSettings(SettingsReader& section) override
    {
        RestoreWindowPosition(placement, section);
        section.ReadRest([this](const QString& key, const QString& line) {
            texts.insert(key, IniValue(line));
            return true;
        });
    }
    void SaveSettings(SettingsWriter& section) override
    {
        SaveWindowPosition(placement, section);
        for (auto t = texts.cbegin(); t != texts.cend(); ++t)
            section.Add(t.key(), t.value());
    }
    StandInWindow placement{"texts"};
    QMap<QString, QString> texts;
};

// What the user typed goes into the file in a form that reads back the same: a line break (and
// a section header after it) and characters beyond Latin-1 come back as they were, the sections
// after them are read, and a plain value is written byte for byte as ever. A value of an earlier
// file that only looks like the escaped form is read as it stands.
TEST(SettingsFile, ValuesWithLineBreaksAndCharactersBeyondLatin1ReadBackAsTheyWere)
{
    const QMap<QString, QString> typed = {
        {"A_PLAIN", QString::fromUtf8("COM1 ;; 'FF Gr\xc3\xb6\xc3\x9f" "e 100% \\ \t")},
        {"B_BREAKS", "first\r\n[BOGUS]\nsecond\r"},
        {"C_EURO", QString::fromUtf8("\xe2\x82\xac 5")},
        {"D_FOLDER", QString::fromUtf8("~/\xd0\x94\xd0\xbe\xd0\xba\xd1\x83\xd0\xbc\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8b")},
        {"E_LOOKS_ESCAPED", "@Utf8(%41)"},
        {"F_EMPTY", ""},
        {"G_OUTSIDE_THE_PLANE", QString::fromUtf8("\xf0\x9f\x98\x80 ()")},
    };
    // Three sections of a run: texts, a number, texts.
    struct Run {
        Run()
        {
            settings.AddSection("[ONE]", first);
            settings.AddSection("[TWO]", second);
            settings.AddSection("[THREE]", third);
        }
        QStringList log;
        TextOwner first, third;
        NumberOwner second{"SECOND", log};
        WindowArrangement arrangement{Windows()};
        SettingsFile settings{arrangement};
    };
    QByteArray written;
    {
        Run run;
        run.first.texts = typed;
        run.second.number = 22;
        run.third.texts = {{"LAST", "after"}};
        run.settings.WriteIni();
        written = readFile(IniFilePath());
    }
    ASSERT_FALSE(written.isEmpty());
    const QStringList lines = QString::fromLatin1(written).split("\r\n");
    EXPECT_FALSE(lines.contains("[BOGUS]"));
    EXPECT_TRUE(lines.contains("A_PLAIN=" + typed.value("A_PLAIN"))) << "a plain value is written as it stands";
    EXPECT_TRUE(lines.contains("C_EURO=@Utf8(%E2%82%AC 5)"));
    for (const QString& line : lines) {
        const bool ascii = std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() < 0x80; });
        EXPECT_TRUE(ascii || line.startsWith("A_PLAIN=")) << line.toStdString();
    }

    // The next run.
    Run next;
    TextOwner& first = next.first;
    SettingsFile& settings = next.settings;
    settings.ReadIni();
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_FALSE(settings.ReadAbandoned());
    EXPECT_FALSE(settings.LinesDropped());
    EXPECT_EQ(first.texts, typed);
    EXPECT_EQ(next.second.number, 22);
    EXPECT_EQ(next.third.texts.value("LAST"), "after");
    settings.WriteIni();
    EXPECT_EQ(readFile(IniFilePath()), written);

    // A file of an earlier version: values that only look like the escaped form stand as they are.
    const QStringList earlier = {QString::fromLatin1("X=@Utf8(\xfc)"), "Y=@Utf8(%4)", "Z=@Utf8(%C3)", "W=@Utf8(abc", "V=@Utf8(a b) ", "U=@Utf8(%4G)"};
    writeSettingsFile(crlf(QStringList{"V7.016", "[ONE]"} << placement(1) << earlier << ""));
    first.texts.clear();
    settings.ReadIni();
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    QStringList read;
    for (auto t = first.texts.cbegin(); t != first.texts.cend(); ++t)
        read << t.key() + "=" + t.value();
    QStringList expected = earlier;
    expected.sort();
    EXPECT_EQ(read, expected);
    QFile::remove(IniBackupPath());
}

// Every owner of the program's layout with values of its own, written whole and read back whole
// by a second run: each owner gets back what it had, and that run writes the same file again.
TEST(SettingsFile, AWholeFileWrittenIsReadBackWhole)
{
    QByteArray first;
    QList<QList<double>> places;
    {
        StandInWindows standIns;
        MainWindowOwner main;
        int i = 0;
        for (const FileSection& section : fileSections()) {
            ++i;
            PlaceableWindow* w = section.window == "frmMDI" ? static_cast<PlaceableWindow*>(&main.placement)
                                                            : standIns.Find(section.window);
            ASSERT_NE(w, nullptr) << section.window.toStdString();
            w->SetTop(15 * (10 + i));
            w->SetLeft(15 * (20 + 2 * i));
            w->SetHeight(1500 + 15 * i);
            w->SetWidth(3000 + 15 * i);
            w->SetVisible(i % 2 == 1);
            w->SetWindowState(i % 3 ? WindowNormal : WindowMaximised);
            places.append({w->Top(), w->Left(), w->Height(), w->Width(), double(w->Visible()), double(w->WindowState())});
        }
        main.editor.values.EditorFontName = "Lucida Console";
        main.editor.values.EditorFontSize = 13;
        main.editor.values.AutoBackupInterval = 7;
        State().shell.ShowConnectPrompt = 0;
        WriteIni();
        first = readFile(IniFilePath());
        ASSERT_FALSE(first.isEmpty());
    }

    // The next run.
    State().shell.ShowConnectPrompt = -1;
    StandInWindows standIns;
    MainWindowOwner main;
    programSettings().ReadIni();
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_TRUE(programSettings().FileRead());
    EXPECT_FALSE(programSettings().LinesDropped());
    int i = 0;
    for (const FileSection& section : fileSections()) {
        const PlaceableWindow* w = section.window == "frmMDI" ? static_cast<PlaceableWindow*>(&main.placement)
                                                              : standIns.Find(section.window);
        SCOPED_TRACE(section.window.toStdString());
        EXPECT_EQ((QList<double>{w->Top(), w->Left(), w->Height(), w->Width(), double(w->Visible()), double(w->WindowState())}),
                  places.at(i++));
    }
    EXPECT_EQ(main.editor.values.EditorFontName, "Lucida Console");
    EXPECT_EQ(main.editor.values.EditorFontSize, 13);
    EXPECT_EQ(main.editor.values.AutoBackupInterval, 7);
    EXPECT_EQ(State().shell.ShowConnectPrompt, 0);
    WriteIni();
    EXPECT_EQ(readFile(IniFilePath()), first);
    EXPECT_FALSE(QFile::exists(IniBackupPath()));
}

// One bad line in a section of a file the program wrote, in the first, a middle or the last
// section: it is told and skipped, every other line of the file is applied as read (the sections
// after it too), and Exit writes back what was read. A line that is not written back is kept in
// the backup first; a number that reads as 0 (as every number that is none does) is written
// back as 0, and the file needs no backup.
TEST(SettingsFile, ABadLineIsToldAndSkippedAndEveryOtherLineIsRead)
{
    const QString invalidLine = "The INI file contains an invalid line:\r\n%1\r\nAbandoning ini file";
    const QString invalidItem = "The INI file contained an invalid item name or value:\r\n%1\r\n";
    struct Case {
        const char* name;
        QString header;
        int line;    // the line of the section (1: the first after the header) replaced, or put after
        bool insert; // the bad line is put after that line instead
        QString bad;
        QString box;
        QString writtenBack = {}; // what Exit writes for a line replaced, empty for its line as it was
        bool backup = true;
    };
    const Case cases[] = {
        // No "=".
        {"no \"=\" for VISIBLE=True, first section", "[UV]", 5, false, "VISIBLE True", invalidLine.arg("VISIBLE True"),
         "VISIBLE=False"},
        {"no \"=\" for WINDOWSTATE=0, middle section", "[EDITOR]", 6, false, "WINDOWSTATE 0",
         invalidLine.arg("WINDOWSTATE 0")},
        {"no \"=\" among the placement lines, last section", "[TERMINAL]", 2, true, "HEIGHT", invalidLine.arg("HEIGHT")},
        {"no \"=\" among the window's own lines", "[EDITOR]", 7, true, "SHOWCONNECTPROMPT -1",
         invalidItem.arg("SHOWCONNECTPROMPT -1")},
        // An empty name.
        {"an empty name before the placement lines, first section", "[UV]", 0, true, "=165", invalidLine.arg("=165")},
        {"an empty name for WINDOWSTATE=2, last section", "[TERMINAL]", 6, false, "=2", invalidLine.arg("=2"),
         "WINDOWSTATE=0"},
        {"an empty name among the window's own lines", "[EDITOR]", 9, true, "=12", invalidItem.arg("=12")},
        // A key met a second time: the first stands.
        {"TOP twice, first section", "[UV]", 1, true, "TOP=4500", invalidItem.arg("TOP=4500")},
        {"VISIBLE twice, middle section", "[EDITOR]", 5, true, "VISIBLE=True", invalidItem.arg("VISIBLE=True")},
        {"LEFT twice, last section", "[TERMINAL]", 2, true, "LEFT=9000", invalidItem.arg("LEFT=9000")},
        {"FONTSIZE twice", "[EDITOR]", 10, true, "FONTSIZE=20", invalidItem.arg("FONTSIZE=20")},
        // A number that is none, or that does not fit.
        {"WINDOWSTATE no number, first section", "[UV]", 6, false, "WINDOWSTATE=max", "", "WINDOWSTATE=0", false},
        {"FONTSIZE too large, middle section", "[EDITOR]", 10, false, "FONTSIZE=70000", invalidItem.arg("FONTSIZE=70000"),
         "FONTSIZE=10"},
        {"WINDOWSTATE no number, last section", "[TERMINAL]", 6, false, "WINDOWSTATE=two", "", "WINDOWSTATE=0", false},
    };
    const QStringList whole = everySection();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowRun run;
        const qsizetype at = whole.indexOf(c.header) + c.line;
        QStringList in = whole;
        QStringList out = whole;
        if (c.insert) {
            in.insert(at + 1, c.bad);
        } else {
            in[at] = c.bad;
            if (!c.writtenBack.isEmpty())
                out[at] = c.writtenBack;
        }
        writeSettingsFile(crlf(in));

        ReadIni();
        const auto& boxes = Doubles().messages.boxes;
        EXPECT_EQ(boxes.size(), c.box.isEmpty() ? 0 : 1);
        if (!c.box.isEmpty() && !boxes.isEmpty()) {
            EXPECT_EQ(boxes.at(0).text, c.box);
            EXPECT_EQ(boxes.at(0).title, "Dubious INI file");
        }
        EXPECT_FALSE(programSettings().ReadAbandoned());
        // The main window's section is read whatever comes before it: the connection hints stay
        // off and the welcome on.
        EXPECT_EQ(State().shell.ShowConnectPrompt, 0);
        EXPECT_EQ(State().shell.ShowWelcomeMiniTute, -1);
        EXPECT_EQ(run.standIns.Find("frmTerminal")->Codes(), QList<int>{1});

        WriteIni();
        EXPECT_EQ(readFile(IniFilePath()), crlf(out));
        EXPECT_EQ(QFile::exists(IniBackupPath()), c.backup);
        if (c.backup) {
            EXPECT_EQ(readFile(IniBackupPath()), crlf(in));
        }
    }
    QFile::remove(IniBackupPath());
}

TEST(SettingsFile, EditorKeys)
{
    struct Case {
        const char* line;
        const char* invalid; // the invalid item afterwards, "" for none
        std::function<bool(const ShellState&, const EditorPreferenceValues&)> check;
    };
    const Case cases[] = {
        {"FONTSIZE=12.5", "", [](const ShellState&, const EditorPreferenceValues& e) { return e.EditorFontSize == 12; }},
        {"FONTSIZE=13.5", "", [](const ShellState&, const EditorPreferenceValues& e) { return e.EditorFontSize == 14; }},
        {"FONTSIZE= 9 pt", "", [](const ShellState&, const EditorPreferenceValues& e) { return e.EditorFontSize == 9; }},
        {"FONTSIZE=70000", "FONTSIZE=70000", [](const ShellState&, const EditorPreferenceValues& e) { return e.EditorFontSize == 10; }},
        {"FONTSIZE", "FONTSIZE", [](const ShellState&, const EditorPreferenceValues& e) { return e.EditorFontSize == 10; }},
        {"DONE", "DONE", [](const ShellState&, const EditorPreferenceValues&) { return true; }},
        {"DONE=", "", [](const ShellState&, const EditorPreferenceValues&) { return true; }},
        {"ShowWelcomeForm=0", "", [](const ShellState& s, const EditorPreferenceValues&) { return s.WelcomeFormFlag == 1; }},
        {"SHOWCONNECTPROMPT=0", "", [](const ShellState& s, const EditorPreferenceValues&) { return s.ShowConnectPrompt == 0; }},
        {"SHOWWELCOMEMINITUTE=-1", "", [](const ShellState& s, const EditorPreferenceValues&) { return s.ShowWelcomeMiniTute == -1; }},
        {"FONTNAME=Courier New=Bold", "", [](const ShellState&, const EditorPreferenceValues& e) { return e.EditorFontName == "Courier New=Bold"; }},
        {"SHOWWHATSNEW=", "", [](const ShellState& s, const EditorPreferenceValues&) { return s.ShowWhatsNew.isEmpty(); }},
        {"AUTOBACKUPINTERVAL=2.5", "", [](const ShellState&, const EditorPreferenceValues& e) { return e.AutoBackupInterval == 2; }},
        {"FORECOLOR=255", "", [](const ShellState&, const EditorPreferenceValues& e) { return e.EditorForeColor == 255; }},
        {"FONTBOLD=-1", "", [](const ShellState&, const EditorPreferenceValues& e) { return e.EditorFontBold == -1; }},
        {"fontsize=12", "fontsize=12", [](const ShellState&, const EditorPreferenceValues& e) { return e.EditorFontSize == 10; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        State().shell = ShellState();
        StandInWindow mainWindow("frmMDI");
        KeptEditorPreferences editor;
        SettingsReader section = test::SectionReader(placement(1) << c.line);
        LoadEditorSettings(mainWindow, editor, section);
        EXPECT_EQ(section.InvalidItem(), c.invalid);
        EXPECT_TRUE(c.check(State().shell, editor.values));
    }
}

// The main window's section says at what scale of the window system the places were written; a
// value that is no scale is reported as an invalid item and says nothing.
TEST(SettingsFile, TheScaleThePlacesWereWrittenAtIsReadBack)
{
    test::FakeMonitors monitors;
    monitors.Add(1, QRect(0, 0, 960, 540));
    ScopedMonitorPlatform scope(&monitors);
    for (const double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        monitors.ratio = ratio;
        StandInWindow mainWindow("frmMDI");
        KeptEditorPreferences editor;
        SettingsWriter written;
        SaveEditorSettings(mainWindow, editor, written);
        SettingsReader section = test::SectionReader(written.Written());
        StandInWindow readInto("frmMDI");
        LoadEditorSettings(readInto, editor, section);
        EXPECT_EQ(readInto.SavedScale(), ratio);
        EXPECT_EQ(section.InvalidItem(), "");
    }
    for (const char* line : {"SCREENSCALE=0", "SCREENSCALE=-2", "SCREENSCALE=two", "SCREENSCALE=", "SCREENSCALE=1e300"}) {
        SCOPED_TRACE(line);
        StandInWindow mainWindow("frmMDI");
        KeptEditorPreferences editor;
        SettingsReader section = test::SectionReader(placement(1) << line);
        LoadEditorSettings(mainWindow, editor, section);
        EXPECT_EQ(mainWindow.SavedScale(), 0);
        EXPECT_EQ(section.InvalidItem(), line);
    }
}

// The auto-backup interval is written whole, never in exponent form ("1.23457e+06").
TEST(SettingsFile, TheIntervalIsWrittenAsItReadsBack)
{
    struct Case {
        double interval;
        const char* line;
        double readBack;
    };
    const Case cases[] = {
        {5, "AUTOBACKUPINTERVAL=5", 5},
        {2.5, "AUTOBACKUPINTERVAL=2.5", 2},
        {1234567, "AUTOBACKUPINTERVAL=1234567", 1234567},
        {1e20, "AUTOBACKUPINTERVAL=100000000000000000000", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StandInWindow mainWindow("frmMDI");
        KeptEditorPreferences editor;
        editor.values.AutoBackupInterval = c.interval;
        SettingsWriter written;
        SaveEditorSettings(mainWindow, editor, written);
        ASSERT_TRUE(written.Written().contains(c.line));

        editor.values.AutoBackupInterval = 1;
        SettingsReader section = test::SectionReader(written.Written());
        LoadEditorSettings(mainWindow, editor, section);
        EXPECT_EQ(editor.values.AutoBackupInterval, c.readBack);
    }
}

TEST(SettingsFile, AHandEditedFileLosesNothing)
{
    StandInWindows standIns;
    MainWindowOwner main;
    QStringList longSection;
    for (int i = 1; i <= 60; ++i)
        longSection << QString("CONFIG%1=%2").arg(i).arg(i * 7);
    QStringList file = everySection();
    // The analog window's section: unknown keys and sixty lines of its own.
    const qsizetype analog = file.indexOf("[ANALOG]");
    file.insert(analog + 7, "NotAKey");
    for (int i = 0; i < longSection.size(); ++i)
        file.insert(analog + 8 + i, longSection.at(i));
    // Empty lines typed inside sections, among the owner's keys and among the placement lines.
    QStringList edited = file;
    edited.insert(analog + 8 + 30, "");
    edited.insert(edited.indexOf("[TIMERS]") + 3, "");
    writeSettingsFile(crlf(edited));

    ReadIni();
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_EQ(standIns.Find("frmAnalog")->KeptLines().size(), 3 + 1 + 60);
    WriteIni();
    EXPECT_EQ(readFile(IniFilePath()), crlf(file)) << "every line kept; the empty lines are not written back";
}

TEST(SettingsFile, AnAbandonedReadKeepsTheOldFileBeforeTheFirstWrite)
{
    StandInWindows standIns;
    MainWindowOwner main;
    const QByteArray original = crlf(QStringList{"V7.016", "[UV]"} << placement(1) << "" << "[Unknown]" << placement(2) << ""
                                                                   << "[LCD]" << placement(3) << "");
    writeSettingsFile(original);
    ReadIni();
    ASSERT_TRUE(programSettings().ReadAbandoned());

    WriteIni();
    EXPECT_EQ(readFile(IniBackupPath()), original);
    const QByteArray first = readFile(IniFilePath());
    EXPECT_NE(first, original);

    // File>Exit writes twice: the copy is of the user's file, not of the first write.
    WriteIni();
    EXPECT_EQ(readFile(IniBackupPath()), original);
    EXPECT_EQ(readFile(IniFilePath()), first);
}

// The read lets events through between sections, and the main window is up meanwhile: a File >
// Exit taken then ends the program without writing what is only half read, and the read stops.
TEST(SettingsFile, AnExitWhileTheFileIsReadWritesNothing)
{
    StandInWindows standIns;
    MainWindowOwner main;
    const QByteArray original = crlf(everySection());
    writeSettingsFile(original);
    int exits = 0;
    Doubles().pump.onPump = [&] {
        if (exits++ > 0)
            return;
        // What File > Exit and the main window's close do.
        WriteIni();
        State().shell.ProgramEnding = true;
        WriteIni();
    };
    ReadIni();
    Doubles().pump.onPump = nullptr;
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(readFile(IniFilePath()), original);
    EXPECT_FALSE(QFile::exists(IniBackupPath()));
    EXPECT_TRUE(standIns.Find("frmVP")->Codes().isEmpty()) << "the sections after the Exit are not read";
    EXPECT_EQ(main.calls, 0);
    State().shell.ProgramEnding = false;

    // Once the read is over, writing works as before.
    ReadIni();
    WriteIni();
    EXPECT_EQ(readFile(IniFilePath()), original);
    EXPECT_EQ(main.calls, 2);
}

// Whatever the next write will not put back is kept in the backup first; a file written back
// whole keeps none. The file out is the file every section gives (the blanks round a header
// taken off).
TEST(SettingsFile, LinesThatAreNotWrittenBackKeepTheOldFile)
{
    const QStringList whole = everySection();
    const auto edited = [&whole](const std::function<void(QStringList&)>& edit) {
        QStringList file = whole;
        edit(file);
        return file;
    };
    const auto at = [](QStringList& file, const QString& header, int offset, const QString& line) {
        file.insert(file.indexOf(header) + offset, line);
    };
    struct Case {
        const char* name;
        QStringList in;
        bool backup;
    };
    const Case cases[] = {
        {"every line taken", whole, false},
        {"a header with a blank before it",
         edited([](QStringList& f) { f[f.indexOf("[TERMINAL]")] = " [TERMINAL]"; }), true},
        {"a header with blanks after it", edited([](QStringList& f) { f[f.indexOf("[EDITOR]")] = "[EDITOR] \t"; }), true},
        {"a line the window does not know",
         edited([&at](QStringList& f) { at(f, "[EDITOR]", 7, "BOGUS=1"); }), true},
        {"a line passed over", edited([&at](QStringList& f) { at(f, "[EDITOR]", 7, "DONE=1"); }), true},
        {"a comment", edited([&at](QStringList& f) { at(f, "[UV]", 1, "'my own note"); }), true},
        {"a line before the first header", edited([](QStringList& f) { f.insert(1, "stray"); }), true},
        {"a section no longer written",
         edited([](QStringList& f) { f = QStringList{f.first(), "[MDI]"} + placement(1) + QStringList{""} + f.mid(1); }), true},
        {"a section twice",
         edited([](QStringList& f) { f = QStringList{f.first(), "[LCD]"} + placement(1) + QStringList{""} + f.mid(1); }), true},
        {"an unknown header on the last line", edited([](QStringList& f) { f << "[Spare]"; }), true},
        {"a known header on the last line", edited([](QStringList& f) { f << "[OBQC]"; }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowRun run;
        writeSettingsFile(crlf(c.in));

        ReadIni();
        WriteIni();
        EXPECT_EQ(readFile(IniFilePath()), crlf(whole));
        EXPECT_EQ(QFile::exists(IniBackupPath()), c.backup);
        if (c.backup) {
            EXPECT_EQ(readFile(IniBackupPath()), crlf(c.in));
        }

        // File>Exit writes twice: the copy stays the user's file.
        WriteIni();
        if (c.backup) {
            EXPECT_EQ(readFile(IniBackupPath()), crlf(c.in));
        }
    }
}

// A line of a megabyte is reported by its start.
TEST(SettingsFile, BoxesShowTheStartOfALongLine)
{
    const QString longLine = "JUNK" + QString(1 << 20, u'x');
    const QString start = longLine.left(200) + "...";
    struct Case {
        const char* name;
        QStringList file;
        QString text;
    };
    const Case cases[] = {
        {"a line the window does not know", QStringList{"V7.016", "[EDITOR]"} << placement(1) << longLine << "",
         "The INI file contained an invalid item name or value:\r\n" + start + "\r\n"},
        {"an invalid placement line", QStringList{"V7.016", "[EDITOR]"} << placement(1).mid(0, 5) << longLine << "",
         "The INI file contains an invalid line:\r\n" + start + "\r\nAbandoning ini file"},
        {"an unknown header", QStringList{"V7.016", "[" + longLine + "]"} << placement(1) << "",
         "The INI file contains an unknown section name [" + longLine.left(199) + "...\r\nAborting INI file read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ResetDoubles();
        State().shell = ShellState();
        StandInWindows standIns;
        MainWindowOwner main;
        writeSettingsFile(crlf(c.file));
        ReadIni();
        ASSERT_FALSE(Doubles().messages.boxes.isEmpty());
        EXPECT_EQ(Doubles().messages.boxes.first().text, c.text);
    }
}

// While it lives, the settings file may be written but not read, also by the super-user (who
// loses the right to read past file modes for the time).
class UnreadableSettingsFile {
public:
    UnreadableSettingsFile()
    {
        ::chmod(QFile::encodeName(IniFilePath()).constData(), 0200);
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        ::syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &header_, lowered);
    }
    ~UnreadableSettingsFile()
    {
        ::syscall(SYS_capset, &header_, saved_);
        for (const QString& path : {IniFilePath(), IniBackupPath()})
            ::chmod(QFile::encodeName(path).constData(), 0644);
    }
    UnreadableSettingsFile(const UnreadableSettingsFile&) = delete;
    UnreadableSettingsFile& operator=(const UnreadableSettingsFile&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
};

// A file that exists but cannot be read is kept aside, as a damaged one is, before the defaults
// replace it.
TEST(SettingsFile, AnUnreadableFileIsKeptBeforeTheFirstWrite)
{
    StandInWindows standIns;
    MainWindowOwner main;
    const QByteArray original = crlf(everySection());
    writeSettingsFile(original);
    {
        UnreadableSettingsFile unreadable;
        ReadIni();
        EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
        EXPECT_TRUE(standIns.Find("frmUV")->Calls().isEmpty());
        WriteIni();
        EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
    }
    EXPECT_EQ(readFile(IniBackupPath()), original);
    EXPECT_TRUE(readFile(IniFilePath()).startsWith(State().shell.VersionText.toLatin1() + "\r\n[UV]\r\n"));
}

// When the copy cannot be written, the old file stays as it is and a box says why.
TEST(SettingsFile, AFailedBackupLeavesTheOldFileInPlace)
{
    const QByteArray damaged = crlf({"V7.016", "[UV]", "TOP=0", ""});
    const QByteArray whole = crlf(everySection());
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "damaged file" : "unreadable file");
        test::ResetDoubles();
        State().shell.ReportedPurposes.clear();
        StandInWindows standIns;
        MainWindowOwner main;
        const QByteArray original = readable ? damaged : whole;
        writeSettingsFile(original);
        QDir().mkpath(IniBackupPath() + "/in-the-way"); // a folder where the copy should go
        {
            std::optional<UnreadableSettingsFile> unreadable;
            if (!readable)
                unreadable.emplace();
            ReadIni();
            ASSERT_TRUE(programSettings().ReadAbandoned());
            WriteIni();
            WriteIni(); // File>Exit writes twice: one box
        }
        ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
        // The system's reason between: the folder in the way.
        const QString reason = readable ? IniBackupPath() + " is a folder, not a file. Nothing was written to it." : "Is a directory";
        EXPECT_EQ(Doubles().errorBox.shown.at(0).text.toStdString(),
                  ("Unable to keep a copy of " + IniFilePath() + " as " + IniBackupPath() + "\r\n" + reason
                   + "\r\nThe settings file has not been updated.")
                      .toStdString());
        EXPECT_EQ(readFile(IniFilePath()), original);
        QDir(IniBackupPath()).removeRecursively();
    }
}

// A file that cannot be written (a link into a folder that is not there; a full disk) is left as
// it was, and one box a run names it with the system's reason.
TEST(SettingsFile, AFileThatCannotBeWrittenIsReported)
{
    const auto expectBox = [](const QString& reason) {
        ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
        EXPECT_EQ(Doubles().errorBox.shown.at(0).text,
                  "Unable to open " + IniFilePath() + " to update it.\r\nPerhaps you have it opened in another application?\r\n"
                  "please report error code 100201-3 to Morva Dazudovo\r\n\r\n" + reason);
    };
    State().shell.ReportedPurposes.clear();
    {
        StandInWindows standIns;
        MainWindowOwner main;
        QDir().mkpath(IniFileFolder());
        QFile::remove(IniFilePath());
        ASSERT_TRUE(QFile::link(IniFileFolder() + "missing/Morva32.INI", IniFilePath())); // a folder that is not there
        WriteIni();
        expectBox("No such file or directory");
        EXPECT_TRUE(QFileInfo(IniFilePath()).isSymLink());
        QFile::remove(IniFilePath());
    }

    test::ResetDoubles();
    State().shell.ReportedPurposes.clear();
    StandInWindows standIns;
    MainWindowOwner main;
    const QByteArray whole = crlf(everySection());
    writeSettingsFile(whole);
    ReadIni();
    {
        test::FileSizeLimit full(100);
        WriteIni();
        WriteIni(); // File>Exit writes twice: one box
    }
    expectBox("File too large");
    EXPECT_EQ(readFile(IniFilePath()), whole);
    EXPECT_EQ(QDir(IniFileFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Morva32.INI"});
}

// A settings file that is a link to no file: the read finds no file, and Exit writes the file the
// link names, the link staying a link, with nothing kept aside; a link into a folder that is not
// there stays as it is, and a box says the file could not be written.
TEST(SettingsFile, ALinkToNoFileStaysALinkAndItsFileIsWritten)
{
    QDir().mkpath(IniFileFolder());
    const QString elsewhere = IniFileFolder() + "elsewhere";
    QDir().mkpath(elsewhere);
    struct Case {
        const char* name;
        QString link;    // what the settings file's link holds
        QString written; // the file written through it, empty for none
        QStringList more = {}; // further links: pairs of a link and what it holds
    };
    const Case cases[] = {
        {"a name beside it", "gone.INI", IniFileFolder() + "gone.INI"},
        {"a path into another folder", elsewhere + "/Settings.INI", elsewhere + "/Settings.INI"},
        {"a link to a link to nothing", "next.INI", elsewhere + "/last.INI", {IniFileFolder() + "next.INI", "elsewhere/last.INI"}},
        {"a folder that is not there", IniFileFolder() + "missing/Morva32.INI", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ResetDoubles();
        State().shell.ReportedPurposes.clear();
        StandInWindows standIns;
        MainWindowOwner main;
        QFile::remove(IniFilePath());
        QFile::remove(IniBackupPath());
        ASSERT_TRUE(QFile::link(c.link, IniFilePath()));
        for (int i = 0; i + 1 < c.more.size(); i += 2)
            ASSERT_TRUE(QFile::link(c.more.at(i + 1), c.more.at(i)));

        ReadIni();
        EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
        EXPECT_FALSE(programSettings().FileRead());
        EXPECT_EQ(test::StartupLogLines().last(), "IniFile not found. Abort ReadIni");
        WriteIni();

        EXPECT_TRUE(QFileInfo(IniFilePath()).isSymLink()) << "the link stays a link";
        EXPECT_EQ(QFile::symLinkTarget(IniFilePath()), QDir::cleanPath(QFileInfo(c.link).isAbsolute() ? c.link : IniFileFolder() + c.link));
        EXPECT_FALSE(QFileInfo::exists(IniBackupPath()) || QFileInfo(IniBackupPath()).isSymLink()) << "nothing kept aside";
        if (c.written.isEmpty()) {
            EXPECT_EQ(Doubles().errorBox.shown.size(), 1);
            EXPECT_TRUE(Doubles().errorBox.shown.value(0).text.endsWith("No such file or directory"));
        } else {
            EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
            EXPECT_TRUE(readFile(c.written).startsWith(State().shell.VersionText.toLatin1() + "\r\n[UV]\r\n"));
            QFile::remove(c.written);
        }
        for (int i = 0; i + 1 < c.more.size(); i += 2)
            QFile::remove(c.more.at(i));
    }
    QFile::remove(IniFilePath());
    QDir(elsewhere).removeRecursively();
}

TEST(SettingsFile, TheResetSwitchDeletesTheFileBeforeReading)
{
    StandInWindows standIns;
    MainWindowOwner main;
    writeSettingsFile(crlf(everySection()));
    const QString reset = HiddenSwitchName(HiddenSwitch::SettingsReset);
    State().shell.CommandArguments = {reset};
    ReadIni();
    EXPECT_FALSE(QFile::exists(IniFilePath()));
    EXPECT_EQ(programSettings().FileRead(), false);
    EXPECT_TRUE(standIns.Find("frmUV")->Calls().isEmpty());
    EXPECT_EQ(test::StartupLogLines(),
              (QStringList{"Entered ReadIni", "About to test cmd$", "About to kill morva.ini", "About to open " + IniFilePath(),
                           "IniFile not found. Abort ReadIni"}));

    // A file in a folder whose name holds the switch's letters is a name: the settings stay and
    // are read.
    writeSettingsFile(crlf(everySection()));
    State().shell.CommandArguments = {"/home/u" + reset + "-demo/prog.mvt", "/home/u/x" + reset};
    ReadIni();
    EXPECT_TRUE(QFile::exists(IniFilePath()));
    EXPECT_TRUE(programSettings().FileRead());
    EXPECT_FALSE(standIns.Find("frmUV")->Calls().isEmpty());
}

// A settings file that is (or leads to) a named pipe, a socket, a folder or a device: start-up
// neither waits for it nor reads it, and a box names it; writing the settings leaves it as it is,
// with no copy kept aside, and says once that the settings were not saved.
TEST(SettingsFile, WhatIsNoOrdinaryFileIsNeitherReadNorReplaced)
{
    StandInWindows standIns;
    MainWindowOwner main;
    QDir().mkpath(IniFileFolder());
    const QString folder = IniFileFolder() + "nodes";
    QDir().mkpath(folder);
    {
        test::SpecialNodes nodes(folder, "ini");
        ASSERT_GE(nodes.Nodes().size(), 8);
        for (const test::SpecialNodes::Node& node : nodes.Nodes()) {
            SCOPED_TRACE(node.what.toStdString());
            test::ResetDoubles();
            State().shell.ReportedPurposes.clear();
            QFile::remove(IniFilePath());
            ASSERT_TRUE(QFile::link(node.path, IniFilePath()));
            ReadIni();
            ASSERT_EQ(Doubles().messages.boxes.size(), 1);
            EXPECT_EQ(Doubles().messages.boxes[0].text,
                      IniFilePath() + " " + node.says + ". Nothing was read from it.\r\n\r\nThe program starts with its "
                      "own settings, and leaves the file as it is: the settings are not saved.");
            EXPECT_TRUE(standIns.Find("frmUV")->Calls().isEmpty());
            WriteIni();
            WriteIni(); // File>Exit writes twice: one box
            ASSERT_EQ(Doubles().messages.boxes.size(), 2);
            EXPECT_EQ(Doubles().messages.boxes[1].text, IniFilePath() + " " + node.says
                                                            + ". Nothing was written to it.\r\n\r\nThe settings have not been saved.");
            EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
            EXPECT_TRUE(QFileInfo(IniFilePath()).isSymLink());
            EXPECT_EQ(QFileInfo(IniFilePath()).symLinkTarget(), QFileInfo(node.path).absoluteFilePath());
            EXPECT_FALSE(QFileInfo::exists(IniBackupPath()) || QFileInfo(IniBackupPath()).isSymLink());
            EXPECT_TRUE(test::SpecialNodes::Untouched(node));
        }
        EXPECT_FALSE(nodes.PipeOpened()) << "the settings file was opened";
    }
    QFile::remove(IniFilePath());
    QDir(folder).removeRecursively();
}
