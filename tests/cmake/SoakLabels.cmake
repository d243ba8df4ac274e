# The long runs: each is registered as a test of its own with the label "soak", so that a quick
# run can leave them out (ctest -LE soak). The full run still has them.
set(MORVA_SOAK_TESTS
  DownloadOnPty.RandomFaultsNeverPassAsSuccess
)

# Suites that take seconds on their own: each runs in a process of its own, still in the quick
# run, so that the tests packed with it do not wait behind it.
set(MORVA_ALONE_SUITES
  AssemblerRobustnessTest
)
