#pragma once
// The terminal's folder choice for its log files and its plain-number test.
#include <QString>

namespace morva {

// Shows the folder dialog on the initial folder; the chosen folder, or empty when cancelled.
// newStyle -1 asks for the resizable dialog with its own new-folder button.
QString BrowseForFolder(const QString& prompt, const QString& initialPath, int newStyle);

// True when the trimmed text is not empty and holds only digits and full stops.
bool IsDottedNumber(const QString& text);

} // namespace morva
