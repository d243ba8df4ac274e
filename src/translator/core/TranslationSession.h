#pragma once
// One translation of one document, up to and including the preprocessor, with the single exit
// of a failed translation (the error report). The translator works on a copy of the document's
// lines: the editor's text and its undo history are never touched. From a successful
// preprocessing until Finish or ReportError the document's line service and symbol services
// read the preprocessed copy (TranslationText.h).
#include "translator/core/EditorLink.h"
#include "translator/core/FileSource.h"
#include "translator/core/Preprocessor.h"

#include <QStringList>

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

    // The error report for a failure at a line of the preprocessed text (ErrorLineIndex of the
    // passes): where the line came from is found from its tag; a line of an include file is
    // reported in a box, shown in the open windows that hold that file, and its #INCLUDE line
    // is selected in the document; otherwise the line itself is selected. The copy ends and
    // the document is marked rewritten. Always -2.
    int ReportError(int errorLineIndex);

    // The end of a translation that did not fail (done, abandoned, declined at the end): the
    // copy ends and the document is marked rewritten.
    void Finish();

    bool CopyInForce() const { return copyInForce_; }
    const QStringList& PreprocessedLines() const { return lines_; }
    Preprocessor& preprocessor() { return preprocessor_; }
    TranslatedDocument& Document() { return document_; }

private:
    void endCopy();
    void selectInDocument(int line);

    TranslatedDocument& document_;
    EditorWindowList& windows_;
    Preprocessor preprocessor_;
    QStringList lines_;
    bool copyInForce_ = false;
};

} // namespace morva
