#pragma once
// The program's help. The help pages are not part of the program itself: a help request opens
// "help/<topic>.html" under the program folder in the default browser when that page exists,
// and otherwise does nothing; the Help menus' items then say so in a box. A context number is its own topic ("help/900.html"), the
// contents are "help/contents.html" and a keyword is its own topic ("help/MOVE.html").
#include <QString>

namespace morva {

// Context numbers of the help pages in use.
enum HelpContext : int {
    HelpClassicContents = 10,  // the editor's "Classic help file" (F1)
    HelpTutorial = 100,        // Help > Tutorial, the editor's Classic Tutorial
    HelpInstructions = 900,    // Help > Instructions (Ctrl+F1)
    HelpProducts = 3550,       // the editor's Products item
    HelpQuickLaneTutorial = 3820,
};

// The page a topic would open: the program folder + "/help/" + topic + ".html". Empty for a
// topic that could leave the help folder (a separator, a leading dot, a control character).
QString HelpPagePath(const QString& topic);

// Each returns true when a page was found and handed to the default browser.
bool HelpShowTopic(int context);
bool HelpShowContents();
// Leading and trailing blanks of the keyword are dropped; an empty keyword opens nothing.
bool HelpSearchKeyword(const QString& keyword);

// The Help menus' entries: as above, but a box says what is missing when nothing opens (the
// page, or a program to show it).
bool ShowHelpTopic(int context);
bool ShowHelpContents();
bool ShowInstructionsHelp();
bool ShowTutorialHelp();

} // namespace morva
