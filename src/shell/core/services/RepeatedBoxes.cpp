#include "shell/core/services/RepeatedBoxes.h"

#include "shell/core/services/Services.h"
#include "shell/core/text/BoxText.h"
#include "shell/core/text/NewLine.h"

#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>

namespace morva {

namespace {

int holds = 0;

// The counts that waited for the holds to go, each with the boxes it belongs to.
struct WaitingTell {
    QPointer<QObject> context;
    std::function<void()> tell;
};

QList<WaitingTell>& waitingTells()
{
    static QList<WaitingTell> waiting;
    return waiting;
}

} // namespace

void RepeatsHold::Hold()
{
    if (std::exchange(held_, true))
        return;
    ++holds;
}

void RepeatsHold::Release()
{
    if (!std::exchange(held_, false) || --holds > 0)
        return;
    // Told here and now: the holder has just done its work.
    const QList<WaitingTell> waiting = std::exchange(waitingTells(), {});
    for (const WaitingTell& w : waiting) {
        if (w.context)
            w.tell();
    }
}

bool RepeatsHold::AnyHeld()
{
    return holds > 0;
}

QString MoreBoxesLine(int more, const QStringList& names, bool moreNames)
{
    QString line = QStringLiteral("(and ") + QString::number(more) + QStringLiteral(" more like it while it was shown");
    if (!names.isEmpty()) {
        QStringList quoted;
        for (const QString& name : names)
            quoted.append(u'"' + LineForBox(name) + u'"');
        line += QStringLiteral(", naming ") + quoted.join(QStringLiteral(", "));
        if (moreNames)
            line += QStringLiteral(", ...");
    }
    return line + u')';
}

int RepeatedBoxes::Show(const QString& text, int style, const QString& title)
{
    return show(title + QChar(0) + text, text, style, title, nullptr);
}

int RepeatedBoxes::Show(const QString& text, int style, const QString& title, const QString& name)
{
    // One kind for the title, whatever is named (no text starts with the character 0).
    return show(title + QChar(0) + QChar(0), text, style, title, &name);
}

int RepeatedBoxes::show(const QString& kind, const QString& text, int style, const QString& title, const QString* name)
{
    const auto held = kinds_.find(kind);
    if (held != kinds_.end()) {
        ++held->more;
        held->otherText = held->otherText || text != held->text;
        if (name && !held->names.contains(*name)) {
            if (held->names.size() < MoreBoxesNamed)
                held->names.append(*name);
            else
                held->moreNames = true;
        }
        return FirstButtonAnswer(style);
    }
    Kind shown;
    shown.text = text;
    shown.title = title;
    shown.style = style;
    kinds_.insert(kind, shown);
    const int answer = MsgBox(text, style, title);
    // Asked from held work, the count is told as soon as that work lets go, with no wait for an
    // event; otherwise once the program is idle again.
    if (RepeatsHold::AnyHeld())
        waitingTells().append({&context_, [this, kind] { tell(kind); }});
    else
        QTimer::singleShot(0, &context_, [this, kind] { tell(kind); });
    return answer;
}

void RepeatedBoxes::tell(const QString& kind)
{
    const auto held = kinds_.find(kind);
    if (held == kinds_.end())
        return;
    if (RepeatsHold::AnyHeld()) {
        waitingTells().append({&context_, [this, kind] { tell(kind); }});
        return;
    }
    if (held->more == 0) {
        kinds_.erase(held);
        return;
    }
    const int more = std::exchange(held->more, 0);
    // Boxes that said no more than the one shown are counted; other names are named.
    const QStringList names = std::exchange(held->names, {});
    const bool otherText = std::exchange(held->otherText, false);
    const bool moreNames = std::exchange(held->moreNames, false);
    const QString text = held->text + NewLine + NewLine +
                         (otherText ? MoreBoxesLine(more, names, moreNames) : MoreBoxesLine(more));
    const int style = held->style;
    const QString title = held->title;
    MsgBox(text, style, title);
    QTimer::singleShot(0, &context_, [this, kind] { tell(kind); });
}

} // namespace morva
