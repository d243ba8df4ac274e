#include "shell/ui/LazyIconStyle.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <gtest/gtest.h>
#include <memory>

using namespace morva;

// The icons the style hands out, read when first drawn and then kept, are the base style's own,
// size for size.
TEST(LazyIconStyle, StandardIconsAreTheBaseStylesWhenDrawn)
{
    LazyIconStyle style(QStringLiteral("Fusion"));
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_MessageBoxWarning, QStyle::SP_TitleBarCloseButton}) {
        SCOPED_TRACE(int(which));
        const QIcon lazy = style.standardIcon(which);
        const QIcon own = base->standardIcon(which);
        EXPECT_FALSE(lazy.isNull());
        EXPECT_EQ(lazy.availableSizes(), own.availableSizes());
        for (const int size : {8, 16, 32})
            EXPECT_EQ(lazy.pixmap(size).toImage(), own.pixmap(size).toImage());
        // A copy of an icon not yet drawn draws the same; a later request draws the images read
        // for the first.
        const QIcon copy = style.standardIcon(which);
        const QIcon copied = copy;
        EXPECT_EQ(copied.pixmap(16).toImage(), own.pixmap(16).toImage());
        EXPECT_EQ(copied.pixmap(16).cacheKey(), lazy.pixmap(16).cacheKey());
    }
}

// Asked with options, the base style answers at once; a style gone leaves an empty icon.
TEST(LazyIconStyle, OptionsGoToTheBaseAndAGoneStyleGivesNothing)
{
    auto style = std::make_unique<LazyIconStyle>(QStringLiteral("Fusion"));
    QStyleOption option;
    const QIcon withOptions = style->standardIcon(QStyle::SP_MessageBoxWarning, &option);
    const QIcon later = style->standardIcon(QStyle::SP_MessageBoxWarning);
    style.reset();
    EXPECT_FALSE(withOptions.pixmap(16).isNull());
    EXPECT_TRUE(later.pixmap(16).isNull());
}
