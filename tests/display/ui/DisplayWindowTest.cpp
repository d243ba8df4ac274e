// The display window: its caption and size follow the model, clicks reach the model and copy
// to the clipboard, and a look at it with text, a bar graph and the custom-character editor.
#include "display/core/LcdRequests.h"
#include "display/ui/frmLCD.h"
#include "shell/FakeMonitors.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/run/SimulatorCodes.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

TEST(DisplayWindow, FollowsTheModelAndCopiesTheClickedCode)
{
    LcdModel model;
    frmLCD* window = RegisterDisplayWindow(model);
    EXPECT_EQ(window->objectName(), QStringLiteral("frmLCD"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("LCD type 2 (2x16)"));
    EXPECT_EQ(window->size(), window->FrameSize());

    CallArgs args{QStringLiteral("Hello")};
    EXPECT_EQ(Windows().CallForm(DisplayWindowName, LcdWriteTextRequest, args), 0);
    args = CallArgs{QStringLiteral("12"), QStringLiteral("20")};
    Windows().CallForm(DisplayWindowName, LcdDrawBarGraph, args);
    Windows().CallForm(DisplayWindowName, LcdCursorBlink, args);
    window->Flush();
    const QImage text = window->grab().toImage();
    EXPECT_NE(text.pixelColor(window->CellRect(0).center()), QColor(0, 0, 255)) << "the H is drawn";

    // The map: a click on a cell copies its code.
    window->ClickAt(window->ModeLabelRect(0).center());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("LCD type -1 (6x32)"));
    EXPECT_EQ(window->size(), window->FrameSize());
    window->ClickAt(window->CellRect(33).center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("65"));

    // The editor: a pixel click edits custom character 0.
    window->ClickAt(window->ModeLabelRect(1).center());
    EXPECT_EQ(model.EditorCharacter(), 1);
    EXPECT_GT(window->FrameSize().width(), 20 * window->CellWidth() + 2 * window->Left0());
    window->ClickAt(window->PixelBoxRect(0).center());
    EXPECT_EQ(quint8(model.CustomCharacterData().at(0)), 16);
    window->ClickAt(window->CommentRect().center());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("NV0Byte     %10000       ;Character 0")));
    window->Flush();
    const QString shots = qEnvironmentVariable("MORVA_SCREENSHOTS");
    if (!shots.isEmpty()) {
        text.save(QDir(shots).filePath(QStringLiteral("display-text.png")));
        window->grab().save(QDir(shots).filePath(QStringLiteral("display-editor.png")));
    }
    delete window;
    EXPECT_FALSE(Windows().IsRegistered(DisplayWindowName));
}

// The mode labels are the only way into the map and the editor: each shows whole. The map and
// the editor widen the window, which stays on a laptop screen with its close box.
TEST(DisplayWindow, TheModeLabelsShowWholeAndAWidenedWindowStaysOnTheScreen)
{
    FakeMonitors monitors;
    monitors.Add(1, QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 740));
    ScopedMonitorPlatform scope(&monitors);
    LcdModel model;
    frmLCD* window = RegisterDisplayWindow(model);
    const QFontMetrics metrics(window->font());
    for (const QString& label : {QStringLiteral("CM"), QStringLiteral("CC"), QStringLiteral("PM")})
        EXPECT_LT(metrics.horizontalAdvance(label), window->ModeLabelRect(0).width()) << label.toStdString();

    const QRect work(0, 0, 1366, 740);
    window->move(work.right() + 1 - window->width() - 10, 300);
    window->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(work.contains(window->frameGeometry()));
    for (int label : {0, 1}) {
        window->ClickAt(window->ModeLabelRect(label).center());
        QCoreApplication::processEvents();
        EXPECT_TRUE(work.contains(window->frameGeometry()))
            << "label " << label << ": " << window->frameGeometry().right() << " past " << work.right();
    }
    delete window;
}

// 1366 x 768 at twice the scale, a work area of 683 x 371: the map widens the window past the
// work area. It is cut to the work area, its frame on it, and the frame scrolls: the last cell
// can be scrolled into view and clicked with the mouse (kept at its size, the right half of the
// map lay past the screen's edge).
TEST(DisplayWindow, WidenedPastTheWorkAreaItIsCutToItAndTheLastCellCanBeClicked)
{
    FakeMonitors monitors;
    const QRect work(0, 0, 683, 371);
    monitors.Add(1, QRect(0, 0, 683, 384), work);
    monitors.ratio = 2;
    ScopedMonitorPlatform scope(&monitors);
    LcdModel model;
    frmLCD* window = RegisterDisplayWindow(model);
    window->move(100, 60);
    window->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(work.contains(window->frameGeometry()));

    window->ClickAt(window->ModeLabelRect(0).center());
    QCoreApplication::processEvents();
    ASSERT_GT(window->FrameSize().width(), work.width()) << "the map fits the work area: nothing to cut";
    EXPECT_TRUE(work.contains(window->frameGeometry()))
        << window->frameGeometry().right() << " past the work area's right edge " << work.right();
    auto* view = window->findChild<QScrollArea*>();
    ASSERT_NE(view, nullptr) << "the window is cut with no view that scrolls";
    const QRect last = window->CellRect(model.LastCellIndex());
    view->ensureVisible(last.center().x(), last.center().y(), last.width() / 2 + 1, last.height() / 2 + 1);
    QWidget* frame = view->widget()->findChild<QWidget*>(QStringLiteral("picDisplay"));
    ASSERT_NE(frame, nullptr);
    const QPoint at = frame->mapTo(window, last.center());
    ASSERT_TRUE(window->rect().contains(at)) << "the last cell cannot be scrolled into view";
    QWidget* under = window->childAt(at);
    ASSERT_EQ(under, frame) << "the last cell is covered";
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window, at));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("255")) << "the map's last code";
    delete window;
}

} // namespace
} // namespace morva::test
