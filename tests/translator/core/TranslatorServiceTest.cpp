// The translator's service without any window: translations handed over or asked for by request,
// the guard against a second run, the memory sizes, the settings section and the progress box of
// a download with its cancel.
#include "AssemblerSupport.h"
#include "shell/core/settings/SettingsSection.h"
#include "support/SessionTranslator.h"
#include "support/SettingsSections.h"
#include "translator/core/TranslatorRequests.h"
#include "translator/core/TranslatorService.h"

using namespace morva;
using namespace morva::test;

namespace {

// The board link's answer to whether a download is under way.
class LinkDownloads : public DownloadActivity {
public:
    bool DownloadUnderWay() const override { return underWay; }
    bool underWay = false;
};

class TranslatorServiceTest : public AssemblerTest {
protected:
    void SetUp() override
    {
        AssemblerTest::SetUp();
        service = std::make_unique<TranslatorService>(test::SessionTranslator(), editor);
        service->SetYieldInterval(0);
        service->SetDownloadActivity(&downloads);
        Windows().Register(TranslatorWindowName, service.get());
    }
    void TearDown() override
    {
        Doubles().pump.onPump = nullptr;
        service.reset();
        AssemblerTest::TearDown();
    }
    int request(int code, const QString& arg1 = QString())
    {
        args = CallArgs(9);
        args[1] = arg1;
        return Windows().CallForm(TranslatorWindowName, code, args);
    }
    bool boxShown() { return service->Placement()->Visible(); }

    FakeEditor editor{windows, files};
    LinkDownloads downloads;
    std::unique_ptr<TranslatorService> service;
    CallArgs args;
};

} // namespace

TEST_F(TranslatorServiceTest, TranslatesWithoutAnyWindow)
{
    Document({"Top: LoadX 200", " GoTo Top"});
    bool shownWhileRunning = false;
    Doubles().pump.onPump = [&] { shownWhileRunning = shownWhileRunning || boxShown(); };
    const Translation done = service->Translate(*doc, QString());
    ASSERT_EQ(done.Result, 0);
    ASSERT_EQ(done.Image.size(), 53);
    EXPECT_EQ(quint8(done.Image.at(48)), 0x4A);
    EXPECT_EQ(quint8(done.Image.at(49)), 200);
    EXPECT_TRUE(shownWhileRunning);
    EXPECT_FALSE(boxShown());
    EXPECT_FALSE(service->Running());
    EXPECT_EQ(service->Caption(), "Translating Pass 2");
    const int lines = int(done.Outputs.Program.size());
    ASSERT_GT(lines, 0);
    EXPECT_EQ(service->ProgressValue(), 50 + 50 * (lines - 1) / lines);

    // The request translates the current document and answers the image as text.
    editor.document = nullptr;
    EXPECT_EQ(request(TranslatorTranslateDocument), -2);
    EXPECT_EQ(Doubles().messages.boxes.last().text, "Nothing to translate");
    EXPECT_EQ(Doubles().messages.boxes.last().title, "Error");
    editor.document = doc.get();
    ASSERT_EQ(request(TranslatorTranslateDocument), 0);
    EXPECT_EQ(args.at(1).toLatin1(), done.Image);
}

// While a run lets events through, every way into the translator is refused without a box; the
// guard goes with the run however it ends.
TEST_F(TranslatorServiceTest, ASecondRunWhileOneGoesOnIsRefused)
{
    QStringList program(30, " Push");
    program << "Top: GoTo Top";
    Document(program);
    editor.document = doc.get();
    bool tried = false;
    bool running = false;
    QList<int> refused;
    qsizetype boxesBefore = 0;
    qsizetype boxesAfter = 0;
    Doubles().pump.onPump = [&] {
        if (tried)
            return;
        tried = true;
        running = service->Running();
        boxesBefore = Doubles().messages.boxes.size();
        refused.append(service->Translate(*doc, QString()).Result);
        refused.append(service->Preprocess(*doc));
        CallArgs a(9);
        refused.append(Windows().CallForm(TranslatorWindowName, TranslatorTranslateDocument, a));
        CallArgs b(2);
        refused.append(Windows().CallForm(TranslatorWindowName, TranslatorPreprocessOnly, b));
        boxesAfter = Doubles().messages.boxes.size();
    };
    EXPECT_EQ(service->Translate(*doc, QString()).Result, 0);
    ASSERT_TRUE(tried);
    EXPECT_TRUE(running);
    EXPECT_EQ(refused, QList<int>({-2, -2, -2, -2}));
    EXPECT_EQ(boxesAfter, boxesBefore);
    EXPECT_FALSE(service->Running());

    Doubles().pump.onPump = nullptr;
    Document({" LoadX 1", "#FOO"});
    EXPECT_EQ(service->Translate(*doc, QString()).Result, -2);
    EXPECT_FALSE(service->Running()) << "a failed run lifts the guard";
    Document({"Top: GoTo Top"});
    EXPECT_EQ(service->Translate(*doc, QString()).Result, 0);
}

TEST_F(TranslatorServiceTest, PreprocessOnlyShowsTheTaggedText)
{
    Document({"K #EQU 5", " LoadX K"});
    editor.document = doc.get();
    EXPECT_EQ(request(TranslatorPreprocessOnly), 0);
    EXPECT_EQ(editor.shownName, "/SRC/PROG_preprocessed.mvt");
    ASSERT_FALSE(editor.shownLines.isEmpty());
    TranslationRun run(*doc, windows, files, monitor);
    ASSERT_EQ(run.PreprocessOnly({}), 0);
    EXPECT_EQ(editor.shownLines, run.Outputs().Program.TaggedLines());
    EXPECT_EQ(StripLineTag(editor.shownLines.value(1)), " LoadX K");
    EXPECT_EQ(doc->lines, (QStringList{"K #EQU 5", " LoadX K"}));
    EXPECT_FALSE(boxShown());

    editor.shownName.clear();
    Document({" LoadX 1", "#FOO"});
    editor.document = doc.get();
    EXPECT_EQ(request(TranslatorPreprocessOnly), -2);
    EXPECT_TRUE(editor.shownName.isEmpty());
    EXPECT_EQ(doc->selected.last(), 1);
    EXPECT_FALSE(service->Running());
}

TEST_F(TranslatorServiceTest, UnknownRequestsAndTheBoardsMemorySizes)
{
    test::SessionTranslator().ProgramMemoryTop = 1234;
    for (int code : {11, -1}) {
        SCOPED_TRACE(code);
        Doubles().messages.boxes.clear();
        EXPECT_EQ(request(code, QString(QChar(3))), 0);
        ASSERT_EQ(Doubles().messages.boxes.size(), 1);
        EXPECT_EQ(Doubles().messages.boxes.value(0).title, "Fatal internal error");
        EXPECT_TRUE(Doubles().messages.boxes.value(0).text.contains("55"));
    }
    Doubles().messages.boxes.clear();
    EXPECT_EQ(request(0), 0);
    EXPECT_EQ(request(TranslatorLinkStateChanged, "2"), 0);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_EQ(test::SessionTranslator().ProgramMemoryTop, 1234);
    EXPECT_FALSE(boxShown());

    request(TranslatorSetProgramMemorySize, QString(QChar(128)));
    EXPECT_EQ(test::SessionTranslator().ProgramMemoryTop, 32767);
    request(TranslatorSetProgramMemorySize, QString(QChar(0)));
    EXPECT_EQ(test::SessionTranslator().ProgramMemoryTop, 65535);
    request(TranslatorSetProgramMemorySize, "");
    EXPECT_EQ(test::SessionTranslator().ProgramMemoryTop, 65535);
    request(TranslatorSetNvemChipSize, QString(QChar(2)));
    EXPECT_EQ(test::SessionTranslator().NvemChipSize, 512);
}

TEST_F(TranslatorServiceTest, TheCompilerSectionOfTheSettingsFile)
{
    SettingsWriter first;
    service->SaveSettings(first);
    CallArgs lines = first.Lines();
    EXPECT_EQ(lines.at(7), "PROGMEMORYSIZE=65535");
    EXPECT_EQ(lines.at(8), "NVEMCHIPSIZE=0");
    EXPECT_TRUE(lines.at(9).isEmpty());

    lines[1] = "TOP=1500";
    lines[2] = "LEFT=3000";
    lines[7] = "WRITEFILEFORCAROUSEL=-1";
    lines[8] = "PROGMEMORYSIZE=32767";
    lines[9] = "NVEMCHIPSIZE=512";
    lines[10] = "COLOUR=7";
    SettingsReader section(lines);
    service->LoadSettings(section);
    EXPECT_EQ(test::SessionTranslator().ProgramMemoryTop, 32767);
    EXPECT_EQ(test::SessionTranslator().NvemChipSize, 512);
    EXPECT_TRUE(service->KeepCarouselFile());
    EXPECT_EQ(section.InvalidItem(), "COLOUR=7");

    // The requests carry the section as their arguments.
    CallArgs saved;
    EXPECT_EQ(service->CallForm(TranslatorSaveSettings, saved), 0);
    EXPECT_EQ(saved.at(1), "TOP=1500");
    EXPECT_EQ(saved.at(2), "LEFT=3000");
    EXPECT_EQ(saved.at(7), "WRITEFILEFORCAROUSEL=-1");
    EXPECT_EQ(saved.at(8), "PROGMEMORYSIZE=32767");
    EXPECT_EQ(saved.at(9), "NVEMCHIPSIZE=512");
}

// A memory size that no board can have (past the largest, below the least, no number) is the
// invalid item: the size stays as it was and the line is not written back. Wherever it stands
// among the section's lines, every other line is read.
TEST_F(TranslatorServiceTest, AMemorySizeNoBoardCanHaveIsAnInvalidItem)
{
    struct Row {
        const char* line;
        bool refused;
    };
    const Row rows[] = {
        {"PROGMEMORYSIZE=65535", false},      {"PROGMEMORYSIZE=255", false},         {"PROGMEMORYSIZE=32767", false},
        {"PROGMEMORYSIZE=65536", true},       {"PROGMEMORYSIZE=254", true},          {"PROGMEMORYSIZE=-1", true},
        {"PROGMEMORYSIZE=2147483647", true},  {"PROGMEMORYSIZE=-2147483648", true}, {"PROGMEMORYSIZE=1E30", true},
        {"PROGMEMORYSIZE=lots", true},        {"NVEMCHIPSIZE=0", false},             {"NVEMCHIPSIZE=65280", false},
        {"NVEMCHIPSIZE=65281", true},         {"NVEMCHIPSIZE=2147483647", true},     {"NVEMCHIPSIZE=-256", true},
    };
    const QStringList placement = {"TOP=1500", "LEFT=3000", "HEIGHT=360", "WIDTH=4500", "VISIBLE=False", "WINDOWSTATE=0"};
    for (const Row& row : rows) {
        const QString line = row.line;
        const bool top = line.startsWith("PROGMEMORYSIZE");
        // The other lines of the section, each with a value other than the one it has at start.
        const QStringList others = {"WRITEFILEFORCAROUSEL=-1", top ? "NVEMCHIPSIZE=512" : "PROGMEMORYSIZE=32767"};
        for (int at = 0; at <= others.size(); ++at) {
            SCOPED_TRACE(line.toStdString() + " at " + std::to_string(at));
            TranslatorState& state = test::SessionTranslator();
            state.ProgramMemoryTop = 65535;
            state.NvemChipSize = 0;
            QStringList own = others;
            own.insert(at, line);
            SettingsReader section = test::SectionReader(placement + own);
            service->LoadSettings(section);

            EXPECT_EQ(section.InvalidItem(), row.refused ? line : QString());
            EXPECT_EQ(section.Used(7 + at), !row.refused);
            const qint32 value = IniNumber(line);
            EXPECT_EQ(state.ProgramMemoryTop, top ? (row.refused ? 65535 : value) : 32767);
            EXPECT_EQ(state.NvemChipSize, top ? 512 : (row.refused ? 0 : value));
            EXPECT_TRUE(service->KeepCarouselFile());
            EXPECT_EQ(service->Placement()->Top(), 1500);

            SettingsWriter written;
            service->SaveSettings(written);
            EXPECT_EQ(written.Written().mid(6), (QStringList{"WRITEFILEFORCAROUSEL=-1",
                                                              "PROGMEMORYSIZE=" + QString::number(state.ProgramMemoryTop),
                                                              "NVEMCHIPSIZE=" + QString::number(state.NvemChipSize)}));
        }
    }
}

// A download's progress box: the caption, the percentage, hidden again as it was; the user's close
// of it cancels the download, and a close of the box at any other time cancels nothing.
TEST_F(TranslatorServiceTest, ClosingADownloadsBoxCancelsTheDownload)
{
    int cancels = 0;
    QObject::connect(service.get(), &TranslatorService::DownloadCancelled, service.get(), [&cancels] { ++cancels; });
    EXPECT_TRUE(service->CloseRequested());
    EXPECT_EQ(cancels, 0);

    request(TranslatorShowProgressBox, "Sending to Module");
    EXPECT_TRUE(boxShown());
    EXPECT_EQ(service->Caption(), "Sending to Module");
    request(TranslatorSetProgress, QString(QChar(65)));
    EXPECT_EQ(service->ProgressValue(), 65);
    request(TranslatorSetProgress, "");
    EXPECT_EQ(service->ProgressValue(), 0);
    request(TranslatorHideProgressBox);
    EXPECT_FALSE(boxShown()) << "as it was before";
    EXPECT_TRUE(service->CloseRequested());
    EXPECT_EQ(cancels, 0) << "the download's box has gone";

    service->ShowDownloadBox(QStringLiteral("Sending to Module"));
    EXPECT_TRUE(service->CloseRequested());
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(service->CloseRequested());
    EXPECT_EQ(cancels, 1) << "one close, one cancel";
}

// While the box shows a download's progress, a translation or a preprocessor run is refused with a
// box that says why: the download keeps its caption, its percentage, its box in view and the
// box's cancel. Once the download's box has gone, the translation runs.
TEST_F(TranslatorServiceTest, ATranslationWhileTheBoxShowsADownloadIsRefusedWithABox)
{
    Document({"Top: LoadX 200", " GoTo Top"});
    editor.document = doc.get();
    int cancels = 0;
    QObject::connect(service.get(), &TranslatorService::DownloadCancelled, service.get(), [&cancels] { ++cancels; });
    const QString refusal = "A program is being sent to the Morva module. Translate once that download has ended, or "
                            "close its progress box to cancel it.";
    const struct {
        const char* what;
        std::function<int()> run;
    } rows[] = {
        {"Translate", [&] { return service->Translate(*doc, QString()).Result; }},
        {"Preprocess", [&] { return service->Preprocess(*doc); }},
        {"the request to translate", [&] { return request(TranslatorTranslateDocument); }},
    };
    for (const auto& row : rows) {
        Doubles().messages.boxes.clear();
        cancels = 0;
        service->ShowDownloadBox(QStringLiteral("Sending to Module"));
        downloads.underWay = true;
        service->ShowDownloadProgress(40);
        EXPECT_EQ(row.run(), -2) << row.what;
        ASSERT_EQ(Doubles().messages.boxes.size(), 1) << row.what;
        EXPECT_EQ(Doubles().messages.boxes[0].text, refusal) << row.what;
        EXPECT_EQ(Doubles().messages.boxes[0].title, "Translating") << row.what;
        EXPECT_EQ(Doubles().messages.boxes[0].style, BoxExclamation) << row.what;
        EXPECT_EQ(service->Caption(), "Sending to Module") << row.what;
        EXPECT_EQ(service->ProgressValue(), 40) << row.what;
        EXPECT_TRUE(boxShown()) << row.what;
        EXPECT_FALSE(service->Running()) << row.what;
        EXPECT_TRUE(service->CloseRequested()) << row.what;
        EXPECT_EQ(cancels, 1) << row.what << ": the download can still be cancelled";
        downloads.underWay = false;
    }
    Doubles().messages.boxes.clear();
    EXPECT_EQ(service->Translate(*doc, QString()).Result, 0);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
}

// The link alone says whether a download is under way. A Disc ends one and leaves its progress
// box up: a translation then runs, and the box of the next download hides at its end as the box
// was before that download, not as the box left up. Also when the next download comes first.
TEST_F(TranslatorServiceTest, ABoxLeftUpByADroppedDownloadRefusesNothingAndHidesWithTheNext)
{
    Document({"Top: LoadX 200", " GoTo Top"});
    editor.document = doc.get();
    for (const bool translateBetween : {true, false}) {
        const std::string what = translateBetween ? "a translation between" : "the next download at once";
        Doubles().messages.boxes.clear();
        service->ShowDownloadBox(QStringLiteral("Sending to Module"));
        downloads.underWay = true;
        service->ShowDownloadProgress(30);
        downloads.underWay = false; // Disc: the download has ended, its box stays up
        ASSERT_TRUE(boxShown()) << what;
        if (translateBetween) {
            EXPECT_EQ(service->Translate(*doc, QString()).Result, 0) << what;
            EXPECT_TRUE(Doubles().messages.boxes.isEmpty()) << what << ": nothing is being sent";
            EXPECT_FALSE(boxShown()) << what;
        }
        service->ShowDownloadBox(QStringLiteral("Sending to Module"));
        downloads.underWay = true;
        service->ShowDownloadProgress(100);
        downloads.underWay = false;
        service->HideDownloadBox();
        EXPECT_FALSE(boxShown()) << what << ": the next download's box hides at its end";
        EXPECT_TRUE(service->CloseRequested()) << what;
    }
}
