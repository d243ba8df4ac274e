#include "shell/ui/QtServices.h"
#include "shell/core/services/ProgramPlugins.h"
#include "shell/core/services/Services.h"
#include "shell/core/services/SoundPlayer.h"
#include "shell/ui/WindowHelpers.h"
#include "shell/ui/frmErrorMsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace morva {

namespace {

class QtMessages : public MessageService {
public:
    int MsgBox(const QString& text, int style, const QString& title) override
    {
        return LabelledMsgBox(text, style, title, QStringList());
    }

    int LabelledMsgBox(const QString& text, int style, const QString& title, const QStringList& labels) override
    {
        QMessageBox box(BoxOwner());
        box.setWindowTitle(title);
        // The program's messages are plain text: a "<" in a line of source stays as it is, and
        // the label lays the text out without a rich-text document.
        box.setTextFormat(Qt::PlainText);
        box.setTextInteractionFlags(Qt::NoTextInteraction);
        box.setText(text);
        switch (style & 0x70) {
        case BoxCritical: box.setIcon(QMessageBox::Critical); break;
        case BoxQuestion: box.setIcon(QMessageBox::Question); break;
        case BoxExclamation: box.setIcon(QMessageBox::Warning); break;
        case BoxInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        QList<QPair<QMessageBox::StandardButton, int>> buttons;
        switch (style & 7) {
        case BoxOkCancel: buttons = {{QMessageBox::Ok, AnswerOk}, {QMessageBox::Cancel, AnswerCancel}}; break;
        case BoxAbortRetryIgnore:
            buttons = {{QMessageBox::Abort, AnswerAbort}, {QMessageBox::Retry, AnswerRetry}, {QMessageBox::Ignore, AnswerIgnore}};
            break;
        case BoxYesNoCancel:
            buttons = {{QMessageBox::Yes, AnswerYes}, {QMessageBox::No, AnswerNo}, {QMessageBox::Cancel, AnswerCancel}};
            break;
        case BoxYesNo: buttons = {{QMessageBox::Yes, AnswerYes}, {QMessageBox::No, AnswerNo}}; break;
        case BoxRetryCancel: buttons = {{QMessageBox::Retry, AnswerRetry}, {QMessageBox::Cancel, AnswerCancel}}; break;
        default: buttons = {{QMessageBox::Ok, AnswerOk}}; break;
        }
        QMessageBox::StandardButtons all;
        for (const auto& b : buttons)
            all |= b.first;
        box.setStandardButtons(all);
        // A button that says what it does shows no Yes or No sign beside it.
        for (qsizetype i = 0; i < buttons.size() && i < labels.size(); ++i) {
            QAbstractButton* button = box.button(buttons.at(i).first);
            button->setText(labels.at(i));
            button->setIcon(QIcon());
        }
        const int defaultIndex = (style & BoxDefaultButton3) ? 2 : (style & BoxDefaultButton2) ? 1 : 0;
        if (defaultIndex < buttons.size())
            box.setDefaultButton(buttons.at(defaultIndex).first);
        const auto clicked = QMessageBox::StandardButton(box.exec());
        for (const auto& b : buttons) {
            if (b.first == clicked)
                return b.second;
        }
        // Closed with the window's close button: the box's cancel answer.
        return (style & 7) == BoxOkOnly ? AnswerOk : (style & 7) == BoxYesNo ? AnswerNo : AnswerCancel;
    }

    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        QInputDialog box(BoxOwner());
        box.setWindowTitle(title);
        box.setLabelText(prompt);
        box.setTextValue(defaultText);
        FitInputBox(box);
        return box.exec() == QDialog::Accepted ? box.textValue() : QString();
    }

private:
    // A long prompt wraps, and the box stays within the screen it opens on, so its buttons can
    // always be reached.
    static void FitInputBox(QInputDialog& box)
    {
        const QScreen* screen = box.parentWidget() ? box.parentWidget()->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        const int width = qMin(qMax(box.fontMetrics().averageCharWidth() * 60, 360), area.width() * 9 / 10);
        for (QLabel* label : box.findChildren<QLabel*>()) {
            label->setWordWrap(true);
            label->setMinimumWidth(width - 40);
        }
        box.setMaximumSize(area.size());
        box.adjustSize();
    }
};

class QtErrorBox : public ErrorBoxDisplay {
public:
    void Display(const QString& message, int style, const QString& title) override
    {
        frmErrorMsgBox box(BoxOwner());
        box.Display(message, style, title);
    }
};

// Sound files play without waiting; a new sound cuts off the one still playing. Without the file
// or an audio device nothing is heard and nothing is reported. The player is a plugin
// (QtMultimedia and its audio libraries), loaded at the first sound; without it the user is told
// once.
class QtSounds : public SoundService {
public:
    void SetPlugins(ProgramPlugins& plugins) { plugins_ = &plugins; }
    void Beep() override { QApplication::beep(); }
    void PlaySound(const QString& fileName) override
    {
        if (!QFileInfo(fileName).isFile())
            return;
        if (SoundPlayer* player = plugins_->Get<SoundPlayer>(SoundPluginFile, QStringLiteral("Sounds cannot be played.")))
            player->PlayFile(fileName);
    }

private:
    ProgramPlugins* plugins_ = nullptr;
};

class DesktopShell : public ShellService {
public:
    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

class QtFolderDialog : public FolderDialogService {
public:
    QString ExistingFolder(const QString& prompt, const QString& startFolder, bool newStyle) override
    {
        QFileDialog::Options options = QFileDialog::ShowDirsOnly;
        if (!newStyle)
            options |= QFileDialog::ReadOnly; // the plain style offers no new-folder button
        return QFileDialog::getExistingDirectory(BoxOwner(), prompt, startFolder, options);
    }
};

} // namespace

void InstallQtServices(ProgramPlugins& plugins)
{
    static QtMessages messages;
    static QtErrorBox errorBox;
    static QtSounds sounds;
    static DesktopShell shell;
    static QtFolderDialog folderDialog;
    sounds.SetPlugins(plugins);
    Services& s = services();
    s.messages = &messages;
    s.errorBox = &errorBox;
    s.sounds = &sounds;
    s.shell = &shell;
    s.folderDialog = &folderDialog;
}

} // namespace morva
