/*
 * Supplies the Translate and Download commands with file names, image arithmetic and message
 * texts. TranslationFilesFor derives the result files from the document's path. Nvem0ByteCount
 * measures the data behind the code, and the two success texts take such a count to split the size
 * into code and data. They count differently: TranslateResultText takes the length of the image
 * with its header, TranslateAndGoText the size without it. The remaining functions build their
 * boxes from their arguments or from fixed text, and nothing is kept between calls.
 */
#include "editor/core/TranslateCommandTexts.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/NewLine.h"

#include <QDir>

namespace morva {

namespace {

// Bytes in front of the code in a board image. The size calculations below share this value, so a
// change alters the reported code sizes and the free Flash together.
constexpr int HeaderSize = 48;

QString n(qint64 value)
{
    return QString::number(value);
}

} // namespace

TranslationFilePaths TranslationFilesFor(const QString& documentPath, const QString& untitledFolder)
{
    QString base;
    if (documentPath.isEmpty() && untitledFolder.isEmpty())
        return {}; // no folder to write to
    // Only a document without a path uses the untitled folder. A saved one ignores it:
    // "/work/pump.mvt" gives "/work/pump.LST", "/work/pump_SYMBOLS.TXT" and "/work/pump.debug".
    if (documentPath.isEmpty())
        base = QDir(untitledFolder).filePath(QStringLiteral("Untitled"));
    else
        base = StripExtension(documentPath);
    return TranslationFilePaths{base + QStringLiteral(".LST"), base + QStringLiteral("_SYMBOLS.TXT"),
                                base + QStringLiteral(".debug")};
}

int Nvem0ByteCount(const QByteArray& image)
{
    // Bytes 46 and 47 are read below, so an image shorter than the header must leave here first.
    if (image.size() < HeaderSize)
        return 0;
    // The high byte comes first. The casts to quint8 matter because char may be signed, and a byte
    // of 128 or more would then turn the address negative.
    const int lastExecutable = (quint8(image.at(46)) << 8) | quint8(image.at(47));
    // The address counts from the start of the image, header included. With 160 bytes and a last
    // executable address of 119, bytes 120 to 159 lie behind it: 160 - 1 - 119 = 40. An address at
    // or past the last byte gives 0 or less, which is returned as 0.
    const qsizetype behind = image.size() - 1 - lastExecutable;
    return behind > 0 ? int(behind) : 0;
}

QString DialectArgument(int dialect)
{
    // The blank stands where a negative number has its sign: 3 becomes " 3" and -1 stays "-1".
    return dialect >= 0 ? u' ' + n(dialect) : n(dialect);
}

// The image length includes the header, so the header is taken off for the code size but not for
// the free Flash. An image of 160 bytes with 40 bytes of NVEM0 data is reported as 160 - 48 - 40 =
// 72 bytes of code.
QString TranslateResultText(int imageLength, int nvem0Bytes, qint32 programMemoryTop, qint32 unusedRam, bool usesNvPopByte)
{
    QString text;
    if (nvem0Bytes > 0)
        text = QStringLiteral("Your program translated to ") + n(imageLength - HeaderSize - nvem0Bytes)
            + QStringLiteral(" bytes of Morva code") + QStringLiteral(" and ") + n(nvem0Bytes)
            + QStringLiteral(" bytes of NVEM0 data.") + NewLine;
    else
        text = QStringLiteral("Your program translated to ") + n(imageLength - HeaderSize) + QStringLiteral(" bytes of Morva code. ");
    // The header and the NVEM0 data take up Flash too, so the whole image length is subtracted.
    text += NewLine + NewLine + QStringLiteral("You have ") + n(programMemoryTop - imageLength) + QStringLiteral(" bytes left in user Flash");
    text += NewLine + NewLine + QStringLiteral("There are ") + n(unusedRam) + QStringLiteral(" bytes of unused RAM left.") + NewLine + NewLine;
    text += QStringLiteral("The program will be saved to disk with the .b1n extension when you save your text (source) file.") + NewLine
        + QStringLiteral("That file will be automatically re-loaded when you in future open your .MVT program file in the editor.")
        + NewLine;
    if (usesNvPopByte) {
        text += NewLine + NewLine;
        // The empty last entry adds one more line break, which leaves a blank line below the
        // caution.
        for (const char* line : {"**** CAUTION ********************************************************",
                                 "       Your program uses NVPopByte instructions. Excessive use of this instruction can ",
                                 "       destroy your controller. and void the warranty",
                                 "       See controller documentation for non-volatile memory.",
                                 "*********************************************************************", ""})
            text += QLatin1String(line) + NewLine;
    }
    return text;
}

// The size excludes the header but includes the NVEM0 data, so only the data is taken off for the
// code size: 112 bytes with 40 of data give 72 bytes of code, the same as an image of 160 bytes
// gives in TranslateResultText.
QString TranslateAndGoText(int size, int nvem0Bytes, qint32 programMemoryTop)
{
    QString text;
    if (nvem0Bytes > 0)
        text = QStringLiteral("Your program translated to ") + n(size - nvem0Bytes) + QStringLiteral(" bytes of Morva code")
            + QStringLiteral(" and ") + n(nvem0Bytes) + QStringLiteral(" bytes of NVEM0 data.");
    else
        text = QStringLiteral("Your program translated to ") + n(size) + QStringLiteral(" bytes of Morva code. ");
    // The header is subtracted here because the size does not contain it. For a size of 112 the
    // result is the memory top less 160, which agrees with the figure of the other box.
    return text + QStringLiteral(" This leaves you ") + n(programMemoryTop - size - HeaderSize) + QStringLiteral(" bytes left in Flash")
        + NewLine + NewLine
        + QStringLiteral("The program will be saved to disk with the .b1n extension when you save your source (.MVT) file.") + NewLine
        + QStringLiteral("That file will be automatically re-loaded when you in future open your source file in the editor.") + NewLine
        + NewLine + QStringLiteral("Do you wish to see this message again this session.") + NewLine;
}

// The argument is placed right after "Before you can ", so it must be a verb phrase that completes
// that sentence.
QString ConnectionInstructionsText(const QString& what)
{
    const QStringList lines = {
        QStringLiteral("Before you can ") + what
            + QStringLiteral(" you must be connected to the controller. This requires the following steps."),
        QString(),
        QStringLiteral("  1. Electrically connect the controller to a serial port on your computer."),
        QStringLiteral("  2. Configure the serial port (menu File>Configure>Comm port)"),
        QStringLiteral("  3. Bring up the Module window (menu Window>Module or CTRL+M)"),
        QStringLiteral("  4. Click on the wide Connect button on the module window."),
        QStringLiteral("  5. See that the Connect button changes into 3 separate buttons and stays that way."),
        QString(),
        QStringLiteral("If the module window reverts to a large Connect button, the connection has failed. Re-check your serial "
                       "connection and cable, and ensure the board has power."),
        QString(),
        QStringLiteral("Hint: If you are using a normal serial (RS232) cable, make sure it is a \"straight through\", not a null "
                       "modem type."),
        QString(),
        QStringLiteral("Hint: If you are using a USB to serial adaptor, make sure the drivers are installed on your computer. Also, "
                       "you may have to try many COM port numbers before you find the right one. This is outside Morva's control."),
        QString(),
        QStringLiteral("Caution: When you click the Connect button, any program running in the Morva board will stop. Be very sure "
                       "that nothing dangerous can happen!"),
    };
    QString text;
    // Each entry gets its own line break, so the empty strings in the list become the blank lines
    // between the paragraphs.
    for (const QString& line : lines)
        text += line + NewLine;
    return text;
}

QString TranslateFirstText()
{
    return QStringLiteral("Before you can dowload your program to the controller you must translate it. ") + NewLine + NewLine
        + QStringLiteral("Menu: File>Translate for module") + NewLine;
}

QString EmptyProgramText()
{
    return QStringLiteral("Your program translated to 0 bytes of Morva code: there is nothing to download to the controller.") + NewLine
        + NewLine + QStringLiteral("Add some instructions to your program and translate it again.") + NewLine;
}

QString StaleImageQuestionText()
{
    return QStringLiteral("Your program text (source) has changed since you last translated it.") + NewLine + NewLine
        + QStringLiteral("Do you want to download the previously translated version?") + NewLine;
}

// Both dialect numbers are printed as they are, without the leading blank that DialectArgument
// adds.
QString IncompatibleDialectText(int boardDialect, int imageDialect)
{
    return QStringLiteral("The previously translated file is incompatible with the board. You must re-translate with a dialect "
                          "setting compatible with the board you are download")
        + QStringLiteral("ing to. If you have been sent a blind file by your supplier, please contact your supplier quoting this "
                         "message.")
        + NewLine + NewLine + QStringLiteral("Include the following information:") + NewLine + NewLine + QStringLiteral("Board dialect = ")
        + n(boardDialect) + NewLine + QStringLiteral("File dialect  = ") + n(imageDialect) + NewLine + NewLine;
}

QString DifferentDialectQuestionText(int imageDialect)
{
    QString text;
    // An image dialect of -1 is the "Anything goes" setting, where the box can suggest translating
    // again under the board's dialect. Other values get the general warning, and both ways end in
    // the same question.
    if (imageDialect == -1)
        text = QStringLiteral("The file you are attempting to download was translated with the dialect set to \"Anything goes\".")
            + QStringLiteral(" That is the default dialect setting, which is not neccesarily compatible with the board you are "
                             "connected to.")
            + QStringLiteral(" You may chose to procede with the download, or, now that Morva/PC has connected to your board and "
                             "read its dialect,")
            + QStringLiteral(" you may re-translate under that dialect setting and then download.") + NewLine + NewLine
            + QStringLiteral(" See the help file under Dialects for more information");
    else
        text = QStringLiteral("The module you are attempting to download to is not compatible with the dialect of the file you are "
                              "attempting to download. This means it may not work (depending on which instructions you have used "
                              "out of the dialect).")
            + NewLine;
    return text + NewLine + NewLine + QStringLiteral("Do you want to procede?");
}

// The argument `what` names the file within the sentence, so it needs no article or capital letter
// of its own.
QString ResultFileWarningText(const QString& what, const QString& path, const QString& reason)
{
    QString text = QStringLiteral("Your program translated, but the ") + what + QStringLiteral(" could not be written to ") + path
        + u'.';
    // Without a reason the box ends after the path's full stop, with no blank lines trailing
    // behind it.
    if (!reason.isEmpty())
        text += NewLine + NewLine + reason;
    return text;
}

} // namespace morva
