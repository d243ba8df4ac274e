#pragma once
// One translation of one document, up to and including the preprocessor, with the single exit
// of a failed translation (the error report). The translator works on its own preprocessed
// program: the editor's text and its undo history are never touched. From a successful
// preprocessing until Finish or ReportError the document's symbol services read that program.
#include "translator/core/EditorLink.h"
#include "translator/core/FileSource.h"
#include "translator/core/PreprocessedProgram.h"
#include "translator/core/Preprocessor.h"
#include "translator/core/TranslationFailure.h"

namespace morva {

class TranslationSession {
public:
    TranslationSession(TranslatedDocument& document, EditorWindowList& windows, FileSource& files,
                       HashCommandSet* hashCommands = nullptr);
    ~TranslationSession();
    TranslationSession(const TranslationSession&) = delete;
    TranslationSession& operator=(const TranslationSession&) = delete;

    // Preprocesses the document's own text. 0: the copy is in force. -2: the preprocessor
    // failed, its message has been shown and the error report has run (the program line that
    // failed, or the #INCLUDE line through which the failing file was read, is selected).
    int RunPreprocessor();

    // The error report of a failure at a line of the preprocessed program: its message (unless
    // it has been shown) in the error box with the line's file and line; a line of an include
    // file is reported in a box, shown in the open windows that hold that file, and the
    // #INCLUDE line through which its file was read is selected in the document; otherwise
    // the line itself is selected. The program's reading ends and the document is marked
    // rewritten. Always -2.
    int ReportError(const TranslationFailure& failure);

    // The end of a translation that did not fail (done, abandoned, declined at the end): the
    // copy ends and the document is marked rewritten.
    void Finish();

    bool CopyInForce() const { return copyInForce_; }
    const PreprocessedProgram& Program() const { return program_; }
    Preprocessor& preprocessor() { return preprocessor_; }
    TranslatedDocument& Document() { return document_; }

private:
    void endCopy();
    void selectInDocument(int line);

    TranslatedDocument& document_;
    EditorWindowList& windows_;
    Preprocessor preprocessor_;
    PreprocessedProgram program_;
    bool copyInForce_ = false;
};

} // namespace morva
