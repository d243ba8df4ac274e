/*
 * Shows the connection hints in a fixed-size modal dialog and records the user's choice. Both
 * buttons accept the dialog; what tells them apart is the value each first writes to
 * ShowConnectPrompt in the shared State(), so the result of exec() is not needed.
 */
#include "shell/ui/frmConnectPrompt.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/text/GreetingTexts.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/WindowHelpers.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace morva {

// These flags give a title bar without a close button. Escape still rejects the dialog and leaves
// ShowConnectPrompt as it was.
frmConnectPrompt::frmConnectPrompt(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , text1_(new QPlainTextEdit(this))
    , okButton_(new QPushButton(QStringLiteral("Thanks for the hint"), this))
    , cancelButton_(new QPushButton(QStringLiteral("I get it. Don't show this again"), this))
{
    setObjectName(QStringLiteral("frmConnectPrompt"));
    setWindowTitle(QStringLiteral("A hint or two to get you started ...."));
    setFixedSize(TwipsToPixels(5805), TwipsToPixels(6090));

    // The hints are fixed: typing into them changes nothing.
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    // Set after setReadOnly, which chooses interaction flags of its own and would replace these.
    text1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    text1_->setFont(font);
    text1_->setGeometry(TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(5535), TwipsToPixels(5175));
    text1_->setPlainText(ConnectionHintLines().join(u'\n'));

    const int buttonHeight = TwipsToPixels(375);
    // Needs the fixed size set above. In twips the top is 6090 - 120 - 375 = 5595, and the text
    // box ends at 120 + 5175 = 5295, so 300 stay free between them.
    const int buttonTop = height() - TwipsToPixels(120) - buttonHeight;
    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->setGeometry(TwipsToPixels(120), buttonTop, TwipsToPixels(2175), buttonHeight);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    const int cancelWidth = TwipsToPixels(3120);
    cancelButton_->setGeometry(width() - TwipsToPixels(120) - cancelWidth, buttonTop, cancelWidth, buttonHeight);
    okButton_->setDefault(true);

    connect(okButton_, &QPushButton::clicked, this, [this] {
        State().shell.ShowConnectPrompt = -1;
        accept();
    });
    connect(cancelButton_, &QPushButton::clicked, this, [this] {
        State().shell.ShowConnectPrompt = 0;
        accept();
    });

    CentreForm(this);
}

void ShowConnectionHints(QWidget* parent)
{
    frmConnectPrompt prompt(parent);
    prompt.exec();
}

} // namespace morva
