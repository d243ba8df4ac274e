#include "simulator/core/instructions/PermanentMemoryInstructions.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/HexText.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/TextFiles.h"
#include "simulator/core/instructions/InstructionFamilies.h"

namespace morva {

namespace {

constexpr int FirstStoredByte = 6;
constexpr int LastStoredByte = 18;
constexpr int StoredBytes = LastStoredByte - FirstStoredByte + 1;

enum RecallStatus : int { RecallOk = 0, RecallOld = 1, RecallNoData = 2 };

const QString CommentLine = QStringLiteral(";Machine generated file. Do not modify.");

// PERMSTORE: bytes 6 to 18 (those that exist) to the store. A store that cannot be written is
// reported once while the program runs; the program goes on.
int store(ProcessorState& p, const SimulatorPorts& ports)
{
    if (!EnsureFolder(PermStoreFolder(), QStringLiteral(" PermStore simulation"), QStringLiteral("100201-6")))
        return OutcomeNext;
    QByteArray bytes;
    const int last = std::min(LastStoredByte, ports.memory.LastAddress());
    if (last >= FirstStoredByte)
        ports.memory.RecallBytes(FirstStoredByte, last, bytes);
    QString error;
    const QString path = PermStoreFile();
    if (!WriteTextFile(path, PermStoreText(bytes), &error) && !p.PermStoreFailureReported) {
        p.PermStoreFailureReported = true;
        ErrorBox(QStringLiteral("The simulated permanent memory could not be saved to ") + path + NewLine + error
                 + NewLine + NewLine
                 + QStringLiteral("PERMRECALL will find what the file held before. This message is shown once."));
    }
    return OutcomeNext;
}

// PERMRECALL: push; X = the mode; with the mode OK the store's bytes go to data memory from
// byte 6 on, and a store without data gives X = 2.
int recall(ProcessorState& p, const SimulatorPorts& ports)
{
    p.PushStack();
    p.X() = qint16(p.PermRecallMode);
    if (p.PermRecallMode != RecallOk)
        return OutcomeNext;
    bool readable = false;
    const QStringList lines = ReadTextLines(PermStoreFile(), &readable);
    const std::optional<QByteArray> bytes = readable ? PermStoreBytes(lines) : std::nullopt;
    if (!bytes) {
        p.X() = RecallNoData;
        return OutcomeNext;
    }
    // Data memory that ends before byte 18 takes what it can.
    ports.memory.StoreBytes(FirstStoredByte, bytes->left(StoredBytes));
    return OutcomeNext;
}

} // namespace

QString PermStoreFile()
{
    return PermStoreFolder() + QStringLiteral("Perm.Mem");
}

QString PermStoreText(const QByteArray& bytes)
{
    return CommentLine + NewLine + HexToAsciiString(bytes) + NewLine;
}

std::optional<QByteArray> PermStoreBytes(const QStringList& lines)
{
    for (const QString& line : lines) {
        if (!line.startsWith(u';'))
            return HexTextToBytes(line);
    }
    return std::nullopt;
}

int ExecutePermanentMemoryInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports)
{
    if (call.upper == QLatin1String("PERMSTORE"))
        return store(processor, ports);
    if (call.upper == QLatin1String("PERMRECALL"))
        return recall(processor, ports);
    return call.fail(NotSimulatedYetMessage(InstructionFamily::PermanentMemory, call.mnemonic));
}

} // namespace morva
