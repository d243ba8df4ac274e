/*
 * Appends to program lines the tag that ties them to their source, and hands out names for
 * generated labels. UniqueLabel counts in the application state, so its names run on from one
 * caller to the next until a reset.
 */
#include "instructions/core/LineTags.h"
#include "instructions/core/LineText.h"
#include "shell/core/AppState.h"

#include <limits>

namespace morva {

namespace {

constexpr int TagColumn = 250;

} // namespace

QString AddLineTag(const QString& line, qint32 lineNumber, const QString& file, qint32 lineType)
{
    QString t = RightTrimBlanks(line);
    QString lineEnd;
    if (t.endsWith(QStringLiteral("\r\n"))) {
        t.chop(2);
        lineEnd = QStringLiteral("\r\n");
    }
    if (t.contains(QChar(LineTagMark)))
        return t + lineEnd;
    // A text of 250 or more characters is not cut: three blanks follow it and its tag starts
    // further right.
    if (t.size() >= TagColumn)
        t += QStringLiteral("   ");
    else
        t = t.leftJustified(TagColumn, u' ');

    // At least six digits; a negative number keeps its sign in front of them.
    const QString digits = QString::number(qAbs(qint64(lineNumber))).rightJustified(6, u'0');
    return t + u';' + QChar(LineTagMark) + QStringLiteral("L[") + (lineNumber < 0 ? QStringLiteral("-") : QString())
        + digits + QStringLiteral("] T[") + QString::number(lineType) + QStringLiteral("]  F[")
        + (file.isEmpty() ? QStringLiteral("BaseFile") : file) + u']' + lineEnd;
}

QString AddHashLineTag(const QString& line)
{
    return AddLineTag(line, 0, QStringLiteral("#Hash"), 8);
}

QString UniqueLabel(bool reset)
{
    qint32& counter = State().instructions.UniqueLabelCounter;
    if (reset)
        counter = -1;
    const QString label = QStringLiteral("__") + QString::number(counter);
    // At the largest qint32 the counter stays put instead of overflowing, so further calls repeat
    // that label until a reset.
    if (counter < std::numeric_limits<qint32>::max())
        ++counter;
    return label;
}

} // namespace morva
