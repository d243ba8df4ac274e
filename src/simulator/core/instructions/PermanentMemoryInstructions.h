#pragma once
// PERMSTORE and PERMRECALL: data-memory bytes 6 to 18 saved to and restored from the simulated
// permanent store, the text file "Perm.Mem" in the per-user PermStore folder (a comment line,
// then the 13 bytes as hex groups). PERMRECALL reports in X what the Run menu's Permanent
// memory choice says (0 OK, 1 old, 2 no data), and 2 when the store holds no data.
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace morva {

int ExecutePermanentMemoryInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports);

// The store file's path.
QString PermStoreFile();
// The store's text for the bytes: the comment line and the byte line, each ended by CR LF.
QString PermStoreText(const QByteArray& bytes);
// The bytes of the first line that is not a comment; empty when there is none.
std::optional<QByteArray> PermStoreBytes(const QStringList& lines);

} // namespace morva
