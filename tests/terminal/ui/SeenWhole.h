#pragma once
// What a user must be able to see of a window: a control shown, nothing of it cut off by the
// window or by any frame it sits in, and its caption not cut short.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>
#include <gtest/gtest.h>

namespace morva::test {

inline ::testing::AssertionResult SeenWhole(const QWidget* widget, const QWidget* window)
{
    const std::string name = widget->objectName().toStdString();
    if (!widget->isVisible())
        return ::testing::AssertionFailure() << name << " is not shown";
    if (widget->width() <= 0 || widget->height() <= 0)
        return ::testing::AssertionFailure() << name << " has no size";
    for (const QWidget* outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        const QRect inOuter(widget->mapTo(outer, QPoint(0, 0)), widget->size());
        if (!outer->rect().contains(inOuter))
            return ::testing::AssertionFailure() << name << " is cut off by " << outer->objectName().toStdString();
        if (outer == window)
            break;
    }
    // The caption on one line, beside the check mark where there is one.
    QString text;
    int room = widget->contentsRect().width();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
        if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
            room -= widget->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                    widget->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        else
            room -= 4;
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                return ::testing::AssertionFailure() << name << " is cut short below";
        } else {
            const QSize needed = label->fontMetrics().size(0, label->text());
            if (needed.height() > label->contentsRect().height())
                return ::testing::AssertionFailure() << name << " is cut short below";
            text = label->text();
        }
    }
    text.remove(u'&');
    const int needed = widget->fontMetrics().size(0, text).width();
    if (needed > room)
        return ::testing::AssertionFailure() << name << ": \"" << text.toStdString() << "\" needs " << needed
                                             << " pixels of " << room;
    return ::testing::AssertionSuccess();
}

} // namespace morva::test
