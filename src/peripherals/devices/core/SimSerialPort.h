#pragma once
// The simulated serial port of the board ("Serial I/O"): what the simulated program transmits is
// kept for display (the last 1000 characters, or the last 100 in a holding buffer while the
// display is frozen), and what it is to receive is typed into six entry boxes, as ASCII or as
// hex, and moved into a receive buffer of 100 characters, from which the serial-port
// instructions read. It holds everything the window shows (the 20 characters of the transmitted
// view at the scroll position, the counter and its blinking, the freeze LED), answers the
// window's requests and keeps the settings section [SIO]. The window is a view of it.
#include "peripherals/devices/core/SimSerialRequests.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/ports/SerialPortPort.h"

#include <QByteArray>
#include <QString>
#include <array>
#include "shell/core/settings/SettingsSection.h"

namespace morva {

class SimSerialView {
public:
    virtual ~SimSerialView() = default;
    virtual PlaceableWindow& Placement() = 0;
    // The transmitted view, the counter or the LED changed.
    virtual void TransmittedChanged() = 0;
    // The receive buffer or its format changed.
    virtual void ReceivedChanged() = 0;
};

// The colour of the freeze LED: green while not frozen, red while frozen, flipping between red
// and black while the holding buffer is full.
enum class SerialLed { Green, Red, Black };

// The scroll bar under the transmitted view: the position is the end of the 20 characters shown.
struct TxScrollBar {
    bool enabled = false;
    int minimum = 20;
    int maximum = 20;
    int position = 20;
};

class SimSerialPort : public SerialPortPort, public CallFormTarget, public HasPlacement, public SettingsOwner {
public:
    static constexpr int RxLimit = 100;
    static constexpr int HoldLimit = 100;
    static constexpr int DisplayLimit = 1000;
    static constexpr int ShownCharacters = 20;
    static constexpr int EntryCount = 6;

    SimSerialPort() = default;
    SimSerialPort(const SimSerialPort&) = delete;
    SimSerialPort& operator=(const SimSerialPort&) = delete;

    // The window that shows the model; null when none does (its place is then kept here).
    void AttachView(SimSerialView* view);

    // The requests (SimSerialRequest); any other code does nothing. Always 0.
    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override { return &placement(); }

    // Request 1: the placement lines keeping the window's size; every further line is invalid.
    void LoadSettings(SettingsReader& section) override;
    // Request 2: the six placement lines.
    void SaveSettings(SettingsWriter& section) override;

    // SerialPortPort (request 3 is TransmitText).
    void Reset() override;
    void TransmitText(const QByteArray& bytes) override;
    int ComTx_Space() const override { return HoldLimit - int(hold_.size()); }
    int COMRX_FindXInBuf(int code) const override;
    void DeleteXCharacters(int count) override;
    int ComRx_ReadOne() override;
    int ComRx_Peek(int position) const override;
    int COMRX_BufLen() const override { return int(rx_.size()); }
    QString COMRX_fGetNum(int count) override;
    int ComRx_GetHex() override;
    int COMRX_Trim(int code) override;
    int COM_Flags() const override;
    QByteArray GetRxBuffer() const override { return rx_; }

    // The test character ("Add 1"): transmitted, and the next code follows (mod 256).
    void AddDummyTxChar();

    // The transmitted side.
    const QByteArray& TxDisplay() const { return display_; }
    const QByteArray& TxHold() const { return hold_; }
    int TxCount() const { return int(display_.size() + hold_.size()); }
    const TxScrollBar& ScrollBar() const { return scroll_; }
    // The user moved the scroll bar.
    void ScrollTo(int position);
    // The characters shown: hex (two digits and a blank each) and as text (a blank, the
    // character or a middle dot, and a blank each), so that the two line up.
    QString TxHexText() const;
    QString TxAsciiText() const;

    // The freeze switch: freezing holds what is sent; unfreezing moves it to the display.
    void ToggleFreeze();
    bool Frozen() const { return frozen_; }
    // The counter (every 500 ms) and the freeze LED (every 250 ms while frozen).
    void BlinkCounter();
    void BlinkLed();
    bool CounterVisible() const { return counterVisible_; }
    bool CounterRed() const { return counterRed_; }
    SerialLed Led() const { return led_; }

    // The receive side: the entry boxes in ASCII or hex, their "Rx!" buttons and "Clear".
    bool HexEntry() const { return hexEntry_; }
    // Switches the format; the entry texts are to be rewritten from EntryText.
    void SetHexEntry(bool hex);
    // Whether a typed character is taken by an entry box in the format.
    static bool AcceptsEntryKey(QChar typed, bool hex);
    // Hex digits to bytes: two digits make a byte, a blank ends a one-digit byte, anything
    // else is skipped ("41 42", "4142" and "41 4 2" ...).
    static QByteArray ParseHexEntry(const QString& text);
    // The box's text changed.
    void SetEntryText(int entry, const QString& text);
    // The text a box shows for its bytes in the format in force.
    QString EntryText(int entry) const;
    const QByteArray& EntryData(int entry) const { return entries_.at(std::size_t(entry)); }
    // "Rx!": the box's bytes are received (the buffer keeps its last 100).
    void ReceiveEntry(int entry);
    void ClearReceived();
    // The receive buffer as the window shows it: the characters, or hex.
    QString ReceivedText() const;

    // The window became active: the first time, the note that it is a simulation.
    void Activated();

private:
    PlaceableWindow& placement();
    void transmittedChanged();
    void receivedChanged();
    void followDisplay();

    SimSerialView* view_ = nullptr;
    StoredPlacement kept_;
    QByteArray rx_;
    QByteArray display_;
    QByteArray hold_;
    bool frozen_ = false;
    std::array<QByteArray, EntryCount> entries_;
    bool hexEntry_ = false;
    int testCharCode_ = 0;
    bool noteShown_ = false;
    TxScrollBar scroll_;
    bool counterVisible_ = true;
    bool counterRed_ = false;
    SerialLed led_ = SerialLed::Green;
};

} // namespace morva
