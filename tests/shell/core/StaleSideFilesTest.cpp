// The new files a writer leaves beside its target when it is killed: removed when their writer
// is gone or the file is a day old, never while a running copy of the program may be writing.
#include "shell/core/text/StaleSideFiles.h"
#include "shell/core/text/TextFileWriter.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

using namespace morva;

namespace {

// Above the largest process number the system can give: never a running process.
constexpr qint64 GonePid = (qint64(1) << 22) + 1;

class StaleSideFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::TestHome() + "/side-" + QUuid::createUuid().toString(QUuid::Id128);
        ASSERT_TRUE(QDir().mkpath(folder));
        other.start("sleep", {"30"});
        ASSERT_TRUE(other.waitForStarted());
    }
    void TearDown() override
    {
        other.kill();
        other.waitForFinished();
        QDir(folder).removeRecursively();
    }

    QString make(const QString& name, qint64 ageSeconds = 0)
    {
        const QString path = folder + '/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partly written");
        file.flush();
        if (ageSeconds > 0)
            EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        return path;
    }
    QStringList files() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QString folder;
    QProcess other; // a running process of another program
};

} // namespace

TEST_F(StaleSideFilesTest, OnlyFilesNoRunningCopyCanBeWritingGo)
{
    const qint64 own = QCoreApplication::applicationPid();
    const qint64 sleeper = other.processId();
    const QString target = make("Prog.LST");
    make("Prog.LST.abc.new");                                  // not a name the program makes
    make(QString("Other.LST.%1-1.new").arg(GonePid));          // another target's, named as earlier copies did
    const QString gone = make(QString("Prog.LST.%1-1.new").arg(GonePid));
    const QString foreign = make(QString("Prog.LST.%1-2.new").arg(sleeper));
    const QString writing = make(QString("Prog.LST.%1-3.new").arg(own));
    const QString dayOld = make(QString("Prog.LST.%1-4.new").arg(own), 25 * 60 * 60);
    const QString hourOld = make(QString("Prog.LST.%1-5.new").arg(own), 60 * 60);
    // The short names of today, which say no target: any in the folder may be the target's.
    const QString goneNow = make(QFileInfo(SideFileName(target, GonePid, 6)).fileName());
    const QString writingNow = make(QFileInfo(SideFileName(target, own, 7)).fileName());

    EXPECT_FALSE(IsRunningCopy(GonePid));
    EXPECT_FALSE(IsRunningCopy(sleeper)) << "a process of another program";
    EXPECT_TRUE(IsRunningCopy(own));

    EXPECT_EQ(RemoveStaleSideFiles(target), 4);
    EXPECT_FALSE(QFile::exists(gone));
    EXPECT_FALSE(QFile::exists(foreign));
    EXPECT_FALSE(QFile::exists(dayOld));
    EXPECT_TRUE(QFile::exists(writing)) << "a running copy may still be writing it";
    EXPECT_TRUE(QFile::exists(hourOld));
    EXPECT_FALSE(QFile::exists(goneNow));
    EXPECT_TRUE(QFile::exists(writingNow));
    EXPECT_EQ(files(), (QStringList{".morva32-" + QString::number(own) + "-7.new",
                                    "Other.LST." + QString::number(GonePid) + "-1.new", "Prog.LST",
                                    "Prog.LST." + QString::number(own) + "-3.new",
                                    "Prog.LST." + QString::number(own) + "-5.new", "Prog.LST.abc.new"}));

    // No target is no file; the whole folder is every target's.
    EXPECT_EQ(RemoveStaleSideFiles(QString()), 0);
    EXPECT_EQ(RemoveStaleSideFilesIn(folder), 1);
    EXPECT_EQ(files().size(), 5);
}

TEST_F(StaleSideFilesTest, ALinkedTargetsSideFilesLieBesideTheFileItLeadsTo)
{
    ASSERT_TRUE(QDir().mkpath(folder + "/real"));
    const QString real = folder + "/real/Prog.debug";
    QFile(real).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(real, folder + "/Prog.debug"));
    const QString left = SideFileName(real, GonePid, 7);
    QFile(left).open(QIODevice::WriteOnly);

    EXPECT_EQ(RemoveStaleSideFiles(folder + "/Prog.debug"), 1);
    EXPECT_FALSE(QFile::exists(left));
}

TEST_F(StaleSideFilesTest, AWriterAtWorkIsLeftAlone)
{
    const QString target = folder + "/Prog_SYMBOLS.TXT";
    TextFileWriter writer(target);
    ASSERT_TRUE(writer.IsOpen());
    writer.Append(QLatin1StringView("SYMBOLS"));
    ASSERT_EQ(files().size(), 1);
    EXPECT_TRUE(files().at(0).startsWith(
        QFileInfo(SideFileName(target, QCoreApplication::applicationPid(), 0)).fileName().section('-', 0, 1) + '-'))
        << files().at(0).toStdString();
    EXPECT_EQ(RemoveStaleSideFilesIn(folder), 0);
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(files(), QStringList{"Prog_SYMBOLS.TXT"});
}
