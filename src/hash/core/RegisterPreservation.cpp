/*
 * Writes the save and recall lines that keep X, Y and W intact around generated code. The flags in
 * the writer's GenerationState carry the protocol: a saved flag stops a second store, which would
 * replace the user's value with a disturbed one, and a wanted flag records that the save variable
 * is needed. A generator has to ask for the store before it disturbs the register, because the
 * emitted line stores whatever the register holds at that point.
 */
#include "hash/core/RegisterPreservation.h"
#include "hash/core/HashCodeWriter.h"

namespace morva {

namespace {

// A save or recall line; the next panel text opens a print line of its own.
void emitSaveLine(HashCodeWriter& out, const QString& line, qint32 sourceLine, const QString& fileTrace)
{
    out.EmitLine(line, sourceLine, fileTrace);
    out.State().OpenPrintPrefix.clear();
}

} // namespace

void HashSaveX(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace)
{
    GenerationState& state = out.State();
    if (state.XSaved)
        return;
    emitSaveLine(out, QStringLiteral("        NoJ:Store   \t__HashSaveX"), sourceLine, fileTrace);
    state.SaveXWanted = true;
    state.XSaved = true;
}

void HashRestoreX(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace)
{
    // Without a store the save variable has nothing from the user's X to give back, so no recall
    // is written.
    if (out.State().XSaved)
        emitSaveLine(out, QStringLiteral("        NoJ:Recall     \t__HashSaveX"), sourceLine, fileTrace);
}

void HashUsesX(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace)
{
    HashSaveX(out, sourceLine, fileTrace);
    HashRestoreX(out, sourceLine, fileTrace);
}

void HashUsesY(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace)
{
    GenerationState& state = out.State();
    if (!state.YSaved) {
        // X goes first, so once YSaved is set here XSaved is set as well.
        HashSaveX(out, sourceLine, fileTrace);
        emitSaveLine(out, QStringLiteral("        NoJ:Store   __HashSaveY"), sourceLine, fileTrace);
        state.SaveYWanted = true;
        state.YSaved = true;
    }
    out.EmitLine(QStringLiteral("        NoJ:Recall   __HashSaveY"), sourceLine, fileTrace);
    out.EmitLine(QStringLiteral("        Push"), sourceLine, fileTrace);
}

void HashSaveW(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace)
{
    GenerationState& state = out.State();
    if (state.WSaved)
        return;
    emitSaveLine(out, QStringLiteral("        NoJ:fStore     __HashSaveW"), sourceLine, fileTrace);
    state.SaveWWanted = true;
    state.WSaved = true;
}

void HashClobbersW(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace)
{
    GenerationState& state = out.State();
    if (!state.WSaved) {
        emitSaveLine(out, QStringLiteral("        NoJ:fStore    __HashSaveW"), sourceLine, fileTrace);
        state.WSaved = true;
        state.SaveWWanted = true;
    }
    // Set even when W was stored earlier, because the stored copy serves every later recall:
    // clobber, restore, clobber, restore writes one store and two recalls.
    state.WRestoreDue = true;
}

void HashRestoreWIfNecessary(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace)
{
    GenerationState& state = out.State();
    if (!state.WRestoreDue)
        return;
    emitSaveLine(out, QStringLiteral("        NoJ:fRecallW    __HashSaveW"), sourceLine, fileTrace);
    state.WRestoreDue = false;
}

} // namespace morva
