#pragma once
// A translation without windows for the assembler's tests: a document served from memory, made
// the current document and answering its symbol requests (5, 7, 8) through the registry as an
// editor window would, the vocabulary of a dialect, and readers of the result.
#include "TranslatorFakes.h"
#include "support/SessionInstructions.h"
#include "instructions/core/VocabularyRows.h"
#include "support/CurrentTestDocument.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/core/startup/ProgramRun.h"
#include "support/Doubles.h"
#include "translator/core/FileSource.h"
#include "translator/core/LabelTable.h"
#include "translator/core/SpecialEncodings.h"
#include "translator/core/TranslationMonitor.h"
#include "translator/core/TranslationRun.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <memory>
#include "instructions/core/MemoryLabels.h"
#include "support/StateResets.h"

namespace morva::test {

// The editor window's request entry for the symbol requests of a document.
class DocumentRequests : public CallFormTarget {
public:
    explicit DocumentRequests(FakeDocument& doc) : doc_(doc) {}
    int CallForm(int code, CallArgs& args) override
    {
        switch (code) {
        case 5:
            return doc_.symbols.SymbolValueRequest(args);
        case 7:
            return doc_.symbols.Nvem0LabelAddressRequest(args);
        case 8:
            return doc_.symbols.GetNvem0DataRequest(args);
        default:
            return 0;
        }
    }

private:
    FakeDocument& doc_;
};

// What the progress box was asked to do.
class RecordingMonitor : public TranslationMonitor {
public:
    void ShowBox() override { ++shown; }
    void HideBox() override { ++hidden; }
    void SetCaption(const QString& caption) override { captions.append(caption); }
    void Progress(int value) override { progress.append(value); }
    int shown = 0;
    int hidden = 0;
    QStringList captions;
    QList<int> progress;
};

class AssemblerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseDialect(16);
        test::SessionLabels().SetDataMemoryEnd(249);
        test::SessionLabels().EquSymbols().Clear();
        test::SessionTranslator().Labels.Clear();
    }
    void TearDown() override
    {
        Windows().Reset();
        test::SessionLabels().EquSymbols().Clear();
    }

    static void UseDialect(int dialect)
    {
        BuildInstructionTable(test::SessionInstructions().Table(), dialect);
        test::SessionInstructions().SetCurrentDialect(dialect);
    }

    // Makes the program the current document (slot 1).
    FakeDocument& Document(const QStringList& program)
    {
        Windows().UnregisterDocument(1);
        doc = std::make_unique<FakeDocument>(program, 1);
        requests = std::make_unique<DocumentRequests>(*doc);
        Windows().RegisterDocument(1, requests.get());
        test::SetCurrentDocument(1);
        return *doc;
    }

    // The expansions of the macro and Quick-lane lines; none: the built-in ones.
    SpecialEncodings* encodings = nullptr;
    // The run whose command line the tests set.
    ProgramRun programRun{State().shell};

    // Translates the program: the result; the image in `image`.
    int Translate(const QStringList& program, const QString& listingPath = QString())
    {
        Document(program);
        return TranslateAgain(listingPath);
    }
    int TranslateAgain(const QString& listingPath = QString())
    {
        TranslationRun run(*doc, windows, files, monitor);
        run.YieldIntervalMs = yieldInterval;
        run.Parts.specialEncodings = encodings;
        run.Parts.programRun = &programRun;
        image.clear();
        const int result = run.TranslateDocument(listingPath, &image);
        outputs = run.TakeOutputs();
        return result;
    }

    // The code and data behind the header.
    QByteArray Code() const { return image.mid(48); }
    // The error box's messages, without the line information.
    static QStringList Errors()
    {
        QStringList out;
        for (const ShownBox& b : Doubles().errorBox.shown)
            out.append(b.text.section(QStringLiteral("\r\n\r\nError detected in line "), 0, 0));
        return out;
    }
    static QString LastError() { return Errors().value(Errors().size() - 1); }

    std::unique_ptr<FakeDocument> doc;
    std::unique_ptr<DocumentRequests> requests;
    FakeWindows windows;
    MemoryFileSource files;
    RecordingMonitor monitor;
    QByteArray image;
    // What the last translation made.
    TranslatorOutputs outputs;
    int yieldInterval = 20;
};

// Hex text of bytes: "4A 05".
inline QString HexBytes(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace morva::test
