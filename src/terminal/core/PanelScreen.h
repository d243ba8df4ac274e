#pragma once
// The emulated panel's character screen: a cursor in twips, the current colours with their
// component memories and a stack of six pairs, the screen width in characters with its rows
// and fitted font, and the letter operations that a board program sends (@ text, E and F the
// cursor, G and H the colour stack, K, L and e the colours, R clear, W rulers, V width, X the
// tool controls). It draws through a PanelSurface and shows or hides the tool controls through
// a PanelControlsView; both may be missing (nothing is drawn or shown then).
#include "terminal/core/PanelCanvas.h"
#include "shell/core/services/RepeatedBoxes.h"
#include "terminal/core/PanelRowTable.h"

#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <utility>

namespace morva {

class PanelControlsView;
class PanelReplySink;
class PanelSurface;

// The colour of a colour text: an apostrophe and RRGGBB, or a number red * 65536 + green * 256
// + blue of which the low 24 bits count. Reading the digits stops at the first character that
// is not one (no digit at all: 0). A number outside 32 bits gives a random colour.
PanelColour ColourConvert(const QString& text);

inline constexpr PanelColour PanelBlack = 0;
inline constexpr PanelColour PanelWhite = 16777215;
inline constexpr PanelColour PanelCyan = 16776960;

class PanelScreen : public PanelCanvas {
public:
    static constexpr int ColourStackDepth = 6;
    using ColourPair = std::pair<PanelColour, PanelColour>; // fore, back

    explicit PanelScreen(PanelReplySink& replies);
    ~PanelScreen() override;

    void AttachSurface(PanelSurface* surface);
    void AttachControls(PanelControlsView* controls) { controls_ = controls; }

    // The screen's own colours, taken at window load; a reset goes back to them.
    void SetDefaultColours(PanelColour fore, PanelColour back);
    // Height available to the screen with the trace pane hidden and shown, twips.
    void SetRoomHeights(int room, int roomWithTrace);
    // Width available to the screen, twips: the font is no larger than lets the columns fit
    // (the tools beside the screen stay clear of it). 0: no limit.
    void SetRoomWidth(int room) { roomWidth_ = room; }
    // Which room the next SetPanelWidth fits the screen into.
    void SetTraceShown(bool shown) { traceShown_ = shown; }

    // Loads the row table of a shape; the screen keeps its width and takes the new rows.
    void ChooseAspect(PanelAspect aspect);
    void LoadRowTable(PanelAspect aspect);
    const PanelRowTable& RowTable() const { return table_; }
    PanelRowTable& RowTable() { return table_; }
    bool UseRowTable() const { return useRowTable_; }
    float AspectRatio() const { return aspectRatio_; }

    // PanelCanvas
    double CharWidth() const override { return charWidth_; }
    double CharHeight() const override { return charHeight_; }
    int InnerWidth() const override;
    int InnerHeight() const override;
    int PixelTwips() const override;
    int PanelWidth() const override { return panelWidth_; }
    int PanelRows() const override { return panelRows_; }
    PanelColour ForeColour() const override { return fore_; }
    PanelColour BackColour() const override { return back_; }
    void FillPanelRect(int x, int y, int w, int h, PanelColour colour) override;

    int CursorX() const { return cursorX_; }
    int CursorY() const { return cursorY_; }
    double FontSize() const { return fontSize_; }
    PanelColour DefaultForeColour() const { return defaultFore_; }
    PanelColour DefaultBackColour() const { return defaultBack_; }
    ColourPair StackEntry(int i) const { return stack_.at(i); }

    // Letter operations; fields as received, one character per byte.
    void DoHMIText(const QString& text);
    void DoHMISetCursor(const QString& row, const QString& column);
    void DoHMIMoveCursor(const QString& rows, const QString& columns);
    void DoHMISetFGRGB(const QString& red, const QString& green, const QString& blue);
    void DoHMISetBGRGB(const QString& red, const QString& green, const QString& blue);
    void DoHMISetColours(const QString& fore, const QString& back);
    void DoHMIPushColours();
    void DoHMIPopColours();
    void DoHMIClear();
    void DoHMIRulers();
    // Applies the width and echoes the event code of field 2 with 04; a width that does not fit
    // in 16 bits makes the message do nothing.
    void DoHMIWidth(const QString& columns, const QString& code);
    // Field 1 is the flag byte in hexadecimal: each bit shows or hides a group of tool controls.
    void DoHMIEnables(const QString& flags);

    void ResetColours();
    // The screen's part of a panel reset: the title, the colours, a clear and every tool control.
    void ResetScreen();
    void ShowDeveloperControls();

    // Applies a width in characters; 0, or a negative width, keeps the current one and fits it
    // again. A width beyond the row table is cut to it with the "Limit exceeded" box.
    void SetPanelWidth(int columns);
    // The "Width" button: the number in the box, when it differs from the current width.
    void ApplyWidthBox(const QString& text);

    // Draws a text at (x, y) over a box of the back colour one pixel less than a row high.
    void DrawPanelText(const QString& text, int y, int x, PanelColour fore, PanelColour back);

private:
    void measurePanelFont();
    // The height of a row and the width of a column at a size in quarter points, measured once
    // per surface.
    double rowHeight(int quarters);
    double columnWidth(int quarters);
    PanelSurface& surface() const;

    PanelReplySink& replies_;
    PanelSurface* surface_ = nullptr;
    // Stands for the picture until the window attaches it.
    std::unique_ptr<PanelSurface> blank_;
    PanelControlsView* controls_ = nullptr;

    // Row heights and column widths measured on the surface, by size in quarter points: fitting
    // the font again (a width message, a shape, the trace pane) measures no size twice.
    QHash<int, double> rowHeights_;
    QHash<int, double> columnWidths_;

    PanelRowTable table_;
    bool useRowTable_ = false;
    float aspectRatio_ = 3.0f / 2.0f;

    int panelWidth_ = 0;
    int panelRows_ = 0;
    double fontSize_ = 9.75;
    double charWidth_ = 0;
    double charHeight_ = 0;
    int cursorX_ = 0;
    int cursorY_ = 0;
    int room_ = 0;
    int roomWithTrace_ = 0;
    int roomWidth_ = 0;
    bool traceShown_ = false;

    PanelColour fore_ = PanelWhite;
    PanelColour back_ = PanelBlack;
    PanelColour defaultFore_ = PanelWhite;
    PanelColour defaultBack_ = PanelBlack;
    // The colour the picture is cleared in: the last clear's background colour.
    PanelColour clearColour_ = PanelBlack;
    std::array<int, 3> fgComponents_{};
    std::array<int, 3> bgComponents_{};
    std::array<ColourPair, ColourStackDepth> stack_{};
    // The width limit's box, once while it is up.
    RepeatedBoxes boxes_;
};

} // namespace morva
