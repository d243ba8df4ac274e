#pragma once
// The main window: it holds the editor windows in its workspace.
#include <QMainWindow>

class QMdiArea;

namespace morva {

class frmMDI : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMDI(QWidget* parent = nullptr);

    QMdiArea* Workspace() const { return workspace_; }

private:
    QMdiArea* workspace_;
};

} // namespace morva
