/*
 * Displays two registers of a UVRegisters model in hex and lets the user overwrite them digit by
 * digit. Key and mouse events on the boxes are caught in eventFilter and turned into caret moves
 * or into TypeU and TypeV calls, so the model and not the widgets does the editing. Changes in the
 * model come back through RegistersChanged, which starts a short timer, and Flush then copies the
 * model's texts into the boxes. The carets uCaret_ and vCaret_ are the authority for the selection
 * and are applied again whenever a box's text is replaced.
 */
#include "peripherals/devices/ui/frmUV.h"
#include "peripherals/devices/core/UVRequests.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace morva {

namespace {

// At 16 ms a frame the window repaints about 60 times a second at most, however often the
// registers change.
constexpr int FrameMs = 16;

QFont fixedFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    return font;
}

// A typed character: one printable character without Ctrl or Alt.
bool isTyped(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString text = key->text();
    return text.size() == 1 && text.at(0).isPrint();
}

} // namespace

frmUV::frmUV(UVRegisters& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , model_(model)
{
    setObjectName(UVWindowName);
    setWindowTitle(QStringLiteral("U and V in Hex"));
    const QFont font = fixedFont();
    const QFontMetrics metrics(font);
    // The font has a fixed pitch, so the width of one digit measures every column below.
    const int charWidth = metrics.horizontalAdvance(u'0');
    const int lineHeight = metrics.lineSpacing();

    txtV_ = new QLineEdit(this);
    txtV_->setObjectName(QStringLiteral("txtV"));
    txtV_->setFont(font);
    txtV_->setAlignment(Qt::AlignCenter);
    txtV_->setContextMenuPolicy(Qt::NoContextMenu);
    txtV_->setDragEnabled(false);
    txtV_->setAcceptDrops(false);
    auto* vHeading = new QLabel(QStringLiteral("V"), this);
    vHeading->setAlignment(Qt::AlignCenter);

    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setAlignment(Qt::AlignCenter);

    // Read-only to the widget: the model takes every typed digit, so no key, paste or drop can
    // change the text's length.
    txtUAsHex_ = new QPlainTextEdit(this);
    txtUAsHex_->setObjectName(QStringLiteral("txtUAsHex"));
    txtUAsHex_->setFont(font);
    txtUAsHex_->setReadOnly(true);
    txtUAsHex_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtUAsHex_->setContextMenuPolicy(Qt::NoContextMenu);
    txtUAsHex_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtUAsHex_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtUAsHex_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    txtUAsText_ = new QLineEdit(this);
    txtUAsText_->setObjectName(QStringLiteral("txtUAsText"));
    txtUAsText_->setFont(font);
    txtUAsText_->setEnabled(false);

    // Ten bytes a line in the hex box, two lines; the V box two digits wide.
    const int margin = 6;
    const int vWidth = charWidth * 4 + 8;
    const int boxHeight = lineHeight + 10;
    // A byte takes three columns, two digits and a gap, so ten bytes need 30; the 12 is room for
    // the frame and margins.
    const int hexWidth = charWidth * 30 + 12;
    const int hexHeight = lineHeight * 2 + 12;
    txtV_->setGeometry(margin, margin, vWidth, boxHeight);
    vHeading->setGeometry(margin, margin + boxHeight, vWidth, lineHeight);
    Label1_->setGeometry(margin + vWidth, margin, charWidth * 4, boxHeight);
    const int hexLeft = margin + vWidth + charWidth * 4;
    txtUAsHex_->setGeometry(hexLeft, margin, hexWidth, hexHeight);
    // The bottom box starts below whichever is lower, the hex box or the V box with its heading.
    const int textTop = margin + std::max(hexHeight, boxHeight + lineHeight) + margin;
    txtUAsText_->setGeometry(margin, textTop, hexLeft + hexWidth - margin, boxHeight);
    setFixedSize(hexLeft + hexWidth + margin, textTop + boxHeight + margin);
    CentreForm(this);

    txtUAsHex_->installEventFilter(this);
    // A QPlainTextEdit gets its keys itself but its mouse events through the viewport, so both
    // need the filter.
    txtUAsHex_->viewport()->installEventFilter(this);
    txtV_->installEventFilter(this);
    Label1_->installEventFilter(this);
    ForwardShortcutKeys(this, {txtV_, txtUAsHex_, txtUAsText_});

    frame_.setSingleShot(true);
    frame_.setInterval(FrameMs);
    connect(&frame_, &QTimer::timeout, this, &frmUV::Flush);

    placement_ = std::make_unique<WidgetPlacement>(this);
    // Attached once the widgets, timer and placement exist, since the model can call back from
    // here on. The Flush that follows fills the boxes without waiting for a frame.
    model_.AttachView(this);
    Flush();
}

frmUV::~frmUV()
{
    model_.AttachView(nullptr);
}

PlaceableWindow& frmUV::Placement()
{
    return *placement_;
}

void frmUV::RegistersChanged()
{
    // A running timer is left alone. Restarting it on each change would push the repaint back for
    // as long as changes kept arriving.
    if (!frame_.isActive())
        frame_.start();
}

void frmUV::Flush()
{
    // A direct call also covers a pending frame, so the timer is stopped to avoid a second,
    // useless pass.
    frame_.stop();
    const QString hex = model_.UHexText();
    // Setting the text resets the widget's cursor and selection. It is therefore done only on a
    // real change, and the digit under the caret is selected again afterwards.
    if (txtUAsHex_->toPlainText() != hex) {
        txtUAsHex_->setPlainText(hex);
        selectUDigit();
    }
    txtUAsText_->setText(model_.UAsText());
    if (txtV_->text() != model_.VHexText()) {
        txtV_->setText(model_.VHexText());
        selectVDigit();
    }
}

void frmUV::SetUCaret(int caret)
{
    // The model's placement rule decides which position is kept, so callers may pass a raw one,
    // such as that of a mouse click or one step past the end.
    uCaret_ = UVRegisters::PlaceUCaret(caret);
    selectUDigit();
}

void frmUV::SetVCaret(int caret)
{
    vCaret_ = UVRegisters::PlaceVCaret(caret);
    selectVDigit();
}

void frmUV::selectUDigit()
{
    // textCursor() returns a copy, so the selection takes effect only when the cursor is handed
    // back with setTextCursor.
    QTextCursor cursor = txtUAsHex_->textCursor();
    cursor.setPosition(uCaret_);
    cursor.setPosition(uCaret_ + 1, QTextCursor::KeepAnchor);
    txtUAsHex_->setTextCursor(cursor);
    // Three characters belong to each byte, so caret 7 is in byte 7 / 3 = 2, counted from 0.
    Label1_->setText(QString::number(uCaret_ / 3));
}

void frmUV::selectVDigit()
{
    txtV_->setSelection(vCaret_, 1);
}

// Returns true for events it has dealt with, which keeps them from the widget, and false to let
// the widget handle them as well.
bool frmUV::uHexEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isTyped(key)) {
            // The model stores the digit and returns the next caret. The caret moves first, so
            // that Flush, if it replaces the text, selects the new digit; if the same digit was
            // typed the text does not change and this call alone moves the selection.
            SetUCaret(model_.TypeU(uCaret_, key->text().at(0)));
            Flush();
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Left:
            // One step left of a byte's first digit is the gap before it, for example 3 - 1 = 2.
            // Left therefore has its own placement rule, applied before the general one in
            // SetUCaret.
            SetUCaret(UVRegisters::PlaceUCaretAfterLeft(uCaret_ - 1));
            return true;
        case Qt::Key_Right:
            SetUCaret(uCaret_ + 1);
            return true;
        case Qt::Key_Home:
            SetUCaret(0);
            return true;
        case Qt::Key_End:
            SetUCaret(UVRegisters::LastUCaret);
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            QTextCursor cursor = txtUAsHex_->textCursor();
            // The widget's cursor stands one past the digit, at the end of the selection. It is
            // put back on the digit first, so that the line move starts from the right column.
            cursor.setPosition(uCaret_);
            cursor.movePosition(key->key() == Qt::Key_Up ? QTextCursor::Up : QTextCursor::Down);
            SetUCaret(cursor.position());
            return true;
        }
        default:
            // Copying is harmless; the box is read-only to everything else.
            return false;
        }
    }
    case QEvent::FocusIn:
        selectUDigit();
        return false;
    default:
        return false;
    }
}

// Works as uHexEvent does, but the V box is not read-only, so keys that are not handled must be
// consumed here instead of passed on.
bool frmUV::vEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isTyped(key)) {
            SetVCaret(model_.TypeV(vCaret_, key->text().at(0)));
            Flush();
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Home:
            // Left from the first digit asks for -1 and Right from the second for 2; SetVCaret
            // sends both through the model's placement rule.
            SetVCaret(key->key() == Qt::Key_Left ? vCaret_ - 1 : 0);
            return true;
        case Qt::Key_Right:
        case Qt::Key_End:
            SetVCaret(key->key() == Qt::Key_Right ? vCaret_ + 1 : 1);
            return true;
        default:
            // Delete, backspace, paste and the rest would change the digits' number: consumed.
            return !key->matches(QKeySequence::Copy);
        }
    }
    case QEvent::FocusIn:
        // The filter runs before the box handles its own focus event, which may change the
        // selection. A zero timer selects the digit after that; with txtV_ as context, the call is
        // dropped if the box is gone.
        QTimer::singleShot(0, txtV_, [this] { selectVDigit(); });
        return false;
    case QEvent::MouseButtonRelease:
        // The press has already moved the box's cursor, so its position tells which digit was
        // clicked.
        SetVCaret(txtV_->cursorPosition());
        return false;
    default:
        return false;
    }
}

bool frmUV::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtUAsHex_)
        return uHexEvent(event);
    if (watched == txtUAsHex_->viewport()) {
        // A click puts the caret on the digit clicked; the mouse selects nothing else.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            txtUAsHex_->setFocus(Qt::MouseFocusReason);
            // The event was sent to the viewport, so its position is already in the coordinates
            // cursorForPosition expects.
            SetUCaret(txtUAsHex_->cursorForPosition(static_cast<QMouseEvent*>(event)->position().toPoint()).position());
            return true;
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return true;
        default:
            return false;
        }
    }
    if (watched == txtV_)
        return vEvent(event);
    // A double-click on the byte index leads back to the hex box with the current digit selected.
    if (watched == Label1_ && event->type() == QEvent::MouseButtonDblClick) {
        txtUAsHex_->setFocus();
        selectUDigit();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

frmUV* RegisterUVWindow(UVRegisters& model)
{
    auto* window = new frmUV(model);
    // The model answers the window's requests and gives its placement.
    RegisterWhileWindowLives(UVWindowName, model, *window);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    return window;
}

} // namespace morva
