#pragma once
// The Board Type dialog: the user picks a board model from one drop-down list; OK sets the
// program up as if a board of that model had answered. Its request entry rebuilds the list, whose
// records follow the dialect in force.
#include "boards/core/BoardTypeRequests.h"
#include "shell/core/windows/ModalWindow.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowRegistry.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QComboBox;
class QListWidget;
class QPushButton;

namespace morva {

class BoardIdentifier;
class TargetBoard;
class ProgramRun;
class BoardTypeChoice;

class frmBoardType : public QDialog, public CallFormTarget, public ShowsModally {
    Q_OBJECT
public:
    // The request codes (BoardTypeRequests.h); every other code does nothing.
    enum Request : int { RebuildList = BoardTypeBuildList };

    // Builds the list and centres itself on the screen.
    explicit frmBoardType(BoardTypeChoice& choice, QWidget* parent = nullptr);

    int CallForm(int code, CallArgs& args) override;
    // Shows the dialog and returns once OK or Cancel has hidden it.
    void ShowModal() override;

    // The table anew for the dialect in force; no model is selected afterwards.
    void RebuildBoardList();

    QComboBox* lstBoards() const { return lstBoards_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void preselect();
    void okClicked();

    BoardTypeChoice& choice_;
    QComboBox* lstBoards_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    QListWidget* lstAttributes_;
};

// The Board Type dialog's place in the window registry: registered under "frmBoardType" for as
// long as it exists, it makes the dialog at the first request or showing (start-up's first
// request builds the list) and keeps that one dialog until it is destroyed.
class BoardTypeWindow : public CallFormTarget, public ShowsModally {
public:
    // run: the program's, whose switches the list follows (none: no switches).
    BoardTypeWindow(BoardIdentifier& identifier, const TargetBoard& board, const ProgramRun* run = nullptr);
    ~BoardTypeWindow() override;
    BoardTypeWindow(const BoardTypeWindow&) = delete;
    BoardTypeWindow& operator=(const BoardTypeWindow&) = delete;

    int CallForm(int code, CallArgs& args) override;
    void ShowModal() override;

    // The dialog, made now when it does not exist yet.
    frmBoardType* Window();

private:
    std::unique_ptr<BoardTypeChoice> choice_;
    QPointer<frmBoardType> window_;
};

} // namespace morva
