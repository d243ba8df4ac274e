#include "shell/core/services/MakerSite.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace morva;

TEST(MakerSite, AddressComesFromItsOwnSettingsFile)
{
    LoadMakerSiteAddress(); // no file: no address
    EXPECT_EQ(State().shell.MakerSiteAddress, "");
    EXPECT_EQ(MakerSitePage("/morva32_dl.htm"), "");

    QDir().mkpath(IniFileFolder());
    ASSERT_TRUE(WriteTextLines(MakerSiteSettingsPath(), {"' the maker's site", "MakerSiteAddress= example.invalid/ "}));
    LoadMakerSiteAddress();
    EXPECT_EQ(State().shell.MakerSiteAddress, "example.invalid/");
    EXPECT_EQ(MakerSiteBase(), "https://example.invalid");
    EXPECT_EQ(MakerSitePage("/mvh/12.htm"), "https://example.invalid/mvh/12.htm");

    State().shell.MakerSiteAddress = "http://127.0.0.1:8080//";
    EXPECT_EQ(MakerSiteBase(), "http://127.0.0.1:8080");
}
