#include "editor/ui/Printing.h"
#include "editor/core/DocumentFields.h"
#include "editor/core/PrintSettings.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/EditorDialogs.h"
#include "editor/ui/MorvaLexer.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/services/Services.h"

#include <Qsci/qsciprinter.h>

#include <QDir>
#include <QFontMetrics>
#include <QObject>
#include <QPainter>
#include <QStandardPaths>
#include <QWidget>

#include <optional>

namespace morva {

namespace {

// The editor component's printing with the document's title at the top of each page.
class TitledPrinter : public QsciPrinter {
public:
    explicit TitledPrinter(const PrintSettings& s)
    {
        // Before start-up has set the page settings, the same margins as it sets.
        const bool set = s.topMargin > 0;
        setPageMargins(QMarginsF(set ? s.leftMargin : 0.75, set ? s.topMargin : 1, set ? s.rightMargin : 0.75,
                                 set ? s.bottomMargin : 1),
                       QPageLayout::Inch);
    }
    QString title;

    void formatPage(QPainter& painter, bool drawing, QRect& area, int) override
    {
        if (title.isEmpty())
            return;
        QFont font(QStringLiteral("Sans Serif"));
        font.setPointSize(10);
        font.setBold(true);
        const QFontMetrics metrics(font, painter.device());
        const int height = metrics.height();
        if (drawing) {
            painter.save();
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QRect(area.left(), area.top(), area.width(), height), Qt::AlignLeft | Qt::AlignVCenter,
                             title);
            painter.restore();
        }
        area.setTop(area.top() + height * 2);
    }
};

// Owns the printer for as long as its main window lives.
class PrinterKeeper : public QObject {
public:
    PrinterKeeper(QObject* parent, const PrintSettings& settings)
        : QObject(parent)
        , printer(settings)
    {
        setObjectName(QStringLiteral("programPrinter"));
    }
    TitledPrinter printer;
    // The file that Print Setup chose; Print keeps it while the printer still prints to it.
    QString setUpFile;
};

PrinterKeeper& keeperOf(QWidget* main, const DocumentList& documents)
{
    auto* keeper = main->findChild<PrinterKeeper*>(QStringLiteral("programPrinter"), Qt::FindDirectChildrenOnly);
    if (!keeper)
        keeper = new PrinterKeeper(main, documents.PageSettings());
    return *keeper;
}

} // namespace

QsciPrinter& ProgramPrinter(QWidget* main, const DocumentList& documents)
{
    return keeperOf(main, documents).printer;
}

bool PrintDocument(const DocumentList& documents, frmNotePad* fallback)
{
    frmNotePad* window = documents.Active();
    if (!window)
        window = fallback;
    if (!window)
        return false;
    QWidget* main = documents.MainWindow();
    if (!main)
        main = window->window();
    PrinterKeeper& keeper = keeperOf(main, documents);
    TitledPrinter& printer = keeper.printer;
    // The document's real path gives the title and the file offered: never the caption, which
    // is upper case and may carry the "*" of a change. A window never saved that the program
    // named prints under that name.
    const QString path = window->Document().Fields().Path;
    printer.title = PrintTitle(path, window->windowTitle());
    printer.setDocName(printer.title);
    const bool setUpFileHolds = !keeper.setUpFile.isEmpty() && printer.outputFileName() == keeper.setUpFile;
    const QString offered = setUpFileHolds
        ? QString()
        : DefaultPrintFile(path, printer.title, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                           QDir::homePath());
    if (!documents.Dialogs().Print(main, &printer, offered))
        return false;
    // Lines that carry a source tag out of view print from a copy without it, coloured and set in
    // the window's font.
    QStringList lines = window->Text1->GetLines();
    std::optional<MorvaLexer> copyLanguage;
    std::optional<EditorControl> copy;
    if (LeaveOffLineTags(lines)) {
        copyLanguage.emplace();
        if (const MorvaLexer* language = window->Text1->Language())
            copyLanguage->SetKeywordLists(language->Lists());
        copy.emplace();
        copy->SetFont(window->Text1->Font());
        copy->SetLanguage(&*copyLanguage);
        for (const int colour : {1, 4}) {
            if (const QColor shown = window->Text1->GetColor(colour); shown.isValid())
                copy->SetColor(colour, shown);
        }
        copy->LoadBytes(lines.join(QStringLiteral("\r\n")).toLatin1());
    }
    if (!printer.printRange(copy ? &*copy : window->Text1)) {
        MsgBox(QString::fromLatin1(PrinterProblemMessage), BoxExclamation, QStringLiteral("Morva32"));
        return false;
    }
    return true;
}

void ShowPrintSetup(const DocumentList& documents)
{
    if (QWidget* main = documents.MainWindow()) {
        PrinterKeeper& keeper = keeperOf(main, documents);
        if (documents.Dialogs().PrintSetup(main, &keeper.printer))
            keeper.setUpFile = keeper.printer.outputFileName();
    }
}

} // namespace morva
