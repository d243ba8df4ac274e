#pragma once
// The golden programs under golden/: small source files with the bytes each line must translate
// to, or the message a line must fail with, written beside the line.
//
//   ;@ dialect 16         the dialect of the case (default 16); also "timers N", "board NAME"
//   LoadX 5  ;= 4A 05     the line's bytes (";=" alone: none); lines without ";=" make none
//   LoadX    ;! message   the case fails at this line with this error box message ("\r\n" in the
//                         message stands for a line break)
//   ;---                  starts the next case of the file
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace morva::test {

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

inline QString GoldenFolder()
{
    return QStringLiteral(MORVA_TEST_SOURCE_DIR "/golden");
}

inline QList<GoldenCase> ReadGoldenCases()
{
    QList<GoldenCase> cases;
    const QDir dir(GoldenFolder());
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

} // namespace morva::test
