#include "hash/core/ViSiDriverBlocks.h"

namespace morva {

// Stand-in until the serial display commands are built: no program asks for a driver yet.
void AppendViSiDriverBlocks(HashGenerationState&)
{
}

} // namespace morva
