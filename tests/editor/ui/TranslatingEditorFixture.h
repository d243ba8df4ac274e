#pragma once
// An editor in a main window with the real translator and its progress box, and a private folder
// for the programs a test opens: what the tests of the editor's Translate share.
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorDocuments.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmNotePad.h"
#include "support/SessionInstructions.h"
#include "instructions/core/VocabularyRows.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"
#include "support/StandInWindow.h"
#include "support/TestEnvironment.h"
#include "translator/core/LabelTable.h"
#include "translator/ui/frmCompiler.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QUuid>
#include <memory>
#include "instructions/core/MemoryLabels.h"
#include "support/StateResets.h"

namespace morva::test {

class TranslatingEditorFixture : public ::testing::Test {
protected:
    // The dialect in force, and the name the test's folder starts with.
    void SetUpEditor(int dialect, const QString& folderPrefix, const TranslatorParts& parts = {})
    {
        BuildInstructionTable(test::SessionInstructions().Table(), dialect);
        test::SessionInstructions().SetCurrentDialect(dialect);
        test::SessionLabels().SetDataMemoryEnd(249);
        test::SessionLabels().EquSymbols().Clear();
        test::SessionTranslator().Labels.Clear();
        main = std::make_unique<QMainWindow>();
        area = new QMdiArea(main.get());
        main->setCentralWidget(area);
        main->resize(800, 600);
        main->show();
        documents.Attach(area);
        documents.SetInstructionSet(&test::SessionLabels(), &test::SessionBoard(), &test::SessionInstructions());
        documents.SetTranslatorState(&test::SessionTranslator());
        documents.InitDocumentModule();
        translator = std::make_unique<TranslatorService>(test::SessionTranslator(), editorDocuments, parts);
        translator->SetYieldInterval(0);
        compiler = std::make_unique<frmCompiler>(*translator);
        documents.SetCommandParts({.translator = translator.get(), .translatorFlags = &translatorFlags});
        folder = TestHome() + '/' + folderPrefix + '-' + QUuid::createUuid().toString(QUuid::Id128);
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        Doubles().pump.onPump = nullptr;
        compiler.reset();
        translator.reset();
        main.reset();
        Windows().Reset();
        test::SessionLabels().EquSymbols().Clear();
        QDir(folder).removeRecursively();
    }
    // Opens the program from a file of the test folder in a new editor window.
    frmNotePad* Open(const QString& name, const QByteArray& text)
    {
        const QString path = folder + '/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        EXPECT_EQ(OpenSourceFile(documents, path, false), -1);
        return documents.Current();
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    DocumentList documents;
    std::unique_ptr<QMainWindow> main;
    QMdiArea* area = nullptr;
    EditorDocuments editorDocuments{documents};
    TranslatorStateFlags translatorFlags{test::SessionTranslator()};
    std::unique_ptr<TranslatorService> translator;
    // The translator's progress box.
    std::unique_ptr<frmCompiler> compiler;
    QString folder;
    RegisteredStandIn dialects{QStringLiteral("frmDialects")}; // told each window's dialect
};

} // namespace morva::test
