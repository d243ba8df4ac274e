#pragma once
// The page settings of the program's own paginated printing: a header ("&f" stands for the
// active editor window's caption), a footer ("&p" for the page number) and the margins in
// inches. The document list keeps them and start-up sets them; the program's printer takes the
// margins when it is made.
#include <QString>
#include <QStringList>

namespace morva {

struct PrintSettings {
    QString header;
    QString footer;
    double leftMargin = 0;
    double topMargin = 0;
    double rightMargin = 0;
    double bottomMargin = 0;
};

// Header "&f", footer "Page &p", margins left 0.75, top 1, right 0.75, bottom 1.
PrintSettings StartupPrintSettings();

// The title printed at the top of each page of a document: its file's name; for a document never
// saved, the name its window was given (the pre-processed text's "<name>_preprocessed.mvt"), or
// "Untitled" for a window captioned so.
QString PrintTitle(const QString& documentPath, const QString& caption);
// The file that printing to a file offers first: the document's own folder and name with
// ".pdf" in place of its extension; for a document never saved its title (above) with ".pdf" in
// place of its extension ("Untitled.pdf"), in the documents folder, or in the home folder when
// there is no documents folder.
QString DefaultPrintFile(const QString& documentPath, const QString& title, const QString& documentsFolder,
                         const QString& homeFolder);

// The lines as a window shows them on paper: the source tag that a generated or merged line
// carries far to the right, out of view (";", the tag mark, "L[..."), is left off with the blanks
// before it. False when no line carries one (the lines are then as they were).
bool LeaveOffLineTags(QStringList& lines);

} // namespace morva
