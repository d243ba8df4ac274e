// Dialogs and boxes on a screen smaller than they are. The screen's size can only be given when
// the application starts, so the test runs this test program again on a small screen with only
// the child tests selected.
#include "shell/ui/WindowsOnScreen.h"
#include "shell/ui/frmConnectPrompt.h"
#include "shell/ui/frmHello.h"
#include "support/TestEnvironment.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLayout>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

using namespace morva;

namespace {

const char* const ChildVariable = "MORVA_SMALL_SCREEN_CHILD";

// The control lies wholly inside its window.
::testing::AssertionResult InsideItsWindow(const QWidget* control)
{
    const QRect window = control->window()->rect();
    const QRect at(control->mapTo(control->window(), QPoint(0, 0)), control->size());
    if (window.contains(at))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << control->objectName().toStdString() << " at (" << at.x() << "," << at.y()
                                         << ") " << at.width() << "x" << at.height() << " outside " << window.width()
                                         << "x" << window.height();
}

::testing::AssertionResult OnTheWorkArea(const QWidget* window)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (work.contains(frame))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frame (" << frame.x() << "," << frame.y() << ") " << frame.width() << "x"
                                         << frame.height() << " off the work area " << work.width() << "x"
                                         << work.height();
}

} // namespace

TEST(DialogsOnSmallScreen, FitTheWorkAreaWithTheirButtonsOnIt)
{
    const test::ChildRun run = test::RunOnScreens(
        R"({"screens":[{"name":"small","x":0,"y":0,"width":400,"height":300,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})",
        ChildVariable, "DialogsOnSmallScreenChild.*", 2);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

// The hints box and the title window are of a fixed size with their controls placed in it; the
// file dialog has a layout.
TEST(DialogsOnSmallScreenChild, PlacedControlsMoveInWithTheEdge)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "runs only inside DialogsOnSmallScreen";
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(400, 300));
    FitDialogsOnScreen();

    frmConnectPrompt hints;
    ASSERT_GT(hints.height(), 300);
    hints.show();
    EXPECT_TRUE(OnTheWorkArea(&hints));
    EXPECT_TRUE(InsideItsWindow(hints.OKButton()));
    EXPECT_TRUE(InsideItsWindow(hints.CancelButton()));
    EXPECT_TRUE(InsideItsWindow(hints.Text1()));
    // The text gives up what is cut and scrolls; the buttons stay below it.
    EXPECT_LE(hints.Text1()->geometry().bottom(), hints.OKButton()->geometry().top());
    EXPECT_GT(hints.Text1()->height(), 100);

    frmHello about;
    about.ShowCloseButton();
    about.show();
    EXPECT_TRUE(OnTheWorkArea(&about));
    EXPECT_TRUE(InsideItsWindow(about.cmdClose()));

    QFileDialog open(nullptr, QStringLiteral("Open"));
    open.setOption(QFileDialog::DontUseNativeDialog, true);
    open.resize(700, 500);
    open.show();
    EXPECT_TRUE(OnTheWorkArea(&open));

    // A layout that cannot be cut to the work area: its largest parts give way to the buttons.
    QColorDialog colour;
    colour.setOption(QColorDialog::DontUseNativeDialog, true);
    ASSERT_GT(colour.layout()->minimumSize().height(), 300);
    colour.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(OnTheWorkArea(&colour));
    const auto* buttons = colour.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    for (const QAbstractButton* button : buttons->buttons())
        EXPECT_TRUE(InsideItsWindow(button)) << button->text().toStdString();
}

TEST(DialogsOnSmallScreenChild, ADialogThatFitsStaysWhereItIs)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "runs only inside DialogsOnSmallScreen";
    FitDialogsOnScreen();
    QDialog small;
    small.setFixedSize(120, 80);
    small.move(30, 40);
    small.show();
    EXPECT_EQ(small.pos(), QPoint(30, 40));
    EXPECT_EQ(small.size(), QSize(120, 80));
}
