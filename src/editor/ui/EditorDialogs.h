#pragma once
// The common dialogs of the editor: the File > Open dialog with its open-as-read-only box, the
// Save dialog, the editor font dialog (fixed-pitch fonts, no
// effects), the colour dialog, the print and printer set-up dialogs and the About box. The
// program hands the Qt dialogs to the document list (DocumentList::SetDialogs); tests hand it a
// scripted stand-in.
#include <QColor>
#include <QFont>
#include <QString>

class QPrinter;
class QWidget;

namespace morva {

class EditorDialogs {
public:
    virtual ~EditorDialogs() = default;
    // The chosen file, or empty on Cancel; *readOnly tells whether the box was ticked.
    virtual QString OpenFile(QWidget* parent, const QString& startFolder, const QString& fileName, bool* readOnly) = 0;
    // The chosen file, or empty on Cancel. It does not ask about replacing a file: the caller
    // knows which file the name will write and asks about that one.
    virtual QString SaveFile(QWidget* parent) = 0;
    // True when the user confirmed; *font holds the choice.
    virtual bool ChooseFont(QWidget* parent, QFont* font, const QColor& textColour) = 0;
    // True when the user confirmed; *colour holds the choice.
    virtual bool ChooseColour(QWidget* parent, QColor* colour) = 0;
    // The print dialog on the printer: true when the user chose to print. Printing to a file
    // offers outputFile unless it is empty (the printer's own file then).
    virtual bool Print(QWidget* parent, QPrinter* printer, const QString& outputFile) = 0;
    // The printer set-up dialog on the printer (which printer, its paper and properties; it
    // prints nothing): true when the user confirmed, and the printer then holds the choice.
    virtual bool PrintSetup(QWidget* parent, QPrinter* printer) = 0;
    // The About box, modal.
    virtual void About(QWidget* parent) = 0;
};

// The Qt dialogs. The Open and Save dialogs start in the folder a file was last chosen in.
class QtEditorDialogs : public EditorDialogs {
public:
    QString OpenFile(QWidget* parent, const QString& startFolder, const QString& fileName, bool* readOnly) override;
    QString SaveFile(QWidget* parent) override;
    bool ChooseFont(QWidget* parent, QFont* font, const QColor& textColour) override;
    bool ChooseColour(QWidget* parent, QColor* colour) override;
    bool Print(QWidget* parent, QPrinter* printer, const QString& outputFile) override;
    bool PrintSetup(QWidget* parent, QPrinter* printer) override;
    void About(QWidget* parent) override;

private:
    QString folderToStartIn(const QString& startFolder) const;
    QString chosen(const QString& file);

    QString lastFolder_;
};

} // namespace morva
