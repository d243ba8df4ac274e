#pragma once
// DecodeIdentity: applies a board's identification record to the whole program. It sets the
// translator's program and page-0 sizes, the data-memory, register, timer, I/O, analog and
// non-volatile memory models (through BoardSetup, in a fixed order), the dialect, the board
// name and firmware version; it asks for 38400 baud when the board and the user allow it, marks
// the board identified and reports the board's run-time error once per connection, and a report
// once while the link stays up, however often the board is identified again meanwhile: of one
// error at many addresses two reports, and of a dialect it does not know one box (BoardReportsTold).
#include "comms/core/BoardSetup.h"
#include "comms/core/LinkServices.h"
#include "instructions/core/CurrentBoard.h"
#include "shell/core/startup/ProgramRun.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace morva {

// What the decoder shows in the communications window besides the link's buttons and caption.
class IdentityView {
public:
    virtual ~IdentityView() = default;
    // lblProgMemSize.
    virtual void ShowProgramMemorySize(const QString& text) = 0;
    // An "R" at the end of the caption, until the caption is next rebuilt.
    virtual void MarkNewBoard() = 0;
};

inline const QString UnknownDialectMessage = QStringLiteral(
    "This version of Morva/PC does not recognise the dialect used by the module you just connected. Procede with "
    "care! You should get the latest Morva/PC as soon as possible.");
// The line that ends the last box told of dialects the program does not know while the link
// stays up: how many, which, and that no more are shown.
inline QString UnknownDialectCountLine(int told, const QStringList& dialects)
{
    return QStringLiteral("(The module has now reported ") + QString::number(told) +
           QStringLiteral(" dialects that this version does not recognise while the link is up: ") +
           dialects.join(QStringLiteral(", ")) + QStringLiteral(". Further ones are not shown until the link is made again.)");
}
inline const QString NoDataMemoryMessage = QStringLiteral(
    "The module reports that it has no data memory. Its identification cannot be used: the module stays "
    "unidentified. Check the module and its firmware.");

// Whether a status answer's record comes from the board whose record was decoded: every byte
// that describes the board (its firmware, memories, I/O, timers, model, dialect and abilities)
// is the same. The state of its last run-time error (bytes 13 to 16) and its return stack (from
// byte 23 on) change as its program runs, and a record too short to decode says nothing.
bool SameBoardRecord(const QByteArray& identified, const QByteArray& record);

class BoardIdentityDecoder : public IdentityDecoder {
public:
    static constexpr int MinimumLength = 16;
    static constexpr int DataMemoryByte = 4;

    // setup: the parts of the program that a record sets up; board: the board name and dialect;
    // run: the program's, whose switches name the "RarOR" model and show the op code in a
    // run-time error report (none: no switches).
    BoardIdentityDecoder(IdentityView& view, BoardSetup& setup, TargetBoard& board, const ProgramRun* run = nullptr)
        : view_(view), setup_(setup), board_(board), run_(run)
    {
    }

    void DecodeIdentity(CommsLink& link, const QByteArray& record) override;

    int NewBoardFlag() const { return newBoardFlag_; }

private:
    void ReportRuntimeError(CommsLink& link, const QByteArray& record);
    void ReportUnknownDialect(CommsLink& link, int dialect);
    bool RefuseWithoutDataMemory(CommsLink& link, const QByteArray& record);
    template <typename Switch>
    bool runHas(const Switch& which) const
    {
        return run_ && run_->CommandLineHas(which);
    }

    IdentityView& view_;
    BoardSetup& setup_;
    TargetBoard& board_;
    const ProgramRun* run_;
    int newBoardFlag_ = 0;
};

} // namespace morva
