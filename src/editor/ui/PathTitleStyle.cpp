#include "editor/ui/PathTitleStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionTitleBar>

namespace morva {

namespace {

// Room kept clear at each end of the label, so that the caption does not touch the buttons.
constexpr int CaptionMargin = 4;

} // namespace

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

QFont PathTitleStyle::TitleFont(const QFont& barFont)
{
    QFont font(barFont);
    font.setBold(true);
    return font;
}

QRect PathTitleStyle::CaptionRect(const QStyleOptionTitleBar& option, const QWidget* widget) const
{
    return subControlRect(CC_TitleBar, &option, SC_TitleBarLabel, widget).adjusted(CaptionMargin, 0, -CaptionMargin, 0);
}

QString PathTitleStyle::ShownTitle(const QStyleOptionTitleBar& option, const QWidget* widget, const QFont& font) const
{
    const QString title = widget ? widget->windowTitle() : option.text;
    return QFontMetrics(font).elidedText(title, Qt::ElideLeft, qMax(0, CaptionRect(option, widget).width()));
}

void PathTitleStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                        const QWidget* widget) const
{
    if (control == CC_TitleBar && widget) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option)) {
            // The style draws the bar without a caption (it would cut it again at the end, in a
            // font of its own); the caption is drawn here, cut once in the font that draws it.
            QStyleOptionTitleBar shown(*bar);
            shown.text.clear();
            QProxyStyle::drawComplexControl(control, &shown, painter, widget);
            painter->save();
            const QFont font = TitleFont(painter->font());
            painter->setFont(font);
            const bool active = bar->titleBarState & State_Active;
            painter->setPen(bar->palette.color(active ? QPalette::HighlightedText : QPalette::WindowText));
            painter->drawText(CaptionRect(*bar, widget), Qt::AlignCenter | Qt::TextSingleLine,
                              ShownTitle(*bar, widget, font));
            painter->restore();
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

} // namespace morva
