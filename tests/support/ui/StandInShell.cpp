#include "support/ui/StandInShell.h"
#include "boards/core/BoardTypeRequests.h"
#include "comms/core/CommsRequests.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowRegistry.h"

namespace morva::test {

void StandInBoardStartup::BuildBoardTypeList()
{
    CallArgs two(2);
    Windows().CallForm(BoardTypeWindowName, BoardTypeBuildList, two);
}

void StandInBoardStartup::OpenBoardPort()
{
    CallArgs one(1);
    Windows().CallForm(CommsWindowName, CommsReopenPort, one);
}

ShellParts StandInShell::Parts()
{
    // The addresses are those of this object's own members, so it must outlive whatever uses the
    // parts. The one board object serves as both boardTypes and boardPort.
    return ShellParts{.documents = &documents,
                      .instructions = &instructions,
                      .builder = &builder,
                      .simulator = &simulator,
                      .loadedWindows = StartupLoadedWindows(),
                      .boardTypes = &board,
                      .boardPort = &board,
                      .settings = &program.settings,
                      .arrangement = &program.arrangement,
                      .plugins = &plugins};
}

} // namespace morva::test
