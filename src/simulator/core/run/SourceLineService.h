#pragma once
// The source line service of a simulated document: it moves the current line (to the next line
// holding code, to a line number or to a labelled line) and splits the current line into a
// line record. The editor's requests 3, 4, 10 and 31 reach it.
#include "shell/core/windows/CallArgs.h"
#include "simulator/core/document/SimulatedDocument.h"
#include "simulator/core/run/SimulatorCodes.h"
#include "translator/core/TranslatorFlags.h"

#include <optional>
#include <vector>

namespace morva {

// The modes of the service, numbered as the editor's requests that reach them.
enum LineServiceMode : int {
    ServiceGotoLine = 3,
    ServiceParseCurrentLine = 4,
    ServiceGotoNextTextLine = 31,
};

// The results of the moves.
enum GotoResult : int {
    GotoMoved = 0,
    GotoBookmark = 1,  // moved onto a line that carries a bookmark
    GotoPastEnd = 2,   // no such line: the message is in element 1
    GotoBadLabel = -2, // a label that is not valid, missing or defined twice: message in element 1
};

class SourceLineService {
public:
    // translator: told the line read last, as the failing line's index.
    SourceLineService(SimulatedDocument& document, TranslatorFlags& translator);

    // Modes 0 to 2 do nothing (0); any other unknown mode is an internal error (-1).
    int Request(int mode, OneBasedStrings& record);

    // Element 1 (trimmed) says where: empty the next line holding code after the caret, a
    // number that line, anything else a label. On success the caret and the highlight are on
    // the new line.
    int GotoLine(OneBasedStrings& record);
    // As GotoLine with an empty element 1, stopping at the next line with any text.
    int GotoNextTextLine(OneBasedStrings& record);
    // Fills the record from the caret's line, which becomes the highlighted line: element 1 the
    // line number, 2 to 5 its fields, 9 the line count, 10 the raw text. The ParseLine result:
    // 0 code, 3 comment, 4 a lone "#", -2 a bad label ("Bad label" in element 1).
    int ParseCurrentLine(OneBasedStrings& record);

    // The line's text as the service read it last (read again when the document changed).
    const QString& LineText(int line);

private:
    // A line as read and split, kept until the text of the document changes.
    struct ReadLine {
        QString raw;
        bool holdsCode = false; // something is left once the comment is gone
        bool holdsText = false; // something is on the line (a bare comment mark is nothing)
        int result = 0;         // ParseLine's
        LineRecord fields;      // elements 1 (a bad label's message) to 5
    };
    const ReadLine& readLine(int line);

    int nextLine(OneBasedStrings& record, bool rawText);
    int arrive(int line);
    int pastEnd(OneBasedStrings& record);

    SimulatedDocument& document_;
    TranslatorFlags& translator_;
    // By line number, for the document's text revision in revision_; a document that cannot
    // tell its revision has each line read again and compared.
    std::vector<std::optional<ReadLine>> lines_;
    qint64 revision_ = -1;
    ReadLine outside_; // a line past the end, read as the document gives it
};

// The message of a move past the last line.
QString PastEndMessage();

} // namespace morva
