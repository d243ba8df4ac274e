# Read by ctest after the discovered tests: the long runs carry the label "soak", so that a
# quick run can leave them out (ctest -LE soak). The full run still has them.
set_tests_properties(
  DownloadOnPty.RandomFaultsNeverPassAsSuccess
  PROPERTIES LABELS soak)
