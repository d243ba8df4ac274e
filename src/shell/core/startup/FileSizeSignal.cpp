/*
 * Sets the process's action for SIGXFSZ to ignore; no handler function is involved.
 */
#include "shell/core/startup/FileSizeSignal.h"

#include <csignal>

namespace morva {

void IgnoreFileSizeSignal()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace morva
