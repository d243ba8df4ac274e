#include "shell/core/text/SourceFileGate.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/KeptTextPutBack.h"

#include <QDir>
#include <QFileInfo>

namespace morva {

namespace {

// How long a reader waits for another copy's save of the file, or its question about one, to end.
constexpr qint64 WaitMs = 10000;

// Tells `waiting` of a wait from its start to its end.
class Waiting {
public:
    explicit Waiting(const std::function<void(bool)>& waiting) : waiting_(waiting)
    {
        if (waiting_)
            waiting_(true);
    }
    ~Waiting()
    {
        if (waiting_)
            waiting_(false);
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    const std::function<void(bool)>& waiting_;
};

// Waits until `done` answers true or the wait runs out, pumping events meanwhile; its last answer.
bool waitUntil(const std::function<void(bool)>& waiting, int pumpMs, const std::function<bool()>& done)
{
    if (done())
        return true;
    const Waiting shown(waiting);
    const qint64 end = services().clock->MonotonicMs() + WaitMs;
    while (services().clock->MonotonicMs() < end) {
        WaitForEvents(pumpMs);
        if (done())
            return true;
    }
    return false;
}

} // namespace

SourceFileGate::SourceFileGate(const QString& path, const QString& shown, std::function<void(bool)> waiting)
    : path_(path)
    , shown_(QDir::toNativeSeparators(shown.isEmpty() ? path : shown))
    , waiting_(std::move(waiting))
    , hold_(path)
{
    hold_.Release();
}

bool SourceFileGate::waitForHold()
{
    return waitUntil(waiting_, 50, [this] { return hold_.Take(); });
}

bool SourceFileGate::waitForQuestions(QList<CutOffSave>* found)
{
    return waitUntil(waiting_, 100, [&] {
        bool asked = false;
        *found = TellCutOffSaves(QFileInfo(path_).absoluteFilePath(), &asked);
        return !asked;
    });
}

bool SourceFileGate::Pass(Reader reader)
{
    refusal_.clear();
    const bool opening = reader == Reader::Opening;
    const QString notRead = opening ? QStringLiteral(" It was not opened, so that no half-written text is shown: ")
                                    : QStringLiteral(" It was not read, so that no half-written text is used: ");
    const QString beingSaved = shown_
        + QStringLiteral(" is being saved by another copy of the program (or written by another program that locks "
                         "it).")
        + notRead + (opening ? QStringLiteral("open it again") : QStringLiteral("try again"))
        + QStringLiteral(" once the save is done.");
    if (!waitForHold()) {
        refusal_ = beingSaved;
        return false;
    }
    // A save in place that a run of the program did not finish (it ended on the way) is told before
    // the file is read. Until the answer is carried out, every reader meets it again; a reader in
    // another copy waits meanwhile.
    hold_.Release();
    QList<CutOffSave> cutOff;
    if (!waitForQuestions(&cutOff)) {
        refusal_ = shown_
            + QStringLiteral(" was being saved when a run of the program ended, and another copy of the program is "
                             "asking what the file is to hold.")
            + notRead + (opening ? QStringLiteral("open it again") : QStringLiteral("try again"))
            + QStringLiteral(" once that question is answered.");
        return false;
    }
    for (const CutOffSave& save : std::as_const(cutOff)) {
        if (!opening) {
            // Told, and asked, at the file's next open; the saves of other files of its folder too.
            if (!save.unproved.isEmpty()) {
                QStringList beside;
                for (const QString& kept : save.unproved)
                    beside << ShownPath(kept);
                refusal_ = shown_ + QStringLiteral(" may be torn: ") + beside.join(QStringLiteral(" and "))
                    + (save.unproved.size() == 1 ? QStringLiteral(" beside it has the name of a text")
                                                 : QStringLiteral(" beside it have the names of texts"))
                    + QStringLiteral(" that the program keeps while it saves the file, and this user's copies of the "
                                     "program did not write ")
                    + (save.unproved.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"))
                    + QStringLiteral(" (another copy may have been saving the file when it ended). It was not read, so "
                                     "that no half-written text is used: look at it in the editor, and try again once "
                                     "those files are gone.");
                return false;
            }
            if (save.ofFile) {
                refusal_ = shown_
                    + QStringLiteral(" was being saved when a run of the program ended, before the save was whole. "
                                     "It was not read, so that no half-written text is used: open it in the editor, "
                                     "which asks what the file is to hold, and then try again.");
                return false;
            }
            continue;
        }
        QString told;
        const int answer
            = MsgBox(save.Question(), save.Buttons() | BoxExclamation, QStringLiteral("Morva32"), save.ButtonTexts());
        const bool done = AnswerCutOffSave(save, answer, &told);
        if (!told.isEmpty())
            MsgBox(told, done ? BoxInformation : BoxExclamation, QStringLiteral("Morva32"));
    }
    cutOff.clear();
    if (!waitForHold()) {
        refusal_ = beingSaved;
        return false;
    }
    return true;
}

FileRead ReadSourceText(const QString& path, const QString& shown)
{
    SourceFileGate gate(path, shown);
    if (!gate.Pass(SourceFileGate::Reader::Using)) {
        FileRead refused;
        refused.refusal = gate.Refusal();
        return refused;
    }
    return ReadProgramText(path, shown);
}

} // namespace morva
