/*
 * Checks how the section behind the NVEM0 directive becomes the bytes of page zero and the
 * addresses of its labels. BuildNvem0Table gives 1 for a built table, 0 for a program without the
 * directive and -2 for a failure, which also shows an error box and leaves the table unbuilt. A
 * built table is kept until ResetContext marks it stale, so a changed line has no effect before
 * that call. The fake page zero records each load and can refuse it.
 */
#include "TranslatorFakes.h"
#include "instructions/core/ControllerFloat.h"
#include "support/CurrentTestDocument.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"
#include "translator/core/TranslatorState.h"

#include <gtest/gtest.h>
#include "instructions/core/MemoryLabels.h"
#include "support/StateResets.h"

using namespace morva;
using test::FakeDocument;

namespace {

// Makes one character per byte value, the form in which the table hands out its bytes.
QString bytes(std::initializer_list<int> codes)
{
    QString s;
    for (int c : codes)
        s.append(QChar(c));
    return s;
}

// Page 0 of the non-volatile memory: the bytes of each load, and whether they fit.
class PageZero : public Nvem0PageZero {
public:
    // Records the bytes even when the load is refused.
    bool LoadPageZero(const QString& bytes) override
    {
        loads.append(bytes);
        return fits;
    }
    QStringList loads;
    bool fits = true;
};

class Nvem0TableTest : public ::testing::Test {
protected:
    // The labels belong to the session and not to a document, so the limit is set anew before each
    // test.
    void SetUp() override { test::SessionLabels().SetDataMemoryEnd(249); }

    // Builds the table of a program that must fail and gives the text of the one box shown.
    // Earlier boxes are cleared first so that the count is this program's own. Without a box the
    // result is empty, which makes the caller's comparison fail instead of reading a missing
    // element.
    QString failure(const QStringList& program)
    {
        FakeDocument doc(program);
        test::Doubles().errorBox.shown.clear();
        EXPECT_EQ(doc.symbols.BuildNvem0Table(), -2) << program.join(" | ").toStdString();
        EXPECT_FALSE(doc.symbols.Nvem0().IsBuilt());
        failedLine = doc.symbols.Nvem0().FailedLine();
        const auto& shown = test::Doubles().errorBox.shown;
        EXPECT_EQ(shown.size(), 1) << program.join(" | ").toStdString();
        return shown.isEmpty() ? QString() : shown.first().text;
    }
    int failedLine = -1; // the line that the last failure named
};

} // namespace

TEST_F(Nvem0TableTest, BuildsThePageZeroBytesAndLabelAddresses)
{
    PageZero page;
    FakeDocument doc({" LOADX 1", "Prog: NOP", " NVEM0 ; data", "Tbl: NV0BYTE 1,2,3", "Ptr: NV0PTR Tbl", "",
                      " NV0TEXT \"AB\" ; text", "Gap:", QString(QChar(182)) + "Sp NV0SPACE 4", "Fl NV0FNUM 1.5"});
    // The build itself loads page zero, so the page has to be set first. It is declared before the
    // document and therefore outlives it.
    doc.symbols.Nvem0().SetPageZero(&page);
    ASSERT_EQ(doc.symbols.BuildNvem0Table(), 1);
    QString one5 = "1.5";
    // Tbl gives 1, 2, 3 at address 0; Ptr holds the address of Tbl in two bytes, 0 and 0, at 3;
    // the text "AB" is 65, 66 at 5; the four reserved bytes are 255 from 7 on; the number starts
    // at 11.
    const QString expected = bytes({1, 2, 3, 0, 0, 65, 66, 255, 255, 255, 255}) + FloatToBytes(one5);
    EXPECT_EQ(doc.symbols.Nvem0().Bytes(), expected);
    // The directive has index 2 in the list and is reported as 3, whereas FailedLine gives the
    // plain index.
    EXPECT_EQ(doc.symbols.Nvem0().Nvem0Line(), 3);
    // Labels are found in any letter case, and character 182 in front of Sp is not part of its
    // name. Prog is a label of the program and not of the section, so it is not found.
    EXPECT_EQ(doc.symbols.FindNvem0Label("tbl"), 0);
    EXPECT_EQ(doc.symbols.FindNvem0Label("Ptr"), 3);
    EXPECT_EQ(doc.symbols.FindNvem0Label("GAP"), 7); // a label alone names the next data
    EXPECT_EQ(doc.symbols.FindNvem0Label("Sp"), 7);
    EXPECT_EQ(doc.symbols.FindNvem0Label("Fl"), 11);
    EXPECT_EQ(doc.symbols.FindNvem0Label("Prog"), -1);
    EXPECT_TRUE(test::SessionTranslator().EditorSymbolNames.contains("TBL"));

    // Page 0 of the non-volatile memory is loaded with the bytes.
    EXPECT_EQ(page.loads, QStringList({expected}));

    // Built once: asking again reads nothing until the table is marked stale.
    doc.lines[3] = "Tbl: NV0BYTE 9";
    EXPECT_EQ(doc.symbols.BuildNvem0Table(), 1);
    EXPECT_EQ(doc.symbols.Nvem0().Bytes(), expected);
    doc.symbols.ResetContext();
    EXPECT_EQ(doc.symbols.BuildNvem0Table(), 1);
    EXPECT_EQ(doc.symbols.Nvem0().Bytes().left(4), bytes({9, 0, 0, 65})); // one byte less before the text

    // The requests of the editor window.
    CallArgs args(1);
    // After the rebuild Tbl is one byte long, so Ptr has moved from address 3 to 1.
    args[1] = "ptr";
    EXPECT_EQ(doc.symbols.Nvem0LabelAddressRequest(args), 1);
    EXPECT_EQ(doc.symbols.GetNvem0DataRequest(args), 0);
    EXPECT_EQ(test::SessionTranslator().Nvem0Data, doc.symbols.Nvem0().Bytes());
    // Page 0 was loaded by the two builds only: a table already built loads nothing, so bytes
    // the program wrote into page 0 stay.
    EXPECT_EQ(page.loads.size(), 2);
}

TEST_F(Nvem0TableTest, AProgramWithoutTheDirective)
{
    FakeDocument doc({" LOADX 1", "; NVEM0 in a comment"});
    EXPECT_EQ(doc.symbols.BuildNvem0Table(), 0);
    EXPECT_EQ(doc.symbols.Nvem0().Nvem0Line(), 999999);
    CallArgs args(1);
    args[1] = "x";
    EXPECT_EQ(doc.symbols.Nvem0LabelAddressRequest(args), -1);
    EXPECT_EQ(doc.symbols.GetNvem0DataRequest(args), -1);
    // The message comes back in the argument that held the label name, and no box is shown.
    EXPECT_EQ(args[1], "Your program uses NVEM page zero instructions but has no NVEM0 directive.");
    EXPECT_TRUE(test::Doubles().errorBox.shown.isEmpty());
}

TEST_F(Nvem0TableTest, EveryBadSectionIsReported)
{
    // A line of -1 means that the failed line is not checked.
    struct Case {
        QStringList program;
        QString message;
        int line;
    };
    const QString textHint = "The NVEMText line does not contain a properly formed text argument.\r\n\r\n"
                             "Hint: Empty text arguments are not allowed and you must have opening and closing double-quotes";
    // The failure must name the faulty line and not the one where reading stopped: the case with a
    // third line still expects index 1.
    const Case cases[] = {
        {{" NVEM0", " NVEM0"}, "You have more than one occurrence of the 'NVEM0' directive in your program. That is not allowed", -1},
        {{" NVEM0", " NV0SPACE 'XYZ"}, "Missing or invalid NV0SPACE argument", 1},
        {{" NVEM0", " NV0SPACE"}, "Missing or invalid NV0SPACE argument", 1},
        {{" NVEM0", " NV0TEXT \"\""}, textHint, 1},
        {{" NVEM0", " NV0TEXT AB"}, textHint, 1},
        {{" NVEM0", " NV0BYTE 1,,2"}, "Unexpected comma in list", 1},
        {{" NVEM0", " LOADX 1"}, "LOADX is not a valid directive in the NVEM0 area.\r\n\r\nHint: After the NVEM0 directive you are only allowed data table directives NVEMxxxx.", 1},
        {{" NVEM0", " NV0FNUM", " NV0BYTE 1"}, "Missing or invalid floating point argument", 1},
        {{" NVEM0", " NV0FNUM 'XYZ"}, "Missing or invalid floating point argument", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failure(c.program), c.message) << c.program.join(" | ").toStdString();
        if (c.line >= 0) {
            EXPECT_EQ(failedLine, c.line) << c.program.join(" | ").toStdString();
        }
    }

    // Prog is defined, but in front of the directive, and a pointer may only name labels of the
    // section.
    const QString pointer = failure({"Prog: NOP", " NVEM0", " NV0PTR Prog"});
    EXPECT_TRUE(pointer.startsWith("The pointer value Prog is not defined\r\n\r\nHint: An NV0Ptr can ONLY be a line label in "
                                   "the NVEM0 area. It can't be the line label of a program line.\r\n\r\nNote that"));
}

TEST_F(Nvem0TableTest, TooMuchDataForPageZero)
{
    PageZero page;
    // Ten bytes are not much; the refusal by the page alone makes the build fail, after the
    // section itself was read without error.
    page.fits = false;
    FakeDocument doc({" NVEM0", " NV0SPACE 10"});
    doc.symbols.Nvem0().SetPageZero(&page);
    EXPECT_EQ(doc.symbols.BuildNvem0Table(), -2);
    EXPECT_EQ(test::Doubles().errorBox.shown.value(0).text,
              "The amount of table data you have assigned to NVEM0 is too much to fit the available memory space");
    EXPECT_FALSE(doc.symbols.Nvem0().IsBuilt());
}

TEST_F(Nvem0TableTest, OperandsReadTheDocumentsOwnDefinitions)
{
    // No editor window is current: the section still reads the names its own program defines.
    test::SetCurrentDocument(0);
    // Size is 3, so Gap reserves three bytes of 255 and Tbl starts at address 3 with the bytes 3
    // and 1.
    FakeDocument doc({"Size EQU 3", " NVEM0", "Gap: NV0SPACE Size", "Tbl: NV0BYTE Size,1"});
    ASSERT_EQ(doc.symbols.BuildNvem0Table(), 1);
    EXPECT_EQ(doc.symbols.Nvem0().Bytes(), bytes({255, 255, 255, 3, 1}));
    EXPECT_EQ(doc.symbols.FindNvem0Label("Tbl"), 3);
    EXPECT_TRUE(test::Doubles().errorBox.shown.isEmpty());
}
