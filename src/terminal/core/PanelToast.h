#pragma once
// The panel's toast: a short-lived message over the window, which also shows what a real panel
// would say aloud. A timer ticks every 100 ms once the first toast has been shown; a toast hides
// itself about ten seconds after a count starts. A count starts on the first tick while none
// runs, so a toast that replaces one still counting stays only for the rest of that count.
#include <QString>

namespace morva {

inline constexpr int ToastTickMs = 100;
inline constexpr int ToastCountTicks = 100;

class ToastView {
public:
    virtual ~ToastView() = default;
    virtual void ShowToastText(const QString& text) = 0;
    virtual void ShowToastFrame(bool shown) = 0;
    // Starts the 100 ms tick; once started it keeps ticking.
    virtual void StartToastTimer() = 0;
};

class PanelToast {
public:
    void AttachView(ToastView* view) { view_ = view; }

    void ShowToast(const QString& text);
    // A click on the message or on "Click to dismiss".
    void Dismiss();
    // One tick of the 100 ms timer.
    void Tick();
    // Shows "Speaks:", an empty line and the text in double quotes; only the text is used.
    void SpeakIt(const QString& text, const QString& language, const QString& country, const QString& queue);

    bool Visible() const { return visible_; }
    const QString& Text() const { return text_; }
    bool Counting() const { return counting_; }
    int TicksLeft() const { return ticks_; }

private:
    void setVisible(bool visible);

    ToastView* view_ = nullptr;
    QString text_;
    bool visible_ = false;
    bool counting_ = false;
    int ticks_ = 0;
};

} // namespace morva
