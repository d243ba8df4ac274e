#include "editor/ui/Printing.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/EditorDialogs.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/Services.h"

#include <Qsci/qsciprinter.h>

#include <QObject>
#include <QWidget>

namespace morva {

namespace {

// Owns the printer for as long as its main window lives.
class PrinterKeeper : public QObject {
public:
    explicit PrinterKeeper(QObject* parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("programPrinter"));
    }
    QsciPrinter printer;
};

} // namespace

QsciPrinter& ProgramPrinter(QWidget* main)
{
    auto* keeper = main->findChild<PrinterKeeper*>(QStringLiteral("programPrinter"), Qt::FindDirectChildrenOnly);
    if (!keeper)
        keeper = new PrinterKeeper(main);
    return keeper->printer;
}

bool PrintDocument(frmNotePad* fallback)
{
    frmNotePad* window = Documents().Active();
    if (!window)
        window = fallback;
    if (!window)
        return false;
    QWidget* main = Documents().MainWindow();
    if (!main)
        main = window->window();
    QsciPrinter& printer = ProgramPrinter(main);
    printer.setDocName(window->windowTitle());
    if (!Dialogs().Print(main, &printer))
        return false;
    if (!printer.printRange(window->Text1)) {
        MsgBox(QString::fromLatin1(PrinterProblemMessage), vbExclamation, QStringLiteral("Morva32"));
        return false;
    }
    return true;
}

void ShowPrintSetup()
{
    if (QWidget* main = Documents().MainWindow())
        Dialogs().PrintSetup(main, &ProgramPrinter(main));
}

} // namespace morva
