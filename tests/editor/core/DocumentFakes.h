/*
 * Stands in for the text control, the window and the simulator behind the three interfaces that an
 * editor document and its commands use, so that they run without a screen. A test sets public
 * fields such as the caret, the caption or the answers beforehand, and afterwards reads the fields
 * and lists that the calls changed. A marker change travels back through FakeText's onChange,
 * which does nothing until a test connects it to the document. The recording lists only grow, so a
 * test that looks at one step clears them first.
 */
#pragma once
// An editor document's text and window held in memory, and a simulator run that records what
// reached it.
#include "editor/core/DocumentRun.h"
#include "editor/core/DocumentText.h"
#include "editor/core/DocumentWindow.h"

#include <QFile>
#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>

namespace morva::test {

class FakeText : public DocumentText {
public:
    explicit FakeText(QStringList text = {}) : lines(std::move(text)) {}

    int LineCount() const override { return int(lines.size()); }
    // An index outside the text gives an empty string.
    QString LineText(int index) const override { return lines.value(index); }
    int CaretLine() const override { return caret; }
    // Moves are recorded and the index is not checked, unlike SelectLine, which ignores lines
    // outside the text and leaves no record. With two lines, SelectLine(2) keeps the caret where
    // it is.
    void GoToLine(int index) override
    {
        caret = index;
        caretMoves.append(index);
    }
    void SelectLine(int line, bool) override
    {
        if (line >= 0 && line < LineCount())
            caret = line;
    }
    int HighlightedLine() const override { return highlighted; }
    void SetHighlightedLine(int line) override { highlighted = line; }
    void ShowHighlightedLine() override {}
    bool HasBookmark(int line) const override { return bookmarks.contains(line); }
    void ToggleBookmark(int line) override
    {
        // remove() tells whether the mark was there, so a set mark is cleared and a missing one is
        // added with one lookup each.
        if (!bookmarks.remove(line))
            bookmarks.insert(line);
        // The control reports a marker change as a change of the text.
        if (onChange)
            onChange();
    }
    bool ReadOnly() const override { return readOnly; }
    bool Modified() const override { return modified; }
    // Does not call onChange, so a change handler may set the flag without calling itself again.
    void SetModified(bool value) override { modified = value; }
    // The lines with CR LF between them; `writeError` set: the write fails with it.
    bool WriteCopy(const QString& path, QString* error) const override
    {
        QFile file(path);
        // A scripted error is checked first, so in that case the file is neither created nor
        // emptied.
        if (!writeError.isEmpty() || !file.open(QIODevice::WriteOnly)) {
            if (error)
                *error = writeError.isEmpty() ? file.errorString() : writeError;
            return false;
        }
        // The last line gets no line end. Characters outside Latin-1 do not survive, and an empty
        // text writes 0 bytes, which still counts as success.
        return file.write(lines.join(QStringLiteral("\r\n")).toLatin1()) >= 0;
    }

    QStringList lines;
    int caret = 0;
    QList<int> caretMoves;
    int highlighted = -1;
    QSet<int> bookmarks;
    bool readOnly = false;
    bool modified = false;
    QString writeError;
    std::function<void()> onChange;
};

// Most requests leave a short word in `calls`, so tests check what was asked of the window by
// looking for that word.
class FakeWindow : public DocumentWindow {
public:
    int Slot() const override { return slot; }
    QString Caption() const override { return caption; }
    void SetCaption(const QString& text) override { caption = text; }
    void UpdateStatusBar() override { calls.append(QStringLiteral("status")); }
    void SetEditingEnabled(bool enabled) override { calls.append(enabled ? "editing on" : "editing off"); }
    void UpdateTranslateMenus() override { calls.append(QStringLiteral("menus")); }
    void FocusEditor() override { calls.append(QStringLiteral("focus")); }
    void TakeBackInput() override { calls.append(QStringLiteral("input back")); }
    bool CurrentDocumentReadOnly() const override { return currentReadOnly; }
    QString AskSaveAsName() override
    {
        calls.append(QStringLiteral("save as"));
        return saveAsAnswer;
    }
    // Gives the same answer as AskSaveAsName; only the word in `calls` tells which of the two
    // questions was put.
    QString AskFileNameAsChosen() override
    {
        calls.append(QStringLiteral("save as chosen"));
        return saveAsAnswer;
    }
    // Nothing reaches the disk: the path is recorded, and `writes` decides the answer.
    bool WriteSource(const QString& path) override
    {
        calls.append(QStringLiteral("write ") + path);
        return writes;
    }
    QString MainWindowCaption() const override { return mainCaption; }
    void SetMainWindowCaption(const QString& text) override
    {
        mainCaption = text;
        mainCaptions.append(text);
    }
    // The path must match an entry exactly, letter case included.
    bool OpenElsewhere(const QString& path) const override { return openElsewhere.contains(path); }
    void ShowBreakCaption(bool running) override { calls.append(running ? "break caption" : "breakpoint caption"); }
    void ShowPermRecallMode(int mode) override { calls.append(QStringLiteral("perm ") + QString::number(mode)); }
    void LetTutorialFollow() override {}

    int slot = 1;
    // Together with an empty path this makes a new document an untitled one.
    QString caption = QStringLiteral("Untitled:1");
    QStringList calls;
    bool currentReadOnly = false;
    QString saveAsAnswer;
    QStringList openElsewhere;
    bool writes = true;                         // WriteSource succeeds
    QString mainCaption = QStringLiteral("EDIT");
    QStringList mainCaptions;                   // every caption the main window was given
};

class FakeRun : public DocumentRun {
public:
    void Run(RunCommand command) override { commands.append(command); }
    int LineService(int mode, CallArgs& record) override
    {
        modes.append(mode);
        // The text and the 2 returned are fixed marks by which a test sees that its own record
        // came through.
        record[1] = QStringLiteral("served");
        return 2;
    }
    // Gives 1 for the first step, 2 for the second and so on, so the answer also shows how often
    // it was called.
    int StepLine() override { return ++steps; }
    void RebuildSimulationContext() override { ++rebuilds; }
    void SetPermRecallMode(int) override {}
    void HighlightCaretLine() override {}
    void KeyPressed() override {}
    bool InTaskQueue() const override { return false; }

    QList<RunCommand> commands;
    QList<int> modes;
    int steps = 0;
    int rebuilds = 0;
};

} // namespace morva::test
