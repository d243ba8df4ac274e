/*
 * Keeps the one set of service pointers that the free functions here forward to, and supplies
 * quiet defaults that need no window system. The set is built on the first call of services();
 * whoever installs other implementations writes their pointers into it, and ResetServices puts the
 * defaults back. Box texts are shortened on the way through, so an implementation receives them
 * already cut.
 */
#include "shell/core/services/Services.h"
#include "shell/core/text/BoxText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

namespace morva {

int FirstButtonAnswer(int style)
{
    // The lowest three bits hold the buttons; icons and default buttons are multiples of 16 and
    // drop out. Yes/No with a question icon and the second button as default is 4 + 32 + 256 =
    // 292, and 292 & 7 is 4, so the answer is Yes.
    switch (style & 7) {
    case BoxAbortRetryIgnore:
        return AnswerAbort;
    case BoxYesNoCancel:
    case BoxYesNo:
        return AnswerYes;
    case BoxRetryCancel:
        return AnswerRetry;
    default:
        return AnswerOk;
    }
}

namespace {

class QuietMessages : public MessageService {
public:
    int MsgBox(const QString& text, int style, const QString& title) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(title), qPrintable(text));
        return FirstButtonAnswer(style);
    }
    QString InputBox(const QString&, const QString&, const QString& defaultText) override { return defaultText; }
};

class QuietErrorBox : public ErrorBoxDisplay {
public:
    void Display(const QString& message, int, const QString& title) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(title), qPrintable(message));
    }
};

class QuietSounds : public SoundService {
public:
    void Beep() override {}
    void PlaySound(const QString&) override {}
};

class SystemClock : public ClockService {
public:
    SystemClock() { timer_.start(); }
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
    // Milliseconds since this object was made, so only differences between two readings mean
    // anything; unlike Now, it does not jump when the system time is changed.
    qint64 MonotonicMs() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

class NoShell : public ShellService {
public:
    bool OpenUrl(const QUrl&) override { return false; }
};

class NoFolderDialog : public FolderDialogService {
public:
    QString ExistingFolder(const QString&, const QString&, bool) override { return QString(); }
};

class CorePump : public EventPump {
public:
    void DoEvents() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    void WaitForEvents(int mostMs) override
    {
        // Without an application object there is no event loop to sleep in, so the call returns at
        // once instead of waiting mostMs.
        if (!QCoreApplication::instance())
            return;
        // The timer only wakes the loop: what arrives first ends the sleep.
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(mostMs);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

Services defaults()
{
    // Services holds plain pointers, so the objects are static to outlive every copy of it. Later
    // calls hand out these same objects, which means a reset does not restart the clock's timer.
    static QuietMessages messages;
    static QuietErrorBox errorBox;
    static QuietSounds sounds;
    static SystemClock clock;
    static NoShell shell;
    static NoFolderDialog folderDialog;
    static CorePump pump;
    return Services{&messages, &errorBox, &sounds, &clock, &shell, &folderDialog, &pump};
}

} // namespace

Services& services()
{
    static Services current = defaults();
    return current;
}

void ResetServices()
{
    // Assigns into the existing set, so references obtained from services() stay valid and see the
    // defaults.
    services() = defaults();
}

int MsgBox(const QString& text, int style, const QString& title)
{
    // What the box quotes of the user's text is cut, so that it comes up at once.
    return services().messages->MsgBox(TextForBox(text), style, TextForBox(title));
}

int MsgBox(const QString& text, int style, const QString& title, const QStringList& buttons)
{
    return services().messages->LabelledMsgBox(TextForBox(text), style, TextForBox(title), buttons);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    // The default text is passed on uncut because it can come back as the answer.
    return services().messages->InputBox(TextForBox(prompt), TextForBox(title), defaultText);
}

void Beep()
{
    services().sounds->Beep();
}

void DoEvents()
{
    services().pump->DoEvents();
}

void WaitForEvents(int mostMs)
{
    services().pump->WaitForEvents(mostMs);
}

QDateTime Now()
{
    return services().clock->Now();
}

} // namespace morva
