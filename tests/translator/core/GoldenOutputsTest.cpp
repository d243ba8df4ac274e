// The files a translation leaves, byte for byte: for every golden case that translates, and for
// the whole program under outputs/, the preprocessed text ("PreProcessed.txt"), the listing, the
// debugger data ("listfile.dat") and its copy beside the listing, the symbol list and the board
// image are compared with the expected files under outputs/expected/. With
// MORVA_WRITE_EXPECTED_OUTPUTS set the test writes those files instead (after a deliberate change
// of an output).
#include "AssemblerSupport.h"
#include "GoldenCases.h"
#include "shell/core/startup/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "instructions/core/CurrentBoard.h"
#include "instructions/core/MemoryLabels.h"
#include "support/StateResets.h"

using namespace morva;
using namespace morva::test;

namespace {

QString outputsFolder()
{
    return QStringLiteral(MORVA_TEST_SOURCE_DIR "/outputs");
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
}

QStringList readLines(const QString& path)
{
    return QString::fromLatin1(readFile(path)).remove(u'\r').split(u'\n');
}

class GoldenOutputsTest : public AssemblerTest {
protected:
    // Translates the program with a listing and appends what it left, each part under a header.
    void Record(const QString& name, const QStringList& program)
    {
        const QString listingPath = folder.path() + QStringLiteral("/PROG.LST");
        QFile::remove(listingPath);
        ASSERT_EQ(Translate(program, listingPath), 0) << name.toStdString() << ": " << Errors().join(" | ").toStdString();
        QString request = QStringLiteral("$");
        doc->symbols.EqualsTable(request);
        auto part = [&](const char* kind, const QByteArray& bytes) {
            outputs += "@@@@ " + name.toLatin1() + ' ' + kind + '\n' + bytes + '\n';
        };
        part("preprocessed", readFile(AppDataFolder() + QStringLiteral("PreProcessed.txt")));
        part("listing", readFile(listingPath));
        const QByteArray debug = readFile(LiveDebugFolder() + QStringLiteral("listfile.dat"));
        part("debug", debug);
        // The editor's debugging file beside the listing is the same data, byte for byte.
        const QString debugCopy = folder.path() + QStringLiteral("/PROG.debug");
        EXPECT_TRUE(AssemblerTest::outputs.WriteLiveDebug(debugCopy)) << name.toStdString();
        EXPECT_EQ(readFile(debugCopy), debug) << name.toStdString();
        part("symbols", doc->symbols.Definitions().SymbolListing().toLatin1());
        part("image", image.toHex(' '));
    }

    void Compare(const QString& expectedName)
    {
        const QString path = outputsFolder() + QStringLiteral("/expected/") + expectedName;
        if (qEnvironmentVariableIsSet("MORVA_WRITE_EXPECTED_OUTPUTS")) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(outputs);
            return;
        }
        const QByteArray expected = readFile(path);
        if (expected == outputs)
            return;
        // Name the first line that differs.
        const QList<QByteArray> want = expected.split('\n');
        const QList<QByteArray> got = outputs.split('\n');
        QByteArray header;
        for (qsizetype i = 0; i < qMax(want.size(), got.size()); ++i) {
            if (want.value(i).startsWith("@@@@ "))
                header = want.value(i);
            if (want.value(i) != got.value(i)) {
                ADD_FAILURE() << expectedName.toStdString() << ", " << header.toStdString() << ", line " << i + 1
                              << "\n  expected: " << want.value(i).toStdString() << "\n  made:     " << got.value(i).toStdString();
                return;
            }
        }
    }

    QTemporaryDir folder;
    QByteArray outputs;
};

} // namespace

TEST_F(GoldenOutputsTest, TheGoldenProgramsLeaveTheirExpectedFiles)
{
    QString file;
    auto flush = [&]() {
        if (!file.isEmpty())
            Compare(file + QStringLiteral(".out"));
        outputs.clear();
    };
    for (const GoldenCase& c : ReadGoldenCases()) {
        if (c.errorLine >= 0)
            continue;
        const QString name = c.where.section(u':', 0, 0);
        if (name != file) {
            flush();
            file = name;
        }
        UseDialect(c.dialect);
        test::SessionTranslator().TimerLimit = c.timers;
        test::SessionBoard().SetCurrentBoardName(c.board);
        test::SessionLabels().ForgetQuickLaneAlert();
        Record(c.where, c.lines);
    }
    flush();
}

TEST_F(GoldenOutputsTest, AWholeProgramWithIncludesAndMovedLinesLeavesItsExpectedFiles)
{
    test::SessionLabels().SetDataMemoryEnd(1023);
    files.Add(QStringLiteral("/src/defs.mvt"), readLines(outputsFolder() + QStringLiteral("/defs.mvt")));
    Record(QStringLiteral("whole-program.mvt"), readLines(outputsFolder() + QStringLiteral("/whole-program.mvt")));
    Compare(QStringLiteral("whole-program.out"));
}
