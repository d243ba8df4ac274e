/*
 * Draws data memory as a two-column table and lets the user retype one value at a time in a box
 * above it. The table stores no text: the grid model asks DataMemory for it at paint time, so a
 * change in memory needs just a repaint signal. Value changes start a one-shot timer that ends in
 * Flush, while edits and radix changes call Flush directly. A click or Enter leads through
 * OpenCellEditor to commitEdit, with editedAddress_ carrying the row between them. Sizes measured
 * in the constructor feed layOut, which must run again after the window's size or the row count
 * changes.
 */
#include "peripherals/io/ui/frmDataMem.h"
#include "peripherals/io/core/DataMemoryRequests.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace morva {

namespace {

// About sixty repaints a second at most from the timer, however many values change in between.
constexpr int FrameMs = 16;
// Turns the label column's width into a character count: the design width of 1200 twips holds 1200
// / 120 = 10 characters.
constexpr int TwipsPerLabelCharacter = 120;

// The design widths, in twips: the label column, the value column (made 5.5 times as wide at
// load) and the edit box's height.
constexpr int LabelColumnTwips = 1200;
constexpr int ValueColumnTwips = 300;
constexpr int ButtonTwips = 360;

// The window's caption while the pointer is not over a row.
const QString RestingCaption = QStringLiteral("Data");

// The edit box keeps every key it is given: none reaches the editor while it is open.
class CellEditBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onEnter;
    std::function<void()> onEscape;

protected:
    // Enter and Escape go to the callbacks, and other keys edit the text as usual.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (onEnter)
                onEnter();
        } else if (event->key() == Qt::Key_Escape) {
            if (onEscape)
                onEscape();
        } else {
            QLineEdit::keyPressEvent(event);
        }
        // QLineEdit ignores keys it has no use for, and Qt passes an ignored key on to the parent
        // widget. Accepting here ends the key's journey in the box.
        event->accept();
    }
};

} // namespace

// The grid's rows: column 0 the address and label, column 1 the value, both read from the
// model when painted.
class DataMemoryGrid : public QAbstractTableModel {
public:
    // The window is also the QObject parent, so Qt deletes the grid model along with it.
    DataMemoryGrid(DataMemory& model, frmDataMem& window) : QAbstractTableModel(&window), model_(model), window_(window)
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // A last address of 99 gives 100 rows, and -1 gives none. A flat table must report no rows
        // under a valid parent, since views treat those as children of a cell.
        return parent.isValid() ? 0 : std::max(0, model_.LastAddress() + 1);
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        // The label is made to fit the column's present width, so its text can change when the
        // column is resized even though memory has not.
        if (index.column() == 0)
            return model_.RowLabel(index.row(), window_.LabelColumnChars());
        return model_.CellText(index.row());
    }

    void reset()
    {
        // The begin and end calls make the view ask for the row count again. They also drop its
        // current cell and selection, so this is for a changed row count and not for changed
        // values.
        beginResetModel();
        endResetModel();
    }
    void changed(int first, int last, int column)
    {
        // Callers may pass a range wider than the table. With 100 rows, 0 to 500 becomes 0 to 99;
        // with no rows the last becomes -1 and no signal goes out.
        const int rows = rowCount();
        first = std::max(first, 0);
        last = std::min(last, rows - 1);
        if (first <= last)
            emit dataChanged(index(first, column), index(last, column));
    }

private:
    DataMemory& model_;
    const frmDataMem& window_;
};

// Builds the widgets first, then measures them, and attaches to the model near the end, when the
// members that the view's methods use are set.
frmDataMem::frmDataMem(DataMemory& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , model_(model)
{
    setObjectName(DataMemoryWindowName);
    setWindowTitle(RestingCaption);

    cmdMemFormat_ = new QPushButton(model_.FormatButtonCaption(), this);
    cmdMemFormat_->setObjectName(QStringLiteral("cmdMemFormat"));
    cmdMemFormat_->setAutoDefault(false);

    grid_ = new DataMemoryGrid(model_, *this);
    Grid1_ = new QTableView(this);
    Grid1_->setObjectName(QStringLiteral("Grid1"));
    Grid1_->setModel(grid_);
    Grid1_->setFont(QFont(QStringLiteral("Courier New"), 9));
    Grid1_->horizontalHeader()->hide();
    Grid1_->verticalHeader()->hide();
    Grid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1_->verticalHeader()->setDefaultSectionSize(rowPitch_);
    // The rows are no lower than the font and the style allow: the pitch is what they get.
    rowPitch_ = Grid1_->verticalHeader()->defaultSectionSize();
    Grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without tracking, Qt reports moves only while a button is held, and the caption could not
    // follow the pointer.
    Grid1_->setMouseTracking(true);
    // A table's mouse events arrive at its viewport but its keys at the table itself, so
    // eventFilter has to watch both.
    Grid1_->viewport()->installEventFilter(this);
    Grid1_->installEventFilter(this);

    auto* editBox = new CellEditBox(this);
    editBox->setObjectName(QStringLiteral("txtData"));
    editBox->onEnter = [this] { commitEdit(); };
    // Escape just hides the box: the typed text is dropped and memory is left as it was.
    editBox->onEscape = [this] { txtData_->hide(); };
    editBox->hide();
    txtData_ = editBox;

    // The layout at load: the value column 5.5 times its design width; the window's width then
    // is its minimum, and it opens half as wide again.
    buttonHeight_ = TwipsToPixels(ButtonTwips);
    labelColumn0_ = TwipsToPixels(LabelColumnTwips);
    // The product is taken before the division to stay exact in whole numbers: 300 * 11 / 2 is
    // 1650 twips, while 11 / 2 alone would be cut to 5.
    valueColumn0_ = TwipsToPixels(ValueColumnTwips * 11 / 2);
    // The scroll bar and both frame edges are counted in, so that they do not cover part of the
    // value column.
    gridWidth0_ = labelColumn0_ + valueColumn0_ + Grid1_->verticalScrollBar()->sizeHint().width() + 2 * Grid1_->frameWidth();
    minimumWidth_ = gridWidth0_;
    setMinimumWidth(minimumWidth_);
    // A minimum of 200 pixels opens at 300, with room for 20 rows; layOut then cuts the height if
    // memory has fewer.
    resize(minimumWidth_ * 3 / 2, rowPitch_ * 20 + buttonHeight_);
    CentreForm(this);

    connect(cmdMemFormat_, &QPushButton::clicked, this, &frmDataMem::formatClicked);
    connect(Grid1_, &QTableView::clicked, this, [this](const QModelIndex& index) { OpenCellEditor(index.row()); });

    frame_.setSingleShot(true);
    frame_.setInterval(FrameMs);
    connect(&frame_, &QTimer::timeout, this, &frmDataMem::Flush);

    // The form, the button and the grid pass their keys to the editor; the edit box keeps its own.
    ForwardShortcutKeys(this, {cmdMemFormat_, Grid1_});

    placement_ = std::make_unique<WidgetPlacement>(this);
    model_.AttachView(this);
    // A hidden widget gets its resize event no sooner than when it is shown, so the first layout
    // is made by hand.
    layOut();
}

frmDataMem::~frmDataMem()
{
    // The model outlives the window and must not keep a pointer to a destroyed view.
    model_.AttachView(nullptr);
}

PlaceableWindow& frmDataMem::Placement()
{
    return *placement_;
}

// The range is not used, as Flush covers the whole value column. A running timer is left alone:
// restarting it at each change would put the repaint off for as long as changes keep coming.
void frmDataMem::ValuesChanged(int, int)
{
    // The values are read from the model when painted; one repaint per frame covers every change.
    if (!frame_.isActive())
        frame_.start();
}

void frmDataMem::RowCountChanged()
{
    grid_->reset();
    // The greatest useful height depends on the last address, so a new row count can shrink the
    // window.
    layOut();
}

void frmDataMem::LabelsChanged()
{
    grid_->changed(0, DataMemory::CellCount - 1, 0);
}

int frmDataMem::LabelColumnChars() const
{
    return int(std::lround(double(PixelsToTwips(Grid1_->columnWidth(0))) / TwipsPerLabelCharacter));
}

void frmDataMem::Flush()
{
    // Flush is also called directly, and a frame still pending would then repaint the same values
    // again.
    frame_.stop();
    grid_->changed(0, DataMemory::CellCount - 1, 1);
}

int frmDataMem::RowAt(int y) const
{
    // Counts rows down from the topmost visible one: with a pitch of 20, y = 45 and row 100 at the
    // top, the result is 102. An empty table reports -1 for its top row, which becomes 0. The
    // result is not limited to the last address.
    return y / rowPitch_ + std::max(0, Grid1_->rowAt(0));
}

void frmDataMem::OpenCellEditor(int row)
{
    // Also covers Enter on an empty table, where the caller passes row 0 and the last address is
    // -1.
    if (row < 0 || row > model_.LastAddress())
        return;
    Grid1_->setCurrentIndex(grid_->index(row, 1));
    editedAddress_ = row;
    const CellEditStart start = DataMemory::EditStart(model_.CellText(row));
    txtData_->setText(start.text);
    txtData_->show();
    txtData_->raise();
    txtData_->setFocus();
    // Selects from the start position to the end, so typing replaces that part: five characters
    // with the cursor at 2 leave three selected.
    txtData_->setSelection(start.cursor, int(start.text.size()) - start.cursor);
}

void frmDataMem::commitEdit()
{
    // The box closes before any message appears and stays closed after a refused value. Hiding
    // does not clear the text, so it can still be read on the next line.
    txtData_->hide();
    const CellCommit commit = model_.CommitCellText(editedAddress_, txtData_->text());
    if (commit.undefinedSymbol)
        ErrorBox(QStringLiteral("You cannot use a symbol name which has not been defined"));
    if (commit.illegalValue)
        MsgBox(IllegalDataValueText(), BoxCritical, QStringLiteral("Illegal Data Value"));
    Flush();
    // Hiding the box took the focus from it; giving it to the grid lets Enter open an editor
    // again.
    Grid1_->setFocus();
}

void frmDataMem::formatClicked()
{
    // The radix must change first, because the button's caption and the values repainted by Flush
    // are read from the model afterwards.
    model_.ToggleDisplayRadix();
    cmdMemFormat_->setText(model_.FormatButtonCaption());
    Flush();
}

void frmDataMem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void frmDataMem::layOut()
{
    // The resize calls below can bring resizeEvent, and so this method, back in before it has
    // finished.
    if (resizing_)
        return;
    resizing_ = true;
    // Width beyond the minimum goes to the label column alone: at a minimum of 200, a 300-pixel
    // window makes that column 100 wider and leaves the value column as it was.
    const int widthExtra = std::max(0, width() - minimumWidth_);
    if (width() < minimumWidth_)
        resize(minimumWidth_, height());
    // The grid takes the height left under the button, up to half a row more than its rows need:
    // with last address 99 and a pitch of 20 the limit is 100.5 * 20 = 2010 pixels.
    const int gridHeight =
        std::min(std::max(0, height() - buttonHeight_), int((model_.LastAddress() + 1.5) * rowPitch_));
    // Pulls the bottom edge up to the end of the grid. A maximized or minimized window keeps the
    // size the desktop gave it.
    if (!isMaximized() && !isMinimized() && height() > gridHeight + buttonHeight_)
        resize(width(), gridHeight + buttonHeight_);
    cmdMemFormat_->setGeometry(0, 0, gridWidth0_ + widthExtra, buttonHeight_);
    // The edit box has the same rectangle as the Format button, so it covers the button while it
    // is open; that is why OpenCellEditor raises it.
    txtData_->setGeometry(0, 0, gridWidth0_ + widthExtra, buttonHeight_);
    Grid1_->setGeometry(0, buttonHeight_, gridWidth0_ + widthExtra, gridHeight);
    Grid1_->setColumnWidth(0, labelColumn0_ + widthExtra);
    Grid1_->setColumnWidth(1, valueColumn0_);
    resizing_ = false;
    // The label column may have a new width, and the labels are cut to it.
    LabelsChanged();
}

bool frmDataMem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid1_->viewport() && event->type() == QEvent::MouseMove) {
        const int row = RowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
        const QString caption = model_.HoverCaption(row);
        // Moves within one row come often, so the title is touched only when the text differs.
        if (windowTitle() != caption)
            setWindowTitle(caption);
    } else if (watched == Grid1_->viewport() && event->type() == QEvent::Leave) {
        setWindowTitle(RestingCaption);
    } else if (watched == Grid1_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // With no current cell yet, Enter starts at address 0. Returning true keeps the key
            // from the table's own handling.
            OpenCellEditor(Grid1_->currentIndex().isValid() ? Grid1_->currentIndex().row() : 0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

frmDataMem* RegisterDataMemoryWindow(DataMemory& model)
{
    return MakeRegisteredWindow<frmDataMem>(DataMemoryWindowName, model);
}

} // namespace morva
