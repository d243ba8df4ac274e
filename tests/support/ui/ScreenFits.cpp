#include "support/ui/ScreenFits.h"
#include "shell/ui/ScrolledWhenCut.h"

#include <QDialog>
#include <QLayout>
#include <QList>
#include <QMenuBar>
#include <QString>
#include <QWidget>
#include <QtMath>
#include <gtest/gtest.h>

namespace morva::test {

namespace {

// The screens the program starts on, and the scales it allows.
const QList<QSize> Screens = {QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)};
const QList<double> Scales = {1, 1.5, 2};

enum class Fit { Whole, CutAndScrolls, SizedByUser, FittedAsDialog, CannotBeReached };

const char* fitName(Fit fit)
{
    switch (fit) {
    case Fit::Whole:
        return "fits";
    case Fit::CutAndScrolls:
        return "cut,scrolls";
    case Fit::SizedByUser:
        return "cut,resizable";
    case Fit::FittedAsDialog:
        return "dialog,fitted";
    case Fit::CannotBeReached:
        break;
    }
    return "PAST-THE-SCREEN";
}

// The window's inside as it shows, and the least it can be given with its controls all reachable.
struct WindowSizes {
    QSize own;
    QSize least;
    bool scrolls = false;
    bool dialog = false;
};

WindowSizes sizesOf(QWidget* window)
{
    window->ensurePolished();
    if (QLayout* layout = window->layout())
        layout->activate();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    WindowSizes sizes;
    sizes.scrolls = ScrollsWhenCut(window);
    // A dialog larger than the work area is fitted to it as it shows (FitDialogsOnScreen).
    sizes.dialog = qobject_cast<QDialog*>(window) != nullptr;
    sizes.own = sizes.scrolls ? DesignedSize(window) : window->size();
    sizes.least = sizes.scrolls ? LeastCutSize(window) : window->minimumSize().boundedTo(window->size());
    return sizes;
}

int menuBarHeight()
{
    QMenuBar bar;
    bar.addMenu(QStringLiteral("&File"));
    return bar.sizeHint().height();
}

Fit fitOf(const WindowSizes& sizes, const QSize& screen, double scale)
{
    // The screen in the program's pixels; a title bar of 30 of the screen's pixels and a border of one.
    const QSize work(qFloor(screen.width() / scale), qFloor(screen.height() / scale));
    const int title = qCeil(30 / scale);
    const QSize frame(2, title + 1);
    // A tool window goes below the main window's title bar and menu bar, the main window at the top
    // of the work area; a dialog goes anywhere on the work area.
    const QSize room = sizes.dialog ? work : QSize(work.width(), work.height() - title - menuBarHeight());
    const auto fits = [&room, &frame](const QSize& inside) {
        const QSize outer = inside + frame;
        return outer.width() <= room.width() && outer.height() <= room.height();
    };
    if (fits(sizes.own))
        return Fit::Whole;
    if (sizes.dialog)
        return Fit::FittedAsDialog;
    if (!fits(sizes.least))
        return Fit::CannotBeReached;
    return sizes.scrolls ? Fit::CutAndScrolls : Fit::SizedByUser;
}

} // namespace

std::string ScreenFitsTableHead()
{
    return "window             own      least    | 800x600 1366x768 1920x1080 | at 1, 1.5 and 2\n";
}

void ExpectReachableOnEveryScreen(const char* name, QWidget* window, std::string& table)
{
    const WindowSizes sizes = sizesOf(window);
    QString line = QStringLiteral("%1 %2 %3 |")
                       .arg(QString::fromLatin1(name), -18)
                       .arg(QStringLiteral("%1x%2").arg(sizes.own.width()).arg(sizes.own.height()), -8)
                       .arg(QStringLiteral("%1x%2").arg(sizes.least.width()).arg(sizes.least.height()), -8);
    for (const double scale : Scales) {
        for (const QSize screen : Screens) {
            const Fit fit = fitOf(sizes, screen, scale);
            line += QStringLiteral(" %1").arg(QString::fromLatin1(fitName(fit)));
            EXPECT_NE(fit, Fit::CannotBeReached)
                << name << " " << sizes.own.width() << "x" << sizes.own.height() << " on " << screen.width() << "x"
                << screen.height() << " at " << scale << ": its lower or right controls cannot be reached";
        }
        line += QStringLiteral(" |");
    }
    table += line.toStdString() + "\n";
}

} // namespace morva::test
