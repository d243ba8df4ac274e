/*
 * Keeps the caption's star and the document's stale marks in step with the control's modified
 * flag, and tells untitled documents by an empty path or by caption.
 */
#include "editor/core/DocumentFields.h"

namespace morva {

QString WithoutStar(const QString& caption)
{
    return caption.startsWith(u'*') ? caption.mid(1) : caption;
}

bool IsUntitledCaption(const QString& caption)
{
    // Eight characters cover "untitled", so "*Untitled:3" matches whatever its slot number.
    return WithoutStar(caption).left(8).toLower() == QLatin1String("untitled");
}

QString UntitledCaption(int slot)
{
    return QStringLiteral("Untitled:") + QString::number(slot);
}

QString CaptionForPath(const QString& path)
{
    return path.toUpper();
}

bool IsUntitledDocument(const DocumentFields& fields, const QString& caption)
{
    return fields.Path.isEmpty() || IsUntitledCaption(caption);
}

bool ApplyChangeEvent(DocumentFields& fields, QString& caption, bool modified)
{
    if (modified && !caption.startsWith(u'*'))
        caption.prepend(u'*');
    else if (!modified && caption.startsWith(u'*'))
        caption.remove(0, 1);

    // During a backup the star may still change, but the stale marks stay untouched and the flag
    // is kept.
    if (!modified || fields.BackingUp)
        return modified;

    if (!fields.TogglingBreakpoint) {
        fields.ImageStale = true;
        fields.ChangedSinceSave = QStringLiteral("T");
        fields.ContextStale = true;
    }
    return false;
}

} // namespace morva
