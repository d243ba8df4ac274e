// The translator's progress box as a view of the service: made when first shown, never by a
// request or the settings; the bar's repaints, the close during a translation and during a
// download.
#include "AssemblerSupport.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/ui/WindowOnFirstShow.h"
#include "support/SessionTranslator.h"
#include "support/Waits.h"
#include "translator/core/TranslatorRequests.h"
#include "translator/core/TranslatorService.h"
#include "translator/ui/frmCompiler.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTest>

using namespace morva;
using namespace morva::test;

namespace {

class frmCompilerTest : public AssemblerTest {
protected:
    void SetUp() override
    {
        AssemblerTest::SetUp();
        service = std::make_unique<TranslatorService>(test::SessionTranslator(), editor);
        service->SetYieldInterval(0);
        box = MakeWindowOnFirstShow<frmCompiler>(TranslatorWindowName, *service, WindowOnFirstShow::Size::Own);
    }
    void TearDown() override
    {
        Doubles().pump.onPump = nullptr;
        box.reset();
        service.reset();
        AssemblerTest::TearDown();
    }
    int call(int code, const QString& arg1 = QString())
    {
        args = CallArgs(9);
        args[1] = arg1;
        return Windows().CallForm(TranslatorWindowName, code, args);
    }
    int translate(const QStringList& program)
    {
        Document(program);
        editor.document = doc.get();
        return call(TranslatorTranslateDocument);
    }
    // The window, made now when it was not yet.
    frmCompiler* window() { return qobject_cast<frmCompiler*>(box->Window()); }

    FakeEditor editor{windows, files};
    std::unique_ptr<TranslatorService> service;
    std::unique_ptr<WindowOnFirstShow> box;
    CallArgs args;
};

} // namespace

TEST_F(frmCompilerTest, RequestsAndTheSettingsMakeNoWindow)
{
    CallArgs lines;
    lines[1] = "TOP=1500";
    lines[2] = "LEFT=3000";
    lines[3] = "VISIBLE=False";
    lines[7] = "PROGMEMORYSIZE=32767";
    Windows().CallForm(TranslatorWindowName, TranslatorLoadSettings, lines);
    call(TranslatorSetProgramMemorySize, QString(QChar(128)));
    call(TranslatorSetNvemChipSize, QString(QChar(2)));
    call(TranslatorLinkStateChanged, "2");
    CallArgs saved;
    Windows().CallForm(TranslatorWindowName, TranslatorSaveSettings, saved);
    EXPECT_EQ(saved.at(1), "TOP=1500");
    EXPECT_EQ(box->MadeWindow(), nullptr);

    // The first box shown makes it.
    call(TranslatorShowProgressBox, "Sending to Module");
    ASSERT_NE(box->MadeWindow(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->windowTitle(), "Sending to Module");
    EXPECT_EQ(window()->windowModality(), Qt::NonModal);
}

TEST_F(frmCompilerTest, TheProgressBoxOfADownload)
{
    call(TranslatorShowProgressBox, "Sending to Module");
    frmCompiler* w = window();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Sending to Module");
    call(TranslatorSetProgress, QString(QChar(65)));
    EXPECT_EQ(w->Gauge1->value(), 65);
    call(TranslatorSetProgress, "");
    EXPECT_EQ(w->Gauge1->value(), 0);
    call(TranslatorHideProgressBox);
    EXPECT_FALSE(w->isVisible()); // as it was before
    // The box fits its progress bar.
    EXPECT_EQ(w->size(), w->Gauge1->size());
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

TEST_F(frmCompilerTest, TheBarRepaintsAtMostOnceAFrameAndEndsOnTheLastValue)
{
    call(TranslatorShowProgressBox, "Translating Pass 1");
    frmCompiler* w = window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    PaintCounter counter;
    w->Gauge1->installEventFilter(&counter);
    // A pass of a long program sets every step in far less than a frame (16 ms); on a machine
    // busy enough to take longer, still no more than one paint a frame.
    QElapsedTimer steps;
    steps.start();
    for (int value = 1; value <= 99; ++value)
        service->ShowDownloadProgress(value);
    EXPECT_LE(counter.paints, 2 + int(steps.elapsed() / 16));
    EXPECT_TRUE(WaitUntil([&] { return w->Gauge1->value() == 99; })) << "the bar shows " << w->Gauge1->value() << ", not 99";
    // The last value waiting is on the bar when the box goes.
    service->ShowDownloadProgress(40);
    service->ShowDownloadProgress(41);
    call(TranslatorHideProgressBox);
    EXPECT_EQ(w->Gauge1->value(), 41);
    w->Gauge1->removeEventFilter(&counter);
}

TEST_F(frmCompilerTest, ATranslationShowsItsProgressModally)
{
    bool modalWhileRunning = false;
    Doubles().pump.onPump = [&] {
        if (box->MadeWindow() && window()->isVisible())
            modalWhileRunning = window()->windowModality() == Qt::ApplicationModal;
    };
    ASSERT_EQ(translate({"Top: LoadX 200", " GoTo Top"}), 0);
    EXPECT_TRUE(modalWhileRunning);
    frmCompiler* w = window();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->windowModality(), Qt::NonModal);
    EXPECT_EQ(w->windowTitle(), "Translating Pass 2");
    EXPECT_EQ(w->Gauge1->value(), service->ProgressValue());
}

TEST_F(frmCompilerTest, ClosingTheBoxDuringATranslationAsksWhetherToAbandonIt)
{
    QStringList program(30, " Push");
    program << "Top: GoTo Top";
    bool asked = false;
    bool stillShown = false;
    Doubles().pump.onPump = [&] {
        if (!asked && box->MadeWindow() && window()->windowTitle() == "Translating Pass 2") {
            asked = true;
            window()->close();
            stillShown = window()->isVisible();
        }
    };
    // No: the translation goes on and the box stays.
    Doubles().messages.answers = {AnswerNo};
    EXPECT_EQ(translate(program), 0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stillShown);
    const ShownBox question = Doubles().messages.boxes.first();
    EXPECT_EQ(question.text, "Do you want to abandon this translation process?");
    EXPECT_EQ(question.title, "Changed your mind then?");
    EXPECT_EQ(question.style, BoxQuestion | BoxYesNo);

    // Yes: abandoned at the next line, the box hidden, no image.
    asked = false;
    Doubles().messages.answers = {AnswerYes};
    EXPECT_EQ(translate(program), 1);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(stillShown);
    EXPECT_TRUE(args.at(1).isEmpty());
    EXPECT_EQ(doc->lines, program);

    // Outside a translation the box simply closes.
    window()->show();
    Doubles().messages.boxes.clear();
    window()->close();
    EXPECT_FALSE(window()->isVisible());
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
}

// The user's close of a download's box reaches the service, which says DownloadCancelled.
TEST_F(frmCompilerTest, ClosingTheBoxOfADownloadCancelsIt)
{
    int cancels = 0;
    QObject::connect(service.get(), &TranslatorService::DownloadCancelled, service.get(), [&cancels] { ++cancels; });
    call(TranslatorShowProgressBox, "Sending to Module");
    EXPECT_TRUE(window()->close());
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(cancels, 1);
    window()->show();
    window()->close();
    EXPECT_EQ(cancels, 1) << "a box that shows no download cancels nothing";
}
