#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>

namespace platform {

// A picture kept in the least room that holds it: each pixel an index into its palette, 1, 2, 4,
// 8 or 16 bits wide (a 16-bit index most significant byte first; narrower ones several to a byte,
// the leftmost pixel in the most significant bits), each row starting on a new byte; the rows
// may be compressed as a whole (as qCompress does). The palette holds each colour as it is shown,
// alpha included. The pixels and the palette belong to whoever made the picture and must outlive
// every use of it; the game's own pictures are part of the program.
struct PackedPicture
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 8;
    int bytesPerLine = 0;
    const QRgb *palette = nullptr;
    int colourCount = 0;
    const uchar *pixels = nullptr;
    // 0 for plain rows; otherwise the rows are compressed into this many bytes at pixels, and
    // only Plain gives them.
    int compressedSize = 0;

    // The palette index of pixel (x, y).
    // Preconditions: plain rows, 0 <= x < width, 0 <= y < height.
    int Index(int x, int y) const
    {
        if (bitsPerPixel == 16) {
            const uchar *pixel = pixels + y * bytesPerLine + 2 * x;
            return pixel[0] << 8 | pixel[1];
        }
        const uchar byte = pixels[y * bytesPerLine + (x * bitsPerPixel >> 3)];
        const int shift = 8 - bitsPerPixel - (x * bitsPerPixel & 7);
        return (byte >> shift) & ((1 << bitsPerPixel) - 1);
    }
    QRgb Pixel(int x, int y) const { return palette[Index(x, y)]; }
};

// The picture with plain rows: itself when its rows are plain, or else its rows uncompressed into
// storage, which the result points into. Throws Error when compressed rows are damaged.
PackedPicture Plain(const PackedPicture &picture, QByteArray &storage);

// The picture as an image with its colour table. Plain rows of 8 or 1 bits per pixel are shown
// from their own bytes (Format_Indexed8 or Format_Mono), read-only: nothing is copied, and a
// change to the image makes a copy of its own. Otherwise the pixels are unpacked into a new
// image: Format_Indexed8, or Format_ARGB32 for 16 bits. Throws Error when compressed rows are
// damaged.
QImage ToImage(const PackedPicture &picture);

} // namespace platform
