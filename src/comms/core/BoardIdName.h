#pragma once
// The model name of a board from its board ID, and the names of the oldest boards (ID 0) from
// their input and output counts.
#include <QString>
#include <optional>

namespace morva {

inline const QString UnknownBoardName = QStringLiteral("Unknown Board Name in frmComms:fsmComms");

struct BoardNameEntry {
    QString name;
    int newBoardFlag = 0; // 0 or -1
};

// What the name table needs to know besides the ID.
struct BoardNameContext {
    int programPages = 256;  // the record's page count, 1 to 256
    int firmwareMajor = 0;
    int firmwareMinor = 0;
    bool rarOR = false;      // the command line holds "/GoRarOR"
};

// The name of IDs 1 to 255; IDs without a name of their own are "Morva" ("RAROR" under
// "/GoRarOR"), flagged new.
BoardNameEntry BoardIdName(int id, const BoardNameContext& context);

// An ID-0 board by the sum of its inputs and outputs; nothing for a sum the table lacks.
std::optional<BoardNameEntry> OldBoardName(int inputsPlusOutputs);

} // namespace morva
