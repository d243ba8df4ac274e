#pragma once
// The Find and Replace dialogs of the Search menu. Each is one window for the whole program,
// shown without blocking (it stays on top of the main window, and an editor window that takes
// the focus brings a visible Find dialog to the front). OK is enabled only while there is text
// to find; OK files the texts at the top of their histories, hides the dialog and searches the
// current document.
#include "editor/ui/SearchInEditor.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QPushButton;
class QRadioButton;

namespace morva {

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    QComboBox* comboText = nullptr;
    QCheckBox* chkCase = nullptr;
    QCheckBox* chkWholeWords = nullptr;
    QRadioButton* optDirectionUp = nullptr;   // optDirection(0)
    QRadioButton* optDirectionDown = nullptr; // optDirection(1)
    QRadioButton* optOriginEntire = nullptr;  // optOrigin(0)
    QRadioButton* optOriginCursor = nullptr;  // optOrigin(1)
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The history of the find text, newest first.
    const QStringList& FindHistory() const { return findHistory_; }

    // The search the dialog's settings describe.
    SearchRequest Request() const;
    // The editor windows the dialog searches.
    DocumentList& List() const { return documents_; }

protected:
    SearchDialog(DocumentList& documents, QWidget* parent, const QString& name, const QString& caption, const QString& cursorCaption);
    // Adds the controls of a derived dialog above the buttons.
    void addRow(QWidget* label, QWidget* field);
    // Files the text at the top of the combo's history.
    static void fileInHistory(QComboBox* combo, QStringList& history);
    virtual void accepted() = 0;
    void showEvent(QShowEvent* event) override;

    QStringList findHistory_;

private:
    DocumentList& documents_;
    void textChanged();
    QGridLayout* fields_ = nullptr;
    QList<QWidget*> optionPairs_; // the Direction and Origin frames
};

class frmFind : public SearchDialog {
    Q_OBJECT
public:
    explicit frmFind(DocumentList& documents, QWidget* parent = nullptr);

protected:
    void accepted() override;
};

class frmReplace : public SearchDialog {
    Q_OBJECT
public:
    explicit frmReplace(DocumentList& documents, QWidget* parent = nullptr);

    QComboBox* comboNewText = nullptr;
    QPushButton* cmdReplaceAll = nullptr;
    const QStringList& NewTextHistory() const { return newTextHistory_; }
    SearchRequest Request() const;

protected:
    void showEvent(QShowEvent* event) override;
    void accepted() override;

private:
    void replaceAll();
    QStringList newTextHistory_;
};

// The Find and Replace dialogs of the list, made at their first use with its main window as owner.
frmFind* FindDialog(DocumentList& documents);
frmReplace* ReplaceDialog(DocumentList& documents);
// The list's Find dialog when it has been made, without making it; null otherwise.
frmFind* MadeFindDialog(const DocumentList& documents);
// Shows the dialog in front, its find text focused.
void ShowFindDialog(DocumentList& documents);
void ShowReplaceDialog(DocumentList& documents);

} // namespace morva
