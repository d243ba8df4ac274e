#pragma once
// The style of the editor windows' title bars inside the main window: a caption is a whole path,
// and when the bar is too narrow for it (tiled windows) it is cut from the left, so that the
// file's name stays in view. The caption is cut once, in the bold font it is drawn with, and
// drawn here; everything else is drawn by the application's style.
#include <QProxyStyle>

class QStyleOptionTitleBar;

namespace morva {

class PathTitleStyle : public QProxyStyle {
public:
    // The one instance, made on first use; it lives as long as the application.
    static PathTitleStyle* Instance();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

    // The font a caption is drawn in: the title bar's font, bold.
    static QFont TitleFont(const QFont& barFont);
    // Where the caption is drawn: the bar's label, less a small margin at each end.
    QRect CaptionRect(const QStyleOptionTitleBar& option, const QWidget* widget) const;
    // The caption as the title bar shows it in that font: whole when it fits, otherwise cut
    // from the left.
    QString ShownTitle(const QStyleOptionTitleBar& option, const QWidget* widget, const QFont& font) const;

private:
    PathTitleStyle();
};

} // namespace morva
