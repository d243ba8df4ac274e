// The floating-point window offscreen: the variable list with its labels, the spinners at their
// limits, editing W and a row, an unchanged row left alone, and the registration.
#include "instructions/core/ControllerFloat.h"
#include "peripherals/devices/core/FloatRequests.h"
#include "peripherals/devices/ui/frmFPoint.h"
#include "peripherals/io/core/DataMemory.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/PeripheralStandIns.h"
#include "support/simulator/StandInPorts.h"
#include "support/StateResets.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

class NoSymbols : public DocumentSymbolReset {
public:
    bool ForgetDefinitions() override { return false; }
};

class FPointWindowTest : public testing::Test {
protected:
    FPointWindowTest()
    {
        relay.SetTarget(&unit);
        window = RegisterFPointWindow(unit);
        window->show();
        window->Flush();
    }
    ~FPointWindowTest() override { delete window; }

    QByteArray Memory(int first, int count)
    {
        QByteArray bytes;
        memory.RecallBytes(first, first + count - 1, bytes);
        return bytes;
    }
    void Type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
        window->Flush();
    }

    FloatVariableRelay relay;
    NoSymbols symbols;
    RegistryActiveDocument activeDocument;
    DocumentSymbolSource operands{activeDocument};
    DataMemory memory{relay, symbols, operands, test::SessionLabels()};
    StandInFloatAnalog analog;
    StandInTimerValues timers;
    RecordingMainWindowNotices notices;
    FloatUnit unit{FloatExecutorPorts{memory, analog, timers, operands, notices, test::SessionLabels()}};
    frmFPoint* window = nullptr;
};

TEST_F(FPointWindowTest, TheListAndItsSpinners)
{
    EXPECT_EQ(window->windowTitle(), "FP processor");
    EXPECT_EQ(window->lblValue(1)->text(), "4");
    EXPECT_FALSE(window->lblValue(61)->isHidden());
    memory.StoreBytes(4, QByteArray("\x40\x00\x00\x7f", 4));
    window->Flush();
    EXPECT_EQ(window->txtValue(1)->text(), FloatDisplayText(1.5f));

    window->spnByte()->UpButton()->click();
    window->Flush();
    EXPECT_EQ(window->lblValue(0)->text(), "1");
    EXPECT_EQ(window->lblValue(0)->palette().color(QPalette::WindowText), QColor(Qt::red));
    window->spnWord()->UpButton()->click(); // at 1 the ±4 up arrow does nothing
    window->spnByte()->DownButton()->click();
    window->spnByte()->DownButton()->click(); // at 0 the ±1 down arrow does nothing
    window->Flush();
    EXPECT_EQ(unit.FirstRowAddress(), 0);
    for (int i = 0; i < 70; ++i)
        window->spnWord()->DownButton()->click();
    window->Flush();
    EXPECT_EQ(unit.FirstRowAddress(), 244);
    EXPECT_FALSE(window->txtValue(0)->isHidden());
    EXPECT_TRUE(window->txtValue(1)->isHidden());
    QCoreApplication::processEvents(); // the layout of the rows just hidden
    window->grab().save(QStringLiteral("/tmp/frmFPoint.png"));
}

// At a scale the window manager sizes a window in steps of the screen's pixels and may give the
// window a pixel less than its width, while it frames it at the size it was mapped at. The window
// asks for no size of its own then: asked while being framed, the height it was mapped at would be
// asked with the width and kept, and written a frame taller at every start.
TEST_F(FPointWindowTest, AWidthAStepNarrowerFromTheWindowManagerIsKept)
{
    QCoreApplication::processEvents();
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    const QSize given(window->width() - 1, window->height() + 16);
    handle->resize(given);
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
    EXPECT_EQ(handle->size(), given);
    // The spinner bar stays at the foot.
    const auto* bar = window->findChild<QWidget*>(QStringLiteral("picCoverUp"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry().bottom(), window->height() - 1);
}

TEST_F(FPointWindowTest, EditingWAndRows)
{
    Type(window->txtWValue(), "inf");
    EXPECT_EQ(unit.WText(), "+Infinity");
    EXPECT_EQ(window->txtWValue()->text(), "+Infinity");

    Type(window->txtValue(2), "1.5");
    EXPECT_EQ(Memory(8, 4), QByteArray("\x40\x00\x00\x7f", 4));

    // Esc brings the text back and nothing is stored.
    QLineEdit* row = window->txtValue(2);
    row->setFocus();
    QTest::keyClicks(row, "9");
    QTest::keyClick(row, Qt::Key_Escape);
    EXPECT_EQ(row->text(), FloatDisplayText(1.5f));

    // A row shown as NaN for bytes that are not the canonical NaN keeps them when left unchanged.
    memory.StoreBytes(12, QByteArray("\x05\x00\x00\xff", 4));
    window->Flush();
    EXPECT_EQ(window->txtValue(3)->text(), "NaN");
    window->txtValue(3)->setFocus();
    window->txtWValue()->setFocus();
    EXPECT_EQ(Memory(12, 4), QByteArray("\x05\x00\x00\xff", 4));
}

// The row box being edited keeps its text while memory changes under it, but once the list
// scrolls it stands for another address and shows that address's value; leaving it then stores
// nothing new.
TEST_F(FPointWindowTest, AFocusedRowShowsItsNewAddressAfterAScroll)
{
    memory.StoreBytes(4, QByteArray("\x40\x00\x00\x7f", 4)); // 1.5 at 4
    memory.StoreBytes(8, QByteArray("\x05\x00\x00\xff", 4)); // a NaN at 8
    window->Flush();
    QLineEdit* row = window->txtValue(1);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    row->setFocus();
    ASSERT_TRUE(row->hasFocus());
    EXPECT_EQ(row->text(), FloatDisplayText(1.5f));

    QTest::keyClicks(row, "7");
    memory.StoreBytes(6, QByteArray("\x00", 1)); // the row's own bytes change: the typing stays
    window->Flush();
    EXPECT_EQ(row->text(), "7");

    window->spnWord()->DownButton()->click(); // +4: row 1 is now address 8
    window->Flush();
    EXPECT_EQ(window->lblValue(1)->text(), "8");
    EXPECT_EQ(row->text(), "NaN");
    window->txtWValue()->setFocus();
    EXPECT_EQ(Memory(8, 4), QByteArray("\x05\x00\x00\xff", 4));
}

// The caption names the row under the pointer only while the pointer is over it.
TEST_F(FPointWindowTest, TheHoverCaptionEndsWhenThePointerLeaves)
{
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(window->txtValue(2), &enter);
    EXPECT_EQ(window->windowTitle(), "FP 8");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window->txtValue(2), &leave);
    EXPECT_EQ(window->windowTitle(), "FP processor");
}

TEST_F(FPointWindowTest, RegisteredUnderItsName)
{
    CallArgs args{"2.5"};
    Windows().CallForm(FloatingPointWindowName, FPointSetWText, args);
    window->Flush();
    EXPECT_EQ(window->txtWValue()->text(), "2.5");
}

} // namespace
} // namespace morva::test
