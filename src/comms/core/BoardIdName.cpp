/*
 * Turns the numbers a board reports into a model name and a flag for newer boards. BoardIdName
 * looks for the ID among the single models, then in the families, whose expansion names it puts
 * together from the distance to the first ID, and at last falls back to a general name.
 * OldBoardName serves boards that report ID 0 and goes by their input and output count instead.
 * Both work from constant tables and keep no state.
 */
#include "comms/core/BoardIdName.h"

#include <array>

namespace morva {

namespace {

// A family: the base name at its first ID, then four expansion models.
struct Family {
    int first;
    const char* base;
    const char* word;       // the expansion word
    // Page count matters only for families that set this.
    const char* bigBase;    // the family for 128 pages or more; null when there is none
};

// A family takes five consecutive IDs from its first. The ranges must not overlap, since the first
// match wins, and must not contain an ID from Singles, which is searched earlier and would hide
// that member.
constexpr std::array Families{
    Family{11, "Kex26", "Zendo", nullptr},    Family{16, "Ru27", "Zendo", nullptr},
    Family{30, "OBKEL58", "Zendo", nullptr},  Family{41, "Re58", "Zendo", nullptr},
    Family{48, "Vd31", "Zendo", nullptr},     Family{53, "Kex730", "Zendo", nullptr},
    Family{64, "Kex731", "Zendo", nullptr},   Family{69, "Uk4893", "ZENDO", nullptr},
    Family{76, "Kex732", "Zendo", "Kex733"},  Family{81, "Ru418", "Zendo", nullptr},
    Family{86, "Siox5", "Zendo", nullptr},    Family{91, "Vd310", "Zendo", "Vd317"},
    Family{96, "Ny52", "Zendo", nullptr},     Family{113, "Ga93", "Zendo", nullptr},
    Family{118, "Ny57", "Zendo", nullptr},    Family{123, "Siox6", "Zendo", nullptr},
    Family{128, "Ws3958", "Zendo", nullptr},  Family{133, "Lim-RT", "ZENDO", nullptr},
    Family{141, "Ow5", "ZENDO", nullptr},     Family{146, "Lim6384", "ZENDO", nullptr},
    Family{153, "Gus62", "ZENDO", nullptr},   Family{158, "Ej61", "ZENDO", nullptr},
    Family{163, "Prat94", "ZENDO", nullptr},
};

struct Single {
    int id;
    const char* name;
};

// Models of their own; IDs 1 to 10 are the old ones, not flagged new.
constexpr std::array Singles{
    Single{1, "Tb573"},         Single{2, "Ru36"},          Single{3, "KEX41"},
    Single{4, "Dop9"},          Single{5, "Vix72"},         Single{6, "Vix75"},
    Single{7, "Dop9N"},         Single{8, "KEX41EDU"},      Single{9, "Ib64"},
    Single{10, "Ym57"},         Single{35, "OBU06"},        Single{36, "OBU06N"},
    Single{37, "OBU3857"},      Single{46, "Hoba58"},       Single{47, "Wumex"},
    Single{58, "Tav49"},        Single{63, "Clemar"},       Single{101, "Ny52+80Exp"},
    Single{102, "Ny52+96Exp"},  Single{103, "Ny52+112Exp"}, Single{104, "Ny52+128Exp"},
    Single{105, "Fupe39"},      Single{106, "Fupe82"},      Single{108, "Zol74"},
    Single{138, "Kaor9"},       Single{140, "Ba7638"},      Single{254, "Pel857"},
};

// Singles up to this ID get flag 0, later ones -1.
constexpr int LastOldId = 10;
constexpr int FamilySize = 5;
// Compared with the page count, not the raw record byte: the decoder turns a byte of 0 into 256
// pages, which counts as big.
constexpr int BigProgramPages = 128;

// ID 11 is new from firmware 3.3 on; versions compare as numbers, so 3.10 is newer than 3.3.
bool NewFirmware(const BoardNameContext& context)
{
    return context.firmwareMajor > 3 || (context.firmwareMajor == 3 && context.firmwareMinor >= 3);
}

} // namespace

BoardNameEntry BoardIdName(int id, const BoardNameContext& context)
{
    for (const Single& single : Singles) {
        if (single.id == id)
            return {QString::fromLatin1(single.name), id <= LastOldId ? 0 : -1};
    }
    for (const Family& family : Families) {
        // Distance from the base model: 0 is the base itself, 1 to 4 its expansions. ID 78 is step
        // 2 of the family at 76, so it becomes "Kex732+32Zendo", or "Kex733+32Zendo" with 128
        // pages or more.
        const int step = id - family.first;
        if (step < 0 || step >= FamilySize)
            continue;
        const char* base = family.bigBase && context.programPages >= BigProgramPages ? family.bigBase : family.base;
        QString name = QString::fromLatin1(base);
        if (step > 0)
            name += u'+' + QString::number(16 * step) + QString::fromLatin1(family.word);
        // Firmware decides the flag for ID 11 alone; its expansions 12 to 15 and the other
        // families are flagged -1 whatever the version.
        const int flag = id == family.first && id == 11 ? (NewFirmware(context) ? -1 : 0) : -1;
        return {name, flag};
    }
    // Reached by IDs in the gaps between the tables, such as 21 to 29.
    return {context.rarOR ? QStringLiteral("RAROR") : QStringLiteral("Morva"), -1};
}

// The sum alone decides, so the split between inputs and outputs has no effect. On an empty result
// the identity decoder keeps UnknownBoardName and leaves its new-board flag as it was.
std::optional<BoardNameEntry> OldBoardName(int inputsPlusOutputs)
{
    switch (inputsPlusOutputs) {
    case 16:
        return BoardNameEntry{QStringLiteral("Ru36"), 0};
    case 18:
        return BoardNameEntry{QStringLiteral("Tb573"), 0};
    case 31:
        return BoardNameEntry{QStringLiteral("KEX41"), 0};
    case 52:
        return BoardNameEntry{QStringLiteral("Vix72"), 0};
    case 53:
        return BoardNameEntry{QStringLiteral("Dop9"), 0};
    default:
        return std::nullopt;
    }
}

} // namespace morva
