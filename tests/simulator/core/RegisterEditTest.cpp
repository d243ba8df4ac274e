// The register boxes: their texts in each display format, the Format button's cycle, and values
// typed into them (numbers in every radix, T and F, symbol names, invalid text).
#include "instructions/core/NumberDisplay.h"
#include "support/CurrentTestDocument.h"
#include "simulator/SimulatorTestSupport.h"

namespace morva::test {
namespace {

// The current editor window, asked only for symbols here: an empty name forgets the definitions, COUNTER is
// 42, any other name is undefined.
class SymbolDocument : public CallFormTarget {
public:
    int CallForm(int, CallArgs& args) override
    {
        asked.append(args.at(1));
        if (args.at(1).isEmpty())
            return 0;
        return args.at(1) == QLatin1String("COUNTER") ? 42 : -1;
    }
    QStringList asked;
};

class RegisterEditTest : public SimulatorTest {
protected:
    RegisterEditTest() { core.Registers().AttachView(&view); }

    void OpenDocument()
    {
        Windows().RegisterDocument(1, &document);
        test::SetCurrentDocument(1);
    }
    QString Commit(int index, const QString& text) { return core.Registers().CommitRegisterEdit(index, text); }

    FakeRegisterView view;
    SymbolDocument document;
};

TEST_F(RegisterEditTest, TheFormatButtonCyclesXToTWhileCIRStayDecimal)
{
    core.Processor().X() = 65;
    core.Processor().R() = 65;
    struct Step {
        int format;
        const char* x;
    };
    // From the truth-value format of a fresh window.
    for (const Step& s : {Step{RadixDecimal, " 65"}, Step{RadixHex, "'41"}, Step{RadixBinary, "%0100 0001"},
                          Step{RadixTruth, " T"}}) {
        core.Registers().ToggleDisplayFormat();
        EXPECT_EQ(core.Registers().DisplayFormat(), s.format);
        const RegisterTexts texts = core.Registers().Texts();
        EXPECT_EQ(texts.registers[RegX], QString::fromLatin1(s.x)) << "format " << s.format;
        EXPECT_EQ(texts.registers[RegR], QStringLiteral(" 65")) << "format " << s.format;
    }
    EXPECT_EQ(FormatValue(65, 3), QString()) << "a code that is no format shows nothing";
}

TEST_F(RegisterEditTest, TypedValues)
{
    struct Case {
        int index;
        const char* text;
        int value;
    };
    const Case cases[] = {
        {RegX, "'FF", 255}, {RegY, "%1010", 10}, {RegZ, "T", 255}, {RegT, "f", 0}, {RegR, " 7 ", 7},
        {RegC, "300", 255},  // out of range: the low byte of the refused evaluation
        {RegI, "12x", 255},  // not a value at all
        {RegX, "-5", 255},   // a negative number reads as a float, which no register takes
    };
    for (const Case& c : cases) {
        core.Processor().Register(c.index) = 1;
        EXPECT_EQ(Commit(c.index, QString::fromLatin1(c.text)), QString());
        EXPECT_EQ(core.Processor().Register(c.index), c.value) << c.text;
    }
    EXPECT_EQ(core.Registers().Texts().registers[RegC], QStringLiteral("255"));
}

TEST_F(RegisterEditTest, NamesAreLookedUpInTheCurrentDocumentAfterItsDefinitionsAreReadAgain)
{
    core.Processor().Y() = 9;
    EXPECT_EQ(Commit(RegY, QStringLiteral("Counter")),
              QStringLiteral("You can't set a register to a symbol value which is not defined"));
    EXPECT_EQ(core.Processor().Y(), 0) << "without a document";

    OpenDocument();
    EXPECT_EQ(Commit(RegY, QStringLiteral("Counter")), QString());
    EXPECT_EQ(core.Processor().Y(), 42);
    EXPECT_EQ(document.asked, (QStringList{QString(), QStringLiteral("COUNTER")}));

    EXPECT_EQ(Commit(RegZ, QStringLiteral("Nowhere")), QString());
    EXPECT_EQ(core.Processor().Z(), -1) << "an undefined name stores what the look-up gives";
}

} // namespace
} // namespace morva::test
