/*
 * Checks which store and recall lines the register functions write when they are called in various
 * orders. Flags in the state say what the current line has already saved, so a register is stored
 * once per line, while separate wanted flags last for the whole run and ask for the save
 * variables. The functions also have to close an open panel print line before they store anything,
 * as their output would otherwise land in the middle of it.
 */
#include "HashOutputFixture.h"
#include "hash/core/RegisterPreservation.h"


using namespace morva;
using namespace morva::test;

namespace {

using Operation = void (*)(HashCodeWriter&, qint32, const QString&);

// Blanks and tabs are part of the comparison and differ from one instruction to the next, so these
// texts should not be evened out.
const QString StoreX = QStringLiteral("        NoJ:Store   \t__HashSaveX");
const QString RecallX = QStringLiteral("        NoJ:Recall     \t__HashSaveX");
const QString StoreY = QStringLiteral("        NoJ:Store   __HashSaveY");
const QString RecallY = QStringLiteral("        NoJ:Recall   __HashSaveY");
const QString Push = QStringLiteral("        Push");
const QString SaveW = QStringLiteral("        NoJ:fStore     __HashSaveW");
// This differs from SaveW only in the number of blanks, which is how the table below tells whether
// HashClobbersW or HashSaveW wrote the store.
const QString ClobberW = QStringLiteral("        NoJ:fStore    __HashSaveW");
const QString RecallW = QStringLiteral("        NoJ:fRecallW    __HashSaveW");

class RegisterPreservation : public HashOutputFixture {
protected:
    // The register functions share one signature, so a sequence can be listed as plain function
    // names and run in order.
    void call(std::initializer_list<Operation> operations)
    {
        for (Operation op : operations)
            op(writer, HashLine, HashTrace);
    }
    // The per-line flags as a new panel line starts them.
    void newLine()
    {
        // Only the flags of the current line are cleared. The wanted flags must survive, since the
        // variables are defined once for the run.
        state.XSaved = state.YSaved = state.WSaved = state.WRestoreDue = false;
    }
};

} // namespace

TEST_F(RegisterPreservation, SequencesWithinOneLine)
{
    struct Case {
        const char* what;
        std::initializer_list<Operation> operations;
        QStringList lines;
    };
    // Recall loads X, so fetching Y overwrites it; that is why the first use of Y stores X as
    // well. HashClobbersW makes a recall of W due and HashRestoreWIfNecessary writes it and clears
    // the mark, so a second restore adds nothing. After another overwrite the recall is due again,
    // but the store is not repeated, because the variable still holds W.
    const Case cases[] = {
        {"X restored without a save", {HashRestoreX, HashRestoreWIfNecessary}, {}},
        {"two prints of X: one store, a recall each and one at the end",
         {HashUsesX, HashUsesX, HashRestoreX},
         {StoreX, RecallX, RecallX, RecallX}},
        {"Y first stores X, then Y", {HashUsesY, HashUsesY}, {StoreX, StoreY, RecallY, Push, RecallY, Push}},
        {"Y after X stores only Y", {HashSaveX, HashUsesY}, {StoreX, StoreY, RecallY, Push}},
        {"W saved once, never recalled", {HashSaveW, HashSaveW, HashRestoreWIfNecessary}, {SaveW}},
        {"W overwritten twice: one store, one recall", {HashClobbersW, HashClobbersW, HashRestoreWIfNecessary, HashRestoreWIfNecessary},
         {ClobberW, RecallW}},
        {"W printed between two overwrites: recalled for it and at the end",
         {HashClobbersW, HashRestoreWIfNecessary, HashClobbersW, HashRestoreWIfNecessary},
         {ClobberW, RecallW, RecallW}},
        {"a save of W keeps the store line of the save", {HashSaveW, HashClobbersW, HashRestoreWIfNecessary}, {SaveW, RecallW}},
    };
    for (const Case& c : cases) {
        out.Clear();
        // A new state for each row keeps saved flags from one sequence out of the next.
        state = HashGenerationState();
        call(c.operations);
        EXPECT_EQ(lines(), c.lines) << c.what;
    }
}

TEST_F(RegisterPreservation, LinesAreCompleteAndTaggedAndWantedFlagsStay)
{
    // Using Y needs the variable of X too, so this pair of calls wants all three.
    call({HashUsesY, HashClobbersW});
    EXPECT_TRUE(state.SaveXWanted);
    EXPECT_TRUE(state.SaveYWanted);
    EXPECT_TRUE(state.SaveWWanted);
    EXPECT_EQ(out.Lines().value(0), tagged(StoreX));

    // The next line stores X again; the wanted flags of the run stay set.
    newLine();
    out.Clear();
    call({HashSaveX});
    EXPECT_EQ(lines(), QStringList{StoreX});
    EXPECT_TRUE(state.SaveYWanted);
}

TEST_F(RegisterPreservation, ALineThatTouchesNoRegisterWantsNoSaveVariable)
{
    call({HashRestoreX, HashRestoreWIfNecessary});
    // The cast compares just the base part of the state with a default one: restoring what was
    // never saved may not change any of it.
    EXPECT_EQ(static_cast<GenerationState&>(state), GenerationState());
}

TEST_F(RegisterPreservation, StoresAndRecallsCloseThePanelPrintLine)
{
    // The prefix is set by hand to stand for an open print line.
    state.OpenPrintPrefix = "iiPrintText 251";
    call({HashSaveX});
    EXPECT_EQ(state.OpenPrintPrefix, "");

    // The recall lines of Y leave an open print prefix alone.
    state.OpenPrintPrefix = "iiPrintText 251";
    call({HashUsesY});
    EXPECT_EQ(state.OpenPrintPrefix, ""); // the store of Y closed it
    state.OpenPrintPrefix = "iiPrintText 251";
    // Y is saved by now, so this call writes only a recall and a push, and neither closes the
    // print line.
    call({HashUsesY});
    EXPECT_EQ(state.OpenPrintPrefix, "iiPrintText 251");
}
