#include "shell/ui/PlacedControlsFit.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace morva {

namespace {

// The controls placed in the dialog itself.
QList<QWidget*> placedControls(QWidget* dialog)
{
    QList<QWidget*> controls = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    controls.removeIf([](const QWidget* w) { return w->isWindow(); });
    return controls;
}

// Where a control keeps its place on a picture scaled by f from start..start+length to
// start..start+scaled: its distance from the nearer edge of the picture scales with it.
int placeOnScaledPicture(int controlStart, int controlLength, int start, int length, int scaled, double f)
{
    const int before = controlStart - start;
    const int after = start + length - (controlStart + controlLength);
    if (before <= after)
        return start + int(before * f);
    return start + scaled - int(after * f) - controlLength;
}

} // namespace

QSize ScalePicturesInto(QWidget* dialog, const QSize& fitted)
{
    QSize size = fitted;
    const QList<QWidget*> controls = placedControls(dialog);
    for (QWidget* control : controls) {
        auto* picture = qobject_cast<QLabel*>(control);
        if (!picture || picture->pixmap().isNull() || picture->hasScaledContents())
            continue;
        // A picture that fits the new size is moved in whole, if need be, as any control is.
        const QRect was = picture->geometry();
        if (was.width() <= fitted.width() && was.height() <= fitted.height())
            continue;
        const double f = std::min(double(fitted.width()) / was.width(), double(fitted.height()) / was.height());
        const QSize scaled(std::max(1, int(was.width() * f)), std::max(1, int(was.height() * f)));

        for (QWidget* on : controls) {
            const QRect g = on->geometry();
            if (on == picture || !was.contains(g.center()))
                continue;
            on->move(placeOnScaledPicture(g.left(), g.width(), was.left(), was.width(), scaled.width(), f),
                     placeOnScaledPicture(g.top(), g.height(), was.top(), was.height(), scaled.height(), f));
        }

        // Drawn afresh at the new size, as sharp as the screen's scale allows.
        const qreal ratio = dialog->devicePixelRatioF();
        QPixmap smaller = picture->pixmap().scaled(QSize(qRound(scaled.width() * ratio), qRound(scaled.height() * ratio)),
                                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        smaller.setDevicePixelRatio(ratio);
        picture->setPixmap(smaller);
        picture->setGeometry(QRect(was.topLeft(), scaled));
        // A picture that filled the dialog fills it still: the dialog takes its size.
        if (was == dialog->rect())
            size = size.boundedTo(scaled);
    }
    return size;
}

void ShrinkPlacedControls(QWidget* dialog, int cut, bool vertical)
{
    if (cut <= 0)
        return;
    const auto length = [vertical](const QRect& r) { return vertical ? r.height() : r.width(); };
    const auto start = [vertical](const QRect& r) { return vertical ? r.top() : r.left(); };
    const auto end = [&](const QRect& r) { return start(r) + length(r); };
    const auto shifted = [vertical](const QRect& r, int by) { return vertical ? r.translated(0, -by) : r.translated(-by, 0); };
    // Two controls in one row (across a vertical cut, in one column).
    const auto sideBySide = [vertical](const QRect& a, const QRect& b) {
        return vertical ? a.left() < b.right() + 1 && b.left() < a.right() + 1 : a.top() < b.bottom() + 1 && b.top() < a.bottom() + 1;
    };
    const QList<QWidget*> controls = placedControls(dialog);
    const int edge = length(dialog->rect()) - cut;

    QWidget* stretch = nullptr;
    for (QWidget* w : controls) {
        if (qobject_cast<QAbstractScrollArea*>(w) && (!stretch || length(w->geometry()) > length(stretch->geometry())))
            stretch = w;
    }
    if (stretch) {
        const QRect g = stretch->geometry();
        const int given = qMin(cut, qMax(0, length(g) - 2 * stretch->fontMetrics().height()));
        stretch->setGeometry(vertical ? QRect(g.left(), g.top(), g.width(), g.height() - given)
                                      : QRect(g.left(), g.top(), g.width() - given, g.height()));
        for (QWidget* w : controls) {
            if (w != stretch && start(w->geometry()) >= end(g))
                w->setGeometry(shifted(w->geometry(), given));
        }
    }

    // From the farthest end in: a control past the edge moves in to it, and one beside it moves
    // in far enough to keep clear of it, with at most a narrow gap where they had a wider one.
    const int narrowGap = 6;
    struct Moving {
        QWidget* control;
        QRect was;
        int by = 0;
    };
    std::vector<Moving> order;
    for (QWidget* w : controls) {
        if (w != stretch)
            order.push_back({w, w->geometry()});
    }
    std::stable_sort(order.begin(), order.end(), [&](const Moving& a, const Moving& b) { return end(a.was) > end(b.was); });
    for (std::size_t i = 0; i < order.size(); ++i) {
        Moving& m = order[i];
        int limit = edge;
        for (std::size_t j = 0; j < i; ++j) {
            const Moving& beyond = order[j];
            if (!sideBySide(m.was, beyond.was) || start(beyond.was) < end(m.was))
                continue;
            const int gap = qMin(start(beyond.was) - end(m.was), narrowGap);
            limit = qMin(limit, start(beyond.was) - beyond.by - gap);
        }
        const int over = end(m.was) - limit;
        m.by = qMax(0, qMin(over, start(m.was)));
        if (m.by > 0)
            m.control->setGeometry(shifted(m.was, m.by));
    }
}

} // namespace morva
