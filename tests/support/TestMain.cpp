// The main of every test program: a private home, the offscreen platform, and a clean state,
// registry and set of service doubles before each test.
#include "shell/core/AppState.h"
#include "shell/core/Services.h"
#include "shell/core/WindowRegistry.h"
#include "support/Doubles.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

// The one leak known inside the system's D-Bus library.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace {

class CleanSlate : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        morva::ResetState();
        morva::Windows().Reset();
        morva::test::ResetDoubles();
        morva::test::ClearUserFolders();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        morva::Windows().Reset();
        morva::ResetServices();
    }
};

} // namespace

int main(int argc, char** argv)
{
    morva::test::PrepareProcessEnvironment();
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CleanSlate);
    return RUN_ALL_TESTS();
}
