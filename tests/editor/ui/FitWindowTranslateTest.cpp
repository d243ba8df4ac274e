// The thermistor fit window shown inside a real translation, started as the editor's Translate
// and Pre-process start it: the user answers it through the window system (where a modal box
// would block the answer) and by closing it as a window manager does; however the translation
// ends, the next one runs.
#include "TranslatingEditorFixture.h"
#include "support/SessionTranslator.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorDocuments.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmNotePad.h"
#include "hash/core/HashCommands.h"
#include "hash/ui/frmThermistorHash.h"
#include "instructions/core/VocabularyRows.h"
#include "shell/core/services/Services.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"
#include "support/TestEnvironment.h"
#include "translator/core/LabelTable.h"
#include "translator/core/TranslatorState.h"
#include "translator/ui/frmCompiler.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QUuid>
#include <QWindow>
#include <functional>
#include <memory>

using namespace morva;
using namespace morva::test;

namespace {

const QByteArray Program = "#THERMISTOR Params(10000, 3840) Theta(1) Feed(5, 5, 10000) RangeC(0, 100) Order(5) Display(10)\r\n"
                           "Main: GoTo Main\r\n";

class FitWindowTranslate : public TranslatingEditorFixture {
protected:
    void SetUp() override
    {
        fitWindow = std::make_unique<frmThermistorHash>();
        hashCommands = std::make_unique<HashCommands>(fitWindow.get());
        SetUpEditor(29, "fit", {.hashCommands = hashCommands.get()});
        source = Open("Therm.mvt", Program);
        ASSERT_NE(source, nullptr);
        sourceSlot = documents.CurrentDocument();
    }
    void TearDown() override
    {
        TranslatingEditorFixture::TearDown();
        hashCommands.reset();
        fitWindow.reset();
    }

    QPushButton* button(const char* name) { return fitWindow->findChild<QPushButton*>(QString::fromLatin1(name)); }

    // A click as the window system delivers it: to the fit window's own window, where a modal
    // box shown after it would stop it.
    void clickThroughWindowSystem(const char* name)
    {
        QPushButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(fitWindow->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          b->mapTo(fitWindow.get(), b->rect().center()));
    }

    // Runs `command` while `answer` is given to the fit window once it shows; when the answer
    // does not end the wait within a number of passes, "Stop translating" is pressed directly so
    // that the test ends, and `unanswered` tells it.
    void runAnswering(const std::function<void()>& command, const std::function<void()>& answer)
    {
        shownCount = 0;
        unanswered = false;
        bool answered = false;
        int passesAfter = 0;
        Doubles().pump.onPump = [&] {
            if (!answered) {
                if (fitWindow->isVisible()) {
                    answered = true;
                    ++shownCount;
                    answer();
                }
                return;
            }
            // Neither choice made: the window still waits for one.
            const bool waiting = !fitWindow->ContinueChosen() && !fitWindow->StopChosen();
            if (waiting && ++passesAfter > 40 && !unanswered) {
                unanswered = true;
                button("cmdCancel")->click();
            }
        };
        // The program's own window is the active one (a finished Pre-process opens another).
        for (QMdiSubWindow* sub : area->subWindowList()) {
            if (sub->widget() == source || sub->isAncestorOf(source))
                area->setActiveSubWindow(sub);
        }
        EXPECT_EQ(documents.CurrentDocument(), sourceSlot);
        command();
        Doubles().pump.onPump = nullptr;
    }

    std::unique_ptr<frmThermistorHash> fitWindow;
    std::unique_ptr<HashCommands> hashCommands;
    frmNotePad* source = nullptr;
    int sourceSlot = 0;
    int shownCount = 0;
    bool unanswered = false;
};

} // namespace

TEST_F(FitWindowTranslate, TheUserAnswersTheFitWindowWhicheverCommandTranslates)
{
    enum class Command { Translate, Preprocess };
    struct Case {
        const char* what;
        Command command;
        std::function<void()> answer;
        bool continues;
    };
    const Case cases[] = {
        {"Continue clicked", Command::Translate, [&] { clickThroughWindowSystem("cmdContinue"); }, true},
        {"Stop clicked", Command::Translate, [&] { clickThroughWindowSystem("cmdCancel"); }, false},
        {"Esc", Command::Translate, [&] { QTest::keyClick(fitWindow->windowHandle(), Qt::Key_Escape); }, true},
        {"sandbox opened, then Continue", Command::Translate,
         [&] {
             clickThroughWindowSystem("cmdSandBox");
             EXPECT_TRUE(fitWindow->SandboxOpen());
             clickThroughWindowSystem("cmdContinue");
         },
         true},
        // Closed as a window manager closes it (its close box, Alt+F4): the window answers as Esc.
        {"closed", Command::Translate, [&] { fitWindow->windowHandle()->close(); }, true},
        {"closed during Pre-process", Command::Preprocess, [&] { fitWindow->windowHandle()->close(); }, true},
        {"Stop clicked during Pre-process", Command::Preprocess, [&] { clickThroughWindowSystem("cmdCancel"); }, false},
        {"Continue clicked during Pre-process", Command::Preprocess, [&] { clickThroughWindowSystem("cmdContinue"); }, true},
        // After every way the earlier translations ended, Translate still runs.
        {"Continue clicked at the end", Command::Translate, [&] { clickThroughWindowSystem("cmdContinue"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<int> size;
        const qsizetype slotsBefore = documents.OpenSlots().size();
        runAnswering(
            [&] {
                if (c.command == Command::Translate)
                    size = source->Translate(1);
                else
                    source->mnuFPreprocess_Click();
            },
            c.answer);
        EXPECT_EQ(shownCount, 1) << "the fit window shows once per command";
        EXPECT_FALSE(unanswered) << "the answer did not reach the fit window";
        EXPECT_FALSE(fitWindow->isVisible());
        EXPECT_EQ(fitWindow->windowModality(), Qt::NonModal);
        EXPECT_FALSE(compiler->isVisible()) << "the progress box is gone";
        EXPECT_FALSE(test::SessionTranslator().TranslationActive);
        if (c.command == Command::Translate) {
            ASSERT_TRUE(size.has_value());
            if (c.continues)
                EXPECT_GT(*size, 0);
            else
                EXPECT_LT(*size, 0);
        } else {
            // A finished Pre-process shows its text in a window of its own.
            EXPECT_EQ(documents.OpenSlots().size(), slotsBefore + (c.continues ? 1 : 0));
        }
    }
}
