// The translator reads every line through shortcuts that must give what the plain forms give:
// the one look through a preprocessed line, the label key made without a new text, and the
// line's fields cut on views with shared mnemonics.
#include "instructions/core/LineText.h"
#include "shell/core/text/LineTags.h"
#include "translator/core/LabelTable.h"
#include "translator/core/PreprocessedProgram.h"
#include "translator/core/SourceLineParsing.h"

#include <gtest/gtest.h>

using namespace morva;

namespace {

// The hints as a plain reading of the text gives them.
quint8 plainHints(const QString& text)
{
    quint8 hints = 0;
    for (qsizetype i = 0; i + 2 < text.size(); ++i) {
        const QString rest = text.mid(i).toUpper();
        if (rest.startsWith(QLatin1String("EQU")) || rest.startsWith(QLatin1String("DEF")))
            hints |= PreprocessedLine::MayDefine;
        else if (rest.startsWith(QLatin1String("NVEM0")))
            hints |= PreprocessedLine::MayNameNvem0;
    }
    return hints;
}

// The fields as cutting the line token by token gives them.
int plainParseLine(QString line, LineRecord& record)
{
    QString token = SplitFirstToken(line);
    if (token.startsWith(u'*') || token.startsWith(u';') || token == u"#") {
        record[2].clear();
        record[3].clear();
        return token == u"#" ? LoneHashResult : CommentLineResult;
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

} // namespace

TEST(LineReading, OneLookThroughALineFindsHintsQuotesAndTheTagMark)
{
    const QString mark = QString(QChar(LineTagMark));
    const QStringList lines = {
        "",
        "e",
        "equ",
        "K0      EQU 5                   ; a constant",
        "        LoadX \"A\"",
        "        Print \"open",
        "Def:    GOTO  nvem0 ; both, the words far apart in separate chunks",
        "   nv0byte 1,2  ; NVEM",
        "abcdefgh" + mark + "ijk",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ\"\"\"DEF",
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxnvem0",
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxnvem",
        "xxxxxxxxxxxxxxxDE",
        QString::fromUtf8("\xc3\xa9qu D\xc3\xa9F") + mark,
    };
    for (const QString& text : lines) {
        const PreprocessedLine::TextScan scan = PreprocessedLine::Scan(text);
        EXPECT_EQ(scan.hints, plainHints(text)) << text.toStdString();
        EXPECT_EQ(scan.quoteOpen, text.count(u'"') % 2 != 0) << text.toStdString();
        EXPECT_EQ(scan.tagMark, text.contains(mark)) << text.toStdString();
    }
}

TEST(LineReading, LabelKeysAreTheTrimmedUpperCasedNames)
{
    const QStringList names = {
        "", "Loop", "loop_1", "  Start0 ", "\tTab\r\n", "ALREADY", "!razed", "a b",
        QString::fromUtf8("stra\xc3\x9f" "e"), // upper-cased, the sharp s becomes two letters
        QString::fromUtf8("\xc2\xa0nbsp\xc2\xa0"),
    };
    QString scratch;
    for (const QString& name : names)
        EXPECT_EQ(LabelTable::Key(name, scratch), name.trimmed().toUpper()) << name.toStdString();

    LabelTable table;
    table.Add("Loop", 100);
    EXPECT_EQ(table.Find(" LOOP"), 100);
    EXPECT_EQ(table.FindKey("LOOP"), 100);
    EXPECT_EQ(table.FindKey("Loop"), -2); // a key is taken as it stands
}

TEST(LineReading, FieldsCutOnViewsAreParseLinesFields)
{
    const QStringList lines = {
        "Loop: GOTO Next", "Loop GOTO Next", "Loop:", " LOADX 5", " PRINT \"a b\"", " SETMEM 5,\"x;y\" 7",
        " SETMEM 12 34", ": GOTO x", "#", "", "*note", ";note", "Label  GOTO  x", "L  ", " X", "L  X", "\"a b\" c", " OP \"x y\"  ",
    };
    SharedTexts mnemonics;
    for (const QString& text : lines) {
        LineRecord plain;
        const int expected = plainParseLine(text, plain);
        LineRecord viewed;
        EXPECT_EQ(ParseLineView(text, viewed, &mnemonics), expected) << text.toStdString();
        LineRecord parsed;
        QString consumed = text;
        EXPECT_EQ(ParseLine(consumed, parsed), expected) << text.toStdString();
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(viewed[i], plain[i]) << text.toStdString() << " element " << i;
            EXPECT_EQ(parsed[i], plain[i]) << text.toStdString() << " element " << i;
        }
    }
}

TEST(LineReading, SharedTextsGiveEqualTextsOnceMadeAndGrow)
{
    SharedTexts texts;
    const QString first = texts.Text(u"GOTO");
    const QString again = texts.Text(QString("xGOTO").mid(1));
    EXPECT_EQ(again, "GOTO");
    EXPECT_EQ(again.constData(), first.constData()); // the same text, not a copy
    EXPECT_NE(texts.Text(u"goto").constData(), first.constData());

    // More texts than the table starts with, and more than it keeps: each is still right.
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(texts.Text(QString::number(i)), QString::number(i));
    for (int i = 0; i < 5000; i += 97)
        EXPECT_EQ(texts.Text(QString::number(i)), QString::number(i));
    EXPECT_EQ(texts.Text(u"GOTO").constData(), first.constData());
    EXPECT_TRUE(texts.Text(QStringView()).isEmpty());
}
