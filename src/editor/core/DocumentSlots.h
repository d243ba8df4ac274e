#pragma once
// The slots of the document list: numbered from 1, created with the first document, grown by one
// slot when none is free, and reused once their window has closed. The list only grows.
#include <QList>

namespace morva {

class DocumentSlots {
public:
    // False until the first slot was taken.
    bool Exists() const { return !free_.isEmpty(); }
    int Count() const { return int(free_.size()); }

    // Takes the first free slot, or a new one at the end; the slot is in use afterwards.
    int Allocate();
    // Marks the slot free; a slot outside the list is ignored.
    void Free(int slot);
    // True for a free slot and for a slot outside the list.
    bool IsFree(int slot) const;
    bool InUse(int slot) const { return !IsFree(slot); }
    // True when some slot is in use.
    bool AnyInUse() const;
    // The slots in use, in order.
    QList<int> SlotsInUse() const;

    void Clear() { free_.clear(); }

private:
    QList<bool> free_; // index 0 is slot 1
};

} // namespace morva
