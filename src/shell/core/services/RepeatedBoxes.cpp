#include "shell/core/services/RepeatedBoxes.h"

#include "shell/core/services/Services.h"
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

QString MoreBoxesLine(int more)
{
    return QStringLiteral("(and ") + QString::number(more) + QStringLiteral(" more like it while it was shown)");
}

int RepeatedBoxes::Show(const QString& text, int style, const QString& title)
{
    const QString kind = key(text, title);
    const auto held = kinds_.find(kind);
    if (held != kinds_.end()) {
        ++held->more;
        return FirstButtonAnswer(style);
    }
    kinds_.insert(kind, Kind{text, title, style, 0});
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
    const QString text = held->text + NewLine + NewLine + MoreBoxesLine(more);
    const int style = held->style;
    const QString title = held->title;
    MsgBox(text, style, title);
    QTimer::singleShot(0, &context_, [this, kind] { tell(kind); });
}

} // namespace morva
