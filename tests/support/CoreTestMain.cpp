// The main of the test programs of cores: no widgets, a private home, and a clean state, registry
// and set of service doubles before each test.
#include "shell/core/AppState.h"
#include "shell/core/Services.h"
#include "shell/core/WindowRegistry.h"
#include "support/Doubles.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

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
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CleanSlate);
    return RUN_ALL_TESTS();
}
