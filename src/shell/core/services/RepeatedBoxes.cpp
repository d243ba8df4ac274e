#include "shell/core/services/RepeatedBoxes.h"

#include "shell/core/services/Services.h"
#include "shell/core/text/NewLine.h"

#include <QTimer>

#include <utility>

namespace morva {

QString MoreBoxesLine(int more)
{
    return QStringLiteral("(and ") + QString::number(more) + QStringLiteral(" more like it while it was shown)");
}

int RepeatedBoxes::Show(const QString& text, int style, const QString& title)
{
    const auto held = kinds_.find(title);
    if (held != kinds_.end()) {
        ++held->more;
        return FirstButtonAnswer(style);
    }
    kinds_.insert(title, Kind{text, style, 0});
    const int answer = MsgBox(text, style, title);
    QTimer::singleShot(0, &context_, [this, title] { tell(title); });
    return answer;
}

void RepeatedBoxes::tell(const QString& title)
{
    const auto held = kinds_.find(title);
    if (held == kinds_.end())
        return;
    if (held->more == 0) {
        kinds_.erase(held);
        return;
    }
    const int more = std::exchange(held->more, 0);
    const QString text = held->text + NewLine + NewLine + MoreBoxesLine(more);
    const int style = held->style;
    MsgBox(text, style, title);
    QTimer::singleShot(0, &context_, [this, title] { tell(title); });
}

} // namespace morva
