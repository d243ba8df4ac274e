/*
 * Sends random text through the preprocessor, the line parser and the symbol tables of a document,
 * and expects known result codes, or at least a return, from each. The seed is fixed, so a failing
 * round comes up again in the next run.
 */
#include "TranslatorFakes.h"
#include "instructions/core/LineText.h"
#include "support/Doubles.h"
#include "translator/core/FileSource.h"
#include "translator/core/Preprocessor.h"
#include "translator/core/SourceLineParsing.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include "instructions/core/MemoryLabels.h"
#include "support/StateResets.h"

using namespace morva;

namespace {

// Lines made of the characters that mean something to the preprocessor and the parsers.
QString randomLine(QRandomGenerator& random)
{
    static const QStringList pieces = {
        "#", "#IF", "#ELSE", "#ELSEIF", "#ENDIF", "#INCLUDE", "#EQU", "File(", "EQ(", "T()", "F()", "(", ")", "\"",
        ",", ";", "*", ":", " ", "  ", "\t", "MEQU", "NV0BYTE", "NVEM0", "DEFBYTE", "EQU", "X", "a.mvt", "1", "'FF",
        "%1", "-3", QString(QChar(255)), QString(QChar(182)), "L[", "]", ">", "\r", QString(300, u'x'),
    };
    QString line;
    // Up to eleven pieces are joined without separators, so words run into each other; none at all
    // gives an empty line.
    const int n = int(random.bounded(12));
    for (int i = 0; i < n; ++i)
        line += pieces.at(int(random.bounded(pieces.size())));
    return line;
}

QStringList randomFile(QRandomGenerator& random)
{
    QStringList lines;
    const int n = int(random.bounded(15));
    for (int i = 0; i < n; ++i)
        lines.append(randomLine(random));
    return lines;
}

} // namespace

TEST(Robustness, ArbitraryTextNeverBreaksThePreprocessorOrTheParsers)
{
    test::SessionLabels().SetDataMemoryEnd(249);
    QRandomGenerator random(20240611);
    for (int round = 0; round < 300; ++round) {
        // The random text can name both files, so a file may include itself or the other one, and
        // Preprocess has to come back even then.
        MemoryFileSource files;
        files.Add("/src/a.mvt", randomFile(random));
        files.Add("/src/X", randomFile(random));
        EquSymbolTable equ;
        Preprocessor pre(files, equ);
        pre.SetWritePreprocessedFile(false);
        QStringList program = randomFile(random);
        program.append("#INCLUDE File(a.mvt)");
        const int r = pre.Preprocess(program, "/SRC/P.MVT", "/src/p.mvt");
        ASSERT_TRUE(r == 0 || r == -1);

        // After a failed run the parsers get the raw program instead, so no round is wasted.
        const QStringList lines = r == 0 ? pre.Lines() : program;
        for (const QString& line : lines) {
            LineRecord record;
            QString text = StripComment(line);
            const int parsed = ParseLine(text, record);
            // 0 is a split line, 3 a comment, 4 a hash line and -2 a bad label.
            ASSERT_TRUE(parsed == 0 || parsed == 3 || parsed == 4 || parsed == -2);
        }
        test::FakeDocument doc(lines);
        QString request = "!";
        doc.symbols.EqualsTable(request);
        doc.symbols.BuildNvem0Table();
        doc.symbols.LineOfLabel("X");
        // Odd lines are reported in boxes, which would otherwise pile up over the 300 rounds.
        test::Doubles().errorBox.shown.clear();
        test::Doubles().messages.boxes.clear();
    }
}
