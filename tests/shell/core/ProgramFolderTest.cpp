// The program's folders from its executable's folder: the installed ones beside bin/ when they
// exist, else the executable's own folder (the build tree).
#include "shell/core/startup/ProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morva;

namespace {

TEST(ProgramFolder, InstalledFoldersAreFoundBesideTheExecutableElseItsOwnFolderServes)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    EXPECT_EQ(InstalledOrExecutableFolder(bin, QStringLiteral("../share/morva32")), bin);
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("share/morva32")));
    EXPECT_EQ(InstalledOrExecutableFolder(bin + u'/', QStringLiteral("../share/morva32/")),
              prefix.filePath(QStringLiteral("share/morva32")));
}

} // namespace
