// The main of every test program: a private home, the offscreen platform, and a clean state,
// registry and set of service doubles before each test.
#include "support/CleanSlate.h"

#include <QApplication>
#include <gtest/gtest.h>

// The one leak known inside the system's D-Bus library.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv)
{
    morva::test::PrepareProcessEnvironment();
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new morva::test::CleanSlate);
    return RUN_ALL_TESTS();
}
