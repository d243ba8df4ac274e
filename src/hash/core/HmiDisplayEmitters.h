#pragma once
// The generators of the panel functions that show a value or a text. A value that exists only
// when the board runs is printed by an instruction written between the message's start and end
// items, so that its output becomes the message's field.
#include <QString>

namespace morva {

class HashCodeWriter;

// The letter of the value messages of a command context: "@" for #HMI, "!" for #HMI_TRACE,
// "B" for #HMI_LOG; with `speech` context 3 gives "q" (OldSpeakNumb).
QString ValueLetter(qint32 cmdContext, bool speech = false);

// Each returns 0, or -1 after its message.
int EmitHexVar(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext);
int EmitHexDispX(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext);
int EmitUDispXFW(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext);
int EmitUDispXVW(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext);
int EmitFloatVar(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext);
int EmitFDispW(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext);
int EmitEnables(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace);
int EmitHBarOld(HashCodeWriter& out, const QString& letter, const QString& arguments, qint32 sourceLine,
                const QString& fileTrace);
int EmitPrint(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext);
// A message whose fields the argument tokens write; expectedCount -1 takes any number. With
// `noSeparators` all arguments make one field.
int EmitTokenPanelMessage(HashCodeWriter& out, const QString& letter, const QString& arguments, int expectedCount,
                          const QString& functionName, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext,
                          qint32 funcContext, bool noSeparators);
// The whole message as one print item around a data list ("'D,'A").
int EmitRawPanelMessage(HashCodeWriter& out, const QString& dataList, qint32 sourceLine, const QString& fileTrace,
                        qint32 cmdContext);

} // namespace morva
