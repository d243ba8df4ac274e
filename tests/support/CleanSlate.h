#pragma once
// The test programs' listener: a clean state, registry and set of service doubles before each
// test, and no window or service left behind after it.
#include "shell/core/AppState.h"
#include "shell/core/Services.h"
#include "shell/core/WindowRegistry.h"
#include "support/Doubles.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace morva::test {

class CleanSlate : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        ResetState();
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

} // namespace morva::test
