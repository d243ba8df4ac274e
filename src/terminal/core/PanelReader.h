#pragma once
// The panel emulator's front end: it takes whole messages out of what arrived on the terminal
// port (01, a letter, fields separated by 02, 03), splits each into its letter and up to eleven
// fields and calls the operation bound to the letter. Text that is not part of a message is
// dropped. Each message stands on its own: one that cannot be handled (a twelfth field, an
// operation that fails) has no effect, and the messages behind it are handled all the same.
#include "terminal/core/TerminalSession.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

namespace morva {

inline constexpr int PanelFieldCount = 11;

// Fields 1 to 11 of one message, one character per byte; a field the message does not carry
// is empty.
class PanelFields {
public:
    const QString& operator[](int n) const { return (n >= 1 && n <= PanelFieldCount) ? fields_[n] : empty_; }
    QString& at(int n) { return fields_.at(n); }

private:
    std::array<QString, PanelFieldCount + 1> fields_{};
    QString empty_;
};

class PanelReader : public PanelMessageReader {
public:
    using Operation = std::function<void(const PanelFields&)>;

    // Binds the operation of a letter (letters are compared exactly: "e" is not "E").
    void Bind(char letter, Operation operation);
    // What is done when received bytes were dropped (PanelInputCut), and when the terminal's
    // session ended (PanelSessionEnded).
    void BindInputCut(std::function<void()> cut) { inputCut_ = std::move(cut); }
    void BindSessionEnd(std::function<void(bool)> end) { sessionEnd_ = std::move(end); }

    // Takes every complete message out of the buffer, in order; an incomplete one stays.
    void SplitPanelMessages(QByteArray& panelInput) override;
    void PanelInputCut() override;
    void PanelSessionEnded(bool bytesLost) override;
    // Parses one message (up to and including its 03) and calls the operation of its letter.
    // False when the message was ignored for its form (too short, a twelfth field).
    bool ParsePanelMessage(QByteArray message);
    // The next field of the rest of a message; the rest loses that field and its separator.
    static QString NextPanelField(QByteArray& rest);

    // Messages handled and messages ignored for their form, for the window's status and tests.
    int Handled() const { return handled_; }
    int Refused() const { return refused_; }

private:
    std::array<Operation, 256> operations_{};
    std::function<void()> inputCut_;
    std::function<void(bool)> sessionEnd_;
    int handled_ = 0;
    int refused_ = 0;
};

} // namespace morva
