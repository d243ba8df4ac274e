/*
 * Unpacks a template into a data file and a program, then runs that program to generate or edit
 * text. SplitTemplate comes first: it writes both files to the work folder and returns the base
 * name, which RunEmit and StartEdit need to find the program again. The two path functions keep
 * the names the same on both sides. RunEmit waits for the program and reports whether its output
 * file appeared, while StartEdit lets it run on its own.
 */
#include "editor/core/TemplateProgram.h"
#include "editor/core/BuildScript.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/TextFiles.h"

#include <QFile>
#include <QProcess>

namespace morva {

QString TemplateProgramPath(const QString& base, const QString& workFolder)
{
    return workFolder + u'/' + base + QStringLiteral(".exe");
}

QString TemplateOutputPath(const QString& base, const QString& workFolder)
{
    return workFolder + u'/' + base + QStringLiteral(".mvt");
}

SplitResult SplitTemplate(const QString& templatePath, const QString& workFolder)
{
    SplitResult result;
    if (workFolder.isEmpty()) {
        // No work folder: nothing may be unpacked anywhere else.
        result.Status = TemplateSplit::CannotWrite;
        return result;
    }
    const FileRead file = ReadWholeFile(LocalPath(templatePath), FileKind::Template, templatePath);
    // The status keeps its initial value CannotOpen here, so only the refusal has to be filled in.
    if (!file.read) {
        result.Refusal = file.refusal;
        return result;
    }
    // The base names the unpacked files: the file name must have a "." with a name before it.
    const QString base = FileBaseName(templatePath);
    const QString fileName = LocalPath(templatePath).section(u'/', -1);
    if (base.isEmpty() || !fileName.contains(u'.')) {
        result.Status = TemplateSplit::NoExtension;
        return result;
    }
    const QByteArray& bytes = file.bytes;
    // The first zero byte is the divider, so the data cannot hold one while the program may. In a
    // file of 1000 bytes with its first zero at 200, bytes 0 to 199 are the data and bytes 201 to
    // 999 the program.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero < 0) {
        result.Status = TemplateSplit::NoProgram;
        return result;
    }
    const QString data = workFolder + u'/' + base + QStringLiteral(".dat");
    const QString program = TemplateProgramPath(base, workFolder);
    const auto cannotWrite = [&result](const QString& path, const QString& reason) {
        result.Status = TemplateSplit::CannotWrite;
        result.Failed = path;
        result.Reason = reason;
        return result;
    };
    QString reason;
    if (!WriteBinaryFile(data, bytes.left(zero), &reason))
        return cannotWrite(data, reason);
    if (!WriteBinaryFile(program, bytes.mid(zero + 1), &reason))
        return cannotWrite(program, reason);
    QFile made(program);
    if (!made.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return cannotWrite(program, made.errorString());
    result.Status = TemplateSplit::Done;
    result.Base = base;
    return result;
}

TemplateRunner::TemplateRunner()
    : Clock([] { return services().clock->MonotonicMs(); })
{
}

EmitResult TemplateRunner::RunEmit(const QString& base, const QString& workFolder) const
{
    // Success is judged at the end by whether this file exists, so one left from an earlier run
    // would be taken for new output.
    QFile::remove(TemplateOutputPath(base, workFolder));

    QProcess process;
    process.setWorkingDirectory(workFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(TemplateProgramPath(base, workFolder), {QStringLiteral("EMIT")});
    if (!process.waitForStarted())
        return EmitResult::CannotRun;

    // The program's end is awaited in slices, so that the time-out follows the clock. Each slice
    // sleeps in the event loop, which wakes when the program ends: the windows keep answering
    // meanwhile.
    const qint64 start = Clock();
    while (process.state() != QProcess::NotRunning) {
        // The time is checked once per slice, so the wait can overrun TimeoutMs by about one slice
        // of 50 ms. After the kill, the wait of at most 2 seconds lets the process end before the
        // QProcess object goes away.
        if (Clock() - start >= TimeoutMs) {
            process.kill();
            process.waitForFinished(2000);
            return EmitResult::TimedOut;
        }
        WaitForEvents(50);
        if (process.state() != QProcess::NotRunning)
            process.waitForFinished(0);
    }
    // The output file alone decides; the program's exit code plays no part.
    return QFile::exists(TemplateOutputPath(base, workFolder)) ? EmitResult::Generated : EmitResult::NotGenerated;
}

bool TemplateRunner::StartEdit(const QString& base, const QString& workFolder, const QString& templateFolder) const
{
    // The switch and the folder form a single argument, so blanks in the folder name do not split
    // it.
    return QProcess::startDetached(TemplateProgramPath(base, workFolder),
                                   {QStringLiteral("/P") + templateFolder}, workFolder);
}

} // namespace morva
