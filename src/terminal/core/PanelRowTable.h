#pragma once
// How many text rows the emulated panel's screen has for each width in characters. The count
// depends on the shape of the panel device (4:3, 3:2, 5:3 or 16:9); one table is loaded at a
// time. The counts are the panel's own, not computed from the ratio.
#include <QList>

namespace morva {

// The shapes, in the order of the aspect-ratio buttons.
enum class PanelAspect : int { Ratio4x3 = 0, Ratio3x2 = 1, Ratio5x3 = 2, Ratio16x9 = 3 };
inline constexpr int PanelAspectCount = 4;
inline constexpr int PanelRowTableLimit = 110;

// Width over height of a shape: 4/3, 3/2, 5/3 or 16/9.
float AspectRatioOf(PanelAspect aspect);

class PanelRowTable {
public:
    PanelRowTable();

    // Index -1 empties the table to its single entry 0 (width 0, not used); an index above 110
    // (or below -1) is ignored; any other index becomes the table's top index, keeping the
    // entries below it (new ones 0), and gets the rows.
    void SetRowsForWidth(int index, int rows);
    // The rows at a width; 0 outside the table.
    int RowsForWidth(int width) const;
    // The largest width the table holds.
    int TopIndex() const { return int(rows_.size()) - 1; }

    void LoadRows4x3();
    void LoadRows3x2();
    void LoadRows5x3();
    void LoadRows16x9();
    void Load(PanelAspect aspect);

private:
    QList<int> rows_;
};

} // namespace morva
