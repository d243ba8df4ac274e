#pragma once
// The token factory: which token the front of an argument text makes.
#include "hash/core/HashArgToken.h"

namespace morva {

class EquSymbolTable;

// Makes one token from the front of the argument text and leaves the rest in it:
//   L(...), S(...), B(...), F(...), NZ(...)  the bracket form (letters in any case), its text the
//                                            contents up to the matching ")"
//   a quoted string                          a string token of its contents
//   anything else                            a string token of the plain text up to the first
//                                            "B(" or "F(", trimmed, or the "#EQU" value it names
// A text that fails to read makes an error token that carries the message.
HashArgTokenPtr New_MakeHashArgTranslator(QString& text, qint32 cmdContext, qint32 funcContext,
                                          const EquSymbolTable& symbols);

} // namespace morva
