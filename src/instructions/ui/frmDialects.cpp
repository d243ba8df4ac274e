/*
 * A dialog that puts a chosen dialect in force and keeps the entry box, the main window's field
 * and the followers in step with it. OK, Enter, "Anything goes", the settings section and the
 * SetDialect request all end in ApplyDialect; numbers are checked before they get there.
 * rememberedDialect_ is what the entry box shows at the next opening, whereas saving asks the
 * instruction set for its current dialect. DialectsWindowOnFirstUse takes the same calls before
 * the window exists and hands them on through window().
 */
#include "instructions/ui/frmDialects.h"
#include "instructions/core/Dialects.h"
#include "instructions/core/DialectsRequests.h"
#include "instructions/core/InstructionSet.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace morva {

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// A control that keeps every key it is given: none reaches the editor through the window, and
// Escape still cancels the dialog.
template <typename Control>
class KeepsKeys : public Control {
public:
    using Control::Control;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            if (auto* dialog = qobject_cast<QDialog*>(this->window()))
                dialog->reject();
        } else {
            Control::keyPressEvent(event);
        }
        // The base handler may have ignored the key, and Qt passes an ignored key on to the parent
        // widget. Accepting it last stops it here.
        event->accept();
    }
};

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& rect,
                        bool keepKeys = false)
{
    auto* button = keepKeys ? new KeepsKeys<QPushButton>(caption, parent) : new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(rect);
    // Push buttons inside a QDialog are auto-default unless told otherwise, so Enter could press
    // one of them. Here Enter in the entry box is handled by eventFilter instead.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

frmDialects::frmDialects(InstructionSet& instructions, DialectFollowers& followers, MemoryLabels& labels,
                         QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , instructions_(instructions)
    , followers_(followers)
    , labels_(labels)
{
    SetUpFixedDialog(this, DialectsWindowName, QStringLiteral("Dialects"), 6750, 5340);
    const QFont font = this->font();

    txtHelp_ = new KeepsKeys<QPlainTextEdit>(this);
    txtHelp_->setObjectName(QStringLiteral("txtHelp"));
    txtHelp_->setGeometry(twipsRect(0, 0, 6735, 4815));
    txtHelp_->setReadOnly(true);
    txtHelp_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette blue = txtHelp_->palette();
    blue.setColor(QPalette::Text, QColor(0, 0, 255));
    txtHelp_->setPalette(blue);
    txtHelp_->setPlainText(DialectHelpText().replace(NewLine, QStringLiteral("\n")));

    txtDialectEntry_ = new KeepsKeys<QLineEdit>(this);
    txtDialectEntry_->setObjectName(QStringLiteral("txtDialectEntry"));
    txtDialectEntry_->setGeometry(twipsRect(0, 4920, 1815, 375));

    cmdOK_ = makeButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), twipsRect(1920, 4920, 735, 375));
    Command1_ = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Anything goes"), twipsRect(4440, 4920, 1455, 375), true);
    cmdCancel_ = makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), twipsRect(6000, 4920, 735, 375));

    // Made after the help text, whose area it lies in: a later sibling is stacked on top, so the
    // notice is not covered when shown.
    txtToastMsg_ = new QLineEdit(QStringLiteral("Rebuilding language tables..."), this);
    txtToastMsg_->setObjectName(QStringLiteral("txtToastMsg"));
    txtToastMsg_->setGeometry(twipsRect(1320, 2280, 3615, 405));
    txtToastMsg_->setAlignment(Qt::AlignCenter);
    txtToastMsg_->setReadOnly(true);
    QFont toastFont = font;
    toastFont.setPointSizeF(9.75);
    txtToastMsg_->setFont(toastFont);
    QPalette yellow = txtToastMsg_->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 192));
    txtToastMsg_->setPalette(yellow);
    txtToastMsg_->hide();

    connect(cmdOK_, &QPushButton::clicked, this, &frmDialects::okClicked);
    connect(Command1_, &QPushButton::clicked, this, &frmDialects::anythingGoesClicked);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    // The editor's function keys work from the form and its OK and Cancel buttons; the entry
    // box, the help text and the "Anything goes" button keep their keys to themselves.
    ForwardShortcutKeys(this, {cmdOK_, cmdCancel_});
    // A filter sees the key before the entry box does; the box accepts each key it gets, so Enter
    // would not reach the dialog otherwise.
    txtDialectEntry_->installEventFilter(this);

    // The placement exists before the window can be found by name, so a lookup does not meet a
    // null Placement().
    placement_ = std::make_unique<WidgetPlacement>(this);
    Windows().Register(DialectsWindowName, this);
}

frmDialects::~frmDialects()
{
    Windows().Unregister(DialectsWindowName, this);
}

PlaceableWindow* frmDialects::Placement()
{
    return placement_.get();
}

bool frmDialects::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtDialectEntry_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the one on the number pad. Returning true ends the
        // event, so the entry box does not handle it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            okClicked();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each showing starts from the dialect last applied; text typed before a Cancel is dropped.
void frmDialects::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ShowCurrentDialect();
}

void frmDialects::ShowCurrentDialect()
{
    txtDialectEntry_->setText(DialectEntryText(rememberedDialect_));
    txtDialectEntry_->setFocus();
    txtDialectEntry_->selectAll();
}

// Does not check d: the callers here pass either a number that IsValidDialect accepted or
// AnythingGoes. The window is disabled until the end so that no input lands in it halfway through
// the change.
void frmDialects::ApplyDialect(int d)
{
    setEnabled(false);
    txtToastMsg_->show();
    // The notice is painted now, with no events run: a dialect is put in force while a window is
    // being shown (a document activated as the main window shows), and events run then would
    // delete what Qt is still walking through.
    repaint();

    // The instruction set changes first, so the panel and the register rows are refreshed with the
    // new dialect already in force.
    SelectDialect(instructions_, d, followers_, labels_);
    followers_.RefreshIOPanel();
    // Only the low byte is passed on: 14 stays 14, while -1 becomes 255.
    followers_.ShowDialectRows(d & 0xFF);

    rememberedDialect_ = d;
    WriteDialectField(DialectFieldCaption(d));
    // For a numbered dialect the box is left alone: after OK it already holds what was typed, and
    // the next showing fills it from rememberedDialect_.
    if (d == AnythingGoes)
        txtDialectEntry_->setText(DialectEntryText(d));

    txtToastMsg_->hide();
    setEnabled(true);
}

// The dialog closes only when a dialect was applied. A blank entry brings back the remembered one,
// and an unknown number is reported with the typed text left in place to be corrected.
void frmDialects::okClicked()
{
    const QString entry = txtDialectEntry_->text();
    if (entry.trimmed().isEmpty()) {
        ShowCurrentDialect();
        return;
    }
    const qint64 d = DialectFromEntry(entry);
    if (!IsValidDialect(d)) {
        ErrorBox(QStringLiteral("That dialect is not known to this version of Morva/PC. Do you need to upgrade?"));
        return;
    }
    ApplyDialect(int(d));
    accept();
}

void frmDialects::anythingGoesClicked()
{
    ApplyDialect(AnythingGoes);
    accept();
}

void frmDialects::LoadSection(SettingsReader& section)
{
    // Only the position, visibility and state come from the section; the size is the window's.
    // Its outer size depends on the frame expected round it, which changes while the program
    // starts: the inside size is kept, and the window, until it is shown, writes back the size read.
    const QSize own = size();
    RestoreWindowPosition(*placement_, section);
    if (size() != own)
        resize(own);

    // An unknown number still counts as a handled key: it is reported and the dialect in force
    // stays as it was.
    section.ReadRest([this](const QString& key, const QString& line) {
        if (key != u"DIALECT")
            return false;
        const qint64 d = IniNumber(line);
        if (IsValidDialect(d))
            ApplyDialect(int(d));
        else
            ErrorBox(QStringLiteral("The INI file refers to an unknown dialect. Entry ignored."));
        return true;
    });
}

void frmDialects::SaveSection(SettingsWriter& section) const
{
    SaveWindowPosition(*placement_, section);
    section.Add(QStringLiteral("DIALECT"), instructions_.CurrentDialect());
}

// The arguments start at index 1. SetDialect answers -1 for a dialect it refuses, and a code not
// listed here answers 0, the same as success.
int frmDialects::CallForm(int code, CallArgs& args)
{
    switch (code) {
    case LoadSettings:
        LoadSettingsRequest([this](SettingsReader& section) { LoadSection(section); }, args);
        return 0;
    case SaveSettings:
        SaveSettingsRequest([this](SettingsWriter& section) { SaveSection(section); }, args);
        return 0;
    case ShowDialectDialog:
        CentreForm(this);
        // Runs modally and comes back once the dialog has closed. The answer is 0 after Cancel
        // too, so the caller cannot tell from it whether the dialect changed.
        exec();
        return 0;
    case SetDialect:
        return PutInForce(args.at(1)) ? 0 : -1;
    case CompareDialects:
        return CompareWithBoard(args.at(1), args.at(2));
    default:
        return 0;
    }
}

int frmDialects::CompareWithBoard(const QString& boardDialect, const QString& programDialect)
{
    // The namespace must be written out: inside the class, CompareDialects is the request code of
    // that name, which hides the function.
    return morva::CompareDialects(instructions_, boardDialect, programDialect);
}

// Unlike okClicked, this shows no message for an unknown dialect; it returns false with nothing
// changed and leaves the reporting to the caller.
bool frmDialects::PutInForce(const QString& dialect)
{
    const qint64 d = NormaliseDialect(IniNumber(dialect));
    if (!IsValidDialect(d))
        return false;
    ApplyDialect(int(d));
    return true;
}

void WriteDialectField(const QString& text)
{
    // findChild looks only below a widget, so a label that is itself a top-level window is tested
    // by its own name first. Each window with such a label is written to; with none, nothing
    // happens.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* field = top->objectName() == u"lblDialect" ? qobject_cast<QLabel*>(top)
                                                        : top->findChild<QLabel*>(QStringLiteral("lblDialect"));
        if (field)
            field->setText(text);
    }
}

// The three references are kept for a window made later, so their objects must outlive this one.
DialectsWindowOnFirstUse::DialectsWindowOnFirstUse(InstructionSet& instructions, DialectFollowers& followers,
                                                   MemoryLabels& labels)
    : instructions_(instructions), followers_(followers), labels_(labels)
{
    RegisterOnFirstUse(DialectsWindowName, *this);
}

DialectsWindowOnFirstUse::~DialectsWindowOnFirstUse()
{
    Windows().Unregister(DialectsWindowName, this);
}

// Goes through window(), so even a comparison, which changes no dialect, makes the window if there
// is none yet.
int DialectsWindowOnFirstUse::CompareWithBoard(const QString& boardDialect, const QString& programDialect)
{
    return window()->CompareWithBoard(boardDialect, programDialect);
}

bool DialectsWindowOnFirstUse::PutInForce(const QString& dialect)
{
    return window()->PutInForce(dialect);
}

void DialectsWindowOnFirstUse::LoadSettings(SettingsReader& section)
{
    window()->LoadSection(section);
}

void DialectsWindowOnFirstUse::SaveSettings(SettingsWriter& section)
{
    window()->SaveSection(section);
}

// The window gets no parent, so no Qt parent deletes it; its lifetime is up to the caller.
frmDialects* DialectsWindowOnFirstUse::make()
{
    return new frmDialects(instructions_, followers_, labels_);
}

} // namespace morva
