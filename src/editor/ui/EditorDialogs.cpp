#include "editor/ui/EditorDialogs.h"
#include "shell/ui/frmHello.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QPrintDialog>

namespace morva {

namespace {

const QString SourceFilter = QStringLiteral("Program files (*.MVT *.mvt);;All files (*)");

class QtEditorDialogs : public EditorDialogs {
public:
    QString OpenFile(QWidget* parent, const QString& startFolder, const QString& fileName, bool* readOnly) override
    {
        // A dialog of Qt's own, so that it can carry the open-as-read-only box.
        QFileDialog dialog(parent, QStringLiteral("Open"), startFolder, SourceFilter);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (!fileName.isEmpty() && !fileName.contains(u'*'))
            dialog.selectFile(fileName);
        auto* box = new QCheckBox(QStringLiteral("Open as &read-only"), &dialog);
        box->setObjectName(QStringLiteral("chkReadOnly"));
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        if (readOnly)
            *readOnly = box->isChecked();
        return dialog.selectedFiles().constFirst();
    }

    QString SaveFile(QWidget* parent) override
    {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), QString(), SourceFilter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }

    bool ChooseFont(QWidget* parent, QFont* font, const QColor&) override
    {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, *font, parent, QStringLiteral("Font"),
                                                  QFontDialog::MonospacedFonts);
        if (ok)
            *font = chosen;
        return ok;
    }

    bool ChooseColour(QWidget* parent, QColor* colour) override
    {
        const QColor chosen = QColorDialog::getColor(*colour, parent, QStringLiteral("Color"));
        if (!chosen.isValid())
            return false;
        *colour = chosen;
        return true;
    }

    bool Print(QWidget* parent, QPrinter* printer) override
    {
        QPrintDialog dialog(printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

    bool PrintSetup(QWidget* parent, QPrinter* printer) override
    {
        // The printer dialog without printing: the printer, its paper and its properties are
        // chosen here and the next Print starts from them.
        QPrintDialog dialog(printer, parent);
        dialog.setObjectName(QStringLiteral("printSetup"));
        dialog.setWindowTitle(QStringLiteral("Print Setup"));
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        for (auto* buttons : dialog.findChildren<QDialogButtonBox*>()) {
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
        }
        return dialog.exec() == QDialog::Accepted;
    }

    void About(QWidget* parent) override { ShowAbout(parent); }
};

EditorDialogs*& installed()
{
    static EditorDialogs* dialogs = nullptr;
    return dialogs;
}

} // namespace

EditorDialogs& Dialogs()
{
    static QtEditorDialogs qtDialogs;
    return installed() ? *installed() : qtDialogs;
}

void SetEditorDialogs(EditorDialogs* dialogs)
{
    installed() = dialogs;
}

} // namespace morva
