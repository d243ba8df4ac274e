/*
 * Holds the one AppState of the process, built at the first State() call.
 */
#include "shell/core/startup/AppState.h"

namespace morva {

AppState& State()
{
    static AppState state;
    return state;
}

void ResetState()
{
    // Assigning in place keeps references obtained from State() valid.
    State() = AppState();
}

} // namespace morva
