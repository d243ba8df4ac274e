#pragma once
// The main window's notices as a test sees them: the mnemonics named not simulated and the
// not-in-board banner's shows and hides, oldest first.
#include "shell/core/windows/MainWindowRequests.h"

#include <QList>
#include <QStringList>

namespace morva {

class RecordingMainWindowNotices : public MainWindowNotices {
public:
    void ReportNotSimulated(const QString& mnemonic) override { notSimulated.append(mnemonic); }
    void ShowNotInBoard(bool show) override { notInBoard.append(show); }

    QStringList notSimulated;
    QList<bool> notInBoard;
};

} // namespace morva
