/*
 * Builds the iiPrintText lines that carry panel messages and estimates their size. The state
 * remembers the port of the last item and the open line's prefix, which decide whether an item
 * continues a line or starts one.
 */
#include "hash/core/HmiPrintItems.h"
#include "hash/core/HashCodeWriter.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/text/NewLine.h"

namespace morva {

namespace {

const QString LineStart = QStringLiteral("        ");

QString printPrefix(const HashGenerationState& state)
{
    return QStringLiteral("iiPrintText ") + state.HMIPort;
}

} // namespace

void doiiHMIPrintText(HashCodeWriter& out, const QString& address, const QString& item, qint32 sourceLine,
                      const QString& fileTrace)
{
    HashGenerationState& state = out.State();
    // A different remembered port means that no line can be continued, so a new one is opened
    // before the item is added.
    if (state.PrintMergeAddress != address) {
        state.OpenPrintPrefix = printPrefix(state);
        out.EmitCode(NewLine + LineStart + state.OpenPrintPrefix, sourceLine, fileTrace);
    }
    out.EmitCode(u',' + item, sourceLine, fileTrace);
    state.PrintMergeAddress = address;
}

void doiiHMIPrintTextIfRequired(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace)
{
    HashGenerationState& state = out.State();
    const QString prefix = printPrefix(state);
    if (state.OpenPrintPrefix == prefix)
        return;
    // The byte count restarts with the new line because the limit applies to each line.
    out.EmitCode(LineStart + prefix, sourceLine, fileTrace);
    state.OpenPrintPrefix = prefix;
    state.PanelByteCount = 0;
}

// 14 gives 'E and 254 gives 'FE.
QString HexByteItem(int byte)
{
    return u'\'' + QString::number(byte, 16).toUpper();
}

// "abc" with its quotes counts 3. 'E counts 2 although it sends one byte, so hex items are
// overestimated.
int PrintItemBytes(const QString& item)
{
    const QString text = item.trimmed();
    if (text.startsWith(u'"'))
        return int(text.size()) - 2;
    return int(text.size());
}

// Exactly 255 passes and 256 fails. The items are already written by then, so callers must act on
// the -1.
int CheckPanelByteCount(const GenerationState& state)
{
    if (state.PanelByteCount <= MaxPrintLineBytes)
        return 0;
    ErrorBox(QStringLiteral("You have exceeded the allowable number of ") + QString::number(MaxPrintLineBytes) + NewLine
             + QStringLiteral(" bytes in an output string generated in an HMI_Disp hash command.") + NewLine + NewLine
             + QStringLiteral("Please break the command down into smaller pieces."));
    return -1;
}

} // namespace morva
