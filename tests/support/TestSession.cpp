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

// A developer's quick run keeps freed memory out of use for the last 16 MB freed rather than
// 256 MB: the tests then touch far fewer fresh pages and the run takes a fifth less time. The full
// run (scripts/test.sh, which CI calls) sets the sanitizer's own 256 MB back.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

namespace morva::test {

namespace {

class CleanSlate : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        ResetAllState();
        ResetSubsystemState();
        Windows().Reset();
        // A request to a window that is not registered is a fault of the code under test.
        Windows().SetUnregisteredCallHandler([](const QString& window, int code) {
            ADD_FAILURE() << "request " << code << " to " << window.toStdString() << ", which is not registered";
        });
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
