/*
 * Works out the status fields and the caption from the given state alone, keeping nothing between
 * calls.
 */
#include "editor/core/StatusBarTexts.h"

namespace morva {

StatusBarTexts UpdateStatusBar(const StatusBarInput& input)
{
    StatusBarTexts texts;
    // With no document, no window is read-only or running: the caption says so.
    texts.caption = ModeEdit;
    if (!input.anyDocumentOpen)
        return texts;

    texts.blank = false;
    // Running is tested before read-only, so a window that is both shows "Run"; the insert mode
    // counts only when neither holds.
    if (input.isRunning) {
        texts.insertText = QStringLiteral("Run");
        texts.caption = ModeRun;
        texts.opaque = true;
    } else if (input.readOnly) {
        texts.insertText = QStringLiteral("R/O");
        texts.caption = ModeReadOnly;
        texts.opaque = true;
    } else {
        texts.insertText = input.insertMode ? QStringLiteral("Ins") : QStringLiteral("Ovr");
        texts.caption = ModeEdit;
        texts.opaque = false;
    }

    texts.positionText = QStringLiteral("Line=") + QString::number(input.line + 1) + QStringLiteral(" Col=")
        + QString::number(input.column + 1);
    if (input.inTaskQueue)
        texts.positionText += QStringLiteral(" TaskWeavering");
    return texts;
}

} // namespace morva
