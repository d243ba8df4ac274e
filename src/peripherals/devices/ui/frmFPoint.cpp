/*
 * Shows two register values and a scrolling list of numbers as edit boxes, and sends what the user
 * types to the model. Change notices from the model mark the registers or a range of rows, and a
 * short timer then calls Flush to redraw them together. In the other direction, eventFilter
 * catches Enter and the loss of focus and calls commit, which stores the text and shows what the
 * model made of it. Both paths share textAtFocus_, the text an edit started from, so it has to be
 * renewed whenever the focused box gets a new value.
 */
#include "peripherals/devices/ui/frmFPoint.h"
#include "peripherals/devices/core/FloatRequests.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace morva {

namespace {

constexpr int FrameMs = 16;
constexpr int Margin = 6;
constexpr int LabelWidth = 40;
constexpr int BoxWidth = 130;
constexpr int RowHeight = 22;
// Height of the spinner bar, which covers the bottom of the list.
constexpr int BarHeight = 44;

} // namespace

// Makes all the row boxes up front; scrolling changes the address a box stands for, not the boxes.
// The placement is made before the view is attached, so that it is there if the model asks for it.
frmFPoint::frmFPoint(FloatUnit& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), model_(model)
{
    setObjectName(FloatingPointWindowName);
    setWindowTitle(FloatUnit::RegisterCaption());
    setMouseTracking(true);

    auto registerBox = [this](const QString& name, const QString& caption, int top) {
        auto* label = new QLabel(caption, this);
        label->setGeometry(Margin, top, LabelWidth, RowHeight);
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setGeometry(Margin + LabelWidth, top, BoxWidth, RowHeight);
        // The filter is what makes the box commit, restore its text and change the window title.
        box->installEventFilter(this);
        return box;
    };
    txtWValue_ = registerBox(QStringLiteral("txtWValue"), QStringLiteral("W"), Margin);
    txtQValue_ = registerBox(QStringLiteral("txtQValue"), QStringLiteral("Q"), Margin + RowHeight + 2);

    // 6 + 2 * 24 + 6 = 60, so row r starts at 60 + 22 * r.
    const int listTop = Margin + 2 * (RowHeight + 2) + Margin;
    QList<QWidget*> sources{txtWValue_, txtQValue_};
    // LastRow is included. A box's position in txtValue_ is its row number, which commit and
    // eventFilter look up again with indexOf.
    for (int row = 0; row <= model_.LastRow(); ++row) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblValue"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(Margin, listTop + row * RowHeight, LabelWidth - 4, RowHeight);
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtValue"));
        box->setGeometry(Margin + LabelWidth, listTop + row * RowHeight, BoxWidth, RowHeight);
        box->installEventFilter(this);
        lblValue_.append(label);
        txtValue_.append(box);
        sources.append(box);
    }

    picCoverUp_ = new QWidget(this);
    picCoverUp_->setObjectName(QStringLiteral("picCoverUp"));
    // Painted solid, because the bar lies over rows that would otherwise show through.
    picCoverUp_->setAutoFillBackground(true);
    QPalette bar = picCoverUp_->palette();
    bar.setColor(QPalette::Window, QColor(0, 0, 128));
    bar.setColor(QPalette::WindowText, Qt::yellow);
    picCoverUp_->setPalette(bar);
    spnByte_ = new TwoButtonSpinner(picCoverUp_);
    spnByte_->setObjectName(QStringLiteral("spnByte"));
    spnWord_ = new TwoButtonSpinner(picCoverUp_);
    spnWord_->setObjectName(QStringLiteral("spnWord"));
    auto* byteMark = new QLabel(QStringLiteral("±1"), picCoverUp_);
    auto* wordMark = new QLabel(QStringLiteral("±4"), picCoverUp_);
    spnByte_->move(Margin, 8);
    byteMark->move(Margin + 22, 14);
    spnWord_->move(Margin + 70, 8);
    wordMark->move(Margin + 92, 14);
    connect(spnByte_, &TwoButtonSpinner::upClicked, this, [this] { model_.ByteUp(); });
    connect(spnByte_, &TwoButtonSpinner::downClicked, this, [this] { model_.ByteDown(); });
    connect(spnWord_, &TwoButtonSpinner::upClicked, this, [this] { model_.WordUp(); });
    connect(spnWord_, &TwoButtonSpinner::downClicked, this, [this] { model_.WordDown(); });

    const int fixedWidth = Margin * 2 + LabelWidth + BoxWidth + 20;
    const int fullHeight = listTop + (model_.LastRow() + 1) * RowHeight + BarHeight;
    // Equal least and largest widths leave only the height to the user, up to the point where
    // every row is clear of the bar.
    setMinimumWidth(fixedWidth);
    setMaximumWidth(fixedWidth);
    setMaximumHeight(fullHeight);
    // Opens with at most 12 rows in view: 60 + 12 * 22 + 44 = 368 pixels high.
    resize(fixedWidth, std::min(fullHeight, listTop + 12 * RowHeight + BarHeight));
    CentreForm(this);
    ForwardShortcutKeys(this, sources);

    frame_.setSingleShot(true);
    frame_.setInterval(FrameMs);
    connect(&frame_, &QTimer::timeout, this, &frmFPoint::Flush);

    placement_ = std::make_unique<WidgetPlacement>(this);
    model_.AttachView(this);
    // Shows what is marked by now without waiting for the timer.
    Flush();
}

frmFPoint::~frmFPoint()
{
    // Detaches, so the model does not go on calling a destroyed window.
    model_.AttachView(nullptr);
}

PlaceableWindow& frmFPoint::Placement()
{
    return *placement_;
}

void frmFPoint::RegistersChanged()
{
    // The timer is started whether or not the window is visible, so a hidden window stays up to
    // date too.
    registersDirty_ = true;
    if (!frame_.isActive())
        frame_.start();
}

void frmFPoint::RowsChanged(int first, int last)
{
    // Keeps one range that covers all the changes, with -1 for none: rows 3 to 5 and then 10 to 12
    // become 3 to 12, and the rows between are simply redrawn as well.
    firstDirty_ = firstDirty_ < 0 ? first : std::min(firstDirty_, first);
    lastDirty_ = std::max(lastDirty_, last);
    if (!frame_.isActive())
        frame_.start();
}

void frmFPoint::Flush()
{
    frame_.stop();
    if (registersDirty_) {
        registersDirty_ = false;
        // A register box with the focus is left alone so that typing is not overwritten; commit
        // refreshes it when the user is done.
        if (!txtWValue_->hasFocus())
            txtWValue_->setText(model_.WText());
        if (!txtQValue_->hasFocus())
            txtQValue_->setText(model_.QText());
    }
    // Clamped to the rows that exist. With nothing marked this gives 0 to -1, and the loop does
    // not run.
    const int first = std::max(0, firstDirty_);
    const int last = std::min(lastDirty_, model_.LastRow());
    // Reset before the rows are shown, so that a change reported meanwhile starts a new range.
    firstDirty_ = lastDirty_ = -1;
    for (int row = first; row <= last; ++row)
        showRow(row);
}

void frmFPoint::showRow(int row)
{
    QLabel* label = lblValue_.at(row);
    QLineEdit* box = txtValue_.at(row);
    const QString address = QString::number(model_.RowAddress(row));
    // The list scrolled under this row: its box now stands for another address.
    const bool moved = label->text() != address;
    label->setText(address);
    const bool shown = model_.RowShown(row);
    label->setVisible(shown);
    box->setVisible(shown);
    if (!shown)
        return;
    // The box being edited keeps the user's text while its address stays; once the list has
    // moved it shows the new address's value, and leaving it stores that value unchanged.
    if (moved || !box->hasFocus()) {
        box->setText(model_.RowText(row));
        // The edit now starts from the new address's value. Without this, Escape would bring back
        // the old address's text and commit would hand CommitRow the wrong starting text.
        if (box->hasFocus())
            textAtFocus_ = box->text();
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, model_.LabelsRed() ? Qt::red : Qt::black);
    label->setPalette(palette);
}

// Stores the box's text through the model and puts the model's own wording back in the box. It has
// to do so itself, because Flush passes over a box that has the focus.
void frmFPoint::commit(QLineEdit* box)
{
    if (box == txtWValue_) {
        model_.CommitW(box->text());
        box->setText(model_.WText());
    } else if (box == txtQValue_) {
        model_.CommitQ(box->text());
        box->setText(model_.QText());
    } else {
        const int row = int(txtValue_.indexOf(box));
        // The model also gets the text the edit started from, so it can tell an untouched box from
        // an edited one.
        box->setText(model_.CommitRow(row, box->text(), textAtFocus_));
    }
    // After Enter the box keeps the focus, so the stored text becomes the new starting point for
    // Escape and for the next commit.
    textAtFocus_ = box->text();
}

bool frmFPoint::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        textAtFocus_ = box->text();
        // Selects the text, up to 99 characters, so that typing replaces the old value.
        box->setSelection(0, 99);
        break;
    case QEvent::FocusOut:
        // Leaving a box stores it just as Enter does; only Escape beforehand takes the edit back.
        commit(box);
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            commit(box);
            // Used up here, so the key goes neither to the line edit nor on to the window.
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Puts back the starting text but keeps the focus; the commit on leaving then passes
            // two equal texts.
            box->setText(textAtFocus_);
            return true;
        }
        break;
    }
    // The pointer coming over the box, not the Enter key, which is handled above.
    case QEvent::Enter:
        if (box == txtWValue_ || box == txtQValue_)
            setWindowTitle(FloatUnit::RegisterCaption());
        else
            setWindowTitle(model_.RowCaption(int(txtValue_.indexOf(box))));
        break;
    case QEvent::Leave:
        // A row's name is shown only while the pointer is over it.
        setWindowTitle(FloatUnit::RegisterCaption());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmFPoint::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width is held by the least and largest widths; a width the window manager gives a step
    // of the screen's pixels off (at a scale) is kept, never asked back: asked while the window is
    // framed, the size would go with the height the window was mapped at.
    // The spinner bar stays at the bottom edge, over the rows that do not fit.
    picCoverUp_->setGeometry(0, height() - BarHeight, width(), BarHeight);
    // Keeps the bar above its sibling row boxes. At the opening height of 368 its top is at 324,
    // just where the twelfth row ends.
    picCoverUp_->raise();
}

frmFPoint* RegisterFPointWindow(FloatUnit& model)
{
    return MakeRegisteredWindow<frmFPoint>(FloatingPointWindowName, model);
}

} // namespace morva
