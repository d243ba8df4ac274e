#pragma once
// The user's answer to a cut-off save (CutOffSaves), carried out.
#include "shell/core/text/CutOffSaves.h"

namespace morva {

// Puts the kept text back into the file, once the file's present text is kept beside it, and only
// while the file still holds what was seen; then the question is settled. True when it was put
// back; *told says what was done.
bool PutBackKeptText(const CutOffSave& save, const QString& kept, QString* told);

// Carries out the answer to the box (its Buttons()): the text chosen put back, or the file kept as
// it is; the question is settled once that is done. *told says what was done, empty when nothing
// is to be told; false when a text chosen could not be put back (the question stays).
bool AnswerCutOffSave(const CutOffSave& save, int answer, QString* told);

} // namespace morva
