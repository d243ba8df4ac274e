#pragma once
// The geometry of the I/O panel, in twips: five rows top to bottom (output group captions, LEDs,
// point numbers, switches, input group captions) and one column per point, point 0 rightmost and
// the highest point leftmost on both rows. It keeps the column count and the points shown after
// the last rebuild, and the group caption labels of both caption rows.
#include "peripherals/io/core/BoardLayoutTable.h"

#include <array>

namespace morva {

// One group caption label: where it stands and what it says.
struct CaptionLabel {
    bool visible = false;
    QString caption;
    int left = 0;  // twips
    int width = 0; // twips
    int helpId = 0;
};

class IoPanelLayout {
public:
    static constexpr int CaptionLabelCount = 21; // per row
    static constexpr int MostPoints = 100;

    // The design sizes, in twips (15 a pixel).
    static constexpr int ColumnPitch = 360;   // the width of a switch, an LED and a point number
    static constexpr int CaptionHeight = 255;
    static constexpr int LedHeight = 360;
    static constexpr int LabelHeight = 240;
    static constexpr int SwitchHeight = 480;
    static constexpr int LeftMargin = 0;

    // The row tops, as the window's load sets them.
    static constexpr int OutputCaptionTop = 0;
    static constexpr int LedTop = OutputCaptionTop + CaptionHeight;
    static constexpr int LedTopShifted = LedTop + LabelHeight / 4; // lit from the input side
    static constexpr int LabelTop = LedTop + LedHeight;
    static constexpr int SwitchTop = LabelTop + LabelHeight;
    static constexpr int SwitchTopRaised = SwitchTop - LabelHeight / 4; // on from the output side
    static constexpr int InputCaptionTop = SwitchTop + SwitchHeight;
    static constexpr int PanelHeight = InputCaptionTop + CaptionHeight;

    // Columns for the counts (each capped to 0..100): the column count is the larger one.
    void Rebuild(int inputCount, int outputCount);
    // The column count alone (the settings set it before the panel is rebuilt).
    void SetColumnCount(int columns) { columnCount_ = columns; }

    int ColumnCount() const { return columnCount_; }
    int ShownInputCount() const { return shownInputs_; }
    int ShownOutputCount() const { return shownOutputs_; }
    int ShownColumnCount() const { return shownColumns_; }
    int PanelWidth() const { return ColumnPitch * columnCount_; }
    // The left edge of point i's column (any point; those past the columns fall outside).
    int ColumnLeft(int point) const { return LeftMargin + ColumnPitch * (columnCount_ - 1 - point); }

    // Places a group caption on a row, in the next free label; the caption "DELETE ALL" (any
    // case) empties the row instead. It starts at the column of its last point and spans the
    // group, 2 twips short so that neighbours do not touch.
    void PlaceGroupCaption(IoPanelRow row, int last, int first, const QString& caption, int helpId);
    const std::array<CaptionLabel, CaptionLabelCount>& Captions(IoPanelRow row) const;

private:
    std::array<CaptionLabel, CaptionLabelCount>& labels(IoPanelRow row);

    int columnCount_ = 1;
    int shownInputs_ = 1;
    int shownOutputs_ = 1;
    int shownColumns_ = 1;
    std::array<CaptionLabel, CaptionLabelCount> outputLabels_;
    std::array<CaptionLabel, CaptionLabelCount> inputLabels_;
    int outputCaptionCount_ = 0;
    int inputCaptionCount_ = 0;
};

} // namespace morva
