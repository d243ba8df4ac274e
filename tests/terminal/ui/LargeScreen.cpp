// The terminal's window tests run on a screen with room for the whole window; the tests of
// smaller screens install their own for their length.
#include "shell/FakeMonitors.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

class LargeScreen : public ::testing::Environment {
public:
    void SetUp() override
    {
        monitors_.Add(1, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1050));
        SetMonitorPlatform(&monitors_);
    }
    void TearDown() override { SetMonitorPlatform(nullptr); }

private:
    FakeMonitors monitors_;
};

[[maybe_unused]] const auto* const largeScreen = ::testing::AddGlobalTestEnvironment(new LargeScreen);

} // namespace
} // namespace morva::test
