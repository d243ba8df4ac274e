#include "translator/core/SourceLineParsing.h"
#include "instructions/core/LineText.h"

namespace morva {

int ParseLine(QString& line, LineRecord& record)
{
    QString token = SplitFirstToken(line);
    if (token.startsWith(u'*') || token.startsWith(u';')) {
        record[2].clear();
        record[3].clear();
        return CommentLineResult;
    }
    if (token == u"#") {
        record[2].clear();
        record[3].clear();
        return LoneHashResult;
    }
    if (token.endsWith(u':')) {
        if (token.size() == 1) {
            record[1] = QStringLiteral("Bad label");
            return BadLabelResult;
        }
        token.chop(1);
    }
    record[2] = token;
    line = RightTrimBlanks(line);
    if (!line.isEmpty())
        record[3] = SplitFirstToken(line);
    if (line.isEmpty())
        return CodeLineResult;
    record[5] = line;
    const QString operand = SplitFirstToken(line);
    if (!operand.contains(u'*') && !operand.contains(u';'))
        record[4] = operand;
    return CodeLineResult;
}

} // namespace morva
