// Dialogs and boxes on a screen smaller than they are. The screen's size can only be given when
// the application starts, so the test runs this test program again on a small screen with only
// the child tests selected.
#include "shell/ui/WindowsOnScreen.h"
#include "shell/ui/WindowFrame.h"
#include "support/Waits.h"
#include "shell/ui/frmConnectPrompt.h"
#include "shell/ui/GreetingPictures.h"
#include "shell/ui/frmErrorMsgBox.h"
#include "shell/ui/frmHello.h"
#include "shell/ui/frmSecrets.h"
#include "shell/ui/frmWelcome.h"
#include "support/TestEnvironment.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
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
        ChildVariable, "DialogsOnSmallScreenChild.*", 7);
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

// The shell's other dialogs larger than a work area of 400 x 300 (800 x 600 at twice the scale):
// each shows on the work area with every control it shows inside it.
TEST(DialogsOnSmallScreenChild, TheShellsDialogsShowEveryControlOnTheWorkArea)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "runs only inside DialogsOnSmallScreen";
    FitDialogsOnScreen();
    frmWelcome welcome;
    frmSecrets secrets;
    frmErrorMsgBox error;
    for (QDialog* dialog : {static_cast<QDialog*>(&welcome), static_cast<QDialog*>(&secrets), static_cast<QDialog*>(&error)}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->show();
        EXPECT_TRUE(OnTheWorkArea(dialog));
        for (const QWidget* control : dialog->findChildren<QWidget*>()) {
            if (control->isVisibleTo(dialog) && (qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QLineEdit*>(control)))
                EXPECT_TRUE(InsideItsWindow(control));
        }
        dialog->hide();
    }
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

// The window manager may frame a dialog after the last event the dialog hears (fluxbox, now and
// then): shown with its inside at the screen's left edge, its frame lies past it until it is moved
// in, which it is once the frame is there.
TEST(DialogsOnSmallScreenChild, ADialogFramedAfterItsLastEventIsMovedOntoTheWorkArea)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "runs only inside DialogsOnSmallScreen";
    FitDialogsOnScreen();
    QMargins frame; // none until the window manager has framed the dialog
    ScopedFrameReport manager([&frame](const QWidget*, const QMargins&) { return frame; });
    QDialog dialog;
    dialog.setFixedSize(120, 80);
    dialog.show();
    QCoreApplication::processEvents();
    dialog.setGeometry(QRect(QPoint(0, 60), dialog.size()));
    QCoreApplication::processEvents();
    const QPoint inside = dialog.geometry().topLeft();
    ASSERT_LE(inside.x(), 2) << "the window system keeps the inside near the edge";
    // Framed with its left side a pixel past the screen's edge.
    frame = QMargins(inside.x() + 1, 20, 1, 1);
    EXPECT_TRUE(test::WaitUntil([&dialog, inside] {
        QCoreApplication::processEvents();
        return dialog.geometry().topLeft() == inside + QPoint(1, 0);
    }, 2000)) << "the inside at " << dialog.geometry().x() << "," << dialog.geometry().y();
}

// A row of buttons below the scrolling text, wider than the screen: the text gives up the cut
// and the buttons move in, each clear of the next one.
TEST(DialogsOnSmallScreenChild, ARowOfButtonsBelowTheTextMovesInWithTheEdge)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "runs only inside DialogsOnSmallScreen";
    FitDialogsOnScreen();
    QDialog dialog;
    dialog.setFixedSize(450, 356);
    auto* text = new QPlainTextEdit(&dialog);
    text->setGeometry(0, 0, 449, 321);
    auto* entry = new QLineEdit(&dialog);
    entry->setObjectName("entry");
    entry->setGeometry(0, 328, 121, 25);
    QList<QPushButton*> row;
    for (const auto& [name, left, width] : {std::tuple{"OK", 128, 49}, {"Anything goes", 296, 97}, {"Cancel", 400, 49}}) {
        auto* button = new QPushButton(name, &dialog);
        button->setObjectName(name);
        button->setGeometry(left, 328, width, 25);
        row.append(button);
    }
    dialog.show();
    EXPECT_TRUE(OnTheWorkArea(&dialog));
    EXPECT_TRUE(InsideItsWindow(text));
    EXPECT_TRUE(InsideItsWindow(entry));
    for (int i = 0; i < row.size(); ++i) {
        EXPECT_TRUE(InsideItsWindow(row[i]));
        EXPECT_EQ(row[i]->width(), i == 1 ? 97 : 49) << "buttons keep their sizes";
        if (i > 0) {
            EXPECT_LT(row[i - 1]->geometry().right(), row[i]->geometry().left())
                << row[i - 1]->objectName().toStdString() << " covers " << row[i]->objectName().toStdString();
        }
    }
    EXPECT_LT(entry->geometry().right(), row[0]->geometry().left());
    EXPECT_LE(text->geometry().bottom(), row[0]->geometry().top());
}

// A message box sizes itself as it shows, after the dialogs are fitted, and again when its text
// changes.
TEST(DialogsOnSmallScreenChild, AMessageBoxKeepsItsButtonsOnTheWorkArea)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "runs only inside DialogsOnSmallScreen";
    FitDialogsOnScreen();
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines.append(QStringLiteral("Line %1 of a long message").arg(i));
    QMessageBox box;
    box.setTextFormat(Qt::PlainText);
    box.setText(lines.join(u'\n'));
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(OnTheWorkArea(&box));
    EXPECT_TRUE(InsideItsWindow(box.button(QMessageBox::Ok)));
    EXPECT_TRUE(InsideItsWindow(box.button(QMessageBox::Cancel)));

    box.setText(lines.join(u'\n') + u'\n' + lines.join(u'\n'));
    QCoreApplication::processEvents();
    EXPECT_TRUE(OnTheWorkArea(&box));
    EXPECT_TRUE(InsideItsWindow(box.button(QMessageBox::Ok)));

    // A long paragraph wraps into fewer lines in a box as wide as the screen: it shows whole.
    QStringList words;
    for (int i = 1; i <= 60; ++i)
        words.append(QStringLiteral("word%1").arg(i));
    QMessageBox paragraph;
    paragraph.setText(words.join(u' '));
    paragraph.show();
    QCoreApplication::processEvents();
    ASSERT_GT(paragraph.layout()->totalHeightForWidth(200), 300) << "the text is taller than the screen in a narrow box";
    EXPECT_TRUE(OnTheWorkArea(&paragraph));
    EXPECT_TRUE(InsideItsWindow(paragraph.button(QMessageBox::Ok)));
    const auto* label = paragraph.findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "the text is cut: " << label->width() << "x" << label->height() << " in " << paragraph.width() << "x" << paragraph.height();

    // A short box keeps the size it takes.
    QMessageBox shortBox;
    shortBox.setText("Done.");
    shortBox.show();
    QCoreApplication::processEvents();
    const QSize own = shortBox.size();
    shortBox.setText("Done again.");
    QCoreApplication::processEvents();
    EXPECT_TRUE(OnTheWorkArea(&shortBox));
    EXPECT_EQ(shortBox.minimumSize(), shortBox.maximumSize()) << "the box still sizes itself";
    EXPECT_GE(shortBox.width(), own.width());
}

// The title window and the About box are a picture larger than the screen: it is drawn smaller,
// whole, with the version and the OK button on it.
TEST(DialogsOnSmallScreenChild, TheTitlePictureShowsWhole)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "runs only inside DialogsOnSmallScreen";
    FitDialogsOnScreen();
    const QSize full = TitlePicture().size();
    for (const bool about : {false, true}) {
        SCOPED_TRACE(about ? "About" : "title");
        frmHello hello;
        if (about)
            hello.ShowCloseButton();
        hello.show();
        EXPECT_TRUE(OnTheWorkArea(&hello));
        const QLabel* picture = hello.Picture1();
        EXPECT_TRUE(InsideItsWindow(picture));
        const QSize shown = picture->pixmap().deviceIndependentSize().toSize();
        EXPECT_EQ(shown, picture->size()) << "the picture drawn at the size of its label";
        EXPECT_NEAR(double(shown.width()) / shown.height(), double(full.width()) / full.height(), 0.02);
        EXPECT_EQ(hello.size(), picture->size()) << "no strip beside the picture";
        EXPECT_TRUE(InsideItsWindow(hello.Label1()));
        if (about) {
            EXPECT_TRUE(InsideItsWindow(hello.cmdClose()));
            const double f = double(shown.width()) / full.width();
            const QRect tagline = TitleTagline();
            EXPECT_GT(hello.cmdClose()->geometry().top(), int((tagline.bottom() + 1) * f))
                << "the button keeps clear of the tagline";
        }
    }
}
