/*
 * Checks that loading puts the maker's site address from its settings file into the shell's state,
 * from which base and page addresses are built, and that a named pipe in the file's place is
 * refused unopened.
 */
#include "shell/core/services/MakerSite.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "support/FifoGuard.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace morva;

TEST(MakerSite, AddressComesFromItsOwnSettingsFile)
{
    EXPECT_EQ(LoadMakerSiteAddress(), ""); // no file: no address, and nothing to say
    EXPECT_EQ(State().shell.MakerSiteAddress, "");
    EXPECT_EQ(MakerSitePage("/morva32_dl.htm"), "");

    QDir().mkpath(IniFileFolder());
    ASSERT_TRUE(WriteTextLines(MakerSiteSettingsPath(), {"' the maker's site", "MakerSiteAddress= example.invalid/ "}));
    EXPECT_EQ(LoadMakerSiteAddress(), "");
    EXPECT_EQ(State().shell.MakerSiteAddress, "example.invalid/");
    EXPECT_EQ(MakerSiteBase(), "https://example.invalid");
    EXPECT_EQ(MakerSitePage("/mvh/12.htm"), "https://example.invalid/mvh/12.htm");

    State().shell.MakerSiteAddress = "http://127.0.0.1:8080//";
    EXPECT_EQ(MakerSiteBase(), "http://127.0.0.1:8080");
}

TEST(MakerSite, AFileThatIsNoOrdinaryFileIsRefusedByName)
{
    QDir().mkpath(IniFileFolder());
    test::FifoGuard guard(MakerSiteSettingsPath());
    ASSERT_TRUE(guard.Made());
    EXPECT_EQ(LoadMakerSiteAddress(), MakerSiteSettingsPath() + " is a named pipe (FIFO), not an ordinary file. Nothing was read from it.");
    EXPECT_EQ(State().shell.MakerSiteAddress, "");
    EXPECT_FALSE(guard.Unblocked()) << "the named pipe was opened";
}
