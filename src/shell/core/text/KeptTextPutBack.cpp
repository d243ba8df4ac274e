#include "shell/core/text/KeptTextPutBack.h"
#include "shell/core/text/FileReplacement.h"
#include "shell/core/text/StaleSideFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace morva {

namespace {

// Keeps the file's present text under a name of its own that nothing had (the name asked for, or
// "-2", "-3" ... after it), a file to read as the file is; 0 or the errno. *kept says where.
int keepPresentText(const QByteArray& text, const struct stat& file, QString* kept)
{
    QByteArray side;
    int failure = 0;
    const int out = MakeSideFile(*kept, &side, &failure);
    if (out < 0)
        return failure;
    failure = TakeGroupAndMode(out, file);
    for (qsizetype at = 0; failure == 0 && at < text.size();) {
        const ssize_t n = ::write(out, text.constData() + at, size_t(text.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            failure = n < 0 ? errno : ENOSPC;
        else
            at += n;
    }
    if (failure == 0 && ::fdatasync(out) != 0)
        failure = errno;
    if (::close(out) != 0 && failure == 0)
        failure = errno;
    if (failure == 0) {
        const QFileInfo asked(*kept);
        const QString taken = TakeFreeName(
            asked.path(), asked.fileName(), QString(),
            [&](const QString& free) { return RenameWithoutReplacing(side, QFile::encodeName(free)); }, &failure);
        if (!taken.isEmpty())
            *kept = taken;
    }
    if (failure != 0)
        ::unlink(side.constData());
    return failure;
}

} // namespace

bool PutBackKeptText(const CutOffSave& save, const QString& kept, QString* told)
{
    const auto say = [&](const QString& what, bool done) {
        if (told)
            *told = what;
        return done;
    };
    const QString file = ShownPath(save.file);
    const QString nothing = QStringLiteral(" Nothing was written to ") + file + u'.';
    // The file itself, when the name is a link to it.
    const QString real = QFileInfo(save.file).canonicalFilePath();
    const KeptFile reading(real.isEmpty() ? save.file : real);
    if (!reading.IsOpen())
        return say(file + QStringLiteral(" cannot be read now: ") + ReasonOf(reading.Error()) + u'.' + nothing, false);
    const std::optional<QByteArray> now = reading.Text();
    if (!now || *now != save.seen)
        return say(file + QStringLiteral(" has been changed since it was looked at.") + nothing, false);
    const KeptFile chosen(kept);
    const std::optional<QByteArray> text = chosen.Text();
    if (!text)
        return say(ShownPath(kept) + QStringLiteral(" cannot be read: ")
                       + ReasonOf(chosen.IsOpen() ? EFBIG : chosen.Error()) + u'.' + nothing,
                   false);
    // The file's present text first.
    QString present = save.present;
    if (const int failure = keepPresentText(*now, reading.Info(), &present))
        return say(QStringLiteral("The present text of ") + file + QStringLiteral(" cannot be kept: ")
                       + ReasonOf(failure) + u'.' + nothing,
                   false);
    // Written as any save is (a cut-off of this one is found as the others are), and only while the
    // file still holds what was seen, read again under the lock that every save in place takes.
    QString reason;
    FileReplacement writing(save.file);
    writing.OnlyOver(*now);
    writing.Write(*text);
    const bool written = writing.Commit(FileReplacement::Durability::OnDisk, &reason);
    if (!written && writing.Changed())
        return say(file + QStringLiteral(" has been changed since it was looked at.") + nothing
                       + QStringLiteral(" The text it had then is kept in ") + ShownPath(present) + u'.',
                   false);
    if (!written)
        return say(QStringLiteral("Unable to save ") + file + QStringLiteral("\r\n") + reason
                       + (reason.endsWith(u'.') ? QString() : QStringLiteral("."))
                       + QStringLiteral(" Its present text is kept in ") + ShownPath(present) + u'.',
                   false);
    // Carried out whole: the question ends.
    SettleCutOffSave(save);
    return say(ShownPath(kept) + QStringLiteral(" has been put back into ") + file
                   + QStringLiteral(". The text it had is kept in ") + ShownPath(present) + u'.',
               true);
}

bool AnswerCutOffSave(const CutOffSave& save, int answer, QString* told)
{
    if (told)
        told->clear();
    const QString kept = save.Chosen(answer);
    if (!kept.isEmpty())
        return PutBackKeptText(save, kept, told);
    // Kept as it is, or a notice read: that answer needs nothing more.
    if (save.endsWithAnswer)
        SettleCutOffSave(save);
    return true;
}

} // namespace morva
