/*
 * Shows a toast through an optional view and hides it again by counting timer ticks. ShowToast
 * starts the timer but not the count, which Tick begins and ends.
 */
#include "terminal/core/PanelToast.h"

#include "shell/core/text/NewLine.h"

namespace morva {

void PanelToast::ShowToast(const QString& text)
{
    text_ = text;
    if (view_) {
        view_->ShowToastText(text_);
        view_->StartToastTimer();
    }
    setVisible(true);
}

void PanelToast::Dismiss()
{
    setVisible(false);
}

void PanelToast::Tick()
{
    // This tick only starts the count, so hiding takes 100 more.
    if (!counting_) {
        ticks_ = ToastCountTicks;
        counting_ = true;
        return;
    }
    --ticks_;
    if (ticks_ <= 0) {
        counting_ = false;
        setVisible(false);
    } else if (!visible_) {
        // A dismissed toast ends its count here, so a later one gets a full count.
        counting_ = false;
    }
}

void PanelToast::SpeakIt(const QString& text, const QString&, const QString&, const QString&)
{
    ShowToast(QStringLiteral("Speaks:") + NewLine + NewLine + u'"' + text + u'"');
}

void PanelToast::setVisible(bool visible)
{
    visible_ = visible;
    if (view_)
        view_->ShowToastFrame(visible_);
}

} // namespace morva
