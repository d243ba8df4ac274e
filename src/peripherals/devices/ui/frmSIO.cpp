/*
 * Draws the simulated serial port and passes the user's actions to a SimSerialPort model, which
 * holds the data. Both change notifications start the same one-shot timer, and Flush then reads
 * the whole display state from the model, so a burst of characters costs one repaint. Two further
 * timers drive the model's blinking counter and LED. The entry boxes work the other way round:
 * their text goes to the model as it changes, and is read back only when the ASCII/hex choice
 * changes.
 */
#include "peripherals/devices/ui/frmSIO.h"
#include "peripherals/devices/core/SimSerialRequests.h"
#include "shell/core/services/Services.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/ScrolledWhenCut.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace morva {

namespace {

constexpr int FrameMs = 16;
// Used for wrapping the received text and for the width and height of its label. The digits of the
// ruler label are written out to this length, so both must change together.
constexpr int RulerColumns = 60;

// Every character must be equally wide, since the views are sized from the width of "0" and the
// ruler has to line up with the text below it.
QFont fixedFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    return font;
}

QString colourStyle(const char* colour)
{
    return QStringLiteral("color: %1;").arg(QLatin1String(colour));
}

// A style sheet is applied only when it changes: applying one polishes the widget again, and
// the counter and the LED blink several times a second whether or not the window is shown.
void applyStyleSheet(QWidget* widget, const QString& style)
{
    if (widget->styleSheet() != style)
        widget->setStyleSheet(style);
}

// The receive buffer in lines as wide as the ruler.
QString rulerLines(const QString& text)
{
    QString lines;
    // The line break goes before each line but the first, so none is left at the end: 130
    // characters give lines of 60, 60 and 10, exactly 60 give one line, and an empty text stays
    // empty.
    for (qsizetype i = 0; i < text.size(); i += RulerColumns) {
        if (i > 0)
            lines += u'\n';
        lines += text.mid(i, RulerColumns);
    }
    return lines;
}

} // namespace

// Places everything by hand, without layouts: each position is worked out from the font's size and
// from the controls placed before it, so the order of the calculations matters. The signals are
// connected after that, and the model is attached near the end, when the controls that Flush fills
// exist.
frmSIO::frmSIO(SimSerialPort& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , model_(model)
{
    setObjectName(SimSerialWindowName);
    setWindowTitle(QStringLiteral("Serial I/O"));
    const QFont font = fixedFont();
    const QFontMetrics metrics(font);
    const int cw = metrics.horizontalAdvance(u'0');
    const int lh = metrics.lineSpacing();
    const int margin = 8;
    const int boxHeight = lh + 10;
    const int buttonWidth = 56;

    // Transmitted: hex over characters, the scroll bar, and the counter and freeze switch.
    auto* fraTx = new QGroupBox(QStringLiteral("Transmitted"), this);
    fraTx->setObjectName(QStringLiteral("fraTx"));
    // Three columns for each shown character, as two hex digits and a gap need, plus two spare
    // columns and 12 pixels for the box's frame. For 20 characters that is 62 columns.
    const int viewWidth = cw * (SimSerialPort::ShownCharacters * 3 + 2) + 12;
    auto makeView = [&](const char* name, int top) {
        auto* box = new QLineEdit(fraTx);
        box->setObjectName(QLatin1String(name));
        box->setFont(font);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setGeometry(margin, top, viewWidth, boxHeight);
        return box;
    };
    const int txTop = lh + 8;
    txtTxHex_ = makeView("txtTxHex", txTop);
    txtTxASCII_ = makeView("txtTxASCII", txTop + boxHeight + 2);
    scrTxDisp_ = new QScrollBar(Qt::Horizontal, fraTx);
    scrTxDisp_->setObjectName(QStringLiteral("scrTxDisp"));
    scrTxDisp_->setGeometry(margin, txTop + 2 * (boxHeight + 2), viewWidth, 16);
    scrTxDisp_->setPageStep(19);
    // Left edge of the narrow right-hand column. The "Receive" frame uses it too, so the buttons
    // of both frames line up.
    const int sideLeft = margin + viewWidth + margin;
    lblTxCount_ = new QLabel(QStringLiteral("0"), fraTx);
    lblTxCount_->setObjectName(QStringLiteral("lblTxCount"));
    lblTxCount_->setAlignment(Qt::AlignCenter);
    lblTxCount_->setGeometry(sideLeft, txTop, buttonWidth, boxHeight);
    cmdFreeze_ = new QPushButton(QStringLiteral("Frz"), fraTx);
    cmdFreeze_->setObjectName(QStringLiteral("cmdFreeze"));
    cmdFreeze_->setGeometry(sideLeft, txTop + boxHeight + 2, buttonWidth - 16, boxHeight);
    lblFreezeLED_ = new QLabel(fraTx);
    lblFreezeLED_->setObjectName(QStringLiteral("lblFreezeLED"));
    lblFreezeLED_->setGeometry(sideLeft + buttonWidth - 12, txTop + boxHeight + 6, 10, 10);
    lblFreezeLED_->setAutoFillBackground(true);
    auto* cmdTxClear = new QPushButton(QStringLiteral("Clear"), fraTx);
    cmdTxClear->setObjectName(QStringLiteral("cmdTxClear"));
    cmdTxClear->setGeometry(sideLeft, txTop + 2 * (boxHeight + 2), buttonWidth, boxHeight);
    const int frameWidth = sideLeft + buttonWidth + margin;
    const int txHeight = txTop + 3 * (boxHeight + 2) + margin;
    fraTx->setGeometry(margin, margin, frameWidth, txHeight);

    // Receive: six entry boxes, each 1.1 box heights below the one before, with "Rx!" buttons.
    auto* fraRx = new QGroupBox(QStringLiteral("Receive"), this);
    fraRx->setObjectName(QStringLiteral("fraRx"));
    const int entryWidth = viewWidth - buttonWidth - margin;
    // Whole-number arithmetic in place of a factor of 1.1: a box height of 25 gives 275 / 10 = 27,
    // a gap of 2 pixels.
    const int rowStep = boxHeight * 11 / 10;
    for (int i = 0; i < SimSerialPort::EntryCount; ++i) {
        auto* entry = new QLineEdit(fraRx);
        entry->setObjectName(QStringLiteral("txtRxDataEntry%1").arg(i));
        entry->setFont(font);
        entry->setGeometry(margin, txTop + i * rowStep, entryWidth, boxHeight);
        // Lets eventFilter see each key before the box does.
        entry->installEventFilter(this);
        txtRxDataEntry_.at(std::size_t(i)) = entry;
        auto* rx = new QPushButton(QStringLiteral("Rx!"), fraRx);
        rx->setObjectName(QStringLiteral("cmdRx%1").arg(i));
        rx->setGeometry(margin + entryWidth + margin, txTop + i * rowStep, buttonWidth, boxHeight);
        cmdRx_.at(std::size_t(i)) = rx;
        connect(entry, &QLineEdit::textChanged, this, [this, i](const QString& text) {
            if (!rewriting_)
                model_.SetEntryText(i, text);
        });
        // Acts as soon as the button goes down, not on a completed click. The row number is
        // captured by value, so each button keeps its own.
        connect(rx, &QPushButton::pressed, this, [this, i] { model_.ReceiveEntry(i); });
    }
    const int optionsTop = txTop + SimSerialPort::EntryCount * rowStep;
    optASCII_ = new QRadioButton(QStringLiteral("ASCII"), fraRx);
    optASCII_->setObjectName(QStringLiteral("optASCII"));
    optASCII_->setGeometry(sideLeft, txTop, buttonWidth + 10, boxHeight);
    optASCII_->setChecked(true);
    optHex_ = new QRadioButton(QStringLiteral("Hex"), fraRx);
    optHex_->setObjectName(QStringLiteral("optHex"));
    optHex_->setGeometry(sideLeft, txTop + rowStep, buttonWidth + 10, boxHeight);
    auto* cmdRxClear = new QPushButton(QStringLiteral("Clear"), fraRx);
    cmdRxClear->setObjectName(QStringLiteral("cmdRxClear"));
    cmdRxClear->setGeometry(sideLeft, txTop + 2 * rowStep + 4, buttonWidth, boxHeight);

    auto* hint = new QLabel(QStringLiteral("Select ASCII or hex format then type data into any one of the 6 text "
                                           "boxes above. Click its Rx! button to transfer to the window below ready "
                                           "to be \"received\" (Right click for copy/paste menus)"),
                            fraRx);
    hint->setObjectName(QStringLiteral("lblHint"));
    hint->setWordWrap(true);
    hint->setGeometry(margin, optionsTop, frameWidth - 2 * margin, lh * 3);
    const int rulerTop = optionsTop + lh * 3 + 4;
    auto* ruler = new QLabel(QStringLiteral("012345678901234567890123456789012345678901234567890123456789"), fraRx);
    ruler->setObjectName(QStringLiteral("lblRuler"));
    ruler->setFont(font);
    ruler->setGeometry(margin, rulerTop, cw * (RulerColumns + 2) + 4, lh);
    lblRxDataBuffer_ = new QLabel(fraRx);
    lblRxDataBuffer_->setObjectName(QStringLiteral("lblRxDataBuffer"));
    lblRxDataBuffer_->setFont(font);
    lblRxDataBuffer_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without this the label could take received characters such as "<b>" for markup and not show
    // them.
    lblRxDataBuffer_->setTextFormat(Qt::PlainText);
    lblRxDataBuffer_->setFrameShape(QFrame::Panel);
    lblRxDataBuffer_->setFrameShadow(QFrame::Sunken);
    // Allows three columns for each character up to RxLimit, as hex display would need. A limit of
    // 200, for example, gives 600 / 60 = 10 lines.
    const int bufferLines = SimSerialPort::RxLimit * 3 / RulerColumns;
    lblRxDataBuffer_->setGeometry(margin, rulerTop + lh, cw * (RulerColumns + 2) + 4, lh * bufferLines + 6);
    const int rxHeight = rulerTop + lh + lh * bufferLines + 6 + margin;
    fraRx->setGeometry(margin, margin + txHeight + margin, frameWidth, rxHeight);

    // The test buttons lie outside the window's visible area.
    const int height = margin + txHeight + margin + rxHeight + margin;
    const int width = frameWidth + 2 * margin;
    auto* add1 = new QPushButton(QStringLiteral("Add 1"), this);
    add1->setObjectName(QStringLiteral("Command1"));
    // Starts 10 pixels to the right of the width that setFixedSize gives the window below.
    add1->setGeometry(width + 10, 0, 60, boxHeight);
    auto* add10 = new QPushButton(QStringLiteral("add 10"), this);
    add10->setObjectName(QStringLiteral("Command2"));
    add10->setGeometry(width + 10, boxHeight, 60, boxHeight);
    auto* command3 = new QPushButton(QStringLiteral("Command3"), this);
    command3->setObjectName(QStringLiteral("Command3"));
    command3->setGeometry(width + 10, 2 * boxHeight, 60, boxHeight);
    setFixedSize(width, height);
    CentreForm(this);

    connect(add1, &QPushButton::clicked, this, [this] { model_.AddDummyTxChar(); });
    connect(add10, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < 10; ++i)
            model_.AddDummyTxChar();
    });
    // The freeze switch acts on releasing the mouse button.
    connect(cmdFreeze_, &QPushButton::released, this, [this] { model_.ToggleFreeze(); });
    connect(cmdTxClear, &QPushButton::pressed, this, [this] {
        model_.Reset();
        DoEvents();
    });
    connect(cmdRxClear, &QPushButton::clicked, this, [this] { model_.ClearReceived(); });
    // One connection serves both buttons, because choosing ASCII unchecks Hex and toggles it as
    // well. The model must change its format first, as rewriteEntries reads the texts in the new
    // one.
    connect(optHex_, &QRadioButton::toggled, this, [this](bool hex) {
        model_.SetHexEntry(hex);
        rewriteEntries();
    });
    // Reports only moves made outside Flush, which blocks the bar's signals while it sets it.
    connect(scrTxDisp_, &QScrollBar::valueChanged, this, [this](int value) { model_.ScrollTo(value); });

    // Calls BlinkCounter twice a second and, with the timer below, BlinkLed four times a second.
    // Both start here and run on while the window is hidden.
    Timer1_.setInterval(500);
    connect(&Timer1_, &QTimer::timeout, this, [this] { model_.BlinkCounter(); });
    Timer1_.start();
    Timer2_.setInterval(250);
    connect(&Timer2_, &QTimer::timeout, this, [this] { model_.BlinkLed(); });
    Timer2_.start();

    ForwardShortcutKeys(this);

    frame_.setSingleShot(true);
    frame_.setInterval(FrameMs);
    connect(&frame_, &QTimer::timeout, this, &frmSIO::Flush);

    // Higher than the room a small screen (or a large scale) leaves below the main window's menu
    // bar, the window is cut to it and its controls scroll.
    ScrollWhenCut(this);
    // Must exist before AttachView, since Placement() dereferences it.
    placement_ = std::make_unique<WidgetPlacement>(this);
    model_.AttachView(this);
    // Shows the model's present state without waiting for a first change.
    Flush();
}

frmSIO::~frmSIO()
{
    // Detaches while the controls and timers still exist, so the model has no view left that is
    // half destroyed.
    model_.AttachView(nullptr);
}

PlaceableWindow& frmSIO::Placement()
{
    return *placement_;
}

// Leaves a running timer alone, so steady traffic cannot keep putting the repaint off.
// ReceivedChanged shares this timer, and a single Flush covers both frames.
void frmSIO::TransmittedChanged()
{
    if (!frame_.isActive())
        frame_.start();
}

void frmSIO::ReceivedChanged()
{
    if (!frame_.isActive())
        frame_.start();
}

// Can be called directly at any time: it cancels the waiting frame and reads everything afresh, so
// it does not matter which notification came before.
void frmSIO::Flush()
{
    frame_.stop();
    txtTxHex_->setText(model_.TxHexText());
    txtTxASCII_->setText(model_.TxAsciiText());

    const TxScrollBar& bar = model_.ScrollBar();
    // Setting the range can move the bar's value and would send valueChanged, and with it
    // ScrollTo, back to the model in the middle of the update. With the value at 50, a new maximum
    // of 10 would report a scroll to 10 that nobody made.
    const QSignalBlocker blocker(scrTxDisp_);
    scrTxDisp_->setEnabled(bar.enabled);
    // The range comes before the value, because setValue clamps to the range in force: position 30
    // would end up at 10 if the old maximum were still 10.
    scrTxDisp_->setRange(bar.minimum, bar.maximum);
    scrTxDisp_->setValue(bar.position);

    lblTxCount_->setText(QString::number(model_.TxCount()));
    applyStyleSheet(lblTxCount_, colourStyle(model_.CounterRed() ? "red" : "black"));
    // Hiding the label for the blink moves nothing else, as all controls have fixed positions.
    lblTxCount_->setVisible(model_.CounterVisible());
    switch (model_.Led()) {
    case SerialLed::Green:
        applyStyleSheet(lblFreezeLED_, QStringLiteral("background-color: #00c000;"));
        break;
    case SerialLed::Red:
        applyStyleSheet(lblFreezeLED_, QStringLiteral("background-color: red;"));
        break;
    case SerialLed::Black:
        applyStyleSheet(lblFreezeLED_, QStringLiteral("background-color: black;"));
        break;
    }

    lblRxDataBuffer_->setText(rulerLines(model_.ReceivedText()));
}

// Shows each entry in the format the model now uses, then hands the box's text back to the model.
// setText sends textChanged only if the text differs, so the explicit call also covers a box whose
// text stays the same.
void frmSIO::rewriteEntries()
{
    for (int i = 0; i < SimSerialPort::EntryCount; ++i) {
        QLineEdit* entry = txtRxDataEntry_.at(std::size_t(i));
        entry->setText(model_.EntryText(i));
        // The box's text stands for the same bytes in the new format.
        model_.SetEntryText(i, entry->text());
    }
}

bool frmSIO::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        // A typed character outside the format's set is swallowed; keys without a character
        // (arrows, Delete) pass.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Delete is named because it can carry a character of its own. Ctrl and Alt combinations
        // pass, so Ctrl+C and Ctrl+V still work. Backspace does count as typed and reaches the box
        // only if AcceptsEntryKey takes its control character.
        const bool typed = text.size() == 1 && key->key() != Qt::Key_Delete
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typed && !SimSerialPort::AcceptsEntryKey(text.at(0), model_.HexEntry()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmSIO::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // ActivationChange comes both on gaining and on losing activation, hence the second test. The
    // call waits until the event loop is reached again, so the model acts after the activation has
    // been handled; with this window as its context, it is dropped if the window is destroyed
    // first.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] { model_.Activated(); });
}

// The name is the same constant the constructor sets as the object name, so the window and its
// registration agree.
frmSIO* RegisterSimSerialWindow(SimSerialPort& model)
{
    return MakeRegisteredWindow<frmSIO>(SimSerialWindowName, model);
}

} // namespace morva
