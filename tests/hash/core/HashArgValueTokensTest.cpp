/*
 * Checks the lines that the b(), f() and nz() formats write to print a value, and the messages for
 * arguments they refuse. Each row goes through emitToken, which starts from an empty output and a
 * new state, makes one token and lets it write. The message is added as the last entry, so a row
 * also shows how much was written before a failure. The last test changes the port and the
 * context.
 */
#include "HashOutputFixture.h"
#include "hash/core/HashArgFactory.h"
#include "hash/core/HashArgToken.h"

using namespace morva;
using namespace morva::test;

namespace {

// The lines are compared as text, so the blanks and the tab in these four must match exactly.
const QString SaveX = "        NoJ:Store   \t__HashSaveX";
// Follows the save when the argument is X itself, as in b(=X), to bring its value back for
// printing.
const QString RecallX = "        NoJ:Recall     \t__HashSaveX";
const QString SaveW = "        NoJ:fStore    __HashSaveW";
const QString RecallW = "        NoJ:fRecallW    __HashSaveW";

class ValueTokens : public HashOutputFixture {
protected:
    // The lines of the token on a fresh line, then the message ("" on success) as a last line.
    QStringList emitToken(const QString& text, qint32 context = HmiOutputContext)
    {
        out.Clear();
        // Register saves and labels start afresh for each row, so a row does not depend on the
        // ones before it.
        state = HashGenerationState();
        // Must come after the reset, which would otherwise put the default port back.
        state.HMIPort = port;
        // The factory shortens the text it is given, so it works on a copy. What is left after the
        // first token is not looked at.
        QString rest = text;
        const HashArgTokenPtr token = New_MakeHashArgTranslator(rest, context, 61, equ);
        const QString message = token->Emit(writer, HashLine, HashTrace);
        // Also done after a failure: b(,H) leaves a LoadX without an operand, which is listed as a
        // line before the message.
        writer.EndLine(HashLine, HashTrace);
        return lines() << message;
    }
    // Copied into the new state at each emitToken, so a test changes the port here and not in the
    // state.
    QString port = "251";
};

struct Case {
    QString text;
    QStringList lines; // the last is the message
};

} // namespace

TEST_F(ValueTokens, ByteFormats)
{
    const QString misplaced = "Mis-placed comma in the byte format specifier";
    // With the format 2, a value up to 9 gets a "0" in front: 7 passes the test and prints the
    // zero, 42 jumps to __0 past it. The value is then loaded again for the number itself. A blank
    // before the equals sign, as in b( =X), makes it a plain operand and not a register.
    const Case cases[] = {
        {"b(=X)", {SaveX, RecallX, "        iiuPrintXVW   251", ""}},
        {"B(*+Tab,H)", {SaveX, "        IasJ:Recall     Tab", "        iiHexPrintX   251", ""}},
        {"b(=m, c)", {SaveX, "        RTCPushMM", "        iiChrPrintX   251", ""}},
        {"b(Count,f)", {SaveX, "        LoadX        Count", "        iiuPrintXFW   251", ""}},
        // A one-character operand is followed by its comma at the second place.
        {"b(7,2)", {SaveX, "        LoadX        7", "        GoIfXGT      9,__0", "        iiPrintText 251,\"0\"", "__0:",
                     "        LoadX        7", "        iiuPrintXVW   251", ""}},
        {"b(a,C)", {SaveX, "        LoadX        a", "        iiChrPrintX   251", ""}},
        {"b(*-T,2)", {SaveX, "        NoJ:Recall     T", "        GoIfXGT      9,__0", "        iiPrintText 251,\"0\"", "__0:",
                      "        NoJ:Recall     T", "        iiuPrintXVW   251", ""}},
        {"b(=I,2)", {SaveX, "        ItoX", "        GoIfXGT      9,__0", "        iiPrintText 251,\"0\"", "__0:", "        ItoX",
                     "        iiuPrintXVW   251", ""}},
        {"b(,H)", {SaveX, "        LoadX", misplaced}},
        {"b(=Z)", {"Unknown register reference =Z"}},
        {"b(Count,Q)", {SaveX, "        LoadX        Count", "Missing or illegal byte format specifier"}},
        {"b( =X)", {SaveX, "        LoadX         =X", "        iiuPrintXVW   251", ""}},
    };
    // What was written before a failure stays: b(Count,Q) has saved and loaded X when its letter
    // is refused, while b(=Z) fails before the first line.
    for (const Case& c : cases)
        EXPECT_EQ(emitToken(c.text), c.lines) << c.text.toStdString();
}

TEST_F(ValueTokens, FloatFormats)
{
    const QString load = "        fLoadW      x";
    // W is printed where it is, without a save. Q is swapped into W and swapped back after the
    // print, and other operands save W before loading it. With both numbers given the print is the
    // fixed form, iifPrintWFW, and a v as fourth part turns it into iifPrintWVW.
    const Case cases[] = {
        {"f(=W)", {"        iifPrintWVW   251,9,9", ""}},
        {"f(=Q,6,2)", {"        fSwap", "        iifPrintWFW   251,6,2", "        fSwap", ""}},
        {"f(x,6,2)", {SaveW, load, "        iifPrintWFW   251,6,2", ""}},
        {"f(x,6,2,v)", {SaveW, load, "        iifPrintWVW   251,6,2", ""}},
        {"f(x,6,)", {SaveW, load, "        iifPrintWVW   251,6,9", ""}},
        {"f(x,6)", {SaveW, load, "        iifPrintWFW   251,9,9", ""}},
        {"f(x,6,2,)", {SaveW, load, "        iifPrintWFW   251,6,2", "Missing fixed/variable specifier in f() formatting function"}},
        {"f(x,6,2,Z)", {SaveW, load, "        iifPrintWFW   251,6,2", "Invalid fixed/variable specifier in f() formatting function"}},
        {"f(*T, 6,2)", {SaveW, "        fRecallW     T", "        iifPrintWFW   251,6,2", ""}},
        {"f(7,6,2)", {SaveW, "        fLoadW      7", "        iifPrintWFW   251,6,2", ""}},
        {"f(,6,2)", {SaveW, "        fLoadW", "Mis-placed comma in the byte format specifier"}},
        {"f(=X)", {"Unknown or illegal register reference =X. You can only use W or Q here"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(emitToken(c.text), c.lines) << c.text.toStdString();
}

TEST_F(ValueTokens, NvStrings)
{
    // Ends each two-argument row that succeeds: the record length is 2 while the pointer is read
    // and is set to 0 before the string is printed.
    const QStringList tail = {"        NVSetRecLen        2", "        NVReadToPtr        0", "        NVSetRecLen        0",
                              "        iiPrintNVText      251", ""};
    // In NZ(*a,=W) the first argument is worked out in W, so W is saved before and recalled after,
    // and the second argument gets the caller's value. An empty first argument, as in NZ(,5),
    // writes no pointer line. Three arguments are refused before anything is written, but a bad
    // second one leaves the pointer line behind.
    const Case cases[] = {
        {"NZ()", {"        iiPrintNVText      251", ""}},
        {"nz(Msg)", {"        NVSetPtr     Msg", "        NVSetRecNum        0", "        iiPrintNVText      251", ""}},
        {"NZ(=P)", {"        NVSetRecNum        0", "        iiPrintNVText      251", ""}},
        {"NZ(Tab,=X)", QStringList{"        NVSetPtr     Tab", SaveX, RecallX, "        NVPopRecNum"} + tail},
        {"NZ(,5)", QStringList{"        NVSetRecNum 5"} + tail},
        {"NZ(*+a,*b)", QStringList{SaveW, "        IasJ:FloatMem16U     a", "        NVfPutPtrW", SaveX, "        Recall     b",
                                   "        NVPopRecNum"}
                           + tail},
        {"NZ(*a,=W)", QStringList{SaveW, "        FloatMem16U     a", "        NVfPutPtrW", RecallW, "        NVfPutRecNumW"} + tail},
        {"NZ(a,b,c)", {"Too many arguments in n(...) formatting function"}},
        {"NZ(=Z)", {"Unknown or illegal register reference =Z. You can only use W or Q here"}},
        {"NZ(a,=Z)", {"        NVSetPtr     a", "Unknown or illegal register reference =Z. You can only use W or Q here"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(emitToken(c.text), c.lines) << c.text.toStdString();
}

TEST_F(ValueTokens, PortsAndSilentContexts)
{
    port = "252";
    // The print is the third line here, after the save and the recall of X; NZ() writes it first.
    EXPECT_EQ(emitToken("b(=X)").value(2), "        iiuPrintXVW   252");
    EXPECT_EQ(emitToken("NZ()").value(0), "        iiPrintNVText      252");
    // The panel would refuse all three texts. Under TestingContext they give no line and an empty
    // message, and under an unknown command the internal error, so the context decides before the
    // argument does.
    for (const QString text : {"b(=Z)", "f(=X)", "NZ(a,b,c)"}) {
        EXPECT_EQ(emitToken(text, TestingContext), QStringList{""}) << text.toStdString();
        EXPECT_EQ(emitToken(text, 9), QStringList{HashTokenInternalError(9, InternalErrorWording::Token)}) << text.toStdString();
    }
}
