/*
 * Writes the display driver as program text, from tables of short line records that append formats
 * one by one. AppendViSiDriverBlocks decides from the state's flags which blocks the run needs and
 * adds them to the inserted code. The blocks depend on one another through labels: the form
 * routine calls the transmit routines, these wait on semaphores that the receiver block and the
 * last line define, and the receiver's ACK branch frees the next transmission. So the transmit
 * routines are never written without the receiver, while a run with only event handlers gets the
 * receiver without them.
 */
#include "hash/core/HashViSiDriver.h"
#include "hash/core/HashGeneration.h"
#include "shell/core/text/LineTags.h"
#include "shell/core/text/NewLine.h"

#include <initializer_list>

namespace morva {

namespace {

// One driver line: a label in column 1 ("L"), an instruction ("I": mnemonic, operand, comment,
// tab separated after eight blanks), or a comment or blank line as it stands ("C").
struct DriverLine {
    char kind;
    const char* a;
    // The empty default matters: lineText reads the first character of b and c without a null
    // test, so a left-out part must be an empty string and not a null pointer.
    const char* b = "";
    const char* c = "";
};

// "%P" in an operand stands for the display's port.
QString lineText(const DriverLine& line, const QString& port)
{
    QString text;
    switch (line.kind) {
    case 'L':
        text = QString::fromLatin1(line.a);
        if (*line.b)
            text += QStringLiteral("\t") + QString::fromLatin1(line.b);
        if (*line.c)
            text += QStringLiteral("\t\t") + QString::fromLatin1(line.c);
        break;
    case 'I':
        text = QStringLiteral("        ") + QString::fromLatin1(line.a);
        // A comment without an operand still gets the operand's tab, so YieldTask with only a
        // comment has two tabs before the semicolon and the comment stays in its column.
        if (*line.b || *line.c)
            text += QStringLiteral("\t") + QString::fromLatin1(line.b);
        if (*line.c)
            text += QStringLiteral("\t") + QString::fromLatin1(line.c);
        break;
    // Takes a alone, with its own blanks and labels, and ignores b and c; an empty a gives a blank
    // line.
    default:
        text = QString::fromLatin1(line.a);
        break;
    }
    // Replaces in the whole line, comments included, so %P must not appear in driver text for
    // another purpose. With port 2, the operand %P of iiChrPrintX becomes 2.
    return text.replace(QStringLiteral("%P"), port);
}

// The order of the records is part of the program: several routines fall through from one label
// into the next, so lines must not be sorted or regrouped.
void append(QString& code, std::initializer_list<DriverLine> lines, const QString& port)
{
    for (const DriverLine& line : lines)
        code += AddHashLineTag(lineText(line, port)) + NewLine;
}

// Writes an object message for the form type, with the form number taken from the X the caller
// left beneath the loaded values. Each __4D_SendCharX uses up the value above it, so the send
// without a LoadX reaches that number. The length 6 counts the five bytes sent here and the
// checksum. For form 2 the XOR runs '01, '0B, '09 and stays '09 through the two zero bytes, so '09
// goes out last.
void appendFormRoutine(QString& code, const QString& port)
{
    append(code,
           {
               {'C', ""},
               {'L', "__4D_SetFormX:"},
               {'I', "LoadX", "6", ";Bytes in the message I want to send"},
               {'I', "GoSub", "__4D_WaitForTxFlag", ";Wait for permission"},
               {'I', "GoSub", "__4D_TxReset", ";Reset the checksum"},
               {'I', "LoadX", "'01", ";Write_Obj command"},
               {'I', "GoSub", "__4D_SendCharX"},
               {'I', "LoadX", "'0A", ";Type of Object = Form"},
               {'I', "GoSub", "__4D_SendCharX"},
               {'I', "GoSub", "__4D_SendCharX", ";Original X = Form number"},
               {'I', "LoadX", "'00", ";Dummy value"},
               {'I', "GoSub", "__4D_SendCharX"},
               {'I', "LoadX", "'00", ";Dummy value"},
               {'I', "GoSub", "__4D_SendCharX"},
               {'I', "GoSub", "__4D_SendCS"},
               {'I', "Return"},
           },
           port);
}

// Sends one message at a time for callers on several tasks. __4D_WaitForTxFlag hands out tickets,
// so callers are served in order of arrival. It raises __4D_bNowServing only after the block flag
// is set and the buffer has room; the next caller then leaves the ticket loop but still waits for
// the flag, which keeps it off the shared checksum byte.
void appendTransmitRoutines(QString& code, const QString& port)
{
    // The wait tests three flags: __4D_sTimingAck, so that the previous message's timer has ended
    // before another is launched; __4D_sTxBlock, which the receiver clears on an ACK; and
    // __4D_sWaiting_to_Rx_a_5, set during NACK recovery. The timer clears __4D_sTxBlock itself
    // when no ACK comes, since otherwise one lost ACK would hold up all later messages. It clears
    // __4D_sTimingAck last, on both ways out.
    append(code,
           {
               {'C', ""},
               {'L', "__4D_TxCS:", "defByte", ";4D checksum is simply a longitudinal 8-bit XOR"},
               {'L', "__4D_TxReset:"},
               {'I', "SetMem", "__4D_TxCS,0"},
               {'I', "Return"},
               {'L', "__4D_SendCharX:"},
               {'I', "Push"},
               {'I', "Recall", "__4D_TxCS"},
               {'I', "XorM"},
               {'I', "Store", "__4D_TxCS"},
               {'I', "iiChrPrintX", "%P"},
               {'I', "Return"},
               {'L', "__4D_SendCS:"},
               {'I', "Recall", "__4D_TxCS"},
               {'I', "iiChrPrintX", "%P"},
               {'I', "Return"},
               {'C', ""},
               {'C', ";Tx allocation."},
               {'C', ";This sub runs on the caller's thread. There can be several instances running. Instance data is stored in processor registers."},
               {'C', ";"},
               {'C', ";Uses a ticket system just like in some shops."},
               {'C', ";Initially takes a ticket, then waits for its number to come up."},
               {'C', ";Then waits for and grabs the __4D_sTxBlock flag."},
               {'C', ";Finally wait until there's space in the Tx buffer for X characters."},
               {'C', ";The __4D_sTxBlock flag has a timeout. If it's been a stupid amount of time since it was set"},
               {'C', ";and it has not been cleared (by an Rx ACK), it gets cleared by the timer."},
               {'L', "__4D_bNowServing", "defBYTE"},
               {'L', "__4D_bTicket", "defBYTE"},
               {'L', "__4D_WaitForTxFlag:"},
               {'I', "YieldTask", "", ";Force a yield to reduce risk of going over 256 instruction limit"},
               {'I', "Recall", "__4D_bTicket", ";Take a ticket"},
               {'I', "XtoI", "", ";Keep ticket in I from now on"},
               {'I', "IncM", "__4D_bTicket", ";Prepare the next ticket for the next customer"},
               {'L', "__4D_WaitForTxFlag6:"},
               {'I', "ItoX", "", ";Get back ticket"},
               {'I', "Recall", "__4D_bNowServing"},
               {'I', "Compare"},
               {'I', "GoIfZ", "__4D_WaitForTxFlag5", ";g/ my number's up"},
               {'I', "YieldTask"},
               {'I', "GoTo", "__4D_WaitForTxFlag6"},
               {'L', "__4D_WaitForTxFlag5:"},
               {'I', "Pop", "", ";\"Please dispose of the ticket in the bin provided\""},
               {'L', "__4D_WaitForTxFlag7:"},
               {'I', "GoIfST", "__4D_sTimingAck,__4D_WaitForTxFlag4", ";Prevent more than 1 timer task being launched"},
               {'I', "RecallS", "__4D_sTxBlock"},
               {'I', "RecallS", "__4D_sWaiting_to_Rx_a_5"},
               {'I', "OR"},
               {'I', "GoIfF", "__4D_WaitForTxFlag2"},
               {'L', "__4D_WaitForTxFlag4:"},
               {'I', "YieldTask"},
               {'I', "GoTo", "__4D_WaitForTxFlag7"},
               {'C', ";Now no-one else can grab the Tx. Now I have to be sure there is room in the Tx buffer."},
               {'L', "__4D_WaitForTxFlag2:"},
               {'I', "SetS", "__4D_sTxBlock", ";Flag that Tx is busy"},
               {'I', "aCOMTx_Space", "%P", ";number of free bytes in Tx buffer"},
               {'I', "TestXgeY", "", "; does not pop its args off the stack"},
               {'I', "GoIfT", "__4D_WaitForTxFlag3"},
               {'I', "Pop", "", ";Get rid of the buffer space count, re-expose required byte count"},
               {'I', "YieldTask"},
               {'I', "GoTo", "__4D_WaitForTxFlag2"},
               {'L', "__4D_WaitForTxFlag3:"},
               {'I', "LaunchTask", "__4D_TxTimer"},
               {'I', "Pop", "", ";The Tx buffer space"},
               {'I', "Pop", "", ";Like a regular instruction: pop the argument"},
               {'I', "IncM", "__4D_bNowServing"},
               {'I', "Return", "", ";\"boing!\""},
               {'C', ""},
               {'C', ";Transient task to perform timeout on getting an ACK"},
               {'L', "__4D_sTimingAck", "defSEM"},
               {'L', "__4D_TxTimer:"},
               {'I', "SetS", "__4D_sTimingAck"},
               {'I', "MarkTime"},
               {'L', "__4D_TxTimer2:"},
               {'I', "YieldTask"},
               {'I', "GoIfSF", "__4D_sTxBlock,__4D_TxTimer3", ";g/ flag got reset, i.e. an ACK was received"},
               {'I', "LoopIfTiming", "50,__4D_TxTimer2"},
               {'C', ";Here we got no ACK in the timeout period. The best we can do is release the Tx and hope for the best"},
               {'I', "ClrS", "__4D_sTxBlock"},
               {'L', "__4D_TxTimer3:"},
               {'I', "ClrS", "__4D_sTimingAck"},
               {'I', "KillTask"},
           },
           port);
}

// Builds the task that reads what the display sends. The first byte of a message chooses the
// branch; object reports and event reports share one, which gathers four more bytes and the
// checksum. __4DViSi_GetRxChar folds each byte it reads into __4DViSi_RxCS, so the first byte is
// stored over it to start afresh, and the checksum byte of a good message brings the XOR to 0. For
// '07 '1E '00 '00 '01 that byte must be '18.
void appendReceiverTask(QString& code, const HashGenerationState& state)
{
    const QString& port = state.ViSiPort;
    // The four data bytes are defined in message order and used as pairs: the search compares two
    // bytes from __4DViSi_RxObj on, so __4DViSi_RxIndx must follow it, and the conversion reads
    // two from __4DViSi_MSData on. A timeout inside a message goes to __4DViSi_RxAbort, which
    // drops the part received and waits for a new first byte.
    append(code,
           {
               {'C', ""},
               {'C', ";============ 4DViSi receiver task ============================"},
               {'L', "_4DCmd_ACK", "EQU", "'06"},
               {'L', "_4DCmd_NACK", "EQU", "'15"},
               {'L', "_4DCmd_ReportObj", "EQU", "'05"},
               {'L', "_4DCmd_ReportEvent", "EQU", "'07"},
               {'I', "defBLOCK", "4", ";Rx message data"},
               {'L', "__4DViSi_RxObj", "defBYTE"},
               {'L', "__4DViSi_RxIndx", "defBYTE"},
               {'L', "__4DViSi_MSData", "defBYTE"},
               {'L', "__4DViSi_LSData", "defBYTE"},
               {'L', "__4DViSi_RxCS", "defBYTE", ";CheckSum"},
               {'L', "_4DFloatVar", "defFLOAT", ";debug only"},
               {'C', ""},
               {'L', "__4DViSi_RxAbort:"},
               {'L', "__tsk4DViSi_Rx:"},
               {'I', "GoSub", "__4DViSi_GetRxChar", ";Wait for the 1st character of a message."},
               {'I', "GoIfF", "__tsk4DViSi_Rx", ";Timeout - just keep looking for a 1st character"},
               {'I', "Push"},
               {'I', "Store", "__4DViSi_RxCS", ";Initialise the checksum"},
               {'I', "Push", "", ";Test the char"},
               {'I', "GoIfXEQ", "_4DCmd_ACK,__4DViSi_RxACK"},
               {'I', "Push"},
               {'I', "GoIfXEQ", "_4DCmd_NACK,__4DViSi_RxNACK"},
               {'I', "Push"},
               {'I', "GoIfXEQ", "_4DCmd_ReportObj,__4DViSi_RxReportObj"},
               {'I', "Push"},
               {'I', "GoIfXEQ", "_4DCmd_ReportEvent,__4DViSi_RxReportEvent"},
               {'L', "__4DViSi_RxACK"},
               {'I', "ClrS", "__4D_sTxBlock", ";Allow more Tx's"},
               {'I', "GoTo", "__tsk4DViSi_Rx"},
               {'C', ""},
               {'C', ";Wait for and return 1 character from Rx Buffer. Includes a 500mS timeout."},
               {'C', ";Updates the checksum (Saves code to do it at this low level)"},
               {'C', ";On return Y = the character"},
               {'C', ";          X = Flag, TRUE if all OK, FALSE if timeout"},
               {'L', "__4DViSi_GetRxChar:"},
               {'I', "MarkTime"},
               {'L', "__4DViSi_GetRxChar2:"},
               {'I', "YieldTask"},
               {'I', "aCOMRx_BufLen", "%P"},
               {'I', "GoIfNZ", "__4DViSi_GetRxChar3"},
               {'I', "LoopIfTiming", "50,__4DViSi_GetRxChar2"},
               {'I', "LoadX", "F", ";Failed"},
               {'I', "Return"},
               {'L', "__4DViSi_GetRxChar3:", "", ";Success"},
               {'I', "aCOMRx_ReadOne", "%P"},
               {'I', "Push", "", ";Update the Rx checksum"},
               {'I', "Recall", "__4DViSi_RxCS"},
               {'I', "XorM"},
               {'I', "Store", "__4DViSi_RxCS"},
               {'I', "LoadX", "T"},
               {'I', "Return"},
               {'C', ""},
               {'C', ";Attempted recovery from a Rx NACK."},
               {'C', ";The 4D protocol lacks framing and timeout, so it can hang up if anything goes wrong and it issues a NACK."},
               {'C', ";If I get a NACK, I try to recover by sending '00 characters with Pauses, until I receive a '05 back."},
               {'C', "; '00 '00 '00 '00 ... should eventually be parsed by 4D as a Read_Obj(0, 0). 4D will return a Report_Obj message,"},
               {'C', ";which is '05 Obj Indx MS LS CS. All I am interested in is the '05, so once I see that I just pause"},
               {'C', ";for a while to let the remaining characters arrive, flush the Rx buffer and (hopefully) resume normal operation."},
               {'C', ";During development this worked quite well, though it did once get so screwed up it had to be re-powered ."},
               {'L', "__4DViSi_RxNACK:"},
               {'L', "__4D_sWaiting_to_Rx_a_5:", "defSEM", ";Blocks user Tx if we are trying to recover from a NACK"},
           },
           port);
    // The user's handler runs before the recovery and must leave a flag in X: false skips the
    // recovery and goes back to listening, with __4D_sTxBlock left for the transmit timer to
    // release. Without a handler neither line is written and recovery starts at once.
    if (!state.ViSiNackHandler.isEmpty()) {
        code += AddHashLineTag(QStringLiteral("        GoSub\t") + state.ViSiNackHandler
                               + QStringLiteral("\t;Conditional code: only if a NACK handlker event is specified"))
            + NewLine;
        append(code, {{'I', "GoIfF", "__tsk4DViSi_Rx", ";g/ Event handler doesn't want automatic recovery"}}, port);
    }
    // Recovery sets both flags because the transmit timer may clear __4D_sTxBlock at its timeout
    // while zeros are still being sent; the timer leaves __4D_sWaiting_to_Rx_a_5 alone, so that
    // one keeps callers waiting. The loop repeats for as long as the search gives 255, and both
    // flags are cleared only after the flush.
    append(code,
           {
               {'I', "SetS", "__4D_sWaiting_to_Rx_a_5"},
               {'I', "SetS", "__4D_sTxBlock"},
               {'C', ";         On      1      ;Signal"},
               {'L', "__4DViSi_RxNACK2:"},
               {'I', "iiPrintText", "%P,0", ";0 is one byte that can be repeated and parsed out as a valid msg, READ_OBJ(0, 0)"},
               {'I', "Pause", "1"},
               {'I', "LoadX", "5"},
               {'I', "aCOMRx_FindXInBuf", "%P"},
               {'I', "GoIfXeq", "255,__4DViSi_RxNACK2", ";g/ if not received the desired '05"},
               {'I', "Pause", "10", ";Give 4D time to stop talking"},
               {'I', "aCOMRx_BufLen", "%P", ";Flush the Rx buffer"},
               {'I', "aCOMRx_DelXChars", "%P"},
               {'I', "ClrS", "__4D_sTxBlock"},
               {'I', "ClrS", "__4D_sWaiting_to_Rx_a_5"},
               {'C', ";       Off     1"},
               {'I', "GoTo", "__tsk4DViSi_Rx"},
               {'C', ""},
               {'L', "__4DViSi_RxReportObj:"},
               {'L', "__4DViSi_RxReportEvent:"},
               {'I', "GoSub", "__4DViSi_GetRxChar", ";Wait for the next character. Should be the Object type"},
               {'I', "GoIfF", "__4DViSi_RxAbort", ";Timeout"},
               {'I', "Store", "__4DViSi_RxObj"},
               {'I', "GoSub", "__4DViSi_GetRxChar", ";Wait for the next character. Should be the Object Index"},
               {'I', "GoIfF", "__4DViSi_RxAbort", ";Timeout"},
               {'I', "Store", "__4DViSi_RxIndx"},
               {'I', "GoSub", "__4DViSi_GetRxChar", ";Wait for the next character. Should be the MS byte of data"},
               {'I', "GoIfF", "__4DViSi_RxAbort", ";Timeout"},
               {'I', "Store", "__4DViSi_MSData"},
               {'I', "GoSub", "__4DViSi_GetRxChar", ";Wait for the next character. Should be the LS byte of data"},
               {'I', "GoIfF", "__4DViSi_RxAbort", ";Timeout"},
               {'I', "Store", "__4DViSi_LSData"},
               {'I', "GoSub", "__4DViSi_GetRxChar", ";Wait for the next character. Should be the checksum"},
               {'I', "GoIfMNZ", "__4DViSi_RxCS,__4DViSi_RxAbort", ";Checksum was updated by  __4DViSi_GetRxChar"},
               {'C', ";Now I have a fully parsed and checksummed object update. The data is in RAM @ __4DViSi_RxObj"},
               {'C', ";I am going to use iiStrFind2, which uses search strings of the form {length, data, data ..}"},
               {'I', "NVSetPtr", "__4D_Ev_Vectors"},
               {'I', "LoadI", "0"},
               {'I', "iiStrFind2", "__4DViSi_RxObj,2,1"},
               {'I', "FloatMem16U", "__4DViSi_MSData", ";Get the object data to W"},
               {'I', "GoSub", "__4DEvBranch", ";Run user's event handler"},
               {'I', "GoTo", "__tsk4DViSi_Rx"},
               {'L', "__4DEvBranch:"},
               {'I', "Branch"},
               {'I', "Target", "__4DEvNULL", ";Event not found"},
           },
           port);
    // These follow the not-found target in the order of registration, so the first registered
    // event takes the second place in the branch table. The order has to match that of the search
    // strings. Without events only the not-found target stands in the table.
    code += state.ViSiEventTargets + NewLine;
    append(code, {{'L', "__4DEvNULL:", "Return", ";The nothing to do case"}}, port);
}

} // namespace

// Call it after the last 4D function of the run, since it reads the flags as they stand, and only
// once, since a second call would add the same labels again.
void AppendViSiDriverBlocks(HashGenerationState& state)
{
    QString code;
    // The form routine calls the transmit routines. A port that can no longer be changed shows
    // that a sending function has been expanded, and its lines call them too.
    const bool transmit = state.ViSiSetFormWanted || !state.ViSiPortChangeable;
    if (state.ViSiSetFormWanted)
        appendFormRoutine(code, state.ViSiPort);
    if (transmit)
        appendTransmitRoutines(code, state.ViSiPort);
    // The transmit routines need the receiver for the ACK and for the semaphore
    // __4D_sWaiting_to_Rx_a_5. The second test adds runs that only register events, which send
    // nothing but still have to listen.
    const bool receiver = transmit || state.ViSiDriverWanted;
    if (receiver) {
        appendReceiverTask(code, state);
        state.TaskLaunchLines += AddHashLineTag(QStringLiteral("        LaunchTask      __tsk4DViSi_Rx    ;Inserted task to monitor 4D Rx"))
            + NewLine;
        state.ViSiReceiverWritten = true;
    }
    // The conversion in fWriteObj and fWriteObjW names only __4D_RAM0 but fills two bytes, so the
    // two definitions must stay adjacent and in this order.
    if (state.ViSiRamWanted)
        append(code,
               {
                   {'C', "        defBlock    2      ;RAM for 4D"},
                   {'C', "__4D_RAM0        defByte"},
                   {'C', "__4D_RAM1        defByte"},
               },
               state.ViSiPort);
    // The receiver clears this semaphore even in a run without transmit routines, so its
    // definition goes with the receiver.
    if (receiver)
        append(code, {{'C', "__4D_sTxBlock           defSEM          ;TRUE blocks Tx"}}, state.ViSiPort);
    state.InsertedCode += code;
}

} // namespace morva
