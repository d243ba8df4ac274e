#include "editor/ui/PathTitleStyle.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionTitleBar>

namespace morva {

PathTitleStyle::PathTitleStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
    setParent(qApp);
}

PathTitleStyle* PathTitleStyle::Instance()
{
    static QPointer<PathTitleStyle> style;
    if (!style)
        style = new PathTitleStyle;
    return style;
}

QString PathTitleStyle::ShownTitle(const QStyleOptionTitleBar& option, const QWidget* widget) const
{
    const QString title = widget ? widget->windowTitle() : option.text;
    const int width = subControlRect(CC_TitleBar, &option, SC_TitleBarLabel, widget).width();
    return option.fontMetrics.elidedText(title, Qt::ElideLeft, width);
}

void PathTitleStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                        const QWidget* widget) const
{
    if (control == CC_TitleBar && widget) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option)) {
            QStyleOptionTitleBar shown(*bar);
            shown.text = ShownTitle(*bar, widget);
            QProxyStyle::drawComplexControl(control, &shown, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

} // namespace morva
