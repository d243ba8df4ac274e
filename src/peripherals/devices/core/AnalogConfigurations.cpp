/*
 * Builds the table of analog configurations once and answers look-ups by code. makeTable fills it
 * from a list of rows, then replaces the links of code 1 and adds the two 128-channel codes;
 * FindAnalogConfiguration hands out pointers into the finished table.
 */
#include "peripherals/devices/core/AnalogConfigurations.h"

#include <QHash>

namespace morva {

namespace {

// Character 255 marks a channel that drives no digital input; one stands for each channel, so the
// string's length equals the channel count.
QString noLinks(int count)
{
    return QString(count, QChar(255));
}

QString letters(char first, char last)
{
    QString s;
    for (char c = first; c <= last; ++c)
        s += QLatin1Char(c);
    return s;
}

QHash<int, AnalogConfiguration> makeTable()
{
    struct Row {
        int code;
        int count;
        const char* inputs;
        const char* outputs;
    };
    // Letters as the boards' documentation lists them.
    static const Row rows[] = {
        {0, 0, "", ""},           {1, 4, "CD", "ABCD"},      {2, 2, "AB", ""},
        {3, 10, "CDEFGH", "ABIJ"}, {4, 8, "ACDEF", "BHG"},    {5, 12, "ABCD", "EFGHIJKL"},
        {6, 6, "ABC", "DEF"},     {7, 4, "CD", "AB"},         {8, 12, "ABCDEFGH", "JIKL"},
        {9, 3, "ABC", ""},        {10, 7, "AB", "CDEFG"},     {11, 5, "ABCDE", ""},
        {12, 5, "ABC", "DE"},     {13, 9, "CDEFGHI", "AB"},   {14, 8, "AB", "CDEFGH"},
        {15, 6, "ABCDEF", ""},    {16, 9, "ABI", "CDEFGH"},   {17, 8, "ABC", "DEFGH"},
        {18, 1, "A", ""},         {19, 7, "CDEFG", "AB"},     {20, 4, "AB", "CD"},
        {21, 4, "ABCD", ""},      {22, 2, "A", "B"},          {23, 3, "AB", "C"},
        {24, 3, "AB", "A"},       {255, 0, "", ""},           {999, 4, "AB", "CD"},
    };
    // The rows go in first: inserting code 1 later would overwrite its special links. Position is
    // the channel number, so characters 2 and 3 of that string belong to C and D.
    QHash<int, AnalogConfiguration> table;
    for (const Row& row : rows) {
        table.insert(row.code, {row.code, row.count, QLatin1String(row.inputs), QLatin1String(row.outputs),
                                noLinks(row.count)});
    }
    // Channels C and D of configuration 1 drive inputs 24 and 25.
    table[1].inputLinks = QString(QChar(255)) + QChar(255) + QChar(24) + QChar(25);
    // The boards whose channel masks name the real sets among 128 channels.
    for (const int code : {253, 254})
        table.insert(code, {code, 128, letters('A', 'Z'), letters('A', 'Z'), noLinks(128)});
    return table;
}

} // namespace

const AnalogConfiguration* FindAnalogConfiguration(int code)
{
    // The table is constant and lives until the program ends, so a returned pointer stays valid
    // and callers must not delete it.
    static const QHash<int, AnalogConfiguration> table = makeTable();
    const auto it = table.constFind(code);
    return it == table.cend() ? nullptr : &*it;
}

} // namespace morva
