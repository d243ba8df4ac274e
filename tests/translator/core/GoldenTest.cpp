// The golden programs under golden/: small source files with the bytes each line must translate
// to, or the message a line must fail with, written beside the line. One test runs every case of
// every file and reports each case that fails.
//
//   ;@ dialect 16         the dialect of the case (default 16); also "timers N", "board NAME"
//   LoadX 5  ;= 4A 05     the line's bytes (";=" alone: none); lines without ";=" make none
//   LoadX    ;! message   the case fails at this line with this error box message ("\r\n" in the
//                         message stands for a line break)
//   ;---                  starts the next case of the file
#include "AssemblerSupport.h"
#include "translator/core/LineTagFields.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>

using namespace morva;
using namespace morva::test;

namespace {

struct GoldenCase {
    QString where; // file:line of the case
    QStringList lines;
    int dialect = 16;
    int timers = 8;
    QString board;
    QMap<int, QString> bytes; // line -> expected hex bytes
    int errorLine = -1;
    QString error;
};

// Given by the build: the folder of the golden programs in the source tree.
QString goldenFolder()
{
    return QStringLiteral(MORVA_GOLDEN_FOLDER);
}

QList<GoldenCase> readCases()
{
    QList<GoldenCase> cases;
    const QDir dir(goldenFolder());
    static const QRegularExpression bytesMark(QStringLiteral(";=\\s*([0-9A-Fa-f ]*)$"));
    for (const QString& name : dir.entryList({QStringLiteral("*.mvt")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList fileLines = QString::fromLatin1(file.readAll()).split(u'\n');
        GoldenCase c;
        auto startCase = [&](int at) {
            c = GoldenCase();
            c.where = name + u':' + QString::number(at + 1);
        };
        startCase(0);
        for (int i = 0; i < fileLines.size(); ++i) {
            QString line = fileLines.at(i);
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (line.startsWith(QStringLiteral(";---"))) {
                cases.append(c);
                startCase(i + 1);
                continue;
            }
            const int k = int(c.lines.size());
            if (line.startsWith(QStringLiteral(";@ "))) {
                const QStringList words = line.mid(3).split(u' ', Qt::SkipEmptyParts);
                if (words.value(0) == u"dialect")
                    c.dialect = words.value(1).toInt();
                else if (words.value(0) == u"timers")
                    c.timers = words.value(1).toInt();
                else if (words.value(0) == u"board")
                    c.board = words.value(1);
            }
            const qsizetype bang = line.indexOf(QStringLiteral(";!"));
            if (bang >= 0) {
                c.errorLine = k;
                // Leading blanks go; trailing ones are part of the message.
                QString message = line.mid(bang + 2);
                while (message.startsWith(u' '))
                    message.remove(0, 1);
                c.error = message.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
            } else if (const auto m = bytesMark.match(line); m.hasMatch()) {
                c.bytes.insert(k, m.captured(1).trimmed().toUpper());
            }
            c.lines.append(line);
        }
        if (!c.lines.isEmpty())
            cases.append(c);
    }
    return cases;
}

class GoldenTest : public AssemblerTest {};

} // namespace

TEST_F(GoldenTest, EveryCaseTranslatesToItsBytesOrFailsWithItsMessage)
{
    const QList<GoldenCase> cases = readCases();
    ASSERT_GT(cases.size(), 10);
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.where.toStdString());
        UseDialect(c.dialect);
        State().peripherals.TimerCount = c.timers;
        State().comms.BoardName = c.board;
        State().translator.QuickLaneAlertShown = false;
        Doubles().errorBox.shown.clear();
        const int r = Translate(c.lines);

        if (c.errorLine >= 0) {
            EXPECT_EQ(r, -2);
            EXPECT_EQ(LastError(), c.error);
            EXPECT_EQ(doc->selected.value(doc->selected.size() - 1, -1), c.errorLine);
            EXPECT_TRUE(image.isEmpty());
            continue;
        }
        if (r != 0) {
            ADD_FAILURE() << "translation failed: " << Errors().join(QStringLiteral(" | ")).toStdString();
            continue;
        }
        // The bytes of each source line, by the line number in its tag.
        QMap<int, QByteArray> made;
        for (const ImageLine& line : LastTranslation().Image.Lines())
            made[TagLineNumber(line.text)].append(line.bytes);
        for (int k = 0; k < c.lines.size(); ++k) {
            const QString expected = c.bytes.value(k);
            EXPECT_EQ(HexBytes(made.value(k)), expected) << "line " << k + 1 << ": " << c.lines.at(k).toStdString();
        }
        EXPECT_EQ(Code(), LastTranslation().Image.Bytes());
    }
}
