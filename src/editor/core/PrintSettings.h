#pragma once
// The page settings of the program's own paginated printing: a header ("&f" stands for the
// active editor window's caption), a footer ("&p" for the page number) and the margins in
// inches. The document list keeps them and start-up sets them; the program's printer takes the
// margins when it is made.
#include <QString>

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

// The title printed at the top of each page of a document: its file's name, "Untitled" for a
// document never saved.
QString PrintTitle(const QString& documentPath);
// The file that printing to a file offers first: the document's own folder and name with
// ".pdf" in place of its extension, or "Untitled.pdf" for a document never saved: in the
// documents folder, or in the home folder when there is no documents folder.
QString DefaultPrintFile(const QString& documentPath, const QString& documentsFolder, const QString& homeFolder);

} // namespace morva
