#pragma once
// The Open dialogs of the project builder: File > Build... of the main window ("*.b1d") and
// File > Edit template ... of the editor window ("*.tp1"). Both start in the folder the dialog
// had last. The program uses the Qt dialogs; tests install a scripted stand-in.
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

// The dialogs in force: the Qt dialogs unless a stand-in was installed.
BuilderDialogs& BuildDialogs();
// Installs a stand-in; null goes back to the Qt dialogs.
void SetBuilderDialogs(BuilderDialogs* dialogs);

} // namespace morva
