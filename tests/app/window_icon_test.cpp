#include "app/window_icon.h"

#include "art/art.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// The window icon carries the emblem drawn for each size, the designed one at 32, so that no
// taskbar or switcher has to blur one size into another.
TEST(WindowIcon, TheHoldsTheEmblemDrawnForEverySize)
{
    const QIcon icon = ApplicationWindowIcon();
    ASSERT_EQ(icon.availableSizes().size(),
              static_cast<qsizetype>(art::ApplicationIconSizes.size()));
    for (const int size : art::ApplicationIconSizes) {
        const QImage drawn =
            platform::ToImage(art::ApplicationIcon(size)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(drawn.size(), QSize(size, size)) << size;
        const QImage shown =
            icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, drawn) << size;
    }
    EXPECT_EQ(&art::ApplicationIcon(32), &art::ProgramIcon());
}

} // namespace
