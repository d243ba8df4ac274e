/*
 * Shows a fit as a table beside help text, lets the user try other values in a fold-out sandbox
 * and waits for the choice to go on or stop. ThermistorParam writes the command's values into the
 * boxes, and Recalculate reads them back, fits them and takes the new fit into fit_ when it
 * succeeds. Buttons, Esc and closing set continueChosen_ or stopChosen_, which the wait loop in
 * ThermistorParam turns into the return value. The command's coefficients are copied after the
 * first fit, so later sandbox fits change the display but not the result.
 */
#include "hash/ui/frmThermistorHash.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/ui/ScrolledWhenCut.h"
#include "shell/ui/WindowsOnScreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace morva {

namespace {

// The lines are broken by hand because the help area does not wrap. They are read as Latin-1, so
// the text has to stay within that character set.
const char* const HelpLines[] = {
    "The window on the left shows the results over the min/max ",
    "temperature specified.",
    "",
    "The Error column is the error, in degrees, due to the math not ",
    "being perfect. This can be improved by increasing the ",
    "Order, but at the cost of more processor time in the Morva. ",
    "This is *only* the error due to the math. There is not much ",
    "point in going too far, as other errors exist, such as:",
    "",
    "* Thermistor accuracy (budget 1C/2F for cheap thermistors)",
    "* Self heating",
    "* Inherent errors in using Parameters to describe the ",
    "thermistor curve",
    "* Circuit errors (resistor tolerances, etc)",
    "* Analog resolution",
    "",
    "The resolution (sometimes called precision) column shows ",
    "the effect of the number bits of resolution of the Morva analog ",
    "input. Resolution is the ability to detect small changes, and ",
    "is not the same as accuracy. More bits mean more ",
    "resolution.",
    "",
    "You can experiment with different values by expanding the ",
    "window to the right to show the sandbox.",
};

QPlainTextEdit* textArea(QWidget* parent, const QString& name)
{
    auto* area = new QPlainTextEdit(parent);
    area->setObjectName(name);
    area->setReadOnly(true);
    // Without wrapping each table row stays on one line, which the column alignment depends on.
    area->setLineWrapMode(QPlainTextEdit::NoWrap);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return area;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// With CustomizeWindowHint the window gets just the title asked for here and no close box. The
// body creates the controls first, then the layouts, then the connections, because the later parts
// use the pointers set by the earlier ones; fixSize comes last as it needs controls_ and its
// finished layout.
frmThermistorHash::frmThermistorHash(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmThermistorHash"));
    setWindowTitle(QStringLiteral("Result of Thermistor hash command"));

    lblSourceLine_ = new QLabel(this);
    lblSourceLine_->setObjectName(QStringLiteral("lblSourceLine"));
    txtResult_ = textArea(this, QStringLiteral("txtResult"));
    txtResult_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtResult_->setMinimumSize(260, 320);
    // The titles in the table's font, their text starting where the table's lines start, so that
    // each column stands under its title.
    lblResultHeading_ = new QLabel(fit_.ResultTableHeading(0), this);
    lblResultHeading_->setObjectName(QStringLiteral("lblResultHeading"));
    lblResultHeading_->setFont(txtResult_->font());
    lblResultHeading_->setIndent(0);
    const int textStart = txtResult_->frameWidth() + qRound(txtResult_->document()->documentMargin());
    lblResultHeading_->setContentsMargins(textStart, 0, 0, 0);
    txtHelp_ = textArea(this, QStringLiteral("txtHelp"));
    txtHelp_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtHelp_->setMinimumWidth(380);
    QString help;
    for (const char* line : HelpLines)
        help += QString::fromLatin1(line) + u'\n';
    // Drops the last line break, which would show as an empty line at the end.
    txtHelp_->setPlainText(help.chopped(1));

    cmdContinue_ = button(this, QStringLiteral("cmdContinue"), QStringLiteral("Continue translating"));
    cmdCancel_ = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Stop translating"));
    cmdSandBox_ = button(this, QStringLiteral("cmdSandBox"), QStringLiteral(">>"));
    cmdSandBox_->setToolTip(QStringLiteral("Sandbox"));
    auto* note = new QLabel(QStringLiteral("Using Kex732 or Ru418? Remember to set the analog drive voltage as well!"), this);
    note->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    note->setWordWrap(true);

    fraSandBox_ = new QGroupBox(QStringLiteral("SandBox"), this);
    fraSandBox_->setObjectName(QStringLiteral("fraSandBox"));
    auto* boxes = new QGridLayout(fraSandBox_);
    int row = 0;
    // Takes the member pointer by reference and sets it, and moves `row` on, so the widgets added
    // after the ten boxes continue at row 10.
    auto box = [&](QLineEdit*& edit, const QString& name, const QString& label, const QString& text) {
        edit = new QLineEdit(text, fraSandBox_);
        edit->setObjectName(name);
        auto* caption = new QLabel(label, fraSandBox_);
        boxes->addWidget(caption, row, 0);
        boxes->addWidget(edit, row, 1);
        ++row;
    };
    // The starting texts equal the defaults of ThermistorValues; ThermistorParam overwrites them
    // with the command's values.
    box(txtR25_, QStringLiteral("txtR25"), QStringLiteral("R25"), QStringLiteral("10000"));
    box(txtBeta_, QStringLiteral("txtBeta"), QStringLiteral("Beta"), QStringLiteral("3840"));
    box(txtVfeed_, QStringLiteral("txtVfeed"), QStringLiteral("Vfeed"), QStringLiteral("5"));
    box(txtVfs_, QStringLiteral("txtVfs"), QStringLiteral("Vfs"), QStringLiteral("5"));
    box(txtRfeed_, QStringLiteral("txtRfeed"), QStringLiteral("Rfeed"), QStringLiteral("10000"));
    box(txtTheta_, QStringLiteral("txtTheta"), QStringLiteral("Theta"), QStringLiteral("1"));
    box(txtTmin_, QStringLiteral("txtTmin"), QStringLiteral("Tmin"), QStringLiteral("0"));
    box(txtTmax_, QStringLiteral("txtTmax"), QStringLiteral("Tmax"), QStringLiteral("100"));
    box(txtOrder_, QStringLiteral("txtOrder"), QStringLiteral("Order"), QStringLiteral("5"));
    box(txtBits_, QStringLiteral("txtBits"), QStringLiteral("Bits"), QStringLiteral("10"));
    lblScale_ = new QLabel(QStringLiteral("Degrees C"), fraSandBox_);
    lblScale_->setObjectName(QStringLiteral("lblScale"));
    boxes->addWidget(lblScale_, row++, 0, 1, 2);
    txtCoefficients_ = textArea(fraSandBox_, QStringLiteral("txtCoefficients"));
    txtCoefficients_->setMinimumHeight(120);
    boxes->addWidget(txtCoefficients_, row++, 0, 1, 2);
    lblStatus_ = new QLabel(fraSandBox_);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setWordWrap(true);
    lblStatus_->setStyleSheet(QStringLiteral("color: red;"));
    boxes->addWidget(lblStatus_, row++, 0, 1, 2);
    cmdRecalc_ = button(fraSandBox_, QStringLiteral("cmdRecalc"), QStringLiteral("Recalculate"));
    cmdCopy_ = button(fraSandBox_, QStringLiteral("cmdCopy"), QStringLiteral("Copy to clipboard"));
    // Both buttons share a row, so `row` moves on with the second one.
    boxes->addWidget(cmdRecalc_, row, 0);
    boxes->addWidget(cmdCopy_, row++, 1);
    auto* advice = new QLabel(QStringLiteral("You can experiment with different values using the sandbox, but you must manually copy any "
                                             "changes back to your program. The small text window shows the calculated polynomial "
                                             "coefficients, FYI"),
                              fraSandBox_);
    advice->setWordWrap(true);
    boxes->addWidget(advice, row, 0, 1, 2);
    // A fixed width gives the wrapped advice and status texts a set line length, so a long message
    // makes the sandbox taller and not wider.
    fraSandBox_->setFixedWidth(280);

    auto* left = new QVBoxLayout;
    left->addWidget(lblSourceLine_);
    auto* results = new QHBoxLayout;
    auto* table = new QVBoxLayout;
    table->addWidget(lblResultHeading_);
    table->addWidget(txtResult_);
    results->addLayout(table);
    results->addWidget(txtHelp_);
    left->addLayout(results);
    left->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdContinue_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    buttons->addWidget(cmdSandBox_);
    left->addLayout(buttons);
    // The controls lie in a view that scrolls: a screen too small for them all (at a large scale)
    // cuts the window to its work area, and every control can still be reached.
    controls_ = ScrolledControls(this);
    // Installing the layouts on controls_ makes it the parent of the widgets that were created
    // with the window as parent, so they scroll with it.
    auto* whole = new QHBoxLayout(controls_);
    whole->addLayout(left);
    whole->addWidget(fraSandBox_);
    // Hidden before the fixSize call below, since a hidden widget takes no space in the size hint;
    // this matches the ">>" caption the button starts with.
    fraSandBox_->hide();

    // The two answer buttons just set a flag. The wait loop in ThermistorParam does the hiding and
    // returns the answer.
    connect(cmdContinue_, &QPushButton::clicked, this, [this] { continueChosen_ = true; });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { stopChosen_ = true; });
    connect(cmdSandBox_, &QPushButton::clicked, this, [this] { toggleSandbox(); });
    connect(cmdRecalc_, &QPushButton::clicked, this, [this] {
        Recalculate();
        cmdCopy_->setEnabled(true);
    });
    connect(cmdCopy_, &QPushButton::clicked, this, [this] { copyToClipboard(); });
    // A change in one of these boxes disables Copy until Recalculate is clicked. This includes the
    // changes writeBoxes makes, because setText emits textChanged when the text differs.
    for (QLineEdit* edit : {txtR25_, txtBeta_, txtVfeed_, txtVfs_, txtRfeed_, txtTheta_, txtTmin_, txtTmax_, txtOrder_})
        connect(edit, &QLineEdit::textChanged, cmdCopy_, [this] { cmdCopy_->setEnabled(false); });
    txtR25_->installEventFilter(this);
    fixSize();
}

bool frmThermistorHash::SandboxOpen() const
{
    // The button's caption is the state itself, so it must stay in step with the texts
    // toggleSandbox sets.
    return cmdSandBox_->text() == u"<<";
}

void frmThermistorHash::fixSize()
{
    // The window takes its controls' whole size, cut to the work area where that is larger.
    const QSize whole = controls_->sizeHint();
    // The limit is set before the resize, because the old, smaller maximum would hold the window
    // back when the sandbox opens. The user can make the window smaller than this but not larger.
    setMaximumSize(whole);
    resize(FitOnWorkArea(this, whole));
    // A hidden window is left where it is.
    if (isVisible())
        KeepOnScreen(this);
}

void frmThermistorHash::toggleSandbox()
{
    // Read before the caption changes, as SandboxOpen looks at the caption. The sandbox's
    // visibility is then set ahead of fixSize, whose size hint depends on it.
    const bool open = !SandboxOpen();
    cmdSandBox_->setText(open ? QStringLiteral("<<") : QStringLiteral(">>"));
    fraSandBox_->setVisible(open);
    fixSize();
}

void frmThermistorHash::keyPressEvent(QKeyEvent* event)
{
    // Esc presses "Continue translating", the window's cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() emits clicked, so Esc runs the same handler as the mouse.
        cmdContinue_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A Stop already chosen is kept, as the close can arrive before the wait loop has looked at the
// flags. Closing a window that is not visible answers nothing.
void frmThermistorHash::closeEvent(QCloseEvent* event)
{
    // The window has no close box of its own, but window managers give it one (and Alt+F4):
    // closing it answers as Esc does.
    if (isVisible() && !stopChosen_)
        continueChosen_ = true;
    QWidget::closeEvent(event);
}

bool frmThermistorHash::eventFilter(QObject* watched, QEvent* event)
{
    // The R25 box takes typed digits and points only; control keys pass, pasted text is not filtered.
    if (watched == txtR25_ && event->type() == QEvent::KeyPress) {
        // Keys such as the arrows carry no text and Backspace carries code 8, below 32, so both
        // pass. A typed "7" reaches the box, while "-" or "E" is swallowed by returning true.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() == 1 && text.at(0).unicode() >= 32 && !QStringLiteral("01234567890.").contains(text))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The boxes are the input of the next Recalculate, so the fit runs on the values as
// PlainNumberText writes them, with 15 significant digits. The scale has no box; scale_ carries
// it.
void frmThermistorHash::writeBoxes(const ThermistorValues& v)
{
    txtR25_->setText(PlainNumberText(v.R25));
    txtBeta_->setText(PlainNumberText(v.Beta));
    txtRfeed_->setText(PlainNumberText(v.Rfeed));
    txtVfeed_->setText(PlainNumberText(v.Vfeed));
    txtVfs_->setText(PlainNumberText(v.Vfs));
    txtTheta_->setText(PlainNumberText(v.Theta));
    txtTmin_->setText(PlainNumberText(v.Tmin));
    txtTmax_->setText(PlainNumberText(v.Tmax));
    txtOrder_->setText(QString::number(v.Order));
    txtBits_->setText(QString::number(v.Bits));
}

// Turns the box texts into values without judging them; the limits are checked later by Compute.
// `why` is written when nothing is returned and left alone otherwise.
std::optional<ThermistorValues> frmThermistorHash::readBoxes(QString& why) const
{
    ThermistorValues v;
    v.R25 = Val(txtR25_->text());
    v.Beta = Val(txtBeta_->text());
    v.Vfeed = Val(txtVfeed_->text());
    v.Vfs = Val(txtVfs_->text());
    v.Rfeed = Val(txtRfeed_->text());
    v.Theta = Val(txtTheta_->text());
    v.Tmin = Val(txtTmin_->text());
    v.Tmax = Val(txtTmax_->text());
    v.Scale = scale_;
    // The conversion gives a 16-bit value or nothing, so an Order of 40000 is reported here and
    // never reaches the fit.
    const std::optional<qint16> order = RoundToInteger(Val(txtOrder_->text()));
    const std::optional<qint16> bits = RoundToInteger(Val(txtBits_->text()));
    if (!order || !bits) {
        why = QStringLiteral("Order and Bits must lie between -32768 and 32767");
        return std::nullopt;
    }
    v.Order = *order;
    v.Bits = *bits;
    return v;
}

// Works on a local fit, so that after a failure fit_ and the texts on show still belong to the
// last good one. Returns whether the values could be fitted.
bool frmThermistorHash::Recalculate()
{
    QString why;
    const std::optional<ThermistorValues> values = readBoxes(why);
    ThermistorFit fit;
    // Starting from a failure sends unreadable boxes down the same path as a refused fit, with the
    // reason from readBoxes in `why`.
    ThermistorFit::Outcome outcome = ThermistorFit::Outcome::OutOfLimits;
    if (values)
        outcome = fit.Compute(*values, &why);
    if (outcome != ThermistorFit::Outcome::Fitted) {
        lastFitGood_ = false;
        // Kept for ThermistorParam, which reports it when the command's own fit fails.
        lastFailure_ = why;
        lblStatus_->setText(why + QStringLiteral(". The result shown is the previous one."));
        return false;
    }
    lblStatus_->clear();
    fit_ = fit;
    lastFitGood_ = true;
    // No bits means no display, so the answer is Continue at once and the texts are not redrawn.
    // The same holds when the user enters 0 in the Bits box and recalculates: the window then
    // closes as if Continue had been pressed.
    if (values->Bits <= 0)
        continueChosen_ = true;
    else
        EvaluateResult(values->Order);
    return true;
}

// Redraws everything that depends on fit_, so `order` has to be the one it was fitted with. The
// heading is renewed along with the table because the column widths follow the numbers.
void frmThermistorHash::EvaluateResult(int order)
{
    txtCoefficients_->setPlainText(fit_.CoefficientText(order));
    txtResult_->setPlainText(fit_.ResultTableText(order));
    lblResultHeading_->setText(fit_.ResultTableHeading(order));
}

// Runs one command from its values to the user's answer and returns when that is known. With Bits
// at 0 or below the window is not shown and the fit alone decides.
int frmThermistorHash::ThermistorParam(const QString& sourceLineText, const ThermistorValues& values,
                                       ThermistorCoefficients& result)
{
    result.fill(0.0);
    // Must be set before Recalculate, because readBoxes takes the scale from here.
    scale_ = values.Scale;
    lblScale_->setText(scale_ == TemperatureScale::Fahrenheit ? QStringLiteral("Degrees F") : QStringLiteral("Degrees C"));
    writeBoxes(values);
    lblSourceLine_->setText(sourceLineText);

    // Values the fit cannot use are refused before anything is shown.
    const QString refusal = ThermistorLimitsMessage(values);
    if (!refusal.isEmpty()) {
        ErrorBox(refusal);
        return 0;
    }
    // Cleared before the window appears and before Recalculate, since either can lead to a new
    // answer; clearing them later would lose it.
    continueChosen_ = false;
    stopChosen_ = false;
    // The modality is set while the window is still hidden, because Qt applies a change to it at
    // the next show.
    if (values.Bits > 0) {
        // The window the user must answer is the top of the modal stack: a modal box of the
        // command that runs the translation (the translator's progress box) would block it.
        setWindowModality(Qt::ApplicationModal);
        fixSize();
        show();
        raise();
        activateWindow();
    }
    const bool fitted = Recalculate();
    // Copied now, as a Recalculate click during the wait can replace lastFailure_. `fitted`
    // likewise stays with the command's own values: a later success in the sandbox does not save a
    // command whose first fit failed.
    const QString failure = fitted ? QString() : lastFailure_;
    if (fitted)
        CopyCoefficients(fit_.FitCoefficients(), values.Order, result);
    if (values.Bits > 0) {
        // Closed by the window manager, the window has answered Continue as Esc does.
        while (!continueChosen_ && !stopChosen_ && isVisible())
            WaitForEvents(50);
        // The loop also ends when the window is no longer visible, which counts as Continue. If
        // both flags are set, Stop wins.
        if (!stopChosen_)
            continueChosen_ = true;
    }
    // Hidden before an error box can follow, so the window does not stand behind it, and before
    // the modality is taken back.
    hide();
    setWindowModality(Qt::NonModal);
    // The coefficients may already be in `result` here; the 0 tells the caller to stop all the
    // same.
    if (stopChosen_)
        return 0;
    if (!fitted) {
        // A failed fit has no coefficients to give the board: the translation cannot go on, and
        // the user who asked it to is told so.
        ErrorBox(FitStoppedMessage + NewLine + NewLine + failure + u'.');
        return 0;
    }
    return -1;
}

// Builds a command line from the box texts as they stand, without converting them to numbers. With
// the default values in Celsius it gives "# Thermistor Params(10000, 3840) Theta(1) Feed(5, 5,
// 10000) RangeC(0, 100) Order(5) Display(10)".
void frmThermistorHash::copyToClipboard()
{
    QString line = QStringLiteral("# Thermistor Params(") + txtR25_->text() + QStringLiteral(", ") + txtBeta_->text() + u')';
    // An empty Theta box leaves the whole Theta part out; the other parts are written even when
    // their boxes are empty.
    if (!txtTheta_->text().isEmpty())
        line += QStringLiteral(" Theta(") + txtTheta_->text() + u')';
    // The order inside Feed is Vfeed, Vfs, Rfeed, as in the sandbox from top to bottom.
    line += QStringLiteral(" Feed(") + txtVfeed_->text() + QStringLiteral(", ") + txtVfs_->text() + QStringLiteral(", ")
        + txtRfeed_->text() + u')';
    line += (scale_ == TemperatureScale::Fahrenheit ? QStringLiteral(" RangeF(") : QStringLiteral(" RangeC(")) + txtTmin_->text()
        + QStringLiteral(", ") + txtTmax_->text() + u')';
    line += QStringLiteral(" Order(") + txtOrder_->text() + u')' + QStringLiteral(" Display(") + txtBits_->text() + u')';
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(line);
}

} // namespace morva
