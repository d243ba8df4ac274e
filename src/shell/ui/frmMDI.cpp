#include "shell/ui/frmMDI.h"

#include <QMdiArea>

namespace morva {

frmMDI::frmMDI(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Morva32"));
    workspace_ = new QMdiArea(this);
    workspace_->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(workspace_);
    resize(1024, 720);
}

} // namespace morva
