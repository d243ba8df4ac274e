/*
 * Puts the model's buttons on the panel's screen as push buttons and sends mouse presses, releases
 * and timer ticks back to it through PanelButtonEvent. The model calls the other way, through the
 * view and timer interfaces it is handed in the constructor. A widget is made when first needed
 * and then reused, so later calls only place, relabel, show, hide or raise it.
 */
#include "terminal/ui/PanelButtonControls.h"

#include "shell/core/windows/Twips.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPushButton>

namespace morva {

namespace {

// A panel button: the mouse goes to the model whichever mouse button it is.
class PanelUserButton : public QPushButton {
public:
    PanelUserButton(int index, PanelButtons& model, QWidget* parent)
        : QPushButton(parent)
        , index_(index)
        , model_(model)
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The base class ignores mouse buttons other than the left one, and an ignored press would
        // travel on to the screen. Accepting it after the base call keeps it here, and the
        // matching release comes here too.
        QPushButton::mousePressEvent(event);
        event->accept();
        model_.PanelButtonEvent(PanelButtonAction::Press, index_);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QPushButton::mouseReleaseEvent(event);
        event->accept();
        model_.PanelButtonEvent(PanelButtonAction::Release, index_);
    }

private:
    int index_;
    PanelButtons& model_;
};

} // namespace

PanelButtonControls::PanelButtonControls(QWidget* screen, PanelButtons& model)
    : QObject(screen)
    , screen_(screen)
    , model_(model)
    , tmrHMIButtons_(this)
{
    tmrHMIButtons_.setObjectName(QStringLiteral("tmrHMIButtons"));
    connect(&tmrHMIButtons_, &QTimer::timeout, this, [this] { model_.PanelButtonEvent(PanelButtonAction::Tick); });
    model_.AttachView(this);
    model_.AttachTimer(this);
}

PanelButtonControls::~PanelButtonControls()
{
    // The model keeps pointers to this object, so it must outlive it and be told before the timer
    // goes.
    model_.AttachView(nullptr);
    model_.AttachTimer(nullptr);
}

void PanelButtonControls::ShowButton(int index, const PanelButton& button)
{
    // A hidden button without a widget gets none; one that has a widget goes on, to be hidden
    // below.
    if (!controls_.at(index) && !button.Visible)
        return;
    QPushButton* b = control(index);
    if (!b)
        return;
    const QPoint origin = screen_->contentsRect().topLeft();
    b->setGeometry(origin.x() + TwipsToPixels(button.Left), origin.y() + TwipsToPixels(button.Top),
                   TwipsToPixels(button.Width), TwipsToPixels(button.Height));
    b->setText(button.Caption);
    b->setVisible(button.Visible);
}

void PanelButtonControls::RaiseButton(int index)
{
    if (QPushButton* b = control(index))
        b->raise();
}

void PanelButtonControls::Start(int intervalMs)
{
    tmrHMIButtons_.start(intervalMs);
}

void PanelButtonControls::Stop()
{
    tmrHMIButtons_.stop();
}

bool PanelButtonControls::Active() const
{
    return tmrHMIButtons_.isActive();
}

QPushButton* PanelButtonControls::cmdHMIUserButton(int index) const
{
    return controls_.at(index);
}

QPushButton* PanelButtonControls::control(int index)
{
    // The QPointer is null once the screen is destroyed; then there may be no widget to return, so
    // callers test for null. An index past the array makes at() throw.
    if (controls_.at(index) || !screen_)
        return controls_.at(index);
    auto* b = new PanelUserButton(index, model_, screen_);
    b->setObjectName(QStringLiteral("cmdHMIUserButton_%1").arg(index));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(9.75);
    b->setFont(font);
    b->setFocusPolicy(Qt::NoFocus);
    // Hidden explicitly, or showing the screen would show the button before ShowButton has placed
    // it.
    b->hide();
    controls_.at(index) = b;
    return b;
}

} // namespace morva
