#pragma once
// Panel events: every handler a program names gets a one-byte event code (6 connect, 7 clock,
// the others 14 to 254 in order of first use), the code goes to the panel inside the message
// that defines the button or entry box, and a record of each new event tells the support code
// which code string, pointer and target to generate.
#include <QString>

namespace morva {

class HashCodeWriter;
struct HashGenerationState;

// What an event's reply carries after its code: nothing (04) or data (05, data, 04).
enum class EventReply { NoData = 4, Data = 5 };
// Data that the event task extracts before it calls the handler.
enum EventDataKind : qint32 { NoExtraction = 0, FloatExtraction = 1, Int8Extraction = 2 };

// The handler of the clock reply when SetRTCEvent names none: it sets the clock only.
QString BuiltInClockHandlerName();

// The code of a handler as a one-character text, registering it when it has none (kind
// PanelEvent::Connect asks for the connect code); "" after the exhaustion message.
QString AllocateEventCode(HashGenerationState& state, const QString& handler, int kind);
// The registered code of a handler; -1 when it has none.
int RegisteredEventCode(const HashGenerationState& state, const QString& handler);
// The print items of a code: "'E," for 14.
QString EventCodeItems(const QString& code);
// Appends a record when the last registration made a new entry.
void RecordHMIEvent(HashGenerationState& state, const QString& handler, const QString& label, qint32 kind,
                    const QString& codeItems, EventReply reply, qint32 sourceLine);
// The name and the next number of the translation's counter ("Conn0", "Conn1").
QString MakeUniqueName(HashGenerationState& state, const QString& name);

// Registers a handler for the fixed connect or clock code; "" on success, else the message
// (the handler has another code already, or another handler has this one). `functionName`
// names the hash function in the message.
QString RegisterFixedEvent(HashGenerationState& state, const QString& handler, int code, const QString& functionName);

// The event functions with positional arguments; 0, or -1 after the message.
int EmitButtonEvent(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace);
int EmitOldIntInputEvent(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace);
int EmitOldConnectEvent(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace);
int EmitSetRTCEvent(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace);

} // namespace morva
