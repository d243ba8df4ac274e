#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/BoxText.h"
#include "shell/core/text/LineTags.h"
#include "shell/core/text/NewLine.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QUrl>

namespace morva {

const QStringList& ErrorTitles()
{
    static const QStringList titles = {
        QStringLiteral("All is not well"),
        QStringLiteral("You have a problem"),
        QStringLiteral("Don't panic but.."),
        QStringLiteral("We have a problem, Housten!"),
        QStringLiteral("Oops!"),
        QStringLiteral("Hmm...."),
        QStringLiteral("Oh dear!"),
        QStringLiteral("A slight problem here"),
        QStringLiteral("I hate to say this but ..."),
        QStringLiteral("There's room for improvement here...."),
        QStringLiteral("You ought to know that ..."),
        QStringLiteral("No need for alarm. However ..."),
    };
    return titles;
}

namespace {

bool generatedLine(const LineTag& tag)
{
    if (tag.file == u"#Hash")
        return true;
    if (!tag.hasType)
        return false;
    const auto type = LineType(tag.type);
    return type == LineType::HashCode || type == LineType::HashGenerated || type == LineType::Preprocessor;
}

} // namespace

QString ErrorBoxMessage(const QString& message, int lineInfo, const QString& currentLineText)
{
    if (lineInfo == 0)
        return message;
    const LineTag tag = ReadLineTag(currentLineText);
    if (!tag.tagged)
        return message;

    // A tag that lacks a field keeps the caller's message, so the user still sees the error.
    if (!tag.hasLine && currentLineText.indexOf(QStringLiteral("L["), tag.textEnd) < 0)
        return message + NewLine + NewLine + QStringLiteral("Internal error 20140326-2. Please report to Morva");
    if (currentLineText.indexOf(QStringLiteral("F["), tag.textEnd) < 0)
        return message + NewLine + NewLine + QStringLiteral("Internal error 20140326-1. Please report to Morva");
    if (!tag.hasFile)
        return message;
    QString file = tag.file;
    const qsizetype sep = std::max(file.lastIndexOf(u'\\'), file.lastIndexOf(u'/'));
    if (sep >= 0)
        file = file.mid(sep + 1);

    // The number the editor shows for the line.
    QString shown = message + NewLine + NewLine + QStringLiteral("Error detected in line ")
        + QString::number(qMax(0, tag.EditorLineNumber())) + QStringLiteral(" of file ") + file;
    // A line that a hash command or the preprocessor wrote is not in the user's file as it
    // stands: its text tells which one it is.
    if (generatedLine(tag))
        shown += NewLine + QStringLiteral("The generated line is: ") + LineForBox(StripLineTag(currentLineText).simplified());
    return shown;
}

void ErrorBox(const QString& message, int lineInfo, const QString& currentLineText)
{
    const QStringList& titles = ErrorTitles();
    const QString title = titles.at(int(QRandomGenerator::global()->bounded(titles.size())));
    Beep();
    // What the box quotes of the user's text is cut, so that it comes up at once.
    const QString shown = TextForBox(ErrorBoxMessage(message, lineInfo, currentLineText));
    services().errorBox->Display(shown, 16, title);
}

QString FatalInternalErrorText(int code)
{
    return QStringLiteral("A fatal internal error has occurred. The error number is.") + QString::number(code) + NewLine
        + QStringLiteral("Please report this to Morva Dazudovo via our online support page, preferrably with details of the circumstances.")
        + NewLine;
}

void FatalInternalError(int code)
{
    MsgBox(FatalInternalErrorText(code), BoxCritical, QStringLiteral("Fatal internal error"));
}

namespace {

// Programs, scripts, shared libraries and desktop entries: files the desktop would run rather
// than show. Decided by the file's type and never by its execute bit, which every file on a
// FAT or NTFS stick carries.
bool isProgramFile(const QFileInfo& info)
{
    static const QStringList programSuffixes = {
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("msi"), QStringLiteral("scr"), QStringLiteral("pif"), QStringLiteral("vbs"),
        QStringLiteral("js"), QStringLiteral("jar"), QStringLiteral("sh"), QStringLiteral("desktop"),
        QStringLiteral("appimage"), QStringLiteral("run"), QStringLiteral("bin"), QStringLiteral("ps1"),
        QStringLiteral("so"),
    };
    if (programSuffixes.contains(info.suffix().toLower()))
        return true;
    QFile file(info.absoluteFilePath());
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(4);
        if (head.startsWith("#!") || head.startsWith("\x7f" "ELF"))
            return true;
    }
    static const char* const programTypes[] = {
        "application/x-executable", "application/x-sharedlib", "application/x-shellscript",
        "application/x-desktop", "application/x-ms-dos-executable",
    };
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    for (const char* name : programTypes) {
        if (type.inherits(QLatin1String(name)))
            return true;
    }
    return false;
}

// 42 when the desktop took the address; otherwise a box says that nothing could show it.
long openOrSayWhy(const QUrl& url, const QString& target)
{
    if (services().shell->OpenUrl(url))
        return 42;
    MsgBox(QStringLiteral("Unable to open ") + target + NewLine
               + QStringLiteral("No program to show it was found (a web browser, or a viewer for its type)."),
           BoxExclamation, QStringLiteral("Morva32"));
    return 31;
}

} // namespace

long ShellOpen(const QString& target, QObject*)
{
    const QString t = target.trimmed();
    const QUrl url(t);
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && url.isValid() && !url.host().isEmpty())
        return openOrSayWhy(url, target);

    const QFileInfo info(LocalPath(t));
    if (!t.isEmpty() && info.exists() && info.isFile() && !isProgramFile(info))
        return openOrSayWhy(QUrl::fromLocalFile(info.absoluteFilePath()), target);

    if (!info.exists() && scheme.size() <= 1) {
        MsgBox(QStringLiteral("Unable to open ") + target + NewLine + QStringLiteral("The file does not exist."),
               BoxExclamation, QStringLiteral("Morva32"));
        return 2;
    }
    MsgBox(QStringLiteral("Unable to open ") + target + NewLine
               + QStringLiteral("Only web pages (http or https) and documents can be opened from here, not programs."),
           BoxExclamation, QStringLiteral("Morva32"));
    return 5;
}

} // namespace morva
