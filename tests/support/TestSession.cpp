#include "support/TestSession.h"
#include "shell/core/services/Services.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"
#include "support/StateReset.h"
#include "support/StateResets.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

// The one leak known inside the system's D-Bus library.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace morva::test {

namespace {

class CleanSlate : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        ResetAllState();
        ResetSubsystemState();
        Windows().Reset();
        ResetDoubles();
        ClearUserFolders();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        Windows().Reset();
        ResetServices();
    }
};

} // namespace

int RunTests(int& argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CleanSlate);
    return RUN_ALL_TESTS();
}

} // namespace morva::test
