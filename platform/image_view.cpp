#include "platform/image_view.h"

#include "platform/accessibility.h"
#include "platform/pixel_art.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace platform {

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
    // The picture stays at the top-left corner: growing the image (the help window's picture
    // follows its window) repaints only the part it uncovers.
    setAttribute(Qt::WA_StaticContents);
}

void TImage::SetPicture(const QImage &picture)
{
    picture_ = picture;
    update();
}

void TImage::SetDescription(const QString &description)
{
    if (description == description_) {
        return;
    }
    description_ = description;
    NotifyAccessibility(this, QAccessible::DescriptionChanged);
}

bool TImage::IsPressable() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TImage::Clicked));
}

void TImage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    DrawPixelArt(painter, QPoint(0, 0), picture_, event->rect());
}

QPoint TImage::PicturePoint(const QMouseEvent *event) const
{
    const qreal ratio = devicePixelRatioF();
    return QPoint(PicturePixelAt(event->position().x(), ratio),
                  PicturePixelAt(event->position().y(), ratio));
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = PicturePoint(event);
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
}

void TImage::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = PicturePoint(event);
    emit MouseMove(event->buttons(), event->modifiers(), at.x(), at.y());
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = PicturePoint(event);
    emit MouseUp(event->button(), event->modifiers(), at.x(), at.y());
    if (event->button() == Qt::LeftButton && rect().contains(at)) {
        emit Clicked();
    }
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    emit Paint(painter);
}

} // namespace platform
