#pragma once
// The common error box, the fatal-internal-error message and opening documents and web
// addresses in their default programs.
#include <QString>
#include <QStringList>

class QObject;

namespace morva {

// The twelve titles the error box draws from, indexes 0 to 11.
const QStringList& ErrorTitles();

// The message as the error box shows it: with lineInfo set and a source line tag in
// currentLineText, the line and file the tag names are added after two line breaks.
QString ErrorBoxMessage(const QString& message, int lineInfo, const QString& currentLineText);

// Beeps and shows the error box modally with a title drawn at random; lineInfo non-zero adds the
// line and file that the tag of currentLineText (the source line read last) names.
void ErrorBox(const QString& message, int lineInfo = 0, const QString& currentLineText = QString());

// The text of the fatal-internal-error message for a check number.
QString FatalInternalErrorText(int code);
// Reports a failed internal check in a critical message box and returns; the caller carries on.
void FatalInternalError(int code);

// Opens a web address (http or https) or an existing document in its default program. Anything
// else, programs included, is refused with a message. Returns a value above 32 on success, 2 for
// a document that does not exist, 5 for a refused target, 31 when nothing could open it (a box
// says so).
long ShellOpen(const QString& target, QObject* owner = nullptr);

} // namespace morva
