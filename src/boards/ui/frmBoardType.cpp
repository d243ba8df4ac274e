#include "boards/ui/frmBoardType.h"

#include "boards/core/BoardTypeChoice.h"
#include "boards/core/BoardTypeRequests.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/WindowHelpers.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace morva {

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& rect)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(rect);
    button->setAutoDefault(false);
    return button;
}

} // namespace

frmBoardType::frmBoardType(BoardTypeChoice& choice, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), choice_(choice)
{
    // The list and the Cancel button reach a little past 1905 twips; the window shows all of them.
    SetUpFixedDialog(this, BoardTypeWindowName, QStringLiteral("Board Type"), 1935, 705);

    lstBoards_ = new QComboBox(this);
    lstBoards_->setObjectName(QStringLiteral("lstBoards"));
    lstBoards_->setGeometry(twipsRect(0, 0, 1935, 315));
    lstBoards_->setEditable(false);
    lstBoards_->setMaxVisibleItems(20);

    cmdOK_ = makeButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), twipsRect(0, 330, 852, 372));
    cmdCancel_ = makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), twipsRect(1080, 330, 852, 372));

    // Outside the window, never filled.
    lstAttributes_ = new QListWidget(this);
    lstAttributes_->setObjectName(QStringLiteral("lstAttributes"));
    lstAttributes_->setGeometry(twipsRect(2400, 360, 1695, 225));

    connect(cmdOK_, &QPushButton::clicked, this, &frmBoardType::okClicked);
    // Esc rejects the dialog as Cancel does.
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    RebuildBoardList();
    CentreForm(this);
}

int frmBoardType::CallForm(int code, CallArgs& args)
{
    (void)args;
    if (code == RebuildList)
        RebuildBoardList();
    return 0;
}

void frmBoardType::ShowModal()
{
    exec();
}

void frmBoardType::RebuildBoardList()
{
    choice_.RebuildBoardList();
    const QSignalBlocker quiet(lstBoards_);
    lstBoards_->clear();
    lstBoards_->addItems(choice_.Names());
    lstBoards_->setCurrentIndex(-1);
}

// Each showing selects the board's own model again. (Not at every activation: closing the list's
// pop-up activates the dialog again and would undo the user's pick.)
void frmBoardType::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    preselect();
}

void frmBoardType::preselect()
{
    lstBoards_->setCurrentIndex(choice_.Preselection(lstBoards_->currentIndex()));
}

void frmBoardType::okClicked()
{
    if (choice_.Choose(lstBoards_->currentIndex()))
        accept();
}

BoardTypeWindow::BoardTypeWindow(BoardIdentifier& identifier, const TargetBoard& board, const ProgramRun* run)
    : choice_(std::make_unique<BoardTypeChoice>(identifier, board, run))
{
    Windows().Register(BoardTypeWindowName, this);
}

BoardTypeWindow::~BoardTypeWindow()
{
    Windows().Unregister(BoardTypeWindowName, this);
    delete window_.data();
}

int BoardTypeWindow::CallForm(int code, CallArgs& args)
{
    // Until the dialog is made, its list is the table: the dialog fills its list from it when made.
    if (!window_ && code == frmBoardType::RebuildList) {
        choice_->RebuildBoardList();
        return 0;
    }
    return Window()->CallForm(code, args);
}

void BoardTypeWindow::ShowModal()
{
    Window()->ShowModal();
}

frmBoardType* BoardTypeWindow::Window()
{
    if (!window_)
        window_ = new frmBoardType(*choice_);
    return window_.data();
}

} // namespace morva
