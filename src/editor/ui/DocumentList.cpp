/*
 * Keeps the open editor windows in numbered slots and tracks which one is current, along with the
 * preferences, status bar and main window caption they share. A new window takes a slot, gets its
 * run, command parts and menu windows, and joins the workspace if there is one; freeing the slot
 * hides it from Document() and hands current_ to another window. Current() follows current_, while
 * Active() asks the workspace, and some methods try Active() first and fall back to Current().
 * board_ must be set before a slot is allocated.
 */
#include "editor/ui/DocumentList.h"
#include "editor/core/DocumentFields.h"
#include "editor/core/EditorPreferences.h"
#include "editor/core/EditorState.h"
#include "editor/core/StatusBarTexts.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/EditorDialogs.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/WindowRegistry.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPalette>
#include <QTimer>
#include <utility>

namespace morva {

namespace {

// The font preferences hold truth as -1 and 0; ApplyEditorFont reads anything but 0 as true.
int truthFlag(bool value)
{
    return value ? -1 : 0;
}

void showStatus(DocumentList& list, const StatusBarTexts& texts)
{
    QWidget* mainWindow = list.MainWindow();
    if (!mainWindow)
        return;
    // The labels are looked up by name on each call, and one that is absent is passed over.
    auto* insert = mainWindow->findChild<QLabel*>(QStringLiteral("labelInsert"));
    auto* position = mainWindow->findChild<QLabel*>(QStringLiteral("labelPosition"));
    if (texts.blank) {
        if (insert)
            insert->setText(QString());
        if (position)
            position->setText(QString());
        list.SetMainCaption(texts.caption);
        return;
    }
    if (insert) {
        insert->setText(texts.insertText);
        insert->setAlignment(Qt::AlignCenter);
        // The red back colour shows only while the field is opaque.
        QPalette palette = insert->palette();
        palette.setColor(QPalette::Window, QColor(255, 0, 0));
        insert->setPalette(palette);
        insert->setAutoFillBackground(texts.opaque);
        insert->update();
    }
    list.SetMainCaption(texts.caption);
    if (position)
        position->setText(texts.positionText);
}

} // namespace

void DocumentList::Attach(QMdiArea* workspace)
{
    workspace_ = workspace;
}

QWidget* DocumentList::MainWindow() const
{
    return workspace_ ? workspace_->window() : nullptr;
}

int DocumentList::AllocateDocumentSlot()
{
    // Read before Allocate changes the answer: only the first window becomes current in this
    // method.
    const bool first = !slots_.Exists();
    const int slot = slots_.Allocate();
    // Slot n sits at index n - 1, so slot 3 needs a list of at least 3 entries.
    while (windows_.size() < slot)
        windows_.append(nullptr);

    // A closed window is gone; its slot gets a window loaded afresh.
    Q_ASSERT(board_);
    auto* window = new frmNotePad(*this);
    if (runFactory_)
        window->SetRun(runFactory_->MakeRun(window->Document(), *window));
    window->Commands().SetParts(commandParts_);
    window->Document().SetRunFlag(run_);
    window->SetMenuWindows(menuWindows_);
    window->SetUnhandledCommands(unhandled_);
    if (workspace_)
        workspace_->addSubWindow(window);
    window->SetTag(QString::number(slot));
    windows_[slot - 1] = window;
    if (first)
        current_ = slot;
    return slot;
}

void DocumentList::AfterOpening(std::function<void()> action)
{
    if (opening_ == 0)
        action();
    else
        afterOpening_.append(std::move(action));
}

void DocumentList::openingEnded(const QString& file)
{
    if (!file.isEmpty())
        filesOpening_.removeOne(file);
    // Openings can nest: with two under way, the first end lowers the count to 1 and the kept
    // actions wait for the second.
    if (--opening_ > 0)
        return;
    QObject* context = workspace_ ? static_cast<QObject*>(workspace_.data()) : QCoreApplication::instance();
    // The list is emptied before the actions are queued, and each runs from the event loop rather
    // than inside this call. Qt drops them if the context object is gone by then.
    for (std::function<void()>& action : std::exchange(afterOpening_, {}))
        QTimer::singleShot(0, context, std::move(action));
}

void DocumentList::FreeDocumentSlot(int slot)
{
    if (slot < 1 || slot > slots_.Count())
        return;
    // Freed first, so that the search for the next current window below no longer finds the
    // closing one through Document() or SlotsInUse(). Its entry stays in windows_.
    slots_.Free(slot);
    frmNotePad* closing = windows_.value(slot - 1);
    if (closing)
        Windows().UnregisterDocument(slot, closing);

    if (current_ != slot)
        return;
    current_ = 0;
    // The window the workspace last had active before this one.
    if (workspace_) {
        const auto history = workspace_->subWindowList(QMdiArea::ActivationHistoryOrder);
        // Qt lists the latest activation last, hence the walk from the end. A window counts only
        // while its slot is in use and still holds that very window.
        for (auto it = history.crbegin(); it != history.crend(); ++it) {
            auto* window = qobject_cast<frmNotePad*>(*it);
            if (window && window != closing && slots_.InUse(window->Slot()) && Document(window->Slot()) == window) {
                current_ = window->Slot();
                return;
            }
        }
    }
    // With no candidate in the workspace, the last slot in use takes over; with none open,
    // current_ stays 0.
    const QList<int> open = slots_.SlotsInUse();
    if (!open.isEmpty())
        current_ = open.constLast();
}

bool DocumentList::AnyUnsavedDocument() const
{
    for (int slot : slots_.SlotsInUse()) {
        if (frmNotePad* window = Document(slot); window && FlagSet(window->Document().Fields().ChangedSinceSave))
            return true;
    }
    return false;
}

frmNotePad* DocumentList::Document(int slot) const
{
    if (slots_.IsFree(slot))
        return nullptr;
    // value() gives null for an index outside the list, so a current_ of 0 means no window.
    return windows_.value(slot - 1);
}

frmNotePad* DocumentList::Current() const
{
    return Document(current_);
}

frmNotePad* DocumentList::Active() const
{
    if (!workspace_)
        return nullptr;
    auto* window = qobject_cast<frmNotePad*>(workspace_->activeSubWindow());
    // A window the workspace still has active after its slot was freed does not count.
    if (!window || Document(window->Slot()) != window)
        return nullptr;
    return window;
}

void DocumentList::Reset()
{
    // After this, board_ must be set again before AllocateDocumentSlot and labels_ before
    // SymbolLabels, as both assert them.
    slots_.Clear();
    current_ = 0;
    values_ = EditorState();
    preferences_ = EditorPreferenceValues();
    pageSettings_ = PrintSettings();
    tourOffer_ = QuickTourOffer();
    windows_.clear();
    workspace_ = nullptr;
    runFactory_ = nullptr;
    commandParts_ = {};
    labels_ = nullptr;
    board_ = nullptr;
    instructions_ = nullptr;
    translator_ = nullptr;
    run_ = nullptr;
    tutorial_ = nullptr;
    miniTutorial_ = nullptr;
    lastSearch_.reset();
    opening_ = 0;
    filesOpening_.clear();
    afterOpening_.clear();
    menuWindows_ = {};
    programRun_ = nullptr;
    unhandled_ = nullptr;
}

MemoryLabels& DocumentList::SymbolLabels() const
{
    Q_ASSERT(labels_);
    return *labels_;
}

QString DocumentList::MainCaption() const
{
    const QWidget* main = MainWindow();
    if (!main)
        return QString();
    QString caption = main->windowTitle();
    if (QMdiArea* area = Workspace()) {
        for (const QMdiSubWindow* child : area->subWindowList()) {
            // A maximised child's suffix is taken off again: "Edit - [a.txt]" gives "Edit". A
            // title made of nothing but that suffix is kept whole.
            const QString shown = QStringLiteral(" - [") + child->windowTitle() + u']';
            if (child->isMaximized() && caption.endsWith(shown) && caption.size() > shown.size()) {
                caption.chop(shown.size());
                break;
            }
        }
    }
    return caption;
}

void DocumentList::SetMainCaption(const QString& caption)
{
    // Set only when it changes: a maximised editor window appends its own caption after the mode
    // word, and setting the same word again (once a frame during a run) would make the title
    // flicker between the two.
    QWidget* main = MainWindow();
    if (main && MainCaption() != caption)
        main->setWindowTitle(caption);
}

int DocumentList::NewUntitledDocument()
{
    const int slot = AllocateDocumentSlot();
    frmNotePad* window = Document(slot);
    window->SetTag(QString::number(slot));
    window->setWindowTitle(UntitledCaption(slot));
    window->ShowDocument();
    ApplyEditorFont(slot);
    UpdateStatusBar();
    // The tutorial player switches mini tutorials off in the windows open when a lesson begins; a
    // window opened later is handled here.
    if (TutorialRunning() && window->mnuH_MiniTute)
        window->mnuH_MiniTute->setEnabled(false);
    return slot;
}

void DocumentList::UpdateStatusBar()
{
    StatusBarInput input;
    input.anyDocumentOpen = AnyDocumentOpen();
    input.isRunning = IsRunning() != 0;
    input.insertMode = values_.InsertMode;
    frmNotePad* active = Active();
    if (!active)
        active = Current();
    if (active) {
        input.inTaskQueue = active->InTaskQueue();
        input.readOnly = active->Text1->ReadOnly();
        active->Text1->GetSel(&input.line, &input.column);
    }
    // The qualifier is needed, because inside the class the plain name means this method.
    showStatus(*this, morva::UpdateStatusBar(input));
}

void DocumentList::AddStatusNote(const QString& note)
{
    QWidget* main = MainWindow();
    auto* position = main ? main->findChild<QLabel*>(QStringLiteral("labelPosition")) : nullptr;
    // The note lasts until the next UpdateStatusBar, which writes the label anew.
    if (position)
        position->setText(position->text() + QStringLiteral("   ") + note);
}

void DocumentList::ToggleInsertMode()
{
    values_.InsertMode = !values_.InsertMode;
    UpdateStatusBar();
}

void DocumentList::ApplyEditorFont(int slot)
{
    frmNotePad* window = Document(slot);
    // A slot without a window falls back to the active one.
    if (!window)
        window = Active();
    if (!window)
        return;
    const EditorPreferenceValues& s = preferences_;
    // Starts from the control's own font, so a stored size of 0 or less leaves the size as it is.
    QFont font = window->Text1->Font();
    font.setFamily(s.EditorFontName);
    if (s.EditorFontSize > 0)
        font.setPointSize(s.EditorFontSize);
    font.setBold(s.EditorFontBold != 0);
    font.setItalic(s.EditorFontItalic != 0);
    font.setUnderline(s.EditorFontUnderline != 0);
    font.setStrikeOut(s.EditorFontStrikethru != 0);
    window->Text1->SetFont(font);
    window->Text1->SetEnableColumnSel(true);
}

static QFont ShownFont(const QFont& requested)
{
    const QFontInfo shown(requested);
    QFont font(shown.family());
    // pointSizeF() is -1 for a font sized in pixels; the size really shown then stands in.
    font.setPointSizeF(requested.pointSizeF() > 0 ? requested.pointSizeF() : shown.pointSizeF());
    font.setWeight(requested.weight());
    font.setItalic(requested.italic());
    font.setUnderline(requested.underline());
    font.setStrikeOut(requested.strikeOut());
    // The family's own name for the style ("Book", "Regular" ...): a dialog looking for a style
    // that the family does not name picks the first it has, an oblique one as often as not.
    QString style;
    int distance = 0;
    for (const QString& candidate : QFontDatabase::styles(font.family())) {
        if (QFontDatabase::italic(font.family(), candidate) != font.italic())
            continue;
        // Among styles with the wanted slant the nearest weight wins: for 700, styles of 400 and
        // 600 lie 300 and 100 away, so 600 is taken. On a tie the first one stays.
        const int d = qAbs(QFontDatabase::weight(font.family(), candidate) - font.weight());
        if (style.isEmpty() || d < distance) {
            style = candidate;
            distance = d;
        }
    }
    if (!style.isEmpty())
        font.setStyleName(style);
    return font;
}

// Changes the stored preferences alone; a window takes the font when ApplyEditorFont runs. Cancel,
// or a size that RoundToInteger gives no value for, returns before the first store and leaves them
// as they were.
void DocumentList::ChooseEditorFont()
{
    EditorPreferenceValues& s = preferences_;
    QFont font(s.EditorFontName, s.EditorFontSize > 0 ? s.EditorFontSize : 10);
    QColor textColour(0, 0, 0);
    frmNotePad* active = Active();
    if (!active)
        active = Current();
    if (active) {
        font = active->Text1->Font();
        textColour = active->Text1->GetColor(4);
    }
    // The dialog opens on the font the editor really shows: a family the system lacks would
    // otherwise be answered with a substitute of the dialog's own choosing (an oblique style,
    // say), and OK without a change would store that.
    font = ShownFont(font);
    if (!Dialogs().ChooseFont(MainWindow(), &font, textColour))
        return;
    const auto size = RoundToInteger(font.pointSizeF());
    if (!size)
        return;
    s.EditorFontName = font.family();
    s.EditorFontSize = *size;
    s.EditorFontBold = truthFlag(font.bold());
    s.EditorFontItalic = truthFlag(font.italic());
    s.EditorFontUnderline = truthFlag(font.underline());
    s.EditorFontStrikethru = truthFlag(font.strikeOut());
}

void ShowErrorMessage(const QString& description)
{
    MsgBox(description, BoxExclamation, QStringLiteral("Morva32"));
}

void DocumentList::ClearAllText()
{
    // Works on the workspace's active window without falling back to Current(), so nothing is
    // deleted when no editor window is active.
    if (frmNotePad* active = Active()) {
        active->Text1->ExecuteCmd(EditorControl::CmdSelectAll);
        active->Text1->DeleteSel();
    }
}

void DocumentList::ToggleToolbar(QAction* item)
{
    QWidget* main = MainWindow();
    auto* toolbar = main ? main->findChild<QWidget*>(QStringLiteral("picToolbar")) : nullptr;
    if (!toolbar)
        return;
    // isHidden() tells whether the strip itself was hidden. isVisible() would also be false while
    // the main window is not shown, and the toggle would then go the wrong way.
    const bool show = toolbar->isHidden();
    if (item)
        item->setChecked(show);
    // Every Toolbar item tells the strip's visibility.
    for (QAction* other : main->findChildren<QAction*>(QStringLiteral("mnuOToolbar")))
        other->setChecked(show);
    toolbar->setVisible(show);
}

void DocumentList::ToggleAutoWrap()
{
    if (frmNotePad* active = Active())
        active->Text1->SetWrapAutomatically(!active->Text1->WrapAutomatically());
}

} // namespace morva
