# The long runs: each is registered as a test of its own with the label "soak", so that a quick
# run can leave them out (ctest -LE soak). The full run still has them.
set(MORVA_SOAK_TESTS
  DownloadOnPty.RandomFaultsNeverPassAsSuccess
)
