#pragma once
// A push button with its object name, caption and tool tip, as the terminal's panes make them.
#include <QPushButton>

namespace morva {

inline QPushButton* MakeNamedButton(QWidget* parent, const char* name, const QString& caption,
                                    const QString& tip = QString())
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    return b;
}

} // namespace morva
