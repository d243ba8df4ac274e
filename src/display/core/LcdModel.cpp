/*
 * Holds the state of a simulated character LCD and changes it through requests, window clicks and
 * the display operations beneath both. A request runs through request(), which closes an open
 * character map or editor, acts, reports the change and answers lastTypeResult_. Text goes byte by
 * byte from WriteText to DrawCell at the logical cursor, and AdvanceCursor then moves on. DrawCell
 * picks a text glyph or, through DrawChar, a dot pattern built from customCharacters_. An attached
 * view is only told that something changed and reads the state back itself.
 */
#include "display/core/LcdModel.h"
#include "display/core/LcdRequests.h"
#include "instructions/core/NumberDisplay.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/NewLine.h"

namespace morva {

namespace {

struct TypeSize {
    int rows;
    int columns;
};

std::optional<TypeSize> typeSize(int type)
{
    // Type -1 is the character map's layout: 6 x 32 = 192 cells, exactly MaxCells. A larger size
    // would overrun cells_, which SetDisplayType never resizes.
    switch (type) {
    case 1: return TypeSize{1, 16};
    case 2: return TypeSize{2, 16};
    case 3: return TypeSize{4, 16};
    case 4: return TypeSize{2, 20};
    case 5: return TypeSize{4, 20};
    case -1: return TypeSize{6, 32};
    default: return std::nullopt;
    }
}

QString unsupportedTypeMessage()
{
    return QStringLiteral("That LCD type does not exist or is not supported.") + NewLine
        + QStringLiteral("Supported types are:") + NewLine + NewLine + QStringLiteral("     1:    1x16") + NewLine
        + QStringLiteral("     2:    2x16 (Default)") + NewLine + QStringLiteral("     3:    4x16") + NewLine
        + QStringLiteral("     4:    2x20") + NewLine + QStringLiteral("     5:    4x20") + NewLine;
}

// The editor's preview: the eight characters side by side, stacked and as blocks of 2, 3 and 4
// (32 a blank).
constexpr int Preview[4][20] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 32, 0, 1, 32, 0, 1, 2, 32, 0, 1, 2, 3},
    {1, 32, 32, 32, 32, 32, 32, 32, 32, 2, 3, 32, 3, 4, 5, 32, 4, 5, 6, 7},
    {2, 32, 32, 32, 32, 32, 32, 32, 32, 4, 5, 32, 6, 7, 32, 32, 32, 32, 32, 32},
    {3, 32, 32, 32, 32, 32, 32, 32, 32, 6, 7, 32, 32, 32, 32, 32, 32, 32, 32, 32},
};

} // namespace

const QString LcdModel::MapHint = QStringLiteral("Click character to copy value to clip board");
const QString LcdModel::EditorHint = QStringLiteral("Click here to copy CG Data to clip board");

LcdModel::LcdModel()
    : cells_(MaxCells)
{
    SetDisplayType(5);
    SetDisplayType(2);
    // The patterns must be in place before Refreash, which may draw cells from them.
    customCharacters_ = DefaultCustomCharacters();
    Refreash();
}

void LcdModel::AttachView(LcdView* view)
{
    view_ = view;
    changed();
}

// An attached window supplies its own placement; otherwise kept_ stands in, so visibility and
// settings requests also work without a window.
PlaceableWindow& LcdModel::placement()
{
    return view_ ? view_->Placement() : kept_;
}

const PlaceableWindow& LcdModel::placement() const
{
    if (view_)
        return view_->Placement();
    return kept_;
}

void LcdModel::changed()
{
    if (view_)
        view_->DisplayChanged();
}

// Builds 17 lettered lines, 31 groups of three and three closing lines, 113 in all. Load compares
// these texts to time its type changes, so LCD-u and LCD-v must match there.
QStringList LcdModel::LoadLogLines()
{
    QStringList lines;
    for (char c = 'a'; c <= 'q'; ++c)
        lines << QStringLiteral("LCD-") + QChar(c);
    for (int n = 1; n <= 31; ++n)
        lines << QStringLiteral("LCD-r Column =  ") + QString::number(n) << QStringLiteral("  LCD-s")
              << QStringLiteral("  LCD-t");
    lines << QStringLiteral("LCD-u") << QStringLiteral("LCD-v") << QStringLiteral("LCD-w");
    return lines;
}

void LcdModel::Load()
{
    for (const QString& line : LoadLogLines()) {
        WriteStartupLog(line);
        if (line == QLatin1String("LCD-u"))
            SetDisplayType(5);
        else if (line == QLatin1String("LCD-v"))
            SetDisplayType(2);
    }
    customCharacters_ = DefaultCustomCharacters();
    Refreash();
    changed();
}

QString LcdModel::Caption() const
{
    return QStringLiteral("LCD type %1 (%2x%3)").arg(type_).arg(rows_).arg(columns_);
}

bool LcdModel::IsShown() const
{
    return placement().Visible();
}

// ---- requests

void LcdModel::closeViews()
{
    // The Click methods toggle, so each is called only while its view is open. Opening one view
    // clears the other's flag, so at most one is closed here.
    if (mapViewActive_)
        ClickCharacterMap();
    if (editorCharacter_ != 0)
        ClickCustomCharacters();
}

int LcdModel::CallForm(int code, CallArgs& args)
{
    // Only LcdSetDisplayType changes lastTypeResult_. After type 9 has answered -2, a reset
    // restores type 2 yet still answers -2.
    switch (code) {
    case LcdResetPeripheral:
        return request([this] { SetDisplayType(2); });
    case LcdLoadSettings:
        LoadSettingsRequest(*this, args);
        return lastTypeResult_;
    case LcdSaveSettings:
        SaveSettingsRequest(*this, args);
        return lastTypeResult_;
    case LcdRememberVisibility:
        return request([this] { rememberedVisible_ = placement().Visible(); });
    case LcdSetDisplayType:
        return SetType(args.charCode(1));
    case LcdClearDisplay:
        return Clear();
    case LcdCursorOn:
        return CursorOn();
    case LcdCursorOff:
        return CursorOff();
    case LcdCursorBlink:
        return CursorBlink();
    case LcdMoveCursor:
        return MoveCursor(args.charCode(1), args.charCode(2));
    case LcdWriteTextRequest:
        return Write(args.at(1).toLatin1());
    case LcdWriteDayMaskRequest:
        return WriteDayMask(args.charCode(1), args.charCode(2));
    case LcdGetCursor: {
        int row = 0;
        int column = 0;
        int mode = 0;
        const int result = GetCursor(row, column, mode);
        args.setCharCode(1, row);
        args.setCharCode(2, column);
        args.setCharCode(3, mode);
        return result;
    }
    case LcdDrawBarGraph:
        return BarGraph(int(args.number(1)), int(args.number(2)));
    case LcdLoadCustomCharacters:
        return LoadCustomCharacters(args.at(2).toLatin1());
    default:
        return request([] {});
    }
}

int LcdModel::SetType(int type)
{
    return request([this, type] { lastTypeResult_ = SetDisplayType(type); });
}

int LcdModel::Clear()
{
    return request([this] { ClearDisplay(); });
}

int LcdModel::CursorOn()
{
    // cursorMode_ keeps what was asked for (0 off, 1 on, 2 blinking) and is what GetCursor
    // reports; cursorState_ is the drawing state, which alternates between 2 and 3 while blinking.
    return request([this] {
        UpdateCursorDisplay(CursorEvent::On);
        cursorMode_ = 1;
    });
}

int LcdModel::CursorOff()
{
    return request([this] {
        UpdateCursorDisplay(CursorEvent::Off);
        cursorMode_ = 0;
    });
}

int LcdModel::CursorBlink()
{
    return request([this] {
        UpdateCursorDisplay(CursorEvent::Blink);
        cursorMode_ = 2;
    });
}

int LcdModel::MoveCursor(int row, int column)
{
    return request([this, row, column] {
        cursorRow_ = row;
        cursorColumn_ = column;
        UpdateCursorDisplay(CursorEvent::Move);
    });
}

int LcdModel::Write(const QByteArray& text)
{
    // The reference capture holds because request() runs the lambda before it returns.
    return request([this, &text] { WriteText(text); });
}

int LcdModel::WriteDayMask(int mask, int dayNumber)
{
    return request([this, mask, dayNumber] { WriteText(DayMaskText(mask, dayNumber).toLatin1()); });
}

int LcdModel::GetCursor(int& row, int& column, int& mode)
{
    // An open view is closed before the values are read, which puts the cursor at row 0, column 0;
    // a caller never gets a position inside the map or the editor.
    return request([&] {
        row = cursorRow_;
        column = cursorColumn_;
        mode = cursorMode_;
    });
}

int LcdModel::BarGraph(int value, int width)
{
    return request([this, value, width] { DrawBarGraph(value, width); });
}

int LcdModel::LoadCustomCharacters(const QByteArray& bytes)
{
    return request([this, &bytes] { setCustomCharacters(bytes); });
}

void LcdModel::LoadSettings(SettingsReader& section)
{
    request([this, &section] { loadSettings(section); });
}

void LcdModel::SaveSettings(SettingsWriter& section)
{
    request([this, &section] { saveSettings(section); });
}

void LcdModel::loadSettings(SettingsReader& section)
{
    PlaceableWindow& window = placement();
    RestoreWindowPosition(window, section);
    // The section holds the placement alone: every other line but "DONE" is reported.
    section.ReadRest([](const QString&, const QString&) { return false; });
    rememberedVisible_ = window.Visible();
}

void LcdModel::saveSettings(SettingsWriter& section)
{
    SaveWindowPosition(placement(), section);
}

// ---- the display

int LcdModel::SetDisplayType(int type)
{
    // The type is looked up before anything is changed, so an unsupported one leaves the display
    // as it was.
    const std::optional<TypeSize> size = typeSize(type);
    if (!size) {
        ErrorBox(unsupportedTypeMessage());
        return -2;
    }
    type_ = type;
    rows_ = size->rows;
    columns_ = size->columns;
    for (LcdCell& cell : cells_) {
        cell.caption.clear();
        cell.dotsShown = false;
        cell.code = 32;
        cell.border = false;
        cell.highlighted = false;
    }
    pixels_ = {};
    commentShown_ = false;
    lastCell_ = rows_ * columns_ - 1;
    // The cursor display is off and stands at the first cell.
    cursorState_ = 0;
    underlineShown_ = false;
    cursorRow_ = cursorColumn_ = drawnRow_ = drawnColumn_ = 0;
    underlineCell_ = 0;
    changed();
    return 0;
}

void LcdModel::ClearDisplay()
{
    // Only cells of the current size are cleared, and their border is kept, which openEditor
    // relies on.
    for (int i = 0; i < rows_ * columns_; ++i) {
        LcdCell& cell = cells_[size_t(i)];
        cell.caption.clear();
        cell.tooltip.clear();
        cell.code = 32;
        cell.dotsShown = false;
    }
    cursorRow_ = cursorColumn_ = 0;
    UpdateCursorDisplay(CursorEvent::Move);
}

void LcdModel::AdvanceCursor()
{
    // After the last column comes the next row, and after the last row the top one: on 2 x 16,
    // cell 31 is followed by cell 0.
    if (cursorColumn_ < columns_ - 1) {
        ++cursorColumn_;
    } else {
        cursorColumn_ = 0;
        cursorRow_ = cursorRow_ < rows_ - 1 ? cursorRow_ + 1 : 0;
    }
    UpdateCursorDisplay(CursorEvent::Move);
}

void LcdModel::WriteText(const QByteArray& text)
{
    for (const char c : text) {
        // The cast keeps codes above 127 positive where char is signed: byte 0xE9 is drawn as 233.
        DrawCell(quint8(c));
        AdvanceCursor();
    }
}

// Runs the cursor drawing as a state machine in cursorState_: 0 off, 1 underline, 2 blinking with
// the highlight lit, 3 blinking with it dark. The logical cursor and the drawn position are
// separate: of the events only Move copies one to the other, and highlight and underline go by the
// drawn one. Row 1, column 3 on 2 x 16 is drawn cell 19.
void LcdModel::UpdateCursorDisplay(CursorEvent event)
{
    const bool outside = cursorRow_ >= rows_ || cursorColumn_ >= columns_;
    const auto drawnCell = [this] { return drawnRow_ * columns_ + drawnColumn_; };
    const auto inDisplay = [this](int d) { return d >= 0 && d <= lastCell_; };
    const auto copy = [this] {
        drawnRow_ = cursorRow_;
        drawnColumn_ = cursorColumn_;
    };
    const auto restore = [&] {
        if (inDisplay(drawnCell()))
            cells_[size_t(drawnCell())].highlighted = false;
    };
    const auto highlight = [&] {
        if (outside)
            restore();
        else if (inDisplay(drawnCell()))
            cells_[size_t(drawnCell())].highlighted = true;
    };
    const auto placeUnderline = [&] {
        if (inDisplay(drawnCell()))
            underlineCell_ = drawnCell();
    };
    const auto showUnderline = [&] { underlineShown_ = !outside; };

    switch (event) {
    case CursorEvent::Move:
        // The highlight is cleared before copy(), because afterwards the old cell can no longer be
        // found and would stay lit.
        if (cursorState_ == 2)
            restore();
        copy();
        if (cursorState_ == 2)
            highlight();
        if (cursorState_ != 0)
            placeUnderline();
        break;
    case CursorEvent::On:
        // In state 1 a Tick no longer touches the highlight, so a lit one has to be cleared here.
        if (cursorState_ == 2)
            restore();
        placeUnderline();
        showUnderline();
        cursorState_ = 1;
        break;
    case CursorEvent::Off:
        if (cursorState_ == 2)
            restore();
        underlineShown_ = false;
        cursorState_ = 0;
        break;
    case CursorEvent::Blink:
        placeUnderline();
        showUnderline();
        // A repeated Blink leaves states 2 and 3 alone and so keeps the rhythm; from 0 or 1 it
        // starts with the dark phase.
        if (cursorState_ < 2)
            cursorState_ = 3;
        break;
    case CursorEvent::Tick:
        if (cursorState_ == 2) {
            restore();
            cursorState_ = 3;
        } else if (cursorState_ == 3) {
            highlight();
            cursorState_ = 2;
        }
        break;
    }
    changed();
}

void LcdModel::DrawBarGraph(int value, int width)
{
    // Five dot columns make a cell, and the width is rounded up. Value 12 with width 20 gives 4
    // cells, 2 of them full, and a part of 2: the text is codes 5, 5, 2 and one '_'. Value 20 just
    // fits; 21 leaves a part of 1 with no cell for it and is refused before anything is drawn.
    const int cells = (width + 4) / 5;
    const int full = value / 5;
    const int part = value % 5;
    if (full > cells || (full == cells && part > 0)) {
        ErrorBox(QStringLiteral("HGraph value is larger than the allocated space"));
        return;
    }
    QByteArray text(qMax(full, 0), char(5));
    if (part > 0)
        text.append(char(part));
    const int blanks = part > 0 ? cells - full - 1 : cells - full;
    if (blanks > 0)
        text.append(blanks, '_');
    WriteText(text);
}

void LcdModel::DrawCell(int code)
{
    const int i = cursorRow_ * columns_ + cursorColumn_;
    if (i < 0 || i > lastCell_)
        return;
    LcdCell& cell = cells_[size_t(i)];
    cell.code = code;
    cell.symbolFont = false;
    cell.pointSize = 24;
    // Codes appear as tooltips only on cells drawn while a view is open, so openMap and openEditor
    // set their flags before writing.
    if (mapViewActive_ || editorCharacter_ != 0)
        cell.tooltip = QString::number(code);
    if (!pixelMode_) {
        if (const std::optional<TextGlyph> glyph = TextGlyphFor(code)) {
            cell.caption = glyph->sign;
            cell.symbolFont = glyph->symbolFont;
            cell.pointSize = glyph->pointSize;
            cell.dotsShown = false;
            return;
        }
    }
    DrawChar(code);
}

void LcdModel::DrawChar(int code)
{
    LcdCell& cell = cells_[size_t(cursorRow_ * columns_ + cursorColumn_)];
    cell.dotsShown = true;
    // Spaces drawn as dots lose the outline that openEditor set, so the gaps in the preview stay
    // unframed.
    if (code == 32)
        cell.border = false;
    cell.dots = DotPattern(code, customCharacters_);
}

void LcdModel::Refreash()
{
    // DrawCell works at the logical cursor, so the cursor is walked over the cells and then put
    // back; without UpdateCursorDisplay, underline and highlight stay where they are. Redrawing
    // from the stored codes is how new patterns or a change of pixel mode reach text already
    // written.
    const int row = cursorRow_;
    const int column = cursorColumn_;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            cursorRow_ = r;
            cursorColumn_ = c;
            DrawCell(cells_[size_t(r * columns_ + c)].code);
        }
    }
    cursorRow_ = row;
    cursorColumn_ = column;
    changed();
}

void LcdModel::setCustomCharacters(const QByteArray& bytes)
{
    customCharacters_ = bytes;
    Refreash();
}

// ---- clicks, the character map and the custom-character editor

std::optional<QString> LcdModel::ClickCell(int index)
{
    if ((!mapViewActive_ && editorCharacter_ == 0) || index < 0 || index > lastCell_)
        return std::nullopt;
    const LcdCell& cell = cells_[size_t(index)];
    const int code = cell.code;
    Beep();
    // A custom character in the editor's preview is chosen for editing.
    if (editorCharacter_ != 0 && cell.dotsShown && code >= 0 && code <= 7) {
        // The stored number is one above the character's, because 0 means that no editor is open:
        // code 3 is kept as 4.
        editorCharacter_ = code + 1;
        pixels_ = LoadPixelGrid(customCharacters_, code);
        changed();
    }
    return QString::number(code);
}

void LcdModel::ClickPixelMode()
{
    pixelMode_ = !pixelMode_;
    Refreash();
    Beep();
}

void LcdModel::ClickCharacterMap()
{
    if (mapViewActive_)
        closeView();
    else
        openMap();
}

void LcdModel::ClickCustomCharacters()
{
    if (editorCharacter_ != 0)
        closeView();
    else
        openEditor();
}

void LcdModel::openMap()
{
    mapViewActive_ = true;
    editorCharacter_ = 0;
    SetDisplayType(-1);
    cursorRow_ = cursorColumn_ = 0;
    UpdateCursorDisplay(CursorEvent::Move);
    // Two runs of 96 codes fill the 192 cells exactly: 32 to 127 take cells 0 to 95, and 160 to
    // 255 take cells 96 to 191.
    for (int code = 32; code <= 127; ++code)
        WriteText(QByteArray(1, char(code)));
    for (int code = 160; code <= 255; ++code)
        WriteText(QByteArray(1, char(code)));
    comment_ = MapHint;
    commentShown_ = true;
    changed();
    Beep();
}

void LcdModel::openEditor()
{
    mapViewActive_ = false;
    editorCharacter_ = 1;
    SetDisplayType(5);
    comment_ = EditorHint;
    commentShown_ = true;
    // Borders are set after SetDisplayType, which removes them, and before the preview is written.
    for (int i = 0; i <= lastCell_; ++i)
        cells_[size_t(i)].border = true;
    ClearDisplay();
    // SetDisplayType has emptied the grid, so it is loaded here to match the first character.
    pixels_ = LoadPixelGrid(customCharacters_, 0);
    // Each row holds 20 codes, the width of type 5, so the cursor wraps to the start of the next
    // row by itself.
    for (const auto& row : Preview) {
        QByteArray text;
        for (const int code : row)
            text.append(char(code));
        WriteText(text);
    }
    changed();
    Beep();
}

void LcdModel::closeView()
{
    // The display comes back blank as 2 x 16, not with the text it had before the view was opened.
    mapViewActive_ = false;
    editorCharacter_ = 0;
    SetDisplayType(2);
    ClearDisplay();
    Beep();
}

void LcdModel::ClickDefaultAll()
{
    setCustomCharacters(DefaultCustomCharacters());
    // The grid follows, so that the next pixel click does not write the old pattern back.
    if (editorCharacter_ != 0)
        pixels_ = LoadPixelGrid(customCharacters_, editorCharacter_ - 1);
    changed();
}

void LcdModel::ClickAllOn()
{
    if (editorCharacter_ == 0)
        return;
    pixels_.fill(true);
    storePixels();
}

void LcdModel::ClickAllOff()
{
    if (editorCharacter_ == 0)
        return;
    pixels_.fill(false);
    storePixels();
}

void LcdModel::ClickPixel(int box)
{
    if (editorCharacter_ == 0 || box < 0 || box >= PixelBoxes)
        return;
    // Box 7 is row 1, column 2. The whole grid is then stored, not just this dot.
    pixels_[size_t(box)] = !pixels_[size_t(box)];
    storePixels();
}

void LcdModel::storePixels()
{
    setCustomCharacters(StorePixelGrid(customCharacters_, editorCharacter_ - 1, pixels_));
}

std::optional<QString> LcdModel::ClickComment()
{
    // The map view shows a comment too, but only the editor's yields text to copy.
    if (editorCharacter_ == 0)
        return std::nullopt;
    Beep();
    return CgDataText(customCharacters_);
}

} // namespace morva
