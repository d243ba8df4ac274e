/*
 * Pins the wording, styles and return codes of the error boxes and of the call that opens files
 * and web pages. The real desktop is replaced by recorders reached through Doubles(), and each
 * test calls one function and then reads what was recorded. ErrorBox is recorded under errorBox,
 * while FatalInternalError and ShellOpen report under messages, so the two must be counted
 * separately. The recorders add up within a test, which is why counts here are running totals
 * unless a test clears them.
 */
#include "shell/core/services/ErrorBox.h"
#include "support/Doubles.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace morva;
using test::Doubles;

namespace {
// Builds a line the way a tagged one is laid out: text padded to 250 columns, then ";" at index
// 250, character 255 at index 251 and the fields from index 252. Here "    LOAD 5" has 10
// characters and gets 240 spaces.
QString taggedLine(const QString& fields)
{
    return QString("    LOAD 5").leftJustified(250, ' ') + ";" + QChar(255) + fields;
}
} // namespace

TEST(ErrorBoxMessage, LineSuffixFromTheSourceLineTag)
{
    const QString tagged = taggedLine("L[000012] T[0]  F[C:\\work\\main.MVT]");
    struct Case { int flag; QString line; QString shown; };
    // Flag 0 suppresses the suffix even when the tag is good. The file name is cut after the last
    // slash or backslash, so "C:\work\main.MVT" shows as "main.MVT". In the "#Hash" row the
    // generated text also loses its indentation and has each tab shown as one space.
    const Case cases[] = {
        {0, tagged, "Bad value"},
        {1, "    LOAD 5 ; no tag", "Bad value"},
        // The number is the one the editor shows: the preprocessor tags a line with its 0-based
        // index, the project builder (types 5 and 6) with its 1-based number.
        {1, tagged, "Bad value\r\n\r\nError detected in line 13 of file main.MVT"},
        {1, taggedLine("L[000007] T[1]  F[/home/u/inc.mvt]"), "Bad value\r\n\r\nError detected in line 8 of file inc.mvt"},
        {1, taggedLine("L[3] T[0]  F[plain.mvt]"), "Bad value\r\n\r\nError detected in line 4 of file plain.mvt"},
        {1, taggedLine("L[000007] T[6]  F[/home/u/part.mvt]"), "Bad value\r\n\r\nError detected in line 7 of file part.mvt"},
        // A generated line is named by its text: the support code ("#Hash"), code in place of a
        // hash line, and the preprocessor's own lines.
        {1, QString("        aCOMTx_Space\t3\t;free bytes").leftJustified(250, ' ') + ";" + QChar(255) + "L[000000] T[8]  F[#Hash]",
         "Bad value\r\n\r\nError detected in line 1 of file #Hash\r\nThe generated line is: aCOMTx_Space 3 ;free bytes"},
        {1, taggedLine("L[000004] T[3]  F[/home/u/main.mvt]"),
         "Bad value\r\n\r\nError detected in line 5 of file main.mvt\r\nThe generated line is: LOAD 5"},
        {1, taggedLine("L[000000] T[9]  F[BaseFile]"),
         "Bad value\r\n\r\nError detected in line 1 of file BaseFile\r\nThe generated line is: LOAD 5"},
        // A tag without its closing bracket leaves the message as it is.
        {1, taggedLine("L[000012] T[0]  F[C:\\work\\main.MVT"), "Bad value"},
        // A tag that lacks a field keeps the message and adds the internal error.
        {1, taggedLine("T[0]  F[main.MVT]"), "Bad value\r\n\r\nInternal error 20140326-2. Please report to Morva"},
        {1, taggedLine("L[000012] T[0]"), "Bad value\r\n\r\nInternal error 20140326-1. Please report to Morva"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorBoxMessage("Bad value", c.flag, c.line), c.shown) << c.line.right(40).toStdString();
}

TEST(ErrorBox, BeepsAndShowsWithATitleFromTheTwelve)
{
    // The size is checked with ASSERT because at(4) on a shorter list would be out of range.
    ASSERT_EQ(ErrorTitles().size(), 12);
    EXPECT_EQ(ErrorTitles().at(4), "Oops!");
    ErrorBox("Bad value", 1, taggedLine("L[000012] T[0]  F[C:\\work\\main.MVT]"));
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(Doubles().errorBox.shown.at(0).text, "Bad value\r\n\r\nError detected in line 13 of file main.MVT");
    EXPECT_EQ(Doubles().errorBox.shown.at(0).style, 16);
    EXPECT_EQ(Doubles().sounds.beeps, 1);

    QSet<QString> titles;
    // If the titles are drawn evenly, one given title stays out of 600 draws with a chance of
    // (11/12)^600, about 2 in 10^23, so demanding all twelve does not make the test flaky.
    for (int i = 0; i < 600; ++i)
        ErrorBox("x");
    // Goes over 601 boxes, since the one shown before the loop is still recorded.
    for (const auto& box : Doubles().errorBox.shown) {
        EXPECT_TRUE(ErrorTitles().contains(box.title));
        titles.insert(box.title);
    }
    EXPECT_EQ(titles.size(), 12);
}

TEST(FatalInternalError, ReportsInACriticalBoxAndReturns)
{
    // Reaching the next line is itself part of the test: the call has to return instead of ending
    // the process.
    FatalInternalError(42);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    const auto& box = Doubles().messages.boxes.at(0);
    EXPECT_EQ(box.text,
              "A fatal internal error has occurred. The error number is.42\r\n"
              "Please report this to Morva Dazudovo via our online support page, preferrably with details of the circumstances.\r\n");
    EXPECT_EQ(box.style, 16);
    EXPECT_EQ(box.title, "Fatal internal error");
}

// Documents open whatever their execute bit says (every file on a FAT or NTFS stick has it);
// programs, scripts, shared libraries and desktop entries are refused by their type.
TEST(ShellOpen, DecidesByTheFilesTypeNotByItsExecuteBit)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        bool executeBit;
        bool opens;
    };
    // The ELF literal is split after \x7f because the E that follows is a hex digit and would be
    // taken into the escape. The explicit length of 8 keeps the closing zero byte, and 56 more
    // zeros bring the file to 64 bytes.
    const Row rows[] = {
        {"notes.txt", "plain text\r\n", true, true},
        {"PROG.MVT", "Start: GoTo Start\r\n", true, true},
        {"README", "no extension at all\n", true, true},
        {"page.html", "<html><body>hello</body></html>\n", true, true},
        {"tool", "#!/bin/sh\necho hi\n", false, false},
        {"tool.py", "#!/usr/bin/python3\nprint(1)\n", true, false},
        {"program", QByteArray("\x7f" "ELF\x02\x01\x01\0", 8) + QByteArray(56, '\0'), true, false},
        {"libthing.so", QByteArray("\x7f" "ELF\x02\x01\x01\0", 8) + QByteArray(56, '\0'), false, false},
        {"launcher", "[Desktop Entry]\nType=Application\nExec=/bin/true\n", false, false},
        {"setup.exe", "MZ", false, false},
    };
    auto& shell = Doubles().shell;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = test::TestHome() + "/open-" + row.name;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(row.bytes);
        // Closing flushes the buffered bytes, so ShellOpen finds the full content on disk when it
        // judges the type.
        f.close();
        if (row.executeBit)
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        // Both recorders are emptied for each row, so the checks below see this row's effects
        // alone.
        shell.opened.clear();
        Doubles().messages.boxes.clear();
        if (row.opens) {
            // A result above 32 means the file was handed on for opening; 5 means it was refused,
            // with one box shown and nothing opened.
            EXPECT_GT(ShellOpen(path), 32);
            EXPECT_EQ(shell.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        } else {
            EXPECT_EQ(ShellOpen(path), 5);
            EXPECT_TRUE(shell.opened.isEmpty());
            EXPECT_EQ(Doubles().messages.boxes.size(), 1);
        }
    }
}

TEST(ShellOpen, OpensWebPagesAndDocumentsButNoPrograms)
{
    auto& shell = Doubles().shell;
    EXPECT_GT(ShellOpen("https://example.invalid/morva32_dl.htm"), 32);
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened.at(0).toString(), "https://example.invalid/morva32_dl.htm");

    const QString doc = test::TestHome() + "/readme.txt";
    {
        // The inner block ends the QFile's life, which writes and closes the file before ShellOpen
        // looks at it.
        QFile f(doc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("hello");
    }
    EXPECT_GT(ShellOpen(doc), 32);
    EXPECT_EQ(shell.opened.last(), QUrl::fromLocalFile(doc));

    const QString program = test::TestHome() + "/tool.sh";
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    const int before = shell.opened.size();
    EXPECT_EQ(ShellOpen(program), 5);
    // A local file is accepted as a plain path, but not as a file: URL; of the schemes tried here
    // only http and https get through.
    EXPECT_EQ(ShellOpen("file:///etc/passwd"), 5);
    EXPECT_EQ(ShellOpen("javascript:alert(1)"), 5);
    EXPECT_EQ(ShellOpen(test::TestHome() + "/missing.txt"), 2);
    EXPECT_EQ(shell.opened.size(), before);
    // Three refusals and the missing file make four boxes, so the two successful opens before them
    // showed none.
    EXPECT_EQ(Doubles().messages.boxes.size(), 4);

    // With no browser the user is told, not left waiting for a page that never comes.
    shell.answer = false;
    EXPECT_LE(ShellOpen("http://example.invalid/"), 32);
    ASSERT_EQ(Doubles().messages.boxes.size(), 5);
    EXPECT_TRUE(Doubles().messages.boxes.last().text.startsWith("Unable to open http://example.invalid/"));
    EXPECT_TRUE(Doubles().messages.boxes.last().text.contains("No program to show it"));
}
