#pragma once
// The buttons of the emulated operator panel. A board program defines up to 100 of them with
// letter O (number, row, column, height, width, caption, mode, code) and removes them all with
// letter U; the panel reset puts F1 to F8 in two rows at the bottom of the screen. A click sends
// the button's code back to the board: plain buttons once on release, repeat buttons at 250 ms
// and then at their rate while held, hold buttons a "1" on press and a "0" on release.
//
// The records are the model; the widgets learn what changed through PanelButtonView, and the
// repeat timing runs on a PanelButtonTimer that the window provides (tests drive it by hand).
#include "terminal/core/PanelCanvas.h"
#include "terminal/core/PanelReader.h"
#include "terminal/core/PanelReplies.h"

#include <QString>
#include <array>

namespace morva {

inline constexpr int PanelButtonCount = 100;

enum class PanelButtonType : qint16 {
    Plain = 0,
    Repeat = 1,
    Hold = 4, // press and release
};

enum class PanelButtonState : qint16 {
    Idle = 0,
    Pressed = 1,     // plain button held down
    RepeatArmed = 2, // repeat button held, first 250 ms
    Repeating = 3,
    Held = 4, // hold button held down
};

// What happens to a button: the mouse pressed or released on it, the repeat timer ticked, or
// the panel forgets which button was pressed.
enum class PanelButtonAction : char {
    Press = 'D',
    Release = 'U',
    Tick = 'T',
    Forget = 'I',
};

struct PanelButton {
    QString Code; // the event code sent in its replies, as the board sent it
    bool Defined = false;
    PanelButtonType ButtonType = PanelButtonType::Plain;
    PanelButtonState ButtonState = PanelButtonState::Idle;
    qint16 RepeatRate = 5; // repeats a second

    // Where it stands inside the screen's drawing area, twips. A button first defined without
    // them stands where the first button was designed.
    int Top = 360;
    int Left = 720;
    int Height = 495;
    int Width = 1095;
    QString Caption = QStringLiteral("F1");
    bool Visible = false;
};

// The widgets of the buttons.
class PanelButtonView {
public:
    virtual ~PanelButtonView() = default;
    // Geometry, caption or visibility of the button changed: show it as the record says.
    virtual void ShowButton(int index, const PanelButton& button) = 0;
    // Puts the button in front of everything else on the screen.
    virtual void RaiseButton(int index) = 0;
};

// The repeat timer: one interval at a time; starting it again restarts it with the new interval.
class PanelButtonTimer {
public:
    virtual ~PanelButtonTimer() = default;
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
};

class PanelButtons {
public:
    static constexpr int FirstRepeatMs = 250;

    explicit PanelButtons(PanelReplySink& replies);

    void AttachView(PanelButtonView* view) { view_ = view; }
    void AttachTimer(PanelButtonTimer* timer) { timer_ = timer; }

    // Letter O: fields 1 number (empty: the next free one), 2 row, 3 column, 4 height,
    // 5 width, 6 caption, 7 mode, 8 code; empty fields leave what they would set. A number
    // outside 1 to 100, no free button, a position that does not fit or a negative size
    // leaves everything as it was. The part of a button beyond the screen's drawing area is cut
    // off, so that a button never reaches past the screen.
    void DoHMIButton(const PanelFields& f, const PanelCanvas& canvas);
    // Letter U: hides every button and forgets its definition.
    void DoHMIHideAllButtons();
    // The highest index whose record is free; -1 when all 100 are defined.
    int NextAvailableButton() const;
    // The mouse on a button, a tick of the repeat timer (index unused), or forget the press.
    void PanelButtonEvent(PanelButtonAction action, int index = 0);
    // The panel reset: forgets the pressed button, puts F1 to F8 (codes "1" to "8", plain) in
    // two rows of four at the bottom of the screen and hides buttons 9 to 100, which keep
    // their records.
    void ResetButtons(const PanelCanvas& canvas);
    // The screen was fitted again in another font (the trace pane shown or hidden): every button
    // keeps its place among the rows and columns, its twips scaled by the change of the column
    // width (across) and of the row height (down).
    void FollowScreen(double across, double down);

    const PanelButton& Button(int index) const { return buttons_.at(index); }
    int PressedButton() const { return pressed_; }

private:
    void sendCode(const PanelButton& button);
    void sendData(const PanelButton& button, char data);
    void stopTimer();
    void startTimer(int intervalMs);
    void changed(int index);

    PanelReplySink& replies_;
    PanelButtonView* view_ = nullptr;
    PanelButtonTimer* timer_ = nullptr;
    std::array<PanelButton, PanelButtonCount> buttons_{}; // button number n is index n - 1
    int pressed_ = -1;
};

} // namespace morva
