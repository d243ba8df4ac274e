#pragma once
// How a dialog of placed controls (a fixed size, no layout) gives up what a small screen cuts
// from it, so that its pictures show whole and its buttons stay inside it.
#include <QSize>

class QWidget;

namespace morva {

// The pictures (labels showing a pixmap) that a dialog cut to the fitted size would cut are
// drawn smaller, keeping their shape, so that they end inside it. The controls that lie on a
// picture keep their sizes and their places on it, measured from the picture's nearer edge and
// scaled with it. Returns the size the dialog takes: the fitted size, or less in a direction
// that a picture filled before and fills scaled.
QSize ScalePicturesInto(QWidget* dialog, const QSize& fitted);

// Shrinks the dialog's placed controls along one direction by cut pixels: the largest scrolling
// control gives them up and the controls beyond it come closer. Then every control that the cut
// edge would still cross moves in from the edge, and a control in its way in the same row (or
// column) moves in before it, keeping a narrow gap, so that buttons do not cover one another.
void ShrinkPlacedControls(QWidget* dialog, int cut, bool vertical);

} // namespace morva
