/*
 * Stacks two arrow buttons and passes their clicks on as the widget's own signals; it holds no
 * value, so whoever connects does the stepping.
 */
#include "shell/ui/TwoButtonSpinner.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace morva {

namespace {

QToolButton* arrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Held down, a button keeps emitting clicked, so one long press steps many times.
    button->setAutoRepeat(true);
    button->setFixedSize(18, 14);
    return button;
}

} // namespace

TwoButtonSpinner::TwoButtonSpinner(QWidget* parent) : QWidget(parent)
{
    up_ = arrowButton(Qt::UpArrow, this);
    down_ = arrowButton(Qt::DownArrow, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, &TwoButtonSpinner::upClicked);
    connect(down_, &QToolButton::clicked, this, &TwoButtonSpinner::downClicked);
    // Two buttons of 14 without margins or spacing make 28: change both sizes together.
    setFixedSize(18, 28);
}

} // namespace morva
