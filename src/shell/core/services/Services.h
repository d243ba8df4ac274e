#pragma once
// Everything that would block a test or depends on the machine goes through these services:
// message and input boxes, the error box window, beeps, the clock, the event pump, opening
// documents and web addresses, and the folder dialog. The program installs the Qt
// implementations at start-up; tests install recording doubles.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace morva {

// Message-box styles (buttons, icon and default button added together) and answers.
enum MsgBoxStyle : int {
    BoxOkOnly = 0,
    BoxOkCancel = 1,
    BoxAbortRetryIgnore = 2,
    BoxYesNoCancel = 3,
    BoxYesNo = 4,
    BoxRetryCancel = 5,
    BoxCritical = 16,
    BoxQuestion = 32,
    BoxExclamation = 48,
    BoxInformation = 64,
    BoxDefaultButton2 = 256,
    BoxDefaultButton3 = 512,
};

enum MsgBoxAnswer : int {
    AnswerOk = 1,
    AnswerCancel = 2,
    AnswerAbort = 3,
    AnswerRetry = 4,
    AnswerIgnore = 5,
    AnswerYes = 6,
    AnswerNo = 7,
};

// The answer of a box's first button: what a box without a window system answers.
int FirstButtonAnswer(int style);

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual int MsgBox(const QString& text, int style, const QString& title) = 0;
    // The same box with buttons that say what they do: `buttons` labels the style's buttons in
    // their order (Yes, No, Cancel ...); a button answers, and closing the box answers, as in the
    // plain box. A service without labels of its own shows the plain box.
    virtual int LabelledMsgBox(const QString& text, int style, const QString& title, const QStringList& buttons)
    {
        (void)buttons;
        return MsgBox(text, style, title);
    }
    // The typed text; empty when the user cancels.
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
};

// Shows the common error box window modally with its message and title.
class ErrorBoxDisplay {
public:
    virtual ~ErrorBoxDisplay() = default;
    virtual void Display(const QString& message, int style, const QString& title) = 0;
};

class SoundService {
public:
    virtual ~SoundService() = default;
    virtual void Beep() = 0;
    virtual void PlaySound(const QString& fileName) = 0;
};

class ClockService {
public:
    virtual ~ClockService() = default;
    virtual QDateTime Now() const = 0;
    virtual qint64 MonotonicMs() const = 0;
};

class ShellService {
public:
    virtual ~ShellService() = default;
    // Opens a web address or a local document in its default program.
    virtual bool OpenUrl(const QUrl& url) = 0;
};

class FolderDialogService {
public:
    virtual ~FolderDialogService() = default;
    // The chosen folder, or empty when cancelled.
    virtual QString ExistingFolder(const QString& prompt, const QString& startFolder, bool newStyle) = 0;
};

class EventPump {
public:
    virtual ~EventPump() = default;
    // Lets the event loop deliver what is waiting.
    virtual void DoEvents() = 0;
    // Sleeps in the event loop until something arrives or mostMs have passed, then delivers it.
    virtual void WaitForEvents(int mostMs)
    {
        (void)mostMs;
        DoEvents();
    }
};

struct Services {
    MessageService* messages;
    ErrorBoxDisplay* errorBox;
    SoundService* sounds;
    ClockService* clock;
    ShellService* shell;
    FolderDialogService* folderDialog;
    EventPump* pump;
};

// The services in force. Without a window system they are quiet defaults: boxes are written
// to standard error and answered with their first button.
Services& services();
// Back to the defaults.
void ResetServices();

// Conveniences over the services.
int MsgBox(const QString& text, int style = BoxOkOnly, const QString& title = QStringLiteral("Morva32"));
int MsgBox(const QString& text, int style, const QString& title, const QStringList& buttons);
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText = QString());
void Beep();
void DoEvents();
void WaitForEvents(int mostMs);
QDateTime Now();

} // namespace morva
