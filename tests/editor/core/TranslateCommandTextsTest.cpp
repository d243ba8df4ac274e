// The result files of a translation, the NVEM0 count of an image and the message texts of the
// Translate and Download commands.
#include "editor/core/TranslateCommandTexts.h"
#include "shell/core/text/NewLine.h"

#include <gtest/gtest.h>

using namespace morva;

namespace {

// A board image of `code` code bytes and `nvem0` page-0 bytes behind them.
QByteArray image(int code, int nvem0)
{
    // The 46 zero bytes and the two appended next make a 48-byte header, so the code starts at
    // offset 48.
    QByteArray bytes(46, '\0');
    // Offset of the last code byte, counted from the start of the image and inclusive: 5 code
    // bytes fill 48 to 52, so this is 52.
    const int last = 48 + code - 1;
    // The offset is stored high byte first, in header bytes 46 and 47.
    bytes.append(char(last >> 8)).append(char(last & 0xFF));
    bytes.append(QByteArray(code, char(0x4A))).append(QByteArray(nvem0, char(1)));
    return bytes;
}

} // namespace

TEST(TranslateCommandTexts, ResultFilesLieBesideTheSourceOrInTheUntitledFolder)
{
    // With a source path given, the folder in the second argument must not show up in any of the
    // three results.
    TranslationFilePaths p = TranslationFilesFor(QStringLiteral("/home/u/my.progs/Lamp.mvt"), QStringLiteral("/tmp/M-1"));
    EXPECT_EQ(p.Listing, QStringLiteral("/home/u/my.progs/Lamp.LST"));
    EXPECT_EQ(p.Symbols, QStringLiteral("/home/u/my.progs/Lamp_SYMBOLS.TXT"));
    EXPECT_EQ(p.Debug, QStringLiteral("/home/u/my.progs/Lamp.debug"));
    // A dot in a folder name is no extension.
    EXPECT_EQ(TranslationFilesFor(QStringLiteral("/home/u/my.progs/Lamp"), QString()).Listing, QStringLiteral("/home/u/my.progs/Lamp.LST"));
    // An empty source path switches to the given folder and the base name Untitled.
    p = TranslationFilesFor(QString(), QStringLiteral("/tmp/Morva32-abc"));
    EXPECT_EQ(p.Listing, QStringLiteral("/tmp/Morva32-abc/Untitled.LST"));
    EXPECT_EQ(p.Symbols, QStringLiteral("/tmp/Morva32-abc/Untitled_SYMBOLS.TXT"));
    EXPECT_EQ(p.Debug, QStringLiteral("/tmp/Morva32-abc/Untitled.debug"));
}

TEST(TranslateCommandTexts, Nvem0BytesAreThoseBehindTheLastExecutableAddress)
{
    EXPECT_EQ(Nvem0ByteCount(image(5, 0)), 0);
    // The image has 48 + 5 + 7 = 60 bytes and its header says 52, so 60 - 53 = 7 bytes lie behind
    // the code.
    EXPECT_EQ(Nvem0ByteCount(image(5, 7)), 7);
    EXPECT_EQ(Nvem0ByteCount(image(0, 0)), 0); // 47 in the header: an empty program
    // There is no header to read here, and the count must still come out as 0.
    EXPECT_EQ(Nvem0ByteCount(QByteArray()), 0);
    // The expected text for 16 has a leading space, while -1 starts directly with its sign.
    EXPECT_EQ(DialectArgument(16), QStringLiteral(" 16"));
    EXPECT_EQ(DialectArgument(-1), QStringLiteral("-1"));
}

TEST(TranslateCommandTexts, TheResultBoxesDoTheirArithmetic)
{
    // The first argument is the whole image size, header included: 148 - 48 = 100 bytes of code.
    // The header also takes up Flash, so 65535 - 148 = 65387 bytes are left.
    EXPECT_EQ(TranslateResultText(48 + 100, 0, 65535, 200, false),
              "Your program translated to 100 bytes of Morva code. " + NewLine + NewLine + "You have 65387 bytes left in user Flash"
                  + NewLine + NewLine + "There are 200 bytes of unused RAM left." + NewLine + NewLine
                  + "The program will be saved to disk with the .b1n extension when you save your text (source) file." + NewLine
                  + "That file will be automatically re-loaded when you in future open your .MVT program file in the editor."
                  + NewLine);
    // The size now includes the data as well: 168 - 48 - 20 = 100 bytes of code, and 32767 - 168 =
    // 32599 bytes left.
    const QString withData = TranslateResultText(48 + 100 + 20, 20, 32767, 0, true);
    EXPECT_TRUE(withData.startsWith("Your program translated to 100 bytes of Morva code and 20 bytes of NVEM0 data." + NewLine + NewLine + NewLine
                                    + "You have 32599 bytes left in user Flash"));
    // Only the start and the end of this box are compared, so a change to the wording between them
    // would not fail here.
    EXPECT_TRUE(withData.endsWith("       See controller documentation for non-volatile memory." + NewLine
                                  + "*********************************************************************" + NewLine + NewLine));

    // Unlike in TranslateResultText, the first argument leaves out the header, yet the Flash
    // figure still counts it: 65535 - 100 - 48 = 65387.
    EXPECT_EQ(TranslateAndGoText(100, 0, 65535),
              "Your program translated to 100 bytes of Morva code.  This leaves you 65387 bytes left in Flash" + NewLine + NewLine
                  + "The program will be saved to disk with the .b1n extension when you save your source (.MVT) file." + NewLine
                  + "That file will be automatically re-loaded when you in future open your source file in the editor." + NewLine
                  + NewLine + "Do you wish to see this message again this session." + NewLine);
    // The 100 bytes include the 30 of data, which leaves 70 of code and the same Flash figure as
    // before.
    EXPECT_TRUE(TranslateAndGoText(100, 30, 65535)
                    .startsWith("Your program translated to 70 bytes of Morva code and 30 bytes of NVEM0 data. This leaves you 65387"));
}

TEST(TranslateCommandTexts, TheDownloadMessages)
{
    // The argument is placed in the middle of a sentence, after "Before you can", so it has to be
    // a verb phrase without a full stop.
    EXPECT_TRUE(ConnectionInstructionsText("download your translated program to the controller module")
                    .startsWith("Before you can download your translated program to the controller module you must be connected to "
                                "the controller. This requires the following steps." + NewLine + NewLine + "  1. Electrically"));
    // The board's dialect comes first and the file's second; two different numbers make a swap
    // show up.
    EXPECT_TRUE(IncompatibleDialectText(13, 16).endsWith("Board dialect = 13" + NewLine + "File dialect  = 16" + NewLine + NewLine));
    // Dialect -1 gets its own opening, which speaks of the file's setting; 5 gets the one about
    // the module.
    EXPECT_TRUE(DifferentDialectQuestionText(-1).startsWith(
        "The file you are attempting to download was translated with the dialect set to \"Anything goes\". That is"));
    EXPECT_TRUE(DifferentDialectQuestionText(5).startsWith("The module you are attempting to download to is not compatible"));
    EXPECT_TRUE(DifferentDialectQuestionText(5).endsWith(NewLine + NewLine + NewLine + "Do you want to procede?"));
}
