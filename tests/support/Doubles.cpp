/*
 * Keeps one replaceable set of service doubles and points the service table at its members. Calls
 * made through the table are recorded in that set, where a test scripts answers beforehand and
 * reads the records afterwards. ResetDoubles must run before the first use, since creating the set
 * does not install it.
 */
#include "support/Doubles.h"

#include <QCoreApplication>
#include <memory>

namespace morva::test {

namespace {

std::unique_ptr<TestDoubles>& current()
{
    static std::unique_ptr<TestDoubles> d = std::make_unique<TestDoubles>();
    return d;
}

} // namespace

int RecordingMessages::MsgBox(const QString& text, int style, const QString& title)
{
    return LabelledMsgBox(text, style, title, QStringList());
}

int RecordingMessages::LabelledMsgBox(const QString& text, int style, const QString& title, const QStringList& buttons)
{
    boxes.append(ShownBox{text, style, title, buttons});
    if (whileShown) {
        const ShownBox box = boxes.last(); // the list may grow meanwhile
        whileShown(box);
    }
    // Taken only after whileShown returns, so a box asked meanwhile is answered first: with
    // answers 6 and 7, the inner box gets 6 and this one 7.
    return answers.isEmpty() ? FirstButtonAnswer(style) : answers.takeFirst();
}

QString RecordingMessages::InputBox(const QString& prompt, const QString&, const QString& defaultText)
{
    prompts.append(prompt);
    return inputAnswers.isEmpty() ? defaultText : inputAnswers.takeFirst();
}

void RecordingErrorBox::Display(const QString& message, int style, const QString& title)
{
    shown.append(ShownBox{message, style, title, {}});
    if (whileShown) {
        const ShownBox box = shown.last();
        whileShown(box);
    }
}

QString ScriptedFolderDialog::ExistingFolder(const QString& prompt, const QString& startFolder, bool newStyle)
{
    prompts.append(prompt);
    startFolders.append(startFolder);
    newStyles.append(newStyle);
    return answer;
}

void CountingPump::DoEvents()
{
    ++calls;
    if (processQtEvents && QCoreApplication::instance())
        QCoreApplication::processEvents();
    if (onPump)
        onPump();
}

void TestDoubles::Install()
{
    // The table gets plain addresses into this set, so they dangle once the set is destroyed.
    Services& s = services();
    s.messages = &messages;
    s.errorBox = &errorBox;
    s.sounds = &sounds;
    s.clock = &clock;
    s.shell = &shell;
    s.folderDialog = &folderDialog;
    s.pump = &pump;
}

TestDoubles& Doubles()
{
    return *current();
}

void ResetDoubles()
{
    ResetServices();
    // Destroys the old set, so references kept from Doubles() end here.
    current() = std::make_unique<TestDoubles>();
    current()->Install();
}

} // namespace morva::test
