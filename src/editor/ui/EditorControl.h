#pragma once
// The editor control of an editor window (Text1): the code-editor component behind the features
// the editor windows, the translator and the simulator rely on. Text is one character per byte
// (Latin-1), lines, caret and selection, the highlighted line and the bookmarks as line marks,
// read-only and modified flags, font and numbered colours, the numbered editing commands, the
// hot keys, and reading and writing files byte for byte.
//
// The modified flag is the control's own: every change of the text sets it and only the program
// clears it (undoing an edit is a change too).
#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFont>
#include <QHash>
#include <optional>

class QTimer;

namespace morva {

class MorvaLexer;
struct FileRead;

class EditorControl : public QsciScintilla {
    Q_OBJECT
public:
    // The numbered editing commands.
    enum Command {
        CmdUndo = 129,
        CmdSelectAll = 137,
        CmdRedo = 139,
        CmdPaste = 140,
        CmdShowHighlightedLine = 151,
        CmdGotoLine = 168,
        CmdReplace = 169,
        CmdRepeatFind = 176,
        CmdFind = 178,
        CmdCut = 197,
        CmdCopy = 198,
        CmdToggleBookmark = 204,
        CmdOverwrite = 240,
        CmdInsert = 241,
    };

    explicit EditorControl(QWidget* parent = nullptr);
    ~EditorControl() override;

    // Lines, caret and selection (0-based lines and columns).
    int LineCount() const;
    QString GetLine(int line) const;        // without its line end
    QStringList GetLines() const;           // every line as GetLine gives it, read at once
    void GetSel(int* line, int* column) const; // the caret
    int GetLineNo() const;
    QString GetCurrentLine() const;
    QString WordAtCaret() const;

    // The read-only switch as the program set it (the component lifts it for a moment while the
    // program itself changes the text).
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    // The font with the control's own zoom applied.
    QFont Font() const;
    // A new font; the control's own zoom goes back to none.
    void SetFont(const QFont& font);
    // Colour 1: the margin's back colour; colour 4: the text colour.
    QColor GetColor(int number) const;
    void SetColor(int number, const QColor& colour);

    void ExecuteCmd(int command, int data = 0);
    void DeleteSel();
    bool WrapAutomatically() const;
    void SetWrapAutomatically(bool wrap);
    bool EnableColumnSel() const { return columnSel_; }
    void SetEnableColumnSel(bool enable);
    // Automatic wrapping breaks lines between words (the default) or anywhere.
    bool WrapWholeWords() const { return wrapWholeWords_; }
    void SetWrapWholeWords(bool wholeWords);
    // Selected text can be dragged to another place (the default).
    bool SelDragDropEnable() const { return dragDrop_; }
    void SetSelDragDropEnable(bool enable);

    // The selection as byte positions, start not after end.
    long SelectionStart() const;
    long SelectionEnd() const;
    // Searches the text between two byte positions (from after to: backwards) for the text,
    // byte for byte; the position of the hit and *foundEnd after it, or -1.
    long SearchText(const QString& text, long from, long to, bool matchCase, bool wholeWords, long* foundEnd);
    // Replaces the bytes between the positions; the position after the new text. Works whatever
    // the read-only switch says: callers check it.
    long ReplaceRange(long start, long end, const QString& text);
    // Selects the bytes between the positions and scrolls them into view.
    void SelectRange(long start, long end);

    // The highlighted line (the simulator's program counter); -1 for none.
    int HighlightedLine() const;
    void SetHighlightedLine(int line);
    // The same while a program runs: the line counts at once, its mark follows at the next frame.
    void SetHighlightedLineLater(int line);
    // The caret to the start of the line, nothing selected and the view left where it is: a
    // selection would be offered to other programs (on X11, a round trip to the server each time).
    void PlaceCaret(int line);
    // The same while a program runs: the line counts at once (GetSel and GetLineNo report it),
    // the caret follows at the next frame. Any other move of the caret drops it.
    void PlaceCaretLater(int line);
    // Forgets a caret placed for later (the caret is being moved otherwise).
    void DropPendingCaret() { laterCaret_.reset(); }
    // Brings the line into view at the next frame.
    void ShowLineLater(int line);
    // The caret, the mark and the view of the frame to come, now.
    void ShowPendingLine();
    // A number that changes with every change of the text (loading a file too).
    qint64 TextRevision() const { return revision_; }
    // The line that shows the highlight's mark; -1 for none.
    int MarkedLine() const;
    bool Bookmark(int line) const;
    void ToggleBookmark(int line);

    // The colouring language; the control does not own it.
    void SetLanguage(MorvaLexer* lexer);
    MorvaLexer* Language() const { return lexer_; }

    // The whole text as bytes, and replacing it without counting as an edit (no change event,
    // empty undo history, modified flag clear).
    QByteArray Bytes() const;
    void LoadBytes(const QByteArray& bytes);

    // Reads a program text into the control as ReadProgramText reads it (a file that is no
    // ordinary file, too large or not Latin-1 text is refused, named as `shown`); when it was not
    // read the text is unchanged.
    FileRead ReadFile(const QString& path, const QString& shown = QString());
    // Writes the text byte for byte through a save file: a failure leaves the old file whole.
    // clearUndo ends the undo history after a successful write.
    bool SaveFile(const QString& path, bool clearUndo, QString* error = nullptr);
    // The text as it stands is the saved text: the modified flag clears, and undoing back to
    // this text later reports BackToSavedText.
    void MarkSaved();

    // Text typed, pasted or dropped is Latin-1, as the file is: a character Latin-1 cannot hold
    // becomes "?". A paste or a drop reports such characters once, just after it
    // (CharactersReplaced); typed ones are kept until taken here, which a save does.
    QString TakeTypedReplacements();

signals:
    void Change();                          // after every change of the text
    void SelChange();                       // the caret or selection moved
    void SettingsChange();                  // the user changed the display (zoom) by the control's own means
    void KeyDown(int keyCode, int shiftState);
    void RegisteredCmd(int command);        // a hot key that no enabled menu item took
    void GotFocus();
    void SearchCommand(int command);        // 178 find, 169 replace, 176 repeat find
    void BackToSavedText();                 // undo or redo brought the text back to the saved text
    void CharactersReplaced(const QString& characters); // a paste or drop put "?" for these

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    // Files (and links) dragged over the control are not its to take: they go on to the main
    // window, which opens the files, as it does where no document is open.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void onModified(int position, int modificationType, const char* text, int length, int linesAdded, int line,
                    int foldLevelNow, int foldLevelPrev, int token, int annotationLinesAdded);
    void removeHotKeyBindings();
    void applyColours();
    void noteTyped(const QString& text);
    void sizeNumberMargin();

    MorvaLexer* lexer_ = nullptr;
    QTimer* frame_ = nullptr;           // the highlight's frame while a program runs
    std::optional<int> laterHighlight_; // the highlighted line whose mark is not yet shown
    std::optional<int> laterCaret_;     // the caret's line, the caret not yet moved there
    int laterView_ = -1;                // the line to bring into view at the frame; -1: none
    QFont font_;
    QHash<int, QColor> colours_;
    bool modified_ = false;
    qint64 revision_ = 0;
    bool loading_ = false;
    bool marking_ = false;
    bool columnSel_ = false;
    bool readOnly_ = false;
    bool wrapWholeWords_ = true;
    bool dragDrop_ = true;
    QString typedReplacements_;
};

} // namespace morva
