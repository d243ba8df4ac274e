#pragma once
// The generic panel message generators: fields given one per argument, fields matched by name
// against a message signature, and the trial of several signatures in turn.
//
// A signature is a sequence of positions, each ended by ":": an optional "!" (required), names
// separated by "|", an optional default in "<>" and an optional special treatment in "[]". The
// position named EV carries an event handler, sent to the panel as its event code.
#include <QString>

namespace morva {

class HashCodeWriter;

// The start item of a message: 01 and the letter.
QString HmiStartItem(const QString& letter);

// One field per argument (quotes removed); expectedCount -1 takes any number. 0 or -1 after
// the message.
int EmitFixedPanelMessage(HashCodeWriter& out, const QString& letter, const QString& arguments, int expectedCount,
                          const QString& functionName, qint32 sourceLine, const QString& fileTrace);

// Matches the arguments (positional, or all name:value) to the signature and writes the
// message. A failure leaves no output and no state behind; its message is shown only when
// `showErrors` is set. The letter "6" registers the connect event and writes no message.
int EmitNameValuePanelMessage(HashCodeWriter& out, const QString& letter, const QString& arguments,
                              const QString& signature, const QString& functionName, qint32 sourceLine,
                              const QString& fileTrace, qint32 cmdContext, qint32 funcContext, bool showErrors);

// Tries the signatures (separated by CR) in order; the first that matches is written.
int EmitPanelMessageVariants(HashCodeWriter& out, const QString& letter, const QString& arguments,
                             const QString& signatures, const QString& functionName, qint32 sourceLine,
                             const QString& fileTrace, qint32 cmdContext, qint32 funcContext);

} // namespace morva
