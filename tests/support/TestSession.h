#pragma once
// Runs the tests of a program with a clean state, registry, set of service doubles and user
// folders before each test. Each program's main prepares the process (TestEnvironment.h) and
// makes its application object: Qt Core only for a core's tests, widgets for windows.

namespace morva::test {

// Reads the test options and runs every test; called once the application object exists, after
// PrepareProcessEnvironment().
int RunTests(int& argc, char** argv);

} // namespace morva::test
