#pragma once
// The members of an instruction family by name. The executor finds a line's member once, when
// it decodes the line, and every execution of the line goes straight to it; a call that comes
// without one (a family run on its own) is looked up by name.
#include "simulator/core/instructions/InstructionCall.h"

#include <QHash>
#include <initializer_list>
#include <utility>
#include <vector>

namespace morva {

template <typename T>
class MemberTable {
public:
    MemberTable() = default;
    MemberTable(std::initializer_list<std::pair<QString, T>> members)
    {
        for (const auto& [name, member] : members)
            insert(name, member);
    }

    // A name entered again takes the new member.
    void insert(const QString& name, const T& member)
    {
        const auto found = index_.constFind(name);
        if (found != index_.cend()) {
            items_[size_t(*found)] = member;
            return;
        }
        index_.insert(name, int(items_.size()));
        items_.push_back(member);
    }

    // The member by its name, as the executor keeps it with the decoded line.
    DecodedMember Decode(const QString& name) const
    {
        const int index = index_.value(name, -1);
        return index < 0 ? DecodedMember{} : DecodedMember{this, index};
    }

    // The call's member: the one decoded with the line, else the one named; null for none.
    const T* Find(const InstructionCall& call, const QString& name) const
    {
        if (call.member.table == this)
            return &items_[size_t(call.member.index)];
        const int index = index_.value(name, -1);
        return index < 0 ? nullptr : &items_[size_t(index)];
    }

private:
    QHash<QString, int> index_;
    std::vector<T> items_;
};

} // namespace morva
