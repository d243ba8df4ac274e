#pragma once
// The editor's commands that turn a document into a board image and bring it to a board, apart
// from those of the editor window itself: Reload and Go, which reopens a program from its file
// and translates it (and sends it to the board and starts it when one is connected).
#include <QString>

namespace morva {

class DocumentList;

// The current editor window closes (its save question included; a cancelled close cancels the
// command), the file opens again with its companion image, and the window just opened is
// translated and sent when a board is connected, or translated with the result box when not.
void ReloadAndGo(DocumentList& documents, const QString& path);

} // namespace morva
