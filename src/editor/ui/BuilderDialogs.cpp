#include "editor/ui/BuilderDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace morva {

namespace {

class QtBuilderDialogs : public BuilderDialogs {
public:
    QString OpenBuildScript(QWidget* parent) override
    {
        return open(parent, QStringLiteral("Build files (*.b1d *.B1D);;All files (*)"));
    }

    QString OpenTemplate(QWidget* parent) override
    {
        return open(parent, QStringLiteral("Template files (*.tp1 *.TP1);;All files (*)"));
    }

private:
    QString open(QWidget* parent, const QString& filter)
    {
        const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), lastFolder_, filter);
        if (!path.isEmpty())
            lastFolder_ = QFileInfo(path).absolutePath();
        return path;
    }

    QString lastFolder_;
};

BuilderDialogs*& installed()
{
    static BuilderDialogs* dialogs = nullptr;
    return dialogs;
}

} // namespace

BuilderDialogs& BuildDialogs()
{
    static QtBuilderDialogs qtDialogs;
    return installed() ? *installed() : qtDialogs;
}

void SetBuilderDialogs(BuilderDialogs* dialogs)
{
    installed() = dialogs;
}

} // namespace morva
