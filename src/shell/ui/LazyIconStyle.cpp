/*
 * Hands out standard icons whose images are fetched only when something uses them. A request
 * without options gets a QIcon around a small engine that remembers the style, the icon's number
 * and the widget. The engine's first use calls back into the style, which asks its base style once
 * per icon and layout direction and keeps the result in a shared hash. Further icons of the same
 * kind are then served from that hash.
 */
#include "shell/ui/LazyIconStyle.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QWidget>
#include <optional>

namespace morva {

namespace {

// Stands for one standard icon of the style and asks the style for its images at the first use
// that needs them.
class StandardIconEngine : public QIconEngine {
public:
    // The const casts are there because the watched pointers hold non-const objects.
    StandardIconEngine(const LazyIconStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : style_(const_cast<LazyIconStyle*>(style)), which_(which), widget_(const_cast<QWidget*>(widget))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        // QIcon detaches when written to, so the addition stays with this engine and the style's
        // cached icon is unchanged.
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("StandardIconEngine"); }
    QIconEngine* clone() const override
    {
        // A copy takes over an icon already loaded; otherwise it loads its own at its first use.
        auto* copy = new StandardIconEngine(style_, which_, widget_.data());
        copy->icon_ = icon_;
        return copy;
    }

private:
    QIcon& icon()
    {
        // Whatever the first call yields is kept, an empty icon included, so the style is asked at
        // most once per engine.
        if (!icon_)
            icon_ = style_ ? style_->LoadedIcon(which_, widget_.data()) : QIcon();
        return *icon_;
    }

    // Kept as watched pointers only: a style or widget gone meanwhile gives an empty icon.
    QPointer<LazyIconStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<QWidget> widget_;
    std::optional<QIcon> icon_;
};

} // namespace

LazyIconStyle::LazyIconStyle(const QString& baseName) : QProxyStyle(baseName) {}

QIcon LazyIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // An icon asked for with options is made at once: the options are the caller's.
    if (option)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The QIcon owns the engine and deletes it with its last copy.
    return QIcon(new StandardIconEngine(this, icon, widget));
}

QIcon LazyIconStyle::LoadedIcon(StandardPixmap icon, const QWidget* widget) const
{
    const Qt::LayoutDirection direction = widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
    // Doubling leaves the lowest bit for the direction: icon 9 is stored under 18 left to right
    // and under 19 right to left.
    const int key = int(icon) * 2 + (direction == Qt::RightToLeft ? 1 : 0);
    const auto found = loaded_.constFind(key);
    if (found != loaded_.constEnd())
        return *found;
    // The base style is asked directly: this class's own standardIcon would return another
    // deferred icon, and using that would lead back here without end.
    const QIcon made = baseStyle()->standardIcon(icon, nullptr, widget);
    loaded_.insert(key, made);
    return made;
}

} // namespace morva
