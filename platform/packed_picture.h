#pragma once

#include <QImage>
#include <QRgb>

namespace platform {

// A picture kept in the least room that holds it: each pixel an index into its palette, 1, 2, 4,
// 8 or 16 bits wide (a 16-bit index most significant byte first; narrower ones several to a byte,
// the leftmost pixel in the most significant bits), each row starting on a new byte. The palette
// holds each colour as it is shown, alpha included. The pixels and the palette belong to whoever
// made the picture and must outlive every use of it; the game's own pictures are part of the
// program.
struct PackedPicture
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 8;
    int bytesPerLine = 0;
    const QRgb *palette = nullptr;
    int colourCount = 0;
    const uchar *pixels = nullptr;

    // The palette index of pixel (x, y). Precondition: 0 <= x < width, 0 <= y < height.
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

// The picture as an image with its colour table. A picture of 8 or 1 bits per pixel is shown
// from its own bytes (Format_Indexed8 or Format_Mono), read-only: nothing is copied, and a
// change to the image makes a copy of its own. One of 2 or 4 bits is unpacked into a new
// Format_Indexed8 image.
QImage ToImage(const PackedPicture &picture);

} // namespace platform
