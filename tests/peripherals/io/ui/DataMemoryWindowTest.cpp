// The data-memory window offscreen: the four radixes, editing a cell, labels from MEQU, hover
// captions, resizing, and its requests and settings through the registry.
#include "instructions/core/Dialects.h"
#include "peripherals/io/core/DataMemoryRequests.h"
#include "peripherals/io/ui/frmDataMem.h"
#include "support/SettingsSections.h"
#include "simulator/core/run/SimulatorCore.h"
#include "support/Doubles.h"
#include "support/PeripheralStandIns.h"
#include "support/simulator/StandInPorts.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include "instructions/core/MemoryLabels.h"
#include "support/StateResets.h"

namespace morva::test {
namespace {

class NoDocument : public DocumentSymbolReset {
public:
    bool ForgetDefinitions() override { return false; }
};

class DataMemoryWindowTest : public testing::Test {
protected:
    DataMemoryWindowTest() { window = RegisterDataMemoryWindow(memory); }
    // The body of the destructor runs before the members are destroyed, so the window goes before
    // the memory it shows. Deleting a null pointer does nothing, which lets a test delete the
    // window itself and set the pointer to null.
    ~DataMemoryWindowTest() override { delete window; }

    QString Shown(int row, int column)
    {
        // Changes can still be waiting to reach the grid, so they are flushed before the model is
        // read.
        window->Flush();
        return window->Grid1()->model()->index(row, column).data().toString();
    }
    void ClickRow(int row, int column = 1)
    {
        QTableView* grid = window->Grid1();
        // A row outside the viewport has no place where a click could land, so it is scrolled into
        // view before its rectangle is taken.
        grid->scrollTo(grid->model()->index(row, column));
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    void Type(const QString& text, int key = Qt::Key_Return)
    {
        QTest::keyClicks(window->txtData(), text);
        // The key that ends the entry decides its fate: Return stores the text, Escape drops it.
        QTest::keyClick(window->txtData(), Qt::Key(key));
    }
    void SetSize(int bytes)
    {
        CallArgs args(1);
        // The size travels as the code of a single character, not as digits. DataMemStoreByte, by
        // contrast, takes its numbers as text.
        args.setCharCode(1, bytes);
        Windows().CallForm(DataMemoryWindowName, DataMemSetMemorySize, args);
    }

    StandInFloatVariableRefresh floats;
    NoDocument symbols;
    RegistryActiveDocument activeDocument;
    DocumentSymbolSource operands{activeDocument};
    DataMemory memory{floats, symbols, operands, test::SessionLabels()};
    frmDataMem* window = nullptr;
};

// The byte 65 reads differently in each radix: nonzero is T, and 65 is '41, the letter A and %0100
// 0001. The display starts in Boolean and the fourth click comes back to it. The caption of the
// button names the radix only after the first click.
TEST_F(DataMemoryWindowTest, TheFourRadixesFromTheFormatButton)
{
    memory.StoreByte(3, 65);
    EXPECT_EQ(Shown(3, 1), QStringLiteral(" T"));
    EXPECT_EQ(window->cmdMemFormat()->text(), QStringLiteral("Format"));
    struct Step {
        const char* caption;
        const char* text;
    };
    for (const Step& s : {Step{"Format   Decimal/float", " 65"}, Step{"Format   Hex/ASCII", "'41   A"},
                          Step{"Format   Binary", "%0100 0001"}, Step{"Format   Boolean", " T"}}) {
        QTest::mouseClick(window->cmdMemFormat(), Qt::LeftButton);
        EXPECT_EQ(window->cmdMemFormat()->text(), QString::fromLatin1(s.caption));
        EXPECT_EQ(Shown(3, 1), QString::fromLatin1(s.text));
    }
    EXPECT_EQ(window->Grid1()->model()->rowCount(), 250);
}

TEST_F(DataMemoryWindowTest, EditingACell)
{
    window->show();
    memory.ToggleDisplayRadix(); // decimal
    memory.ToggleDisplayRadix(); // hex
    memory.StoreByte(12, 65);
    ClickRow(12);
    ASSERT_TRUE(window->txtData()->isVisible());
    EXPECT_EQ(window->EditedAddress(), 12);
    EXPECT_EQ(window->txtData()->text(), QStringLiteral("'41"));
    // Only the digits are selected, so typing replaces them and keeps the hex mark: 7F is read as
    // '7F, which is 127.
    EXPECT_EQ(window->txtData()->selectedText(), QStringLiteral("41"));
    Type(QStringLiteral("7F"));
    EXPECT_FALSE(window->txtData()->isVisible());
    EXPECT_EQ(memory.Cell(12), 127);
    // A byte stored by way of the edit box must also reach the refresh of the float variables,
    // here for address 12.
    EXPECT_EQ(floats.calls.last(), (QPair<int, int>{12, 1}));

    // Enter on an unchanged hex cell stores the same byte.
    ClickRow(12);
    QTest::keyClick(window->txtData(), Qt::Key_Return);
    EXPECT_EQ(memory.Cell(12), 127);

    // Binary keeps the % and selects the digits; T stores 255.
    memory.ToggleDisplayRadix(); // binary
    // A click on the label column opens the editor for the same address as a click on the value.
    // The typed digits follow the kept % sign, so 1000 0001 is 128 + 1 = 129.
    ClickRow(13, 0);
    EXPECT_EQ(window->EditedAddress(), 13);
    EXPECT_EQ(window->txtData()->selectedText(), QStringLiteral("0000 0000"));
    Type(QStringLiteral("1000 0001"));
    EXPECT_EQ(memory.Cell(13), 129);
    ClickRow(14);
    // Selecting the whole text lets the typed T replace the % as well; left in place, the mark
    // would stand before the T.
    window->txtData()->selectAll();
    Type(QStringLiteral("T"));
    EXPECT_EQ(memory.Cell(14), 255);

    // Escape changes nothing.
    ClickRow(14);
    window->txtData()->selectAll();
    Type(QStringLiteral("5"), Qt::Key_Escape);
    EXPECT_FALSE(window->txtData()->isVisible());
    EXPECT_EQ(memory.Cell(14), 255);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());

    // Out of range: the box, and 0 stored.
    ClickRow(14);
    // With the % replaced too, 300 is entered as a decimal number. It exceeds 255, so the 255
    // stored before gives way to 0.
    window->txtData()->selectAll();
    Type(QStringLiteral("300"));
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    const ShownBox box = Doubles().messages.boxes.first();
    EXPECT_EQ(box.title, QStringLiteral("Illegal Data Value"));
    // The style can carry other bits as well, so only the critical ones are compared.
    EXPECT_EQ(box.style & BoxCritical, BoxCritical);
    EXPECT_EQ(box.text, IllegalDataValueText());
    EXPECT_TRUE(box.text.contains(QStringLiteral("0 - 255           decimal\r\n'00 to 'FF hex\r\nT or F            Boolean")));
    EXPECT_EQ(memory.Cell(14), 0);

    // A name without a document to define it.
    ClickRow(15);
    window->txtData()->selectAll();
    Type(QStringLiteral("Counter"));
    // The refused name goes to the error box, while the count of message boxes stays at the one
    // from the entry 300.
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(Doubles().errorBox.shown.first().text, QStringLiteral("You cannot use a symbol name which has not been defined"));
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(memory.Cell(15), 0);
}

TEST_F(DataMemoryWindowTest, LabelsFromMequAndHoverCaptions)
{
    SelectDialectWithWindows(AnythingGoes);
    StandInPorts ports;
    // The core is given the same label table that the memory reads. A label made by the MEQU
    // instruction can therefore show up in the grid.
    SimulatorCore core(WithPorts(ports.Ports(memory), {.labels = &test::SessionLabels()}));
    LineRecord line;
    line[FieldLine] = QStringLiteral("0");
    line[FieldLabel] = QStringLiteral("Counter");
    line[FieldMnemonic] = QStringLiteral("MEQU");
    line[FieldOperand] = QStringLiteral("5");
    ASSERT_EQ(core.Executor().ExecuteInstruction(line), OutcomeNext);
    // The address is padded to three places, and the name from the instruction follows it. A row
    // without a label keeps the space after its number.
    EXPECT_EQ(Shown(5, 0), QStringLiteral("  5 Counter"));
    EXPECT_EQ(Shown(6, 0), QStringLiteral("  6 "));

    // The pointer over a row where the grid draws it, near its top and its bottom edge; past
    // the last row, under it.
    window->show();
    // Sends the move straight to the viewport, so the caption can be read at once and no real
    // pointer is needed. For a row past the last one the height is taken from the bottom edge of
    // the last row, which puts the pointer on the empty area below.
    const auto hover = [&](int row, int fromTop) {
        QTableView* grid = window->Grid1();
        const int last = grid->model()->rowCount() - 1;
        const int y = row <= last ? grid->rowViewportPosition(row) + fromTop
                                  : grid->rowViewportPosition(last) + grid->rowHeight(last) + fromTop;
        QMouseEvent move(QEvent::MouseMove, QPointF(5, y), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
        return window->windowTitle();
    };
    for (const int row : {0, 10, 19}) {
        const QString caption = QStringLiteral("Mem ") + QString::number(row);
        EXPECT_EQ(hover(row, 1), caption);
        EXPECT_EQ(hover(row, window->Grid1()->rowHeight(row) - 1), caption);
    }
    // Ten bytes leave rows 0 to 9, so the hover on row 10 further down lies under the grid's rows
    // and shows the window's own caption.
    SetSize(10);
    test::SessionLabels().SetMemLabel(5, QStringLiteral("Counter"), QStringLiteral("DEFBYTE"), 1);
    EXPECT_EQ(hover(5, 2), QStringLiteral("Counter"));
    EXPECT_EQ(hover(7, 2), QStringLiteral("Mem 7"));
    EXPECT_EQ(hover(10, 2), QStringLiteral("Data"));

    // Once the pointer leaves the grid, the caption is the window's own again.
    EXPECT_EQ(hover(7, 2), QStringLiteral("Mem 7"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window->Grid1()->viewport(), &leave);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Data"));
}

TEST_F(DataMemoryWindowTest, ResizeKeepsTheMinimumWidthAndWidensTheLabels)
{
    window->show();
    test::SessionLabels().SetMemLabel(2, QStringLiteral("AVeryLongVariableNameIndeed"), QStringLiteral("DEFBYTE"), 1);
    memory.LabelRows();
    const int minimum = window->MinimumWindowWidth();
    // The request is 40 pixels below the minimum, so the width has to come back to it.
    window->resize(minimum - 40, window->height());
    QApplication::processEvents();
    EXPECT_GE(window->width(), minimum);
    const QString narrow = Shown(2, 0);

    window->resize(minimum + 200, 2000);
    QApplication::processEvents();
    const QString wide = Shown(2, 0);
    EXPECT_GT(wide.size(), narrow.size());
    // The narrow text must be the beginning of the wide one: the label is cut at its end, and more
    // of the name appears as the column widens.
    EXPECT_TRUE(wide.startsWith(narrow));
    EXPECT_EQ(window->Grid1()->width(), window->cmdMemFormat()->width());
    EXPECT_LE(window->height(), window->Grid1()->height() + window->cmdMemFormat()->height())
        << "no taller than its rows";

    SetSize(4);
    EXPECT_EQ(window->Grid1()->model()->rowCount(), 4);
    // Four rows must pull the grid in: its height has to stay below 6 x 16 = 96 pixels.
    EXPECT_LT(window->Grid1()->height(), 6 * 16);
}

TEST_F(DataMemoryWindowTest, RequestsAndSettingsThroughTheRegistry)
{
    CallArgs args{QStringLiteral("20"), QStringLiteral("9")};
    // Any nonzero byte shows as T in the Boolean display, so the 9 does too, and the reset brings
    // back F.
    EXPECT_EQ(Windows().CallForm(DataMemoryWindowName, DataMemStoreByte, args), 0);
    EXPECT_EQ(Shown(20, 1), QStringLiteral(" T"));
    Windows().CallForm(DataMemoryWindowName, DataMemResetPeripheral);
    EXPECT_EQ(Shown(20, 1), QStringLiteral("F"));

    window->show();
    window->move(120, 90);
    memory.ToggleDisplayRadix();
    SetSize(100);
    CallArgs saved;
    Windows().CallForm(DataMemoryWindowName, DataMemSaveSettings, saved);
    // The size of 100 is saved as the last address, 99. Six placement lines come first and the
    // items of the argument list count from 1, so this is item 7.
    EXPECT_EQ(saved.at(7), QStringLiteral("MEMEND=99"));
    EXPECT_EQ(saved.at(8), QStringLiteral("FORMAT=1"));

    // The first window has to go before the second is registered under the same name. The null
    // pointer keeps the fixture from deleting it again.
    delete window;
    window = nullptr;
    EXPECT_FALSE(Windows().IsRegistered(DataMemoryWindowName));
    StandInFloatVariableRefresh otherFloats;
    DataMemory other(otherFloats, symbols, operands, test::SessionLabels());
    window = RegisterDataMemoryWindow(other);
    CallArgs lines = saved;
    Windows().CallForm(DataMemoryWindowName, DataMemLoadSettings, lines);
    EXPECT_EQ(other.LastAddress(), 99);
    EXPECT_EQ(other.DisplayRadix(), 1);
    EXPECT_EQ(window->Grid1()->model()->rowCount(), 100);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(FindPlacement(Windows(), DataMemoryWindowName), &window->Placement());
    // The second memory is local to this test and is gone before the fixture's destructor runs, so
    // its window is deleted here.
    delete window;
    window = nullptr;
}

} // namespace
} // namespace morva::test
