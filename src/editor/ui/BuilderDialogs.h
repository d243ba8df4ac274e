#pragma once
// The Open dialogs of the project builder: File > Build... of the main window ("*.b1d") and
// File > Edit template ... of the editor window ("*.tp1"). Both start in the folder the dialog
// had last. The program hands the Qt dialogs to the document list (DocumentList::SetDialogs);
// tests hand it a scripted stand-in.
#include <QString>

class QWidget;

namespace morva {

class BuilderDialogs {
public:
    virtual ~BuilderDialogs() = default;
    // The chosen file, or empty on Cancel.
    virtual QString OpenBuildScript(QWidget* parent) = 0;
    virtual QString OpenTemplate(QWidget* parent) = 0;
};

class QtBuilderDialogs : public BuilderDialogs {
public:
    QString OpenBuildScript(QWidget* parent) override;
    QString OpenTemplate(QWidget* parent) override;

private:
    QString open(QWidget* parent, const QString& filter);

    QString lastFolder_;
};

} // namespace morva
