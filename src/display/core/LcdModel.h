#pragma once
// The simulated character display: a grid of cells of one of five sizes (or the 6 x 32 of the
// character map), the cursor with its drawing states and blink, text, day-mask and bar-graph
// writes, the eight custom characters with their pixel editor and the character map view, its
// requests and its settings section [LCD]. The window frmLCD paints it and turns clicks into its
// calls; the executor reaches it through DisplayPort.
#include "display/core/CharacterGenerator.h"
#include "display/core/CustomCharacters.h"
#include "display/core/LcdRequests.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/ports/DisplayPort.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace morva {

class LcdView {
public:
    virtual ~LcdView() = default;
    // The window's place and visibility.
    virtual PlaceableWindow& Placement() = 0;
    // Something shown changed (cells, cursor, layout, views): paint again.
    virtual void DisplayChanged() = 0;
};

// One cell: its text element (caption and font), its dot element (shown or not, the dots last
// drawn, the border) and what both share.
struct LcdCell {
    int code = 32;            // CellCode: the code last drawn
    QString caption;          // the text element's sign; empty shows nothing
    bool symbolFont = false;  // the caption is a sign of the symbol font
    int pointSize = 24;
    bool dotsShown = false;   // the dot element lies over the text element
    DotRows dots = {};        // the dots last drawn
    bool border = false;      // the dot element's outline (the editor's preview)
    bool highlighted = false; // the blink highlight colours the text element
    QString tooltip;
};

enum class CursorEvent { Move, On, Off, Blink, Tick };

class LcdModel : public DisplayPort, public CallFormTarget, public HasPlacement, public SettingsOwner {
public:
    static constexpr int MaxCells = 192;
    static constexpr int PixelBoxes = 40;
    static const QString MapHint;
    static const QString EditorHint;

    LcdModel();
    LcdModel(const LcdModel&) = delete;
    LcdModel& operator=(const LcdModel&) = delete;

    void AttachView(LcdView* view);
    // The window's load: the start-up log lines, types 5 then 2, the default custom characters.
    void Load();

    // The requests (LcdRequest): every code closes an open view first and answers LastTypeResult.
    int CallForm(int code, CallArgs& args) override;
    // Requests 1 and 2: the [LCD] section, its placement lines alone.
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;
    PlaceableWindow* Placement() override { return &placement(); }

    // DisplayPort: requests 4 to 14 and the visibility.
    int SetType(int type) override;
    int Clear() override;
    int CursorOn() override;
    int CursorOff() override;
    int CursorBlink() override;
    int MoveCursor(int row, int column) override;
    int Write(const QByteArray& text) override;
    int WriteDayMask(int mask, int dayNumber) override;
    int GetCursor(int& row, int& column, int& mode) override;
    int BarGraph(int value, int width) override;
    int LoadCustomCharacters(const QByteArray& bytes) override;
    bool IsShown() const override;

    // The operations of the display itself (no view closed, LastTypeResult untouched).
    // 0, or -2 after the error box for an unsupported type.
    int SetDisplayType(int type);
    void ClearDisplay();
    void WriteText(const QByteArray& text);
    void AdvanceCursor();
    void UpdateCursorDisplay(CursorEvent event);
    void DrawBarGraph(int value, int width);
    void DrawCell(int code);
    void DrawChar(int code);
    void Refreash();

    // Clicks of the window. The cell clicks and the click on Comment answer the text for the
    // clipboard, none when nothing is copied.
    std::optional<QString> ClickCell(int index);
    void ClickPixelMode();
    void ClickCharacterMap();
    void ClickCustomCharacters();
    void ClickDefaultAll();
    void ClickAllOn();
    void ClickAllOff();
    void ClickPixel(int box);
    std::optional<QString> ClickComment();

    // The state shown.
    int Type() const { return type_; }
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    int LastCellIndex() const { return lastCell_; }
    const LcdCell& Cell(int index) const { return cells_[size_t(index)]; }
    int CursorRow() const { return cursorRow_; }
    int CursorColumn() const { return cursorColumn_; }
    int CursorMode() const { return cursorMode_; }
    int CursorState() const { return cursorState_; }
    bool UnderlineShown() const { return underlineShown_; }
    int UnderlineCell() const { return underlineCell_; }
    int LastTypeResult() const { return lastTypeResult_; }
    bool PixelMode() const { return pixelMode_; }
    bool MapViewActive() const { return mapViewActive_; }
    int EditorCharacter() const { return editorCharacter_; }
    const QByteArray& CustomCharacterData() const { return customCharacters_; }
    const PixelGrid& Pixels() const { return pixels_; }
    bool EditorShown() const { return editorCharacter_ != 0; }
    bool CommentShown() const { return commentShown_; }
    const QString& CommentCaption() const { return comment_; }
    QString Caption() const;
    bool RememberedVisible() const { return rememberedVisible_; }

    // The lines the window's load writes to the start-up log, in order.
    static QStringList LoadLogLines();

private:
    PlaceableWindow& placement();
    const PlaceableWindow& placement() const;
    void changed();
    void closeViews();
    template <typename Act> int request(Act act)
    {
        closeViews();
        act();
        changed();
        return lastTypeResult_;
    }
    void loadSettings(SettingsReader& section);
    void saveSettings(SettingsWriter& section);
    void openMap();
    void openEditor();
    void closeView();
    void storePixels();
    void setCustomCharacters(const QByteArray& bytes);

    LcdView* view_ = nullptr;
    StoredPlacement kept_;
    std::vector<LcdCell> cells_;
    int type_ = 2;
    int rows_ = 2;
    int columns_ = 16;
    int lastCell_ = 31;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    int drawnRow_ = 0;
    int drawnColumn_ = 0;
    int cursorMode_ = 0;
    int cursorState_ = 0;
    bool underlineShown_ = false;
    int underlineCell_ = 0;
    int lastTypeResult_ = 0;
    bool rememberedVisible_ = false;
    bool pixelMode_ = false;
    bool mapViewActive_ = false;
    int editorCharacter_ = 0;
    QByteArray customCharacters_;
    PixelGrid pixels_ = {};
    bool commentShown_ = false;
    QString comment_;
};

} // namespace morva
