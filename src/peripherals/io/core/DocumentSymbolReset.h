#pragma once
// The reset of the current document's definitions lives with the simulator, whose register
// window needs it as well.
#include "simulator/core/document/DocumentSymbolReset.h"
