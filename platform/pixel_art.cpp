#include "platform/pixel_art.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// A ratio as the fraction device / logical in lowest terms (1.5 = 3 / 2, 1.25 = 5 / 4); ratios
// that no small denominator gives exactly are taken to the nearest sixteenth.
struct Fraction
{
    int device;
    int logical;
};

Fraction AsFraction(qreal ratio)
{
    for (int logical = 1; logical <= 16; ++logical) {
        const qreal device = ratio * logical;
        if (std::abs(device - std::round(device)) < 1e-6) {
            return { static_cast<int>(std::lround(device)), logical };
        }
    }
    return { static_cast<int>(std::lround(ratio * 16)), 16 };
}

// One device pixel along one axis: it covers at most two picture pixels (the ratio is at least
// 1), first with weight, second with logical - weight, in units of 1 / device picture pixels.
struct Tap
{
    int first;
    int second;
    int weight;
};

std::vector<Tap> Taps(int deviceBegin, int deviceEnd, const Fraction &f, int size)
{
    std::vector<Tap> taps;
    taps.reserve(deviceEnd - deviceBegin);
    for (int d = deviceBegin; d < deviceEnd; ++d) {
        // Device pixel d covers [d * logical, (d + 1) * logical) in units of 1 / device pixels.
        const int begin = d * f.logical;
        const int end = begin + f.logical;
        const int first = begin / f.device;
        const int weight = std::min(end, (first + 1) * f.device) - begin;
        const int second = weight < f.logical ? first + 1 : first;
        taps.push_back({ std::clamp(first, 0, size - 1), std::clamp(second, 0, size - 1), weight });
    }
    return taps;
}

// The part of a picture in 8-bit indices as premultiplied 32-bit pixels, converted here: QImage
// converts a large picture on threads of a pool that it starts for it, before the first frame.
QImage IndexedPart(const QImage &picture, const QRect &part)
{
    std::array<QRgb, 256> colours {};
    const QList<QRgb> table = picture.colorTable();
    for (qsizetype c = 0; c < std::min<qsizetype>(table.size(), 256); ++c) {
        colours[static_cast<std::size_t>(c)] = qPremultiply(table[c]);
    }
    QImage converted(part.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < part.height(); ++y) {
        const uchar *in = picture.constScanLine(part.top() + y) + part.left();
        auto *out = reinterpret_cast<QRgb *>(converted.scanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            out[x] = colours[in[x]];
        }
    }
    return converted;
}

} // namespace

QImage ScalePixelArt(const QImage &picture, const QRect &part, qreal ratio, QRect *devicePart)
{
    const Fraction f = AsFraction(std::max<qreal>(ratio, 1));
    const QRect wanted = part & picture.rect();
    // Every device pixel is computed from where it lies in the whole scaled picture, so a part
    // comes out exactly as the same pixels of the whole: the device pixels that meet wanted.
    const auto floorDevice = [&](int v) { return v * f.device / f.logical; };
    const auto ceilDevice = [&](int v) { return (v * f.device + f.logical - 1) / f.logical; };
    const QRect device(
        QPoint(floorDevice(wanted.left()), floorDevice(wanted.top())),
        QPoint(ceilDevice(wanted.right() + 1) - 1, ceilDevice(wanted.bottom() + 1) - 1));
    if (devicePart != nullptr) {
        *devicePart = wanted.isEmpty() ? QRect() : device;
    }
    if (wanted.isEmpty()) {
        return QImage();
    }

    const QImage::Format format = picture.format() == QImage::Format_RGB32
        ? QImage::Format_RGB32
        : QImage::Format_ARGB32_Premultiplied;
    const QImage source = picture.format() == QImage::Format_Indexed8
        ? IndexedPart(picture, picture.rect())
        : picture.convertToFormat(format);
    QImage scaled(device.size(), format);
    const std::vector<Tap> columns = Taps(device.left(), device.right() + 1, f, picture.width());
    const std::vector<Tap> rows = Taps(device.top(), device.bottom() + 1, f, picture.height());
    const int total = f.logical * f.logical;
    for (int y = 0; y < device.height(); ++y) {
        const Tap &row = rows[y];
        const auto *upper = reinterpret_cast<const QRgb *>(source.constScanLine(row.first));
        const auto *lower = reinterpret_cast<const QRgb *>(source.constScanLine(row.second));
        auto *out = reinterpret_cast<QRgb *>(scaled.scanLine(y));
        for (int x = 0; x < device.width(); ++x) {
            const Tap &column = columns[x];
            const int wUpper = row.weight;
            const int wLower = f.logical - row.weight;
            const int wLeft = column.weight;
            const int wRight = f.logical - column.weight;
            const QRgb a = upper[column.first];
            const QRgb b = upper[column.second];
            const QRgb c = lower[column.first];
            const QRgb d = lower[column.second];
            if (a == b && a == c && a == d) {
                out[x] = a;
                continue;
            }
            QRgb result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const auto channel = [shift](QRgb pixel) { return int((pixel >> shift) & 0xff); };
                const int sum = (channel(a) * wLeft + channel(b) * wRight) * wUpper
                    + (channel(c) * wLeft + channel(d) * wRight) * wLower;
                result |= QRgb((sum + total / 2) / total) << shift;
            }
            out[x] = result;
        }
    }
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

void DrawPixelArt(QPainter &painter, const QPoint &at, const QImage &picture, const QRect &part)
{
    // The device that the painter really paints on: a widget's backing store, or the image that
    // grab() or render() paint into, whose ratio may differ from the widget's.
    const QPaintDevice *device =
        painter.paintEngine() != nullptr ? painter.paintEngine()->paintDevice() : painter.device();
    const qreal ratio = device != nullptr ? device->devicePixelRatio() : 1;
    if (ratio == 1) {
        if (picture.format() == QImage::Format_Indexed8) {
            // In strips of a few rows, each converted into memory that the last one freed: one
            // picture-sized buffer would be fresh pages, each a page fault, at every paint.
            constexpr int StripRows = 32;
            const QRect drawn = part & picture.rect();
            for (int top = drawn.top(); top <= drawn.bottom(); top += StripRows) {
                const QRect strip(drawn.left(), top, drawn.width(),
                                  std::min(StripRows, drawn.bottom() + 1 - top));
                painter.drawImage(at + strip.topLeft(), IndexedPart(picture, strip));
            }
            return;
        }
        painter.drawImage(at + part.topLeft(), picture, part);
        return;
    }
    QRect devicePart;
    const QImage scaled = ScalePixelArt(picture, part, ratio, &devicePart);
    if (scaled.isNull()) {
        return;
    }
    painter.drawImage(QPointF(at) + QPointF(devicePart.topLeft()) / ratio, scaled);
}

int PicturePixelAt(qreal position, qreal ratio)
{
    return static_cast<int>(std::floor(position + 0.5 / std::max<qreal>(ratio, 1)));
}

} // namespace platform
