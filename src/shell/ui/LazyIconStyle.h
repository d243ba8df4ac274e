#pragma once
// The program's style: the platform's own, except that its standard icons are read from their
// image files when first drawn rather than when asked for, and once. Reading an image file asks
// every image plugin whether it reads the format, which loads them all; the menu bar asks for its
// overflow button's icon as it is made, long before that button is ever shown, and every message
// box asks for its icon anew.
#include <QHash>
#include <QProxyStyle>

namespace morva {

class LazyIconStyle : public QProxyStyle {
public:
    // The style of that name, as the application chose it.
    explicit LazyIconStyle(const QString& baseName);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // The platform style's icon with its images, read at the first request for its direction.
    QIcon LoadedIcon(StandardPixmap icon, const QWidget* widget) const;

private:
    mutable QHash<int, QIcon> loaded_; // by icon and layout direction
};

} // namespace morva
