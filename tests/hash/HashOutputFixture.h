#pragma once
// A hash generator writing into a real preprocessed output, and ways to read back what it wrote.
#include "hash/core/HashCodeWriter.h"
#include "shell/core/text/LineTags.h"
#include "support/Doubles.h"
#include "translator/core/PreprocessedOutput.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace morva::test {

// Line 7 of "PROG.MVT", as a hash line's generators see it.
inline constexpr qint32 HashLine = 7;
inline const QString HashTrace = QStringLiteral("PROG.MVT");

class HashOutputFixture : public ::testing::Test {
protected:
    void SetUp() override { state.Equ = &equ; }

    // The lines written so far, without their tags.
    QStringList lines()
    {
        QStringList texts;
        for (const QString& line : out.Lines())
            texts.append(StripLineTag(line));
        return texts;
    }
    // A line as the generators' tag makes it.
    static QString tagged(const QString& text)
    {
        return AddLineTag(text, HashLine, HashTrace, LineType::HashCode);
    }
    QStringList errors() const
    {
        QStringList texts;
        for (const auto& box : Doubles().errorBox.shown)
            texts.append(box.text);
        return texts;
    }

    EquSymbolTable equ; // the run's "#EQU" symbols
    HashGenerationState state;
    PreprocessedOutput out{&state};
    HashCodeWriter writer{state, out};
};

} // namespace morva::test
