/*
 * Builds the Find and Replace dialogs and keeps one window of each kind between uses. The
 * SearchDialog constructor lays out the shared controls, and frmReplace then adds its own field
 * and button to that layout. OK reaches the derived class through the virtual accepted(), which
 * files the typed text, hides the dialog and passes Request() to the search functions. The free
 * functions at the end find or make the kept window for a document list; one that belongs to
 * another owner or list is deleted and made anew, and its histories go with it.
 */
#include "editor/ui/SearchDialogs.h"
#include "editor/core/HistoryList.h"
#include "editor/ui/DocumentList.h"
#include "shell/ui/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace morva {

namespace {

// An option pair is one tab stop, at its checked option: Tab lands there, so that Space does
// not flip the setting. Arrow keys still move between the two.
void tabStopAtChecked(QWidget* pair)
{
    for (QRadioButton* option : pair->findChildren<QRadioButton*>())
        option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// Makes a framed pair with the second option checked and hands the buttons back through first and
// second; the box owns them. Their names end in 0 and 1, so "optDirection" gives optDirection0 for
// Up and optDirection1 for Down. Sharing one parent is what makes the two exclusive.
QGroupBox* radioPair(QWidget* parent, const QString& title, const QString& name, QRadioButton** first,
                     const QString& firstCaption, QRadioButton** second, const QString& secondCaption)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    *first = new QRadioButton(firstCaption, box);
    (*first)->setObjectName(name + QStringLiteral("0"));
    *second = new QRadioButton(secondCaption, box);
    (*second)->setObjectName(name + QStringLiteral("1"));
    (*second)->setChecked(true);
    layout->addWidget(*first);
    layout->addWidget(*second);
    // The second option was checked before these connections existed, so the direct call below
    // sets the first focus policies. A later switch fires toggled for both options, and the last
    // signal leaves the policies matching the final state.
    for (QRadioButton* option : {*first, *second})
        QObject::connect(option, &QRadioButton::toggled, box, [box] { tabStopAtChecked(box); });
    tabStopAtChecked(box);
    return box;
}

QComboBox* historyCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    // Return adds no item by itself; fileInHistory fills the list from the history.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The text searched is the text typed, case and all: no completion from the history, which
    // matches without regard to case and would put a history entry in its place on Return.
    combo->setCompleter(nullptr);
    combo->setMinimumContentsLength(30);
    return combo;
}

} // namespace

SearchDialog::SearchDialog(DocumentList& documents, QWidget* parent, const QString& name, const QString& caption,
                           const QString& cursorCaption)
    : QDialog(parent)
    , documents_(documents)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    fields_ = new QGridLayout;
    // The grid goes in while still empty, so that rows added later, those of frmReplace too,
    // appear above the options and the buttons.
    layout->addLayout(fields_);
    comboText = historyCombo(this, "comboText");
    auto* label = new QLabel(QStringLiteral("Fi&nd What:"), this);
    label->setBuddy(comboText);
    addRow(label, comboText);

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    auto* optionsLayout = new QVBoxLayout(options);
    chkCase = new QCheckBox(QStringLiteral("Match &Case"), options);
    chkCase->setObjectName(QStringLiteral("chkCase"));
    chkWholeWords = new QCheckBox(QStringLiteral("&Whole Words Only"), options);
    chkWholeWords->setObjectName(QStringLiteral("chkWholeWords"));
    optionsLayout->addWidget(chkCase);
    optionsLayout->addWidget(chkWholeWords);

    auto* frames = new QHBoxLayout;
    frames->addWidget(options);
    optionPairs_ << radioPair(this, QStringLiteral("Direction"), QStringLiteral("optDirection"), &optDirectionUp,
                              QStringLiteral("&Up"), &optDirectionDown, QStringLiteral("&Down"));
    optionPairs_ << radioPair(this, QStringLiteral("Origin"), QStringLiteral("optOrigin"), &optOriginEntire,
                              QStringLiteral("&Entire Scope"), &optOriginCursor, cursorCaption);
    for (QWidget* pair : optionPairs_)
        frames->addWidget(pair);
    layout->addLayout(frames);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    // The button row has to stay the last item of this layout: frmReplace looks for it there.
    layout->addLayout(buttons);

    connect(comboText, &QComboBox::editTextChanged, this, &SearchDialog::textChanged);
    // The call is made at click time, when the derived class's accepted() is in place; in this
    // constructor it is still pure virtual.
    connect(cmdOK, &QPushButton::clicked, this, [this] { accepted(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::hide);
    // The combo starts empty, so this call disables OK before anything is typed.
    textChanged();
}

// The tab order is settled at show time, which takes in the controls that frmReplace adds after
// this class's constructor has run.
void SearchDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Both options of a pair take their places in the order, then only the checked one stays a
    // tab stop.
    for (QWidget* pair : optionPairs_) {
        for (QRadioButton* option : pair->findChildren<QRadioButton*>())
            option->setFocusPolicy(Qt::StrongFocus);
    }
    OrderTabsTopToBottom(this);
    for (QWidget* pair : optionPairs_)
        tabStopAtChecked(pair);
}

void SearchDialog::addRow(QWidget* label, QWidget* field)
{
    const int row = fields_->rowCount();
    fields_->addWidget(label, row, 0);
    fields_->addWidget(field, row, 1);
}

void SearchDialog::textChanged()
{
    cmdOK->setEnabled(!comboText->currentText().isEmpty());
}

// Not virtual: a call through a SearchDialog reference leaves the replacement empty, even for a
// Replace dialog.
SearchRequest SearchDialog::Request() const
{
    SearchRequest r;
    r.findText = comboText->currentText();
    r.matchCase = chkCase->isChecked();
    r.wholeWords = chkWholeWords->isChecked();
    r.up = optDirectionUp->isChecked();
    r.entireScope = optOriginEntire->isChecked();
    return r;
}

void SearchDialog::fileInHistory(QComboBox* combo, QStringList& history)
{
    // Copied first, because clear() below empties the edit field too.
    const QString text = combo->currentText();
    PushHistoryItem(history, text);
    // Without the blocker, clearing and refilling would send editTextChanged and switch the
    // buttons off and on. The text ends as it began, so their state still fits.
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItems(history);
    // Adding items to an empty combo selects the first one, so the typed text is put back last.
    combo->setEditText(text);
}

frmFind::frmFind(DocumentList& documents, QWidget* parent)
    : SearchDialog(documents, parent, QStringLiteral("frmFind"), QStringLiteral("Find"), QStringLiteral("&From Cursor"))
{
}

void frmFind::accepted()
{
    if (comboText->currentText().isEmpty())
        return;
    fileInHistory(comboText, findHistory_);
    // Hidden before the search, which may put up the "Cannot find" box. The controls keep their
    // values, so Request() can still read them.
    hide();
    FindInEditor(List(), Request(), false);
}

frmReplace::frmReplace(DocumentList& documents, QWidget* parent)
    : SearchDialog(documents, parent, QStringLiteral("frmReplace"), QStringLiteral("Replace"), QStringLiteral("&From cursor"))
{
    comboNewText = historyCombo(this, "comboNewText");
    auto* label = new QLabel(QStringLiteral("&New Text:"), this);
    label->setBuddy(comboNewText);
    addRow(label, comboNewText);

    cmdReplaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
    cmdReplaceAll->setObjectName(QStringLiteral("cmdReplaceAll"));
    // The base row holds the stretch, OK and Cancel at 0, 1 and 2, so inserting at the index of
    // Cancel gives OK, Replace All, Cancel.
    if (auto* buttons = qobject_cast<QBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout()))
        buttons->insertWidget(buttons->indexOf(cmdCancel), cmdReplaceAll);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &frmReplace::replaceAll);
    // The base class's textChanged() handles OK alone, so Replace All follows the find text
    // through its own connection, and is set once here for the empty start.
    const auto follow = [this] { cmdReplaceAll->setEnabled(!comboText->currentText().isEmpty()); };
    connect(comboText, &QComboBox::editTextChanged, this, follow);
    follow();
}

SearchRequest frmReplace::Request() const
{
    SearchRequest r = SearchDialog::Request();
    r.replacement = comboNewText->currentText();
    return r;
}

void frmReplace::showEvent(QShowEvent* event)
{
    SearchDialog::showEvent(event);
    comboText->setFocus();
}

// Replaces one occurrence: the true passed to FindInEditor is what sets it apart from Find. An
// empty new text is allowed and deletes the occurrence.
void frmReplace::accepted()
{
    if (comboText->currentText().isEmpty())
        return;
    fileInHistory(comboText, findHistory_);
    fileInHistory(comboNewText, newTextHistory_);
    hide();
    FindInEditor(List(), Request(), true);
}

// Takes the same steps as OK but replaces throughout the document. The Origin option does not
// narrow that; it decides whether the status bar may note a wrap.
void frmReplace::replaceAll()
{
    if (comboText->currentText().isEmpty())
        return;
    fileInHistory(comboText, findHistory_);
    fileInHistory(comboNewText, newTextHistory_);
    hide();
    ReplaceAllInEditor(List(), Request());
}

namespace {

// Gives the kept dialog if it still fits the list and its main window, else a new one. The
// QPointer turns null when the owner deletes the dialog, so a stale pointer is never compared.
template <typename Dialog>
Dialog* programDialog(QPointer<Dialog>& kept, DocumentList& documents)
{
    QWidget* owner = documents.MainWindow();
    // A dialog of a main window that has gone goes with it; a new main window or list gets its own.
    if (kept && (kept->parentWidget() != owner || &kept->List() != &documents)) {
        delete kept.data();
        kept = nullptr;
    }
    if (!kept)
        kept = new Dialog(documents, owner);
    return kept;
}

template <typename Dialog>
void showInFront(Dialog* dialog)
{
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->comboText->setFocus();
    // Selected so that typing replaces the previous search text; the line edit exists because
    // historyCombo makes the combo editable.
    dialog->comboText->lineEdit()->selectAll();
}

// One pointer shared by FindDialog and MadeFindDialog, so that both speak of the same window.
QPointer<frmFind>& findDialog()
{
    static QPointer<frmFind> dialog;
    return dialog;
}

} // namespace

frmFind* FindDialog(DocumentList& documents)
{
    return programDialog(findDialog(), documents);
}

// Applies the same owner and list test as programDialog, but a dialog that does not fit is left
// alone and null returned.
frmFind* MadeFindDialog(const DocumentList& documents)
{
    frmFind* dialog = findDialog();
    return dialog && &dialog->List() == &documents && dialog->parentWidget() == documents.MainWindow() ? dialog
                                                                                                        : nullptr;
}

frmReplace* ReplaceDialog(DocumentList& documents)
{
    static QPointer<frmReplace> dialog;
    return programDialog(dialog, documents);
}

void ShowFindDialog(DocumentList& documents)
{
    showInFront(FindDialog(documents));
}

void ShowReplaceDialog(DocumentList& documents)
{
    showInFront(ReplaceDialog(documents));
}

} // namespace morva
