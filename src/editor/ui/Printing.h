#pragma once
// File > Print and File > Print Setup of the editor windows. The document prints through the
// editor component's own printing, with its colours, on the program's printer; the print dialog
// comes first. The printer is kept with the main window, so that what the set-up dialog chose
// holds for the next print.
class QWidget;
class QsciPrinter;

namespace morva {

class DocumentList;
class frmNotePad;

// The program's printer, kept by the main window (the window itself when it has no parent),
// made with the list's page settings.
QsciPrinter& ProgramPrinter(QWidget* mainWindow, const DocumentList& documents);

// Prints the main window's active editor window (the given window when none is active) after
// the print dialog. Cancel prints nothing; a printer that cannot be used is reported. True when
// the document was printed.
bool PrintDocument(const DocumentList& documents, frmNotePad* fallback);

// The printer set-up dialog on the program's printer; Cancel ends it silently. Nothing without a
// main window.
void ShowPrintSetup(const DocumentList& documents);

inline constexpr const char* PrinterProblemMessage = "There is a problem with the printer.";

} // namespace morva
