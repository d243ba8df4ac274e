#pragma once
// Program source files between disk and editor windows: opening a file into a new window (never
// two windows on one file), the File > Open dialog with its blind-file rule, the companion board
// image, saving under the document's own path or a new one, and the temporary folder.
#include "editor/core/DocumentPaths.h"

#include <QString>

namespace morva {

class DocumentList;
class frmNotePad;

// Opens the file in a new editor window of the list; -1 when opened, 0 otherwise. ".MVT" is added to a name
// without an extension. The companion ".b1n" beside it goes to the window's request 0. A file
// refused before it is opened leaves no window behind; one that could not be read keeps its empty
// window. A box that refuses the file names it as `shown` (with the extension added, when one
// was), else by its path.
int OpenSourceFile(DocumentList& documents, const QString& path, bool readOnly, const QString& shown = QString());

// The File > Open dialog, starting in the folder; the chosen file is opened, entered into the
// recent-file list, and checked for the blind-file mark.
void OpenWithDialog(DocumentList& documents, const QString& initialFolder);

// File > Open's blind-file rule on the window of the slot: a first line holding "BLIND FILE" (any
// case) makes the window read-only with a notice and disables its Translate for Module item.
void ApplyBlindFileRule(DocumentList& documents, int slot);

// The Save dialog; "" on Cancel, otherwise the name as chosen. When the file that the name will
// really write (the rule maps the chosen name to it: by default ".MVT" added to a name without
// any ".") exists, or a file whose name differs from it only in case, a box asks before it is
// replaced; No shows the dialog again, Yes to a name of another case gives the existing file.
using SavedPathRule = QString (*)(const QString& chosen);
QString AskSaveAsName(const DocumentList& documents, SavedPathRule written = SourcePathForSave);

// Writes the window's text to the path (".MVT" added to a name without any "."), ending its undo
// history; on success the window's file and caption become the path. Sets and returns the
// list's SaveFailed (EditorState): -1 when the write failed (the old file, the caption and the
// flags are then unchanged), 0 when it succeeded.
int SaveDocumentAs(frmNotePad* window, const QString& path);

// Tells the user that these characters, which Latin-1 cannot hold, were replaced by "?" (a box;
// nothing for "").
void ShowReplacedCharacters(const QString& characters);

// -1 when an open editor window other than the slot to skip (-1: skip none) holds the file, under
// this name or another that leads to it now (a symbolic or hard link): SameFilePath.
int IsFileOpenElsewhere(const DocumentList& documents, const QString& path, int skipSlot);

// Removes the process's temporary folder with what it holds; errors are ignored.
void DeleteTempFolder();

// The message boxes of opening and saving.
inline const QString OpenTwiceMessage =
    QStringLiteral("You already have a file of that name open. You can't open it twice.");
inline const QString ReplaceFileQuestion = QStringLiteral("%1 already exists.\r\nDo you want to replace it?");
inline const QString ReplaceFilesQuestion =
    QStringLiteral("These files already exist:\r\n%1\r\nDo you want to replace them?");
inline const QString ReplaceFileTitle = QStringLiteral("Confirm Save As");
inline const QString ReplacedCharactersTitle = QStringLiteral("Characters replaced");
inline const QString ReplacedCharactersMessage =
    QStringLiteral("A program file holds one byte per character (Latin-1), which has no place for: %1\r\n"
                   "Each of these was replaced by \"?\".");
inline const QString BlindFileMessage = QStringLiteral(
    "This is a \"Blind File\". That means you cannot edit or translate it. You can only download it to a Morva board.");

} // namespace morva
