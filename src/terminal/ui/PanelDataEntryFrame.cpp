/*
 * Asks the user for a value on the model's behalf and hands the typed text back. The model opens,
 * clears, focuses and hides the frame through the view calls; OK or Enter gives it the text, and
 * Cancel or Esc tells it to give up. The frame neither converts the text nor closes itself on an
 * answer: both are left to the model.
 */
#include "terminal/ui/PanelDataEntryFrame.h"

#include "shell/core/windows/Twips.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace morva {

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

} // namespace

PanelDataEntryFrame::PanelDataEntryFrame(QWidget* tab, PanelDataEntry& model)
    : QGroupBox(QStringLiteral("Data entry"), tab)
    , model_(model)
{
    setObjectName(QStringLiteral("fraUserDataInput"));
    // At 15 twips to the pixel this is 321 by 193 pixels, placed 32 right and 160 down from the
    // tab's corner. The children's places count from the frame's own corner.
    setGeometry(twipsRect(480, 2400, 4815, 2895));
    setAutoFillBackground(true);

    prompt_ = new QLabel(this);
    prompt_->setObjectName(QStringLiteral("lblHMIDataEntryPrompt"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9.75);
    prompt_->setFont(font);
    prompt_->setAlignment(Qt::AlignCenter);
    prompt_->setWordWrap(true);
    prompt_->setGeometry(twipsRect(120, 240, 4575, 1575));

    entry_ = new QLineEdit(this);
    entry_->setObjectName(QStringLiteral("txtHMIDataEntry"));
    entry_->setGeometry(twipsRect(1320, 1920, 2175, 375));
    // Keys go to the box that has the focus, not to its parent, so the frame has to filter them
    // there.
    entry_->installEventFilter(this);

    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdHMIDataEntryCancel"));
    cancel_->setToolTip(QStringLiteral("Cancel data entry"));
    // A shortcut works wherever the focus is in the window, but not while the button is hidden
    // with its frame.
    cancel_->setShortcut(Qt::Key_Escape);
    cancel_->setGeometry(twipsRect(2640, 2400, 975, 375));

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdHMIDataOK"));
    ok_->setToolTip(QStringLiteral("Accept the data entered."));
    ok_->setGeometry(twipsRect(3720, 2400, 975, 375));

    connect(ok_, &QPushButton::clicked, this, [this] { model_.OK(entry_->text()); });
    connect(cancel_, &QPushButton::clicked, this, [this] { model_.Cancel(); });
    // An explicit hide keeps the frame closed when the tab itself is shown.
    hide();
    model_.AttachView(this);
}

PanelDataEntryFrame::~PanelDataEntryFrame()
{
    model_.AttachView(nullptr);
}

void PanelDataEntryFrame::ShowEntry(const QString& prompt)
{
    prompt_->setText(prompt);
    show();
    // Brings the frame above the widgets that share its tab, the screen among them.
    raise();
}

void PanelDataEntryFrame::HideEntry()
{
    hide();
}

void PanelDataEntryFrame::ClearEntry()
{
    entry_->clear();
}

void PanelDataEntryFrame::FocusEntry()
{
    entry_->setFocus();
}

bool PanelDataEntryFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == entry_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Stays 0 for keys that produce no text, such as the arrows; KeyRule is asked about those
        // too.
        char16_t code = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            code = u'\r';
        else if (!key->text().isEmpty())
            code = key->text().at(0).unicode();
        // Accept and Discard return true, so the box never sees the key; Pass lets it edit the
        // text as usual.
        switch (PanelDataEntry::KeyRule(code)) {
        case EntryKey::Accept:
            model_.OK(entry_->text());
            return true;
        case EntryKey::Discard:
            return true;
        case EntryKey::Pass:
            break;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace morva
