# The long runs: each is registered as a test of its own with the label "soak", so that a quick
# run can leave them out (ctest -LE soak). The full run still has them. Besides the faulty
# downloads, the installed program's runs: each installs the build into a prefix of its own.
set(MORVA_SOAK_TESTS
  DownloadOnPty.RandomFaultsNeverPassAsSuccess
  DownloadOnPty.LateCopiesUnaskedAnswersAndNoiseNeverPassAsSuccess
  BoardChangeOnPty.BoardsChangedOnTheConnectionNeverPassAsSuccess
  BoardChangeOnPty.BoardsSwappedOnTheLineNeverPassAsSuccess
  InstalledProgram.RunsFromAMovedPrefixWithItsPortDataAndPlugins
  InstalledProgram.RefusesDamagedAndMismatchedPluginsAndCarriesOn
  InstalledProgram.PutsItsIconDesktopEntryAndFileTypeInPlace
  InstalledProgramRemoval.TheReadmesLineRemovesWhatTheManifestListsWhateverThePrefix
)

# Suites that take seconds on their own: each runs in a process of its own, still in the quick
# run, so that the tests packed with it do not wait behind it.
set(MORVA_ALONE_SUITES
  AssemblerRobustnessTest
  AssemblerTest
  GoldenTest
  TerminalSessionTest
  BoxText
  ParserRobustness
  DownloadOnPty
  LinkUpkeepOnPty
  Openbox/PlacesUnderWindowManager
  Fluxbox/PlacesUnderWindowManager
  Icewm/PlacesUnderWindowManager
  Xfwm4/PlacesUnderWindowManager
  Metacity/PlacesUnderWindowManager
)
