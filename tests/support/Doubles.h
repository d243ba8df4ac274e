#pragma once
// Recording stand-ins for the services: message boxes answered from a script, the error box,
// beeps and sounds, a clock that tests move, the shell, the folder dialog and the event pump.
#include "shell/core/services/Services.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace morva::test {

struct ShownBox {
    QString text;
    int style = 0;
    QString title;
    QStringList buttons; // what the buttons say, when the box labels them
};

class RecordingMessages : public MessageService {
public:
    int MsgBox(const QString& text, int style, const QString& title) override;
    int LabelledMsgBox(const QString& text, int style, const QString& title, const QStringList& buttons) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

    QList<ShownBox> boxes;      // every message box, in order
    QList<int> answers;         // answers for the next boxes; the first button when empty
    QStringList prompts;        // every input box prompt
    QStringList inputAnswers;   // answers for the next input boxes; the default text when empty
    // Runs while a message box is up, after it is recorded (the box stays up until it returns),
    // as the user takes time to answer; a box asked meanwhile runs it too.
    std::function<void(const ShownBox&)> whileShown;
};

class RecordingErrorBox : public ErrorBoxDisplay {
public:
    void Display(const QString& message, int style, const QString& title) override;
    QList<ShownBox> shown;
    // Runs while the box is up, as whileShown of the message boxes.
    std::function<void(const ShownBox&)> whileShown;
};

class CountingSounds : public SoundService {
public:
    void Beep() override { ++beeps; }
    void PlaySound(const QString& fileName) override { played.append(fileName); }
    int beeps = 0;
    QStringList played;
};

class FakeClock : public ClockService {
public:
    QDateTime Now() const override { return now.addMSecs(elapsed); }
    qint64 MonotonicMs() const override { return elapsed; }
    void Advance(qint64 ms) { elapsed += ms; }
    QDateTime now = QDateTime(QDate(2026, 1, 2), QTime(10, 20, 30));
    qint64 elapsed = 0;
};

class RecordingShell : public ShellService {
public:
    bool OpenUrl(const QUrl& url) override
    {
        opened.append(url);
        return answer;
    }
    QList<QUrl> opened;
    bool answer = true;
};

class ScriptedFolderDialog : public FolderDialogService {
public:
    QString ExistingFolder(const QString& prompt, const QString& startFolder, bool newStyle) override;
    QString answer;
    QStringList prompts;
    QStringList startFolders;
    QList<bool> newStyles;
};

class CountingPump : public EventPump {
public:
    void DoEvents() override;
    int calls = 0;
    bool processQtEvents = true;
    std::function<void()> onPump;
};

struct TestDoubles {
    RecordingMessages messages;
    RecordingErrorBox errorBox;
    CountingSounds sounds;
    FakeClock clock;
    RecordingShell shell;
    ScriptedFolderDialog folderDialog;
    CountingPump pump;

    void Install();
};

// The doubles in force for the running test: made fresh and installed before each test.
TestDoubles& Doubles();
void ResetDoubles();

} // namespace morva::test
