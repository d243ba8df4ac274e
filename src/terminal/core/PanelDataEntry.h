#pragma once
// The emulated panel's data entry: letter T asks the user for a whole number between optional
// limits. The user types digits and confirms with OK (or Enter) or gives up with Cancel; the
// board gets the entry as code 05, the digits, 04, or code 05 04 for an empty or cancelled
// entry. An entry outside the limits is refused with a box and can be typed again; the board
// hears nothing until an entry is accepted.
#include "terminal/core/PanelReplies.h"

#include <QString>

namespace morva {

// The widgets of the entry: a frame over the screen with the prompt and the entry box.
class PanelDataEntryView {
public:
    virtual ~PanelDataEntryView() = default;
    virtual void ShowEntry(const QString& prompt) = 0;
    virtual void HideEntry() = 0;
    virtual void ClearEntry() = 0;
    virtual void FocusEntry() = 0;
};

// What the entry box does with a typed character.
enum class EntryKey {
    Pass,    // typed, or a control key (Backspace and the like) that does its work
    Discard, // not allowed in a number
    Accept,  // Enter: discarded, and runs OK
};

class PanelDataEntry {
public:
    explicit PanelDataEntry(PanelReplySink& replies);

    void AttachView(PanelDataEntryView* view) { view_ = view; }

    // Letter T: fields 1 prompt, 2 minimum, 3 maximum (empty: no limit), 4 code. Replaces the
    // prompt, limits and code of an entry that is still up, and empties its box.
    void DoHMIDataEntry(const QString& prompt, const QString& minimum, const QString& maximum,
                        const QString& code);
    // The entry box's rule for a typed character (its code).
    static EntryKey KeyRule(char16_t code);
    // OK with the text in the box; Cancel empties the box and sends the empty entry.
    void OK(const QString& boxText);
    void Cancel();

    const QString& EntryReplyCode() const { return code_; }
    const QString& EntryMinimum() const { return minimum_; }
    const QString& EntryMaximum() const { return maximum_; }

    // The order of two number texts, exactly, however many digits they have: negative when a
    // is below b, 0 when they are equal, positive when above. Texts that are not plain decimal
    // numbers (a sign, digits, a fraction) are compared by their leading numbers.
    static int CompareNumberTexts(const QString& a, const QString& b);

private:
    void refuse(const QString& text, const QString& limit);
    void reply(const QString& data);

    PanelReplySink& replies_;
    PanelDataEntryView* view_ = nullptr;
    QString code_;
    QString minimum_;
    QString maximum_;
};

} // namespace morva
