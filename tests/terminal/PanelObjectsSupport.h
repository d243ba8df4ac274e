#pragma once
// For tests of the objects on the panel's screen: the fields of a message, a screen with fixed
// measures that records every filled rectangle, and bytes from the board (the replies to it:
// PanelTestMessages.h).
#include "PanelTestMessages.h"
#include "terminal/core/PanelCanvas.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/core/PanelReader.h"
#include "terminal/core/PanelReplies.h"

#include <QList>
#include <QStringList>

namespace morva::test {

// Fields 1, 2, ... of a message.
inline PanelFields Fields(const QStringList& texts)
{
    PanelFields f;
    int n = 1;
    for (const QString& t : texts)
        f.at(n++) = t;
    return f;
}

// Bytes from the board, as one chunk.
inline void Receive(PanelEmulator& panel, const QByteArray& bytes)
{
    QByteArray input = bytes;
    panel.Reader().SplitPanelMessages(input);
}

struct FilledRect {
    int x, y, w, h;
    PanelColour colour;
    bool operator==(const FilledRect&) const = default;
};

class RecordingCanvas : public PanelCanvas {
public:
    double CharWidth() const override { return charWidth; }
    double CharHeight() const override { return charHeight; }
    int InnerWidth() const override { return innerWidth; }
    int InnerHeight() const override { return innerHeight; }
    int PixelTwips() const override { return 15; }
    int PanelWidth() const override { return columns; }
    int PanelRows() const override { return rows; }
    PanelColour ForeColour() const override { return fore; }
    PanelColour BackColour() const override { return back; }
    void FillPanelRect(int x, int y, int w, int h, PanelColour colour) override { fills.append({x, y, w, h, colour}); }

    // Cells of 120 by 240 twips once their whole parts are taken.
    double charWidth = 120.7;
    double charHeight = 240.4;
    int innerWidth = 4800;
    int innerHeight = 6000;
    int columns = 40;
    int rows = 25;
    PanelColour fore = 0xFFFFFF;
    PanelColour back = 0;
    QList<FilledRect> fills;
};

} // namespace morva::test
