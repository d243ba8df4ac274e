/*
 * Carries a data entry from the board's request to the reply: the request stores limits and code
 * and fills the view, and OK checks the text against those limits before it answers. The limits
 * stay texts and are compared digit by digit where both sides are plain decimals, so long numbers
 * lose no precision. A refusal leaves code and limits in place for the next try.
 */
#include "terminal/core/PanelDataEntry.h"

#include "shell/core/services/Services.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"
#include "terminal/core/PanelCodeReplies.h"

#include <optional>

namespace morva {

namespace {

// The characters the entry box takes.
const QString EntryAllowedChars = QStringLiteral("01234567890");

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A plain decimal number text: a sign, digits, a fraction. The whole part has no leading zeros
// and the fraction no trailing ones, so that equal numbers have equal texts.
struct Decimal {
    bool negative = false;
    QString whole;
    QString fraction;
};

std::optional<Decimal> plainDecimal(const QString& text)
{
    const QString t = text.trimmed();
    Decimal d;
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
        d.negative = t.at(i++) == u'-';
    while (i < t.size() && isDigit(t.at(i)))
        d.whole += t.at(i++);
    if (i < t.size() && t.at(i) == u'.') {
        ++i;
        while (i < t.size() && isDigit(t.at(i)))
            d.fraction += t.at(i++);
    }
    // Leftover characters or a lack of digits make it no plain decimal: "12a" and "-" fail, while
    // "5." and ".5" pass. This must come before the zeros are removed, since "0" then has no
    // digits left either.
    if (i != t.size() || (d.whole.isEmpty() && d.fraction.isEmpty()))
        return std::nullopt;
    qsizetype lead = 0;
    while (lead < d.whole.size() && d.whole.at(lead) == u'0')
        ++lead;
    d.whole.remove(0, lead);
    while (!d.fraction.isEmpty() && d.fraction.endsWith(u'0'))
        d.fraction.chop(1);
    if (d.whole.isEmpty() && d.fraction.isEmpty())
        d.negative = false; // -0 is 0
    return d;
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

int compareMagnitude(const Decimal& a, const Decimal& b)
{
    // Without leading zeros the longer whole part is the larger number: "10" is above "9",
    // although it sorts below it as text.
    if (a.whole.size() != b.whole.size())
        return a.whole.size() < b.whole.size() ? -1 : 1;
    if (const int c = sign(QString::compare(a.whole, b.whole)); c != 0)
        return c;
    // Without trailing zeros the fractions order as texts: "05" < "5" < "51".
    return sign(QString::compare(a.fraction, b.fraction));
}

} // namespace

PanelDataEntry::PanelDataEntry(PanelReplySink& replies)
    : replies_(replies)
{
}

void PanelDataEntry::DoHMIDataEntry(const QString& prompt, const QString& minimum, const QString& maximum,
                                    const QString& code)
{
    code_ = code;
    minimum_ = minimum.trimmed();
    maximum_ = maximum.trimmed();
    QString shown = prompt;
    if (!minimum_.isEmpty() || !maximum_.isEmpty())
        shown += NewLine;
    if (!minimum_.isEmpty())
        shown += QStringLiteral("Minimum ") + minimum_;
    if (!maximum_.isEmpty())
        shown += QStringLiteral("     Maximum ") + maximum_;
    // Code and limits are already stored, so OK works without a view.
    if (!view_)
        return;
    view_->ShowEntry(shown);
    view_->ClearEntry();
    view_->FocusEntry();
}

EntryKey PanelDataEntry::KeyRule(char16_t code)
{
    if (code == u'\r')
        return EntryKey::Accept;
    // Codes below 32 pass so that keys such as Backspace (8) keep working; a minus sign or a
    // decimal point is discarded.
    if (code >= 32 && !EntryAllowedChars.contains(QChar(code)))
        return EntryKey::Discard;
    return EntryKey::Pass;
}

void PanelDataEntry::OK(const QString& boxText)
{
    const QString entry = boxText.trimmed();
    // An empty entry skips both limits and is sent without data. The limits themselves are
    // allowed: with a minimum of 5, "5" compares as 0 and passes.
    if (!entry.isEmpty()) {
        // The whole entry counts, however many digits it has.
        if (!minimum_.isEmpty() && CompareNumberTexts(minimum_, entry) > 0) {
            refuse(QStringLiteral("That input is less than the minimum allowed, "), minimum_);
            return;
        }
        if (!maximum_.isEmpty() && CompareNumberTexts(entry, maximum_) > 0) {
            refuse(QStringLiteral("That input is more than the maximum allowed, "), maximum_);
            return;
        }
    }
    reply(entry);
    if (view_)
        view_->HideEntry();
}

void PanelDataEntry::Cancel()
{
    if (view_)
        view_->ClearEntry();
    // Passes an empty text instead of reading the box, so it works without a view and no limit can
    // refuse it.
    OK(QString());
}

int PanelDataEntry::CompareNumberTexts(const QString& a, const QString& b)
{
    const auto da = plainDecimal(a);
    const auto db = plainDecimal(b);
    if (da && db) {
        if (da->negative != db->negative)
            return da->negative ? -1 : 1;
        const int m = compareMagnitude(*da, *db);
        // Of two negative numbers the one with the larger magnitude is lower: "-7" against "-5"
        // has magnitude order 1 and gives -1.
        return da->negative ? -m : m;
    }
    // Reached when either text is not a plain decimal; doubles hold only about 15 digits, so
    // longer numbers may compare as equal here.
    const double va = Val(a);
    const double vb = Val(b);
    return (va > vb) - (va < vb);
}

void PanelDataEntry::refuse(const QString& text, const QString& limit)
{
    Beep();
    MsgBox(text + limit + NewLine + QStringLiteral("Please try again"), BoxOkOnly);
    if (view_)
        view_->ClearEntry();
}

void PanelDataEntry::reply(const QString& data)
{
    replies_.SendPanelReply(CodeDataReply(code_, data.toLatin1()));
}

} // namespace morva
