#pragma once
// #TESTING123: a test command whose TEST functions read their arguments into tokens and
// generate nothing but the end of the line.
#include <QString>

namespace morva {

class HashCodeWriter;

// 0 when every function is TEST (the tokens are made, not emitted); -1 after showing the
// message of a function of another name or one that cannot be read.
int doHashTesting123(HashCodeWriter& out, QString& theText, qint32 sourceLine, const QString& fileTrace);

} // namespace morva
