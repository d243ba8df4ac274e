/*
 * Reads the functions one by one, accepts TEST alone, and turns its arguments into tokens that are
 * then dropped. Only the end of the line reaches the writer, and a failure returns before that.
 */
#include "hash/core/HashTesting123.h"
#include "hash/core/HashArgFactory.h"
#include "hash/core/HashArgSplitter.h"
#include "hash/core/HashCodeWriter.h"
#include "hash/core/HashScanners.h"
#include "shell/core/services/ErrorBox.h"

namespace morva {

int doHashTesting123(HashCodeWriter& out, QString& theText, qint32 sourceLine, const QString& fileTrace)
{
    GenerationState& state = out.State();
    // Clears what an earlier command may have left in the shared state.
    state.OpenPrintPrefix.clear();
    state.PrintMergeAddress.clear();
    state.PanelByteCount = 0;

    while (!theText.isEmpty()) {
        QString arguments;
        const QString name = ExtractHashFunction(theText, arguments, out.State().EquSymbols());
        if (IsErrorMarked(name)) {
            ErrorBox(name.mid(1));
            return -1;
        }
        if (name.compare(QStringLiteral("TEST"), Qt::CaseInsensitive) != 0) {
            ErrorBox(QStringLiteral("This Hash function is either unkown or not permitted with this Hash command: ") + name);
            return -1;
        }
        HashArgArray& args = out.State().Args;
        int maxCount = 0;
        const int count = New_ExtractStringArgumentsByCommas(arguments, args, maxCount, state.NameValueForm);
        for (int i = 0; i < count; ++i) {
            QString argument = args[i].trimmed();
            // Each call must take at least one character off the argument; this is what ends the
            // loop. An empty argument makes no token.
            while (!argument.isEmpty())
                New_MakeHashArgTranslator(argument, TestingContext, 0, out.State().EquSymbols());
        }
    }
    out.EndLine(sourceLine, fileTrace);
    return 0;
}

} // namespace morva
