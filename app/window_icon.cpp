#include "app/window_icon.h"

#include "art/art.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

// The emblem at the sizes it is drawn for, up to a largest one. Each size is read from its
// picture when asked for and kept nowhere: the window system keeps its own copy of every size.
class EmblemIconEngine : public QIconEngine
{
public:
    explicit EmblemIconEngine(int largest)
        : largest_(largest)
    { }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : art::ApplicationIconSizes) {
            if (size <= largest_) {
                sizes.append(QSize(size, size));
            }
        }
        return sizes;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int drawn = DrawnSize(size);
        return QSize(drawn, drawn).scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int drawn = DrawnSize(size);
        QPixmap pixmap = QPixmap::fromImage(platform::ToImage(art::ApplicationIcon(drawn)));
        if (pixmap.size() != QSize(drawn, drawn).scaled(size, Qt::KeepAspectRatio)) {
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        if (mode != QIcon::Normal && qobject_cast<QApplication *>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
        const QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        const QSize shown = drawn.size() / ratio;
        painter->drawPixmap(QRect(rect.topLeft()
                                      + QPoint((rect.width() - shown.width()) / 2,
                                               (rect.height() - shown.height()) / 2),
                                  shown),
                            drawn);
    }

    QIconEngine *clone() const override { return new EmblemIconEngine(largest_); }
    QString key() const override { return QStringLiteral("KimallusEmblem"); }

private:
    // The smallest drawn size that covers the asked one, or the largest.
    int DrawnSize(const QSize &size) const
    {
        const int wanted = std::max(size.width(), size.height());
        int drawn = 0;
        for (const int candidate : art::ApplicationIconSizes) {
            if (candidate > largest_) {
                break;
            }
            drawn = candidate;
            if (candidate >= wanted) {
                break;
            }
        }
        return drawn;
    }

    int largest_;
};
} // namespace

QIcon ApplicationWindowIcon(int largest)
{
    return QIcon(new EmblemIconEngine(largest));
}
