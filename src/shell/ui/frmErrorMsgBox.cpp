/*
 * Shows an error message in a modal box that the user can copy from or dismiss. The constructor
 * builds the controls and their layout once; Display then fills in the message and caption and
 * blocks until the box is closed. The message is also kept as a string, which is what the copy
 * button puts on the clipboard.
 */
#include "shell/ui/frmErrorMsgBox.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/WindowHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace morva {

frmErrorMsgBox::frmErrorMsgBox(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmErrorMsgBox"));
    resize(TwipsToPixels(7905), TwipsToPixels(3195));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(TwipsToPixels(720), TwipsToPixels(720));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(TwipsToPixels(720)));

    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    txtMessage->setFont(font);

    Command2 = new QPushButton(QStringLiteral("Copy->clipboard"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("Dismiss"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);

    // The text box's row and column alone stretch, so it takes up the extra room when the box
    // grows. The button row spans both columns, and its stretch holds the two buttons at opposite
    // ends.
    auto* grid = new QGridLayout(this);
    grid->addWidget(Image1, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(txtMessage, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);

    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command2, &QPushButton::clicked, this, &frmErrorMsgBox::CopyToClipboard);
}

// The style argument is ignored. A further call replaces the message and caption of the one
// before.
void frmErrorMsgBox::Display(const QString& message, int, const QString& title)
{
    message_ = message;
    setWindowTitle(title);
    txtMessage->setPlainText(message);
    CentreForm(this);
    exec();
}

void frmErrorMsgBox::CopyToClipboard()
{
    // Copies the message as Display received it, not the text box's contents, whose line ends the
    // editor may have changed.
    QApplication::clipboard()->setText(message_);
}

} // namespace morva
