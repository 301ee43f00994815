#include "platform/packed_picture.h"

#include "platform/error.h"

#include <QList>

#include <array>
#include <cstring>

namespace platform {

PackedPicture Plain(const PackedPicture &picture, QByteArray &storage)
{
    if (picture.compressedSize == 0) {
        return picture;
    }
    storage = qUncompress(picture.pixels, picture.compressedSize);
    if (storage.size() != static_cast<qsizetype>(picture.bytesPerLine) * picture.height) {
        throw Error(QStringLiteral("Kuvan pisteet ovat vioittuneet"));
    }
    PackedPicture plain = picture;
    plain.pixels = reinterpret_cast<const uchar *>(storage.constData());
    plain.compressedSize = 0;
    return plain;
}

QImage ToImage(const PackedPicture &packed)
{
    QByteArray storage;
    const PackedPicture picture = Plain(packed, storage);
    const QList<QRgb> colours(picture.palette, picture.palette + picture.colourCount);
    if (storage.isNull() && (picture.bitsPerPixel == 8 || picture.bitsPerPixel == 1)) {
        QImage image(picture.pixels, picture.width, picture.height, picture.bytesPerLine,
                     picture.bitsPerPixel == 8 ? QImage::Format_Indexed8 : QImage::Format_Mono);
        image.setColorTable(colours);
        return image;
    }
    if (picture.bitsPerPixel == 16) {
        QImage image(picture.width, picture.height, QImage::Format_ARGB32);
        for (int y = 0; y < picture.height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < picture.width; ++x) {
                line[x] = picture.Pixel(x, y);
            }
        }
        return image;
    }
    QImage image(picture.width, picture.height, QImage::Format_Indexed8);
    image.setColorTable(colours);
    // Each byte of rows unpacks to the same pixels wherever it stands: a table gives them.
    const int bits = picture.bitsPerPixel;
    const int perByte = 8 / bits;
    const int mask = (1 << bits) - 1;
    std::array<std::array<uchar, 8>, 256> unpacked {};
    for (int byte = 0; byte < 256; ++byte) {
        for (int k = 0; k < perByte; ++k) {
            unpacked[static_cast<std::size_t>(byte)][static_cast<std::size_t>(k)] =
                static_cast<uchar>((byte >> (8 - bits * (k + 1))) & mask);
        }
    }
    const int whole = picture.width / perByte;
    const int rest = picture.width % perByte;
    for (int y = 0; y < picture.height; ++y) {
        const uchar *in = picture.pixels + y * picture.bytesPerLine;
        uchar *out = image.scanLine(y);
        for (int b = 0; b < whole; ++b, out += perByte) {
            std::memcpy(out, unpacked[in[b]].data(), static_cast<std::size_t>(perByte));
        }
        if (rest > 0) {
            std::memcpy(out, unpacked[in[whole]].data(), static_cast<std::size_t>(rest));
        }
    }
    return image;
}

} // namespace platform
