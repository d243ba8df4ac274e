#include "editor/ui/EditorDialogs.h"
#include "shell/ui/frmHello.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QPrintDialog>

namespace morva {

namespace {

const QString SourceFilter = QStringLiteral("Program files (*.MVT *.mvt);;All files (*)");

bool slanted(const QString& family, const QString& style)
{
    return QFontDatabase::italic(family, style) || style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive)
        || style.contains(QLatin1String("Italic"), Qt::CaseInsensitive);
}

// The font with the name of the style it is drawn in. The font dialog finds a style by its name
// and, failing that, takes the first style of equal weight: for a family whose slanted style
// comes first (an "Oblique", which the font database does not call italic), an upright font
// would open slanted, and OK would make it so.
QFont withStyleName(QFont font)
{
    const QFontInfo drawn(font);
    const QString family = drawn.family();
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::weight(family, style) == drawn.weight() && slanted(family, style) == font.italic()) {
            font.setStyleName(style);
            break;
        }
    }
    return font;
}

} // namespace

QString QtEditorDialogs::OpenFile(QWidget* parent, const QString& startFolder, const QString& fileName, bool* readOnly)
{
    // A dialog of Qt's own, so that it can carry the open-as-read-only box.
    QFileDialog dialog(parent, QStringLiteral("Open"), folderToStartIn(startFolder), SourceFilter);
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
    return chosen(dialog.selectedFiles().constFirst());
}

QString QtEditorDialogs::SaveFile(QWidget* parent)
{
    return chosen(QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), folderToStartIn(QString()),
                                               SourceFilter, nullptr, QFileDialog::DontConfirmOverwrite));
}

bool QtEditorDialogs::ChooseFont(QWidget* parent, QFont* font, const QColor&)
{
    QFontDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Font"));
    // Fixed-pitch fonts only, unless the font given is one the system does not call
    // fixed-pitch: the dialog could not show it, and would open on another font.
    if (QFontDatabase::isFixedPitch(font->family()))
        dialog.setOptions(QFontDialog::MonospacedFonts);
    dialog.setCurrentFont(withStyleName(*font));
    // Should the dialog still open on a font of its own, OK with nothing changed keeps the
    // font given.
    const QFont opened = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (dialog.selectedFont() != opened) {
        // Weight and slant say the style from here on: a style name would outweigh them.
        *font = dialog.selectedFont();
        font->setStyleName(QString());
    }
    return true;
}

bool QtEditorDialogs::ChooseColour(QWidget* parent, QColor* colour)
{
    const QColor chosen = QColorDialog::getColor(*colour, parent, QStringLiteral("Color"));
    if (!chosen.isValid())
        return false;
    *colour = chosen;
    return true;
}

bool QtEditorDialogs::Print(QWidget* parent, QPrinter* printer, const QString& outputFile)
{
    QPrintDialog dialog(printer, parent);
    if (!outputFile.isEmpty()) {
        // The dialog's file box; the printer itself stays the one chosen last.
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            file->setText(outputFile);
    }
    return dialog.exec() == QDialog::Accepted;
}

bool QtEditorDialogs::PrintSetup(QWidget* parent, QPrinter* printer)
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

void QtEditorDialogs::About(QWidget* parent)
{
    ShowAbout(parent);
}

// A folder that the caller gives holds; without one, the folder a file was last chosen in,
// else the user's own folder (never the current folder, the program's own).
QString QtEditorDialogs::folderToStartIn(const QString& startFolder) const
{
    if (!startFolder.isEmpty())
        return startFolder;
    if (!lastFolder_.isEmpty() && QFileInfo(lastFolder_).isDir())
        return lastFolder_;
    return QDir::homePath();
}

QString QtEditorDialogs::chosen(const QString& file)
{
    if (!file.isEmpty())
        lastFolder_ = QFileInfo(file).absolutePath();
    return file;
}

} // namespace morva
