/*
 * Carries out the board's letter operations on a PanelSurface, with every position in twips.
 * SetPanelWidth is the hub: it takes the rows from the row table, finds the font that fits the
 * room, resizes the picture and clears it. The row height and column width it leaves behind drive
 * the text, cursor and ruler operations, so the row table and the room sizes must be set before it
 * runs. Text is drawn in the current colour pair, which the colour operations, the stack and a
 * reset change. Until a surface is attached, the same calls go to a blank one.
 */
#include "terminal/core/PanelScreen.h"

#include "shell/core/services/Services.h"
#include "shell/core/text/HexText.h"
#include "shell/core/text/NumberConversions.h"
#include "terminal/core/PanelControlsView.h"
#include "terminal/core/PanelGeometry.h"
#include "terminal/core/PanelReplies.h"
#include "terminal/core/PanelSurface.h"

#include <QRandomGenerator>
#include <cmath>

namespace morva {

namespace {

// Stands for the picture until the window attaches it: it keeps nothing and measures nothing.
class BlankSurface : public PanelSurface {
public:
    PanelTextExtent MeasureText(const QString&, double) const override { return {}; }
    void DrawText(const QString&, int, int, double, PanelColour) override {}
    void FillRect(int, int, int, int, PanelColour) override {}
    void Clear(PanelColour) override {}
    void SetOuterSize(int, int) override {}
    int BorderWidth() const override { return 0; }
    int InnerWidth() const override { return 0; }
    int InnerHeight() const override { return 0; }
    int PixelTwips() const override { return 15; }
    void SetTitle(const QString&) override {}
    void SetTitleWidth(int) override {}
    void ShowNow() override {}
};

// Largest and smallest font sizes tried when fitting the rows, in quarter points.
constexpr int LargestQuarterPoints = 30 * 4;
// Counting in quarter points keeps sizes whole, so they serve as exact hash keys: 9.75 points is
// 39.
constexpr int SmallestQuarterPoints = 3 * 4;

// The text whose height is a row and the letter whose width is a column.
const QString RowSample = QStringLiteral("MjyT");
const QString ColumnSample = QStringLiteral("M");

const QString LimitTitle = QStringLiteral("Limit exceeded");
const QString LimitText = QStringLiteral("That's more characters than I can handle!");
const QString ResetTitle = QStringLiteral("--");

// The column numbers' last digits, "." on the multiples of 10.
QString rulerText()
{
    // Twelve repeats give 120 characters, enough for the widest row table of 110.
    return QStringLiteral(".123456789").repeated(12);
}

// Control characters as the terminal shows received text: an apostrophe, two hex digits and a
// blank. The screen draws one line, so line ends are shown that way too.
QString panelPrintable(const QString& text)
{
    QString shown = PrintableText(text.toLatin1());
    shown.replace(u'\r', QStringLiteral("'0D "));
    shown.replace(u'\n', QStringLiteral("'0A "));
    return shown;
}

PanelColour colourOf(const std::array<int, 3>& rgb)
{
    // Red is the lowest byte: {255, 0, 0} gives 255 and {0, 0, 255} gives 16711680.
    return PanelColour(rgb[2]) * 65536 + PanelColour(rgb[1]) * 256 + PanelColour(rgb[0]);
}

void setComponents(std::array<int, 3>& rgb, const QString& red, const QString& green, const QString& blue)
{
    const QString* fields[] = {&red, &green, &blue};
    for (int i = 0; i < 3; ++i) {
        // An empty field keeps the component's earlier value, and so does a number outside 0 to
        // 255.
        if (fields[i]->isEmpty())
            continue;
        const double v = Val(*fields[i]);
        if (v >= 0 && v <= 255)
            rgb[i] = RoundToLong(v).value_or(rgb[i]);
    }
}

} // namespace

PanelColour ColourConvert(const QString& text)
{
    QString t;
    if (text.startsWith(u'\'')) {
        t = text;
    } else {
        const std::optional<qint32> n = RoundToLong(Val(text));
        if (!n)
            return QRandomGenerator::global()->bounded(16777216u);
        // The unsigned cast gives a negative number its two's complement digits: -1 becomes
        // FFFFFFFF, of which FFFFFF is used.
        t = QString::number(quint32(*n), 16).toUpper();
    }
    // Padding and cutting leave six digits in the order RRGGBB, and the pairs are then swapped
    // because a PanelColour has blue on top. The number 255 becomes 0000FF, then FF0000, which is
    // 16711680, pure blue.
    t = (QStringLiteral("000000") + t).right(6);
    const QString bgr = t.mid(4, 2) + t.mid(2, 2) + t.left(2);
    PanelColour colour = 0;
    for (QChar c : bgr) {
        const int d = HexDigitValue(c);
        if (d < 0)
            break;
        colour = colour * 16 + PanelColour(d);
    }
    return colour;
}

PanelScreen::PanelScreen(PanelReplySink& replies)
    : replies_(replies), blank_(std::make_unique<BlankSurface>())
{
    // With every entry filled, a pop without an earlier push yields the default colours.
    stack_.fill({defaultFore_, defaultBack_});
}

// Defined here because the header only declares PanelSurface, and deleting blank_ needs the
// complete type.
PanelScreen::~PanelScreen() = default;

PanelSurface& PanelScreen::surface() const
{
    return surface_ ? *surface_ : *blank_;
}

void PanelScreen::AttachSurface(PanelSurface* surface)
{
    surface_ = surface;
    // Measurements belong to the surface they were made on. Sizes measured on the blank surface
    // are all 0 and would make every font seem to fit. The current font is not fitted again until
    // the next SetPanelWidth.
    rowHeights_.clear();
    columnWidths_.clear();
}

// The current colours and the stack stay as they are until ResetColours.
void PanelScreen::SetDefaultColours(PanelColour fore, PanelColour back)
{
    defaultFore_ = fore;
    defaultBack_ = back;
}

void PanelScreen::SetRoomHeights(int room, int roomWithTrace)
{
    room_ = room;
    roomWithTrace_ = roomWithTrace;
}

// Only the table changes here; the rows and the font follow at the next SetPanelWidth, which
// ChooseAspect calls at once.
void PanelScreen::LoadRowTable(PanelAspect aspect)
{
    aspectRatio_ = AspectRatioOf(aspect);
    table_.Load(aspect);
    useRowTable_ = true;
}

void PanelScreen::ChooseAspect(PanelAspect aspect)
{
    LoadRowTable(aspect);
    SetPanelWidth(0);
}

int PanelScreen::InnerWidth() const
{
    return surface().InnerWidth();
}

int PanelScreen::InnerHeight() const
{
    return surface().InnerHeight();
}

int PanelScreen::PixelTwips() const
{
    return surface().PixelTwips();
}

void PanelScreen::FillPanelRect(int x, int y, int w, int h, PanelColour colour)
{
    surface().FillRect(x, y, w, h, colour);
    surface().ShowNow();
}

void PanelScreen::DrawPanelText(const QString& text, int y, int x, PanelColour fore, PanelColour back)
{
    PanelSurface& s = surface();
    const int w = RoundToLong(s.MeasureText(text, fontSize_).width).value_or(0);
    const int h = RoundToLong(charHeight_ - s.PixelTwips()).value_or(0);
    // The box goes first: the text has a transparent background and would be covered if drawn
    // before it.
    s.FillRect(x, y, w, h, back);
    s.DrawText(text, x, y, fontSize_, fore);
    s.ShowNow();
}

void PanelScreen::measurePanelFont()
{
    const int quarters = int(fontSize_ * 4);
    charHeight_ = rowHeight(quarters);
    charWidth_ = columnWidth(quarters);
}

double PanelScreen::rowHeight(int quarters)
{
    const auto known = rowHeights_.constFind(quarters);
    if (known != rowHeights_.cend())
        return *known;
    return *rowHeights_.insert(quarters, surface().MeasureText(RowSample, quarters / 4.0).height);
}

double PanelScreen::columnWidth(int quarters)
{
    const auto known = columnWidths_.constFind(quarters);
    if (known != columnWidths_.cend())
        return *known;
    return *columnWidths_.insert(quarters, surface().MeasureText(ColumnSample, quarters / 4.0).width);
}

void PanelScreen::DoHMIText(const QString& text)
{
    if (text.isEmpty())
        return;
    const QString shown = panelPrintable(text);
    DrawPanelText(shown, cursorY_, cursorX_, fore_, back_);
    // The advance counts the characters shown, not those received: a carriage return shows as '0D
    // and a blank, so it moves the cursor four columns. Nothing wraps at the right edge, and a
    // result outside 32 bits leaves the cursor alone.
    if (const auto x = RoundToLong(cursorX_ + charWidth_ * shown.size()))
        cursorX_ = *x;
}

void PanelScreen::DoHMISetCursor(const QString& row, const QString& column)
{
    // A blank field leaves its own axis unchanged, as does a position that cannot be worked out.
    if (!row.trimmed().isEmpty()) {
        if (const auto y = PanelPosition(row, std::floor(charHeight_), InnerHeight(), 0))
            cursorY_ = *y;
    }
    if (!column.trimmed().isEmpty()) {
        if (const auto x = PanelPosition(column, std::floor(charWidth_), InnerWidth(), 0))
            cursorX_ = *x;
    }
}

void PanelScreen::DoHMIMoveCursor(const QString& rows, const QString& columns)
{
    if (!rows.trimmed().isEmpty()) {
        // Relative moves use the unrounded row height, unlike DoHMISetCursor: two rows of 250.6
        // twips from 0 end at 501. The result is not held inside the picture.
        if (const auto y = RoundToLong(cursorY_ + charHeight_ * Val(rows.trimmed())))
            cursorY_ = *y;
    }
    if (!columns.trimmed().isEmpty()) {
        if (const auto x = RoundToLong(cursorX_ + charWidth_ * Val(columns.trimmed())))
            cursorX_ = *x;
    }
}

void PanelScreen::DoHMISetFGRGB(const QString& red, const QString& green, const QString& blue)
{
    // The components are remembered apart from fore_. After DoHMISetColours or a pop, an empty
    // field still takes the value of the last RGB operation, not that of the colour in use.
    setComponents(fgComponents_, red, green, blue);
    fore_ = colourOf(fgComponents_);
}

void PanelScreen::DoHMISetBGRGB(const QString& red, const QString& green, const QString& blue)
{
    setComponents(bgComponents_, red, green, blue);
    back_ = colourOf(bgComponents_);
}

void PanelScreen::DoHMISetColours(const QString& fore, const QString& back)
{
    if (!fore.isEmpty())
        fore_ = ColourConvert(fore);
    if (!back.isEmpty())
        back_ = ColourConvert(back);
}

void PanelScreen::DoHMIPushColours()
{
    // Copying from the deep end up keeps each pair until it has been moved; the sixth pair drops
    // out.
    for (int i = ColourStackDepth - 1; i > 0; --i)
        stack_[i] = stack_[i - 1];
    stack_[0] = {fore_, back_};
}

void PanelScreen::DoHMIPopColours()
{
    // The top pair is dropped and the one below becomes current: after pushing A and then B, a pop
    // returns to A. The deepest entry stays in place, so further pops end up repeating it.
    for (int i = 0; i < ColourStackDepth - 1; ++i)
        stack_[i] = stack_[i + 1];
    fore_ = stack_[0].first;
    back_ = stack_[0].second;
}

void PanelScreen::ResetColours()
{
    fore_ = defaultFore_;
    back_ = defaultBack_;
    stack_.fill({defaultFore_, defaultBack_});
}

void PanelScreen::DoHMIClear()
{
    // Remembered for SetPanelWidth, which clears in this colour even if back_ has changed since.
    clearColour_ = back_;
    surface().Clear(clearColour_);
    surface().ShowNow();
    cursorX_ = 1;
    cursorY_ = 1;
}

void PanelScreen::ResetScreen()
{
    surface().SetTitleWidth(InnerWidth() + surface().BorderWidth());
    surface().SetTitle(ResetTitle);
    // The colours must be reset before the clear, which paints in back_. The width and font are
    // kept.
    ResetColours();
    DoHMIClear();
    ShowDeveloperControls();
}

void PanelScreen::ShowDeveloperControls()
{
    if (!controls_)
        return;
    controls_->ShowPanelTools(PanelTools::All);
    controls_->ShowComPortFrame(false);
}

void PanelScreen::DoHMIRulers()
{
    DrawPanelText(rulerText().left(panelWidth_), 0, 0, PanelBlack, PanelCyan);
    // Row 0 already holds the column ruler. Each position is rounded from the full product, so
    // rounding errors do not add up down the screen.
    for (int i = 1; i < panelRows_; ++i) {
        const int y = RoundToLong(charHeight_ * i).value_or(0);
        DrawPanelText(QString::number(i).rightJustified(2, u' '), y, 0, PanelBlack, PanelCyan);
    }
}

void PanelScreen::SetPanelWidth(int columns)
{
    int width = columns > 0 ? columns : panelWidth_;
    if (width > table_.TopIndex()) {
        boxes_.Show(LimitText, BoxExclamation, LimitTitle);
        width = table_.TopIndex();
        if (controls_)
            controls_->ShowWidthText(width);
    }
    panelRows_ = table_.RowsForWidth(width);

    // The largest size whose rows fit the room, and whose columns its width; the smallest when
    // none does.
    PanelSurface& s = surface();
    const int room = traceShown_ ? roomWithTrace_ : room_;
    const auto fits = [&](int quarters) {
        // The row height is cut to whole twips for this test: 25 rows of 240.8 count as 6000.
        if (std::floor(rowHeight(quarters)) * panelRows_ > room)
            return false;
        return roomWidth_ <= 0 || RoundToLong(width * columnWidth(quarters)).value_or(0) + s.BorderWidth() <= roomWidth_;
    };
    int quarters = LargestQuarterPoints;
    // Sizes are tried from 120 quarters (30 points) downwards, so the first fit is the largest.
    // Size 12 (3 points) is taken without a test.
    while (quarters > SmallestQuarterPoints && !fits(quarters))
        --quarters;
    fontSize_ = quarters / 4.0;
    measurePanelFont();

    const int outerWidth = RoundToLong(width * charWidth_).value_or(0) + s.BorderWidth();
    s.SetOuterSize(outerWidth, RoundToLong(panelRows_ * charHeight_).value_or(0));
    s.SetTitleWidth(outerWidth);
    panelWidth_ = width;
    // Each fit wipes the picture, even at an unchanged width; the cursor and the colours stay.
    s.Clear(clearColour_);
    s.ShowNow();
}

void PanelScreen::ApplyWidthBox(const QString& text)
{
    const std::optional<qint16> width = RoundToInteger(Val(text));
    // Skipping an unchanged width spares the drawn text, which SetPanelWidth would clear.
    if (width && *width != panelWidth_)
        SetPanelWidth(*width);
}

void PanelScreen::DoHMIWidth(const QString& columns, const QString& code)
{
    const std::optional<qint16> width = RoundToInteger(Val(columns));
    if (!width)
        return;
    SetPanelWidth(*width);
    // The reply follows the new width, and is also sent when the width was cut to the table's
    // limit.
    replies_.SendPanelReply(code.toLatin1() + PanelTalkByte::ReplyEnd);
}

void PanelScreen::DoHMIEnables(const QString& flags)
{
    const std::optional<qint16> bits = RoundToInteger(Val(QStringLiteral("&H") + flags));
    if (!bits || !controls_)
        return;
    // The cast to quint16 stops a negative value from spreading its sign into higher bits before
    // the mask.
    controls_->ShowPanelTools(quint16(*bits) & PanelTools::All);
}

} // namespace morva
