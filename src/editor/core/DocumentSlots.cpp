/*
 * Hands out the lowest free slot number; freeing only flips a flag, so other slots keep their
 * numbers.
 */
#include "editor/core/DocumentSlots.h"

namespace morva {

int DocumentSlots::Allocate()
{
    for (int i = 0; i < free_.size(); ++i) {
        if (free_[i]) {
            free_[i] = false;
            return i + 1;
        }
    }
    // With slots 1 and 2 in use, the list grows to three entries and slot 3 is returned.
    free_.append(false);
    return int(free_.size());
}

void DocumentSlots::Free(int slot)
{
    if (slot >= 1 && slot <= free_.size())
        free_[slot - 1] = true;
}

bool DocumentSlots::IsFree(int slot) const
{
    return slot < 1 || slot > free_.size() || free_[slot - 1];
}

bool DocumentSlots::AnyInUse() const
{
    return free_.contains(false);
}

QList<int> DocumentSlots::SlotsInUse() const
{
    QList<int> inUse;
    for (int i = 0; i < free_.size(); ++i) {
        if (!free_[i])
            inUse.append(i + 1);
    }
    return inUse;
}

} // namespace morva
