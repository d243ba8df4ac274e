/*
 * Shows the keypad and passes each pressed key's caption to the model. The buttons are made in the
 * constructor, but their captions are fetched from the model once, when the window is first shown
 * or activated, whichever comes first. The model holds a pointer to this view from construction to
 * destruction.
 */
#include "peripherals/io/ui/frmCommandPad.h"
#include "peripherals/io/core/CommandPad.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"

#include <QPushButton>

namespace morva {

namespace {

// A key: 735 x 252 twips.
constexpr int KeyWidth = 735 / TwipsPerPixel;
// Half a pixel is added so the division rounds to nearest: at 15 twips a pixel, 252 gives 17
// instead of 16.
constexpr int KeyHeight = (252 + TwipsPerPixel / 2) / TwipsPerPixel;

} // namespace

frmCommandPad::frmCommandPad(CommandPad& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , model_(model)
{
    setObjectName(CommandPadWindowName);
    setWindowTitle(QStringLiteral("CommandPad"));
    for (int k = 0; k < CommandPad::KeyCount; ++k) {
        auto* key = new QPushButton(this);
        key->setObjectName(QStringLiteral("cmdKey%1").arg(k));
        // Keys fill row by row: key 6 lands in column 2 of row 1, counted from 0.
        key->setGeometry((k % 4) * KeyWidth, (k / 4) * KeyHeight, KeyWidth, KeyHeight);
        key->setVisible(k == 0);
        // The caption is read at the press, because it is still unset here.
        connect(key, &QPushButton::clicked, this, [this, key] { model_.Press(key->text()); });
        keys_.at(std::size_t(k)) = key;
    }
    // The client area holds exactly the 4 x 4 keys.
    setFixedSize(4 * KeyWidth, 4 * KeyHeight);
    QList<QWidget*> sources(keys_.cbegin(), keys_.cend());
    ForwardShortcutKeys(this, sources);

    placement_ = std::make_unique<WidgetPlacement>(this);
    // Attached last, so the placement exists before the model can ask for it.
    model_.AttachView(this);
}

frmCommandPad::~frmCommandPad()
{
    // Detached while the placement still exists, since members are destroyed after this body.
    model_.AttachView(nullptr);
}

PlaceableWindow& frmCommandPad::Placement()
{
    return *placement_;
}

void frmCommandPad::LayOutKeys()
{
    if (laidOut_)
        return;
    laidOut_ = true;
    // Centred unless it was given a place before it was first shown (a first start's).
    if (!testAttribute(Qt::WA_Moved))
        CentreForm(this);
    const std::array<QString, CommandPad::KeyCount> captions = model_.KeyCaptions();
    for (int k = 0; k < CommandPad::KeyCount; ++k) {
        QPushButton* key = keys_.at(std::size_t(k));
        key->setText(captions.at(std::size_t(k)));
        // An empty caption hides its key but leaves its place in the grid free.
        key->setVisible(!captions.at(std::size_t(k)).isEmpty());
    }
}

void frmCommandPad::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LayOutKeys();
}

void frmCommandPad::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        model_.Activated();
        raise();
        LayOutKeys();
    }
}

frmCommandPad* RegisterCommandPadWindow(CommandPad& model)
{
    return MakeRegisteredWindow<frmCommandPad>(CommandPadWindowName, model);
}

} // namespace morva
