#include "editor/core/EditorDocument.h"
#include "editor/core/ImageFiles.h"

namespace morva {

EditorDocument::EditorDocument(DocumentText& text, DocumentWindow& window)
    : text_(text)
    , window_(window)
{
}

bool EditorDocument::IsUntitled() const
{
    return IsUntitledDocument(fields_, window_.Caption());
}

bool EditorDocument::ApplyChange(bool modified)
{
    QString caption = window_.Caption();
    const bool kept = ApplyChangeEvent(fields_, caption, modified);
    window_.SetCaption(caption);
    return kept;
}

void EditorDocument::BackToSavedText()
{
    window_.SetCaption(WithoutStar(window_.Caption()));
    fields_.ChangedSinceSave = QStringLiteral("F");
}

void EditorDocument::KeepImage(const QByteArray& image, int dialect)
{
    fields_.ImageStale = false;
    fields_.ImageUnwritten = true;
    fields_.BoardImage = image;
    fields_.ImageDialect = dialect;
    fields_.ImageReserved = 0;
}

bool EditorDocument::LoadStoredImage(const QByteArray& content)
{
    const StoredImage read = ReadStoredImage(content);
    fields_.ImageStale = read.stale;
    fields_.BoardImage = read.image;
    if (!read.recognised)
        return false;
    fields_.ImageReserved = read.reserved;
    fields_.ImageDialect = read.dialect;
    return true;
}

bool EditorDocument::WriteImageFile(const QString& sourcePath) const
{
    return morva::WriteImageFile(sourcePath, fields_.BoardImage, fields_.ImageStale, fields_.ImageDialect);
}

void EditorDocument::ToggleBookmarkAtCaret()
{
    fields_.TogglingBreakpoint = true;
    text_.ToggleBookmark(text_.CaretLine());
    fields_.TogglingBreakpoint = false;
}

QStringList EditorDocument::Lines() const
{
    return text_.Lines();
}

void EditorDocument::MarkRewrittenByTranslation()
{
    // The translator read a copy: the text and its saved state stay as they were. The
    // simulation context is built again before the next step.
    fields_.ContextStale = true;
}

} // namespace morva
