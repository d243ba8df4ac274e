/*
 * Computes the panel's column counts and hands out caption labels from a fixed pool for each
 * caption row. A caption's place is worked out from the column count at the moment it is placed,
 * so Rebuild has to come first. A later rebuild leaves the labels already placed where they were.
 */
#include "peripherals/io/core/IoPanelLayout.h"

#include <algorithm>

namespace morva {

void IoPanelLayout::Rebuild(int inputCount, int outputCount)
{
    shownInputs_ = std::clamp(inputCount, 0, MostPoints);
    shownOutputs_ = std::clamp(outputCount, 0, MostPoints);
    columnCount_ = std::max(shownInputs_, shownOutputs_);
    shownColumns_ = columnCount_;
}

std::array<CaptionLabel, IoPanelLayout::CaptionLabelCount>& IoPanelLayout::labels(IoPanelRow row)
{
    return row == IoPanelRow::Outputs ? outputLabels_ : inputLabels_;
}

const std::array<CaptionLabel, IoPanelLayout::CaptionLabelCount>& IoPanelLayout::Captions(IoPanelRow row) const
{
    return row == IoPanelRow::Outputs ? outputLabels_ : inputLabels_;
}

void IoPanelLayout::PlaceGroupCaption(IoPanelRow row, int last, int first, const QString& caption, int helpId)
{
    int& used = row == IoPanelRow::Outputs ? outputCaptionCount_ : inputCaptionCount_;
    std::array<CaptionLabel, CaptionLabelCount>& rowLabels = labels(row);
    if (caption.toUpper() == u"DELETE ALL") {
        for (CaptionLabel& label : rowLabels)
            label.visible = false;
        used = 0;
        return;
    }
    // A full row drops further captions without a sign until it is emptied.
    if (used >= CaptionLabelCount)
        return;
    CaptionLabel& label = rowLabels[size_t(used++)];
    label.visible = true;
    label.caption = caption;
    label.left = ColumnLeft(last);
    // Points 7 to 0 span 8 * 360 - 2 = 2878 twips.
    label.width = (last - first + 1) * ColumnPitch - 2;
    label.helpId = helpId;
}

} // namespace morva
