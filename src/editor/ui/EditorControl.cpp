#include "editor/ui/EditorControl.h"
#include "editor/core/HotKeys.h"
#include "editor/ui/MorvaLexer.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/TextFiles.h"
#include "shell/ui/WindowHelpers.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QDropEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace morva {

namespace {

constexpr int HighlightMarker = 1;
constexpr int BookmarkMarker = 2;
constexpr int MarkerMargin = 1;
constexpr int FrameMs = 16;

} // namespace

EditorControl::EditorControl(QWidget* parent)
    : QsciScintilla(parent)
{
    setObjectName(QStringLiteral("Text1"));
    // The text is the file's bytes, one character per byte.
    setUtf8(false);
    setEolMode(EolWindows);
    setTabWidth(8);

    font_ = QFont(QStringLiteral("Courier New"), 10);
    font_.setStyleHint(QFont::TypeWriter);
    QsciScintilla::setFont(font_);

    // The line numbers and the margin of the line marks.
    setMarginType(0, NumberMargin);
    sizeNumberMargin();
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, &EditorControl::sizeNumberMargin);
    setMarginType(MarkerMargin, SymbolMargin);
    setMarginWidth(MarkerMargin, 14);
    setMarginSensitivity(MarkerMargin, false);
    markerDefine(Background, HighlightMarker);
    setMarkerBackgroundColor(QColor(255, 255, 0), HighlightMarker);
    markerDefine(Circle, BookmarkMarker);
    setMarkerBackgroundColor(QColor(200, 0, 0), BookmarkMarker);
    setMarkerForegroundColor(QColor(128, 0, 0), BookmarkMarker);
    setMarginMarkerMask(MarkerMargin, (1 << HighlightMarker) | (1 << BookmarkMarker));
    setMarginMarkerMask(0, 0);

    removeHotKeyBindings();

    frame_ = new QTimer(this);
    frame_->setSingleShot(true);
    frame_->setInterval(FrameMs);
    connect(frame_, &QTimer::timeout, this, &EditorControl::ShowPendingLine);

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &EditorControl::onModified);
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this](int, int) { emit SelChange(); });
    connect(this, &QsciScintilla::selectionChanged, this, &EditorControl::SelChange);
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, &EditorControl::SettingsChange);
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, [this] {
        if (!loading_ && !marking_)
            emit BackToSavedText();
    });
}

EditorControl::~EditorControl()
{
    // The language belongs to the window; the control must not touch it after the window has
    // gone.
    if (lexer_)
        QsciScintilla::setLexer(nullptr);
}

void EditorControl::removeHotKeyBindings()
{
    // The control's own bindings of the hot keys go: those keys act through the menus only.
    for (QsciCommand* command : standardCommands()->commands()) {
        if (HotKeyCommandFor(command->key()))
            command->setKey(0);
        if (HotKeyCommandFor(command->alternateKey()))
            command->setAlternateKey(0);
    }
}

void EditorControl::onModified(int, int modificationType, const char*, int, int, int, int, int, int, int)
{
    if (!(modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    ++revision_;
    if (loading_)
        return;
    modified_ = true;
    emit Change();
}

int EditorControl::LineCount() const
{
    return lines();
}

QString EditorControl::GetLine(int line) const
{
    if (line < 0 || line >= lines())
        return QString();
    QString t = text(line);
    while (t.endsWith(u'\n') || t.endsWith(u'\r'))
        t.chop(1);
    return t;
}

QStringList EditorControl::GetLines() const
{
    // The control's own text (a byte a character: the control is in Latin-1 mode), cut at its
    // line ends (CR LF, LF or CR) straight into the lines: a read of each line through the
    // control costs a message and a copy apiece, and a copy of the whole text is not needed.
    const qsizetype size = SendScintilla(SCI_GETLENGTH);
    const char* data = size > 0 ? reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER)) : nullptr;
    QStringList out;
    out.reserve(lines());
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        out.append(QString::fromLatin1(data + start, i - start));
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    out.append(size > 0 ? QString::fromLatin1(data + start, size - start) : QString());
    return out;
}

void EditorControl::GetSel(int* line, int* column) const
{
    int l = 0;
    int c = 0;
    if (laterCaret_)
        l = *laterCaret_;
    else
        getCursorPosition(&l, &c);
    if (line)
        *line = l;
    if (column)
        *column = c;
}

int EditorControl::GetLineNo() const
{
    int line = 0;
    GetSel(&line, nullptr);
    return line;
}

QString EditorControl::GetCurrentLine() const
{
    return GetLine(GetLineNo());
}

QString EditorControl::WordAtCaret() const
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long start = SendScintilla(SCI_WORDSTARTPOSITION, static_cast<unsigned long>(pos), 1L);
    const long end = SendScintilla(SCI_WORDENDPOSITION, static_cast<unsigned long>(pos), 1L);
    if (end <= start)
        return QString();
    QByteArray word = bytes(int(start), int(end));
    if (word.endsWith('\0'))
        word.chop(1);
    return QString::fromLatin1(word);
}

QFont EditorControl::Font() const
{
    QFont f = font_;
    const int zoom = int(SendScintilla(SCI_GETZOOM));
    if (zoom != 0 && f.pointSizeF() > 0)
        f.setPointSizeF(qMax(1.0, f.pointSizeF() + zoom));
    return f;
}

void EditorControl::SetFont(const QFont& font)
{
    font_ = font;
    if (lexer_)
        lexer_->setFont(font_, -1);
    else
        QsciScintilla::setFont(font_);
    zoomTo(0);
    setMarginsFont(font_);
    sizeNumberMargin();
}

void EditorControl::sizeNumberMargin()
{
    // Five digits in the margin's own font as it is drawn (zoom included), and one digit's width
    // more for the space the control leaves before the number.
    const int digits = int(SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, "999999"));
    setMarginWidth(0, digits);
}

QColor EditorControl::GetColor(int number) const
{
    if (number == 4)
        return lexer_ ? lexer_->color(MorvaLexer::Default) : color();
    return colours_.value(number);
}

void EditorControl::SetColor(int number, const QColor& colour)
{
    colours_.insert(number, colour);
    applyColours();
}

void EditorControl::applyColours()
{
    if (colours_.contains(1))
        setMarginsBackgroundColor(colours_.value(1));
    if (colours_.contains(4)) {
        if (lexer_)
            lexer_->setColor(colours_.value(4), MorvaLexer::Default);
        else
            setColor(colours_.value(4));
    }
}

void EditorControl::ExecuteCmd(int command, int data)
{
    switch (command) {
    case CmdSelectAll:
        selectAll(true);
        break;
    case CmdOverwrite:
        setOverwriteMode(true);
        break;
    case CmdInsert:
        setOverwriteMode(false);
        break;
    case CmdUndo:
        undo();
        break;
    case CmdRedo:
        redo();
        break;
    case CmdCut:
        cut();
        break;
    case CmdCopy:
        copy();
        break;
    case CmdPaste:
        paste();
        break;
    case CmdGotoLine:
        if (data >= 0 && data < lines()) {
            laterCaret_.reset();
            setCursorPosition(data, 0);
            ensureLineVisible(data);
        }
        break;
    case CmdShowHighlightedLine:
        if (HighlightedLine() >= 0)
            ensureLineVisible(HighlightedLine());
        break;
    case CmdToggleBookmark:
        ToggleBookmark(GetLineNo());
        break;
    case CmdFind:
    case CmdReplace:
    case CmdRepeatFind:
        emit SearchCommand(command);
        break;
    default:
        break;
    }
}

void EditorControl::DeleteSel()
{
    removeSelectedText();
}

void EditorControl::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    setReadOnly(readOnly);
}

bool EditorControl::WrapAutomatically() const
{
    return wrapMode() != WrapNone;
}

void EditorControl::SetWrapAutomatically(bool wrap)
{
    setWrapMode(wrap ? (wrapWholeWords_ ? WrapWord : WrapCharacter) : WrapNone);
}

void EditorControl::SetWrapWholeWords(bool wholeWords)
{
    wrapWholeWords_ = wholeWords;
    if (WrapAutomatically())
        SetWrapAutomatically(true);
}

void EditorControl::SetSelDragDropEnable(bool enable)
{
    dragDrop_ = enable;
    // Without drops on its text area a dragged selection cannot land anywhere in the control.
    viewport()->setAcceptDrops(enable);
}

long EditorControl::SelectionStart() const
{
    return long(SendScintilla(SCI_GETSELECTIONSTART));
}

long EditorControl::SelectionEnd() const
{
    return long(SendScintilla(SCI_GETSELECTIONEND));
}

long EditorControl::SearchText(const QString& text, long from, long to, bool matchCase, bool wholeWords,
                               long* foundEnd)
{
    const QByteArray needle = text.toLatin1();
    if (needle.isEmpty())
        return -1;
    int flags = 0;
    if (matchCase)
        flags |= SCFIND_MATCHCASE;
    if (wholeWords)
        flags |= SCFIND_WHOLEWORD;
    SendScintilla(SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
    SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(from));
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(to));
    const long found =
        long(SendScintilla(SCI_SEARCHINTARGET, static_cast<unsigned long>(needle.size()), needle.constData()));
    if (found >= 0 && foundEnd)
        *foundEnd = long(SendScintilla(SCI_GETTARGETEND));
    return found;
}

long EditorControl::ReplaceRange(long start, long end, const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const bool wasReadOnly = isReadOnly();
    setReadOnly(false);
    SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(start));
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(end));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    setReadOnly(wasReadOnly);
    return start + long(bytes.size());
}

void EditorControl::SelectRange(long start, long end)
{
    laterCaret_.reset();
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), end);
    SendScintilla(SCI_SCROLLCARET);
}

void EditorControl::SetEnableColumnSel(bool enable)
{
    columnSel_ = enable;
    // Alt with the mouse or the arrow keys selects a rectangle while this is on.
    SendScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, enable ? 1L : 0L);
    SendScintilla(SCI_SETRECTANGULARSELECTIONMODIFIER, enable ? long(SCMOD_ALT) : 0L);
}

int EditorControl::HighlightedLine() const
{
    return laterHighlight_ ? *laterHighlight_ : MarkedLine();
}

int EditorControl::MarkedLine() const
{
    return markerFindNext(0, 1 << HighlightMarker);
}

void EditorControl::SetHighlightedLine(int line)
{
    laterHighlight_.reset();
    markerDeleteAll(HighlightMarker);
    if (line >= 0 && line < lines())
        markerAdd(line, HighlightMarker);
}

void EditorControl::SetHighlightedLineLater(int line)
{
    laterHighlight_ = line >= 0 && line < lines() ? line : -1;
    if (!frame_->isActive())
        frame_->start();
}

void EditorControl::PlaceCaret(int line)
{
    if (line < 0 || line >= lines())
        return;
    laterCaret_.reset();
    SendScintilla(SCI_SETEMPTYSELECTION, SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
}

void EditorControl::PlaceCaretLater(int line)
{
    if (line < 0 || line >= lines())
        return;
    laterCaret_ = line;
    if (!frame_->isActive())
        frame_->start();
}

void EditorControl::ShowLineLater(int line)
{
    laterView_ = line;
    if (!frame_->isActive())
        frame_->start();
}

void EditorControl::ShowPendingLine()
{
    frame_->stop();
    if (laterCaret_)
        PlaceCaret(*laterCaret_);
    if (laterHighlight_)
        SetHighlightedLine(*laterHighlight_);
    if (laterView_ >= 0 && laterView_ < lines())
        ensureLineVisible(laterView_);
    laterView_ = -1;
}

bool EditorControl::Bookmark(int line) const
{
    return (markersAtLine(line) & (1 << BookmarkMarker)) != 0;
}

void EditorControl::ToggleBookmark(int line)
{
    if (line < 0 || line >= lines())
        return;
    if (Bookmark(line))
        markerDelete(line, BookmarkMarker);
    else
        markerAdd(line, BookmarkMarker);
}

void EditorControl::SetLanguage(MorvaLexer* lexer)
{
    if (lexer_ == lexer)
        return;
    lexer_ = lexer;
    if (lexer_)
        lexer_->setFont(font_, -1);
    setLexer(lexer_);
    applyColours();
    sizeNumberMargin();
}

QByteArray EditorControl::Bytes() const
{
    const int length = int(SendScintilla(SCI_GETLENGTH));
    QByteArray all = bytes(0, length);
    if (all.size() > length)
        all.truncate(length);
    return all;
}

void EditorControl::LoadBytes(const QByteArray& content)
{
    const bool wasReadOnly = readOnly_;
    loading_ = true;
    setReadOnly(false);
    SendScintilla(SCI_CLEARALL);
    if (!content.isEmpty())
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(content.size()), content.constData());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    laterCaret_.reset();
    SendScintilla(SCI_GOTOPOS, 0UL);
    SetReadOnly(wasReadOnly);
    loading_ = false;
    modified_ = false;
}

FileRead EditorControl::ReadFile(const QString& path, const QString& shown)
{
    FileRead file = ReadProgramText(path, shown);
    if (file.read)
        LoadBytes(file.bytes);
    file.bytes.clear();
    return file;
}

bool EditorControl::SaveFile(const QString& path, bool clearUndo, QString* error)
{
    // A device, a named pipe or a folder is never replaced; a link to a file stays a link.
    if (!WriteBinaryFile(path, Bytes(), error))
        return false;
    if (clearUndo)
        SendScintilla(SCI_EMPTYUNDOBUFFER);
    return true;
}

void EditorControl::MarkSaved()
{
    marking_ = true;
    SendScintilla(SCI_SETSAVEPOINT);
    marking_ = false;
    modified_ = false;
}

void EditorControl::keyPressEvent(QKeyEvent* event)
{
    emit KeyDown(KeyCodeOf(event), ShiftStateOf(event));
    const int combined = int(event->modifiers() & ~Qt::KeypadModifier) | event->key();
    if (const int command = HotKeyCommandFor(combined)) {
        // A hot key that reached the control: its menu item is disabled, or it has none.
        event->accept();
        emit RegisteredCmd(command);
        return;
    }
    noteTyped(event->text());
    QsciScintilla::keyPressEvent(event);
}

void EditorControl::inputMethodEvent(QInputMethodEvent* event)
{
    noteTyped(event->commitString());
    QsciScintilla::inputMethodEvent(event);
}

void EditorControl::noteTyped(const QString& text)
{
    if (readOnly_)
        return;
    typedReplacements_ = CharactersOutsideLatin1(typedReplacements_ + text);
}

QString EditorControl::TakeTypedReplacements()
{
    return std::exchange(typedReplacements_, QString());
}

QByteArray EditorControl::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    // Told after the paste or drop has put the text in, never in the middle of it.
    const QString lost = CharactersOutsideLatin1(source->text());
    if (!lost.isEmpty() && !readOnly_) {
        auto* self = const_cast<EditorControl*>(this);
        QMetaObject::invokeMethod(self, [self, lost] { emit self->CharactersReplaced(lost); }, Qt::QueuedConnection);
    }
    return QsciScintilla::fromMimeData(source, rectangular);
}

namespace {

// A drag that carries a local file goes on to the main window, which opens the files: the
// control would insert the file's name, or nothing at all. True when the drag was passed on.
bool passedOn(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    if (std::none_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
        return false;
    event->ignore();
    return true;
}

// Any other drag is the control's, which inserts its text. The control takes a drag of links
// (a web link) for a list of addresses and inserts nothing: it gets their text instead, the
// text that came with them or else the addresses, one a line.
template <typename Event, typename Handler>
void handleAsText(Event* event, Handler handle)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls()) {
        handle(event);
        return;
    }
    QMimeData text;
    if (data->hasFormat(QStringLiteral("text/plain"))) {
        text.setText(data->text());
    } else {
        QStringList addresses;
        for (const QUrl& url : data->urls())
            addresses.append(url.toString());
        text.setText(addresses.join(u'\n'));
    }
    Event asText(event->position().toPoint(), event->possibleActions(), &text, event->buttons(), event->modifiers());
    handle(&asText);
    event->setDropAction(asText.dropAction());
    event->setAccepted(asText.isAccepted());
}

} // namespace

void EditorControl::dragEnterEvent(QDragEnterEvent* event)
{
    if (!passedOn(event))
        handleAsText(event, [this](QDragEnterEvent* e) { QsciScintilla::dragEnterEvent(e); });
}

void EditorControl::dragMoveEvent(QDragMoveEvent* event)
{
    if (!passedOn(event))
        handleAsText(event, [this](QDragMoveEvent* e) { QsciScintilla::dragMoveEvent(e); });
}

void EditorControl::dropEvent(QDropEvent* event)
{
    if (!passedOn(event))
        handleAsText(event, [this](QDropEvent* e) { QsciScintilla::dropEvent(e); });
}

void EditorControl::changeEvent(QEvent* event)
{
    QsciScintilla::changeEvent(event);
    // A run that ends gives the editor back: the caret and the highlight are where the run left
    // them before the user can act on the text.
    if (event->type() == QEvent::EnabledChange && isEnabled())
        ShowPendingLine();
}

void EditorControl::focusInEvent(QFocusEvent* event)
{
    QsciScintilla::focusInEvent(event);
    emit GotFocus();
}

} // namespace morva
