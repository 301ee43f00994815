// Packs the game's pictures into C++ for the build: each PNG becomes its palette and its pixels
// as palette indices of the fewest bits that hold its colours, the rows compressed as qCompress
// does, so that the program holds each picture once in little room and needs no image decoder.
// A picture marked ":shown" (one that the first frame shows) is kept as plain 8-bit indices
// instead, which are shown where they lie, with nothing to unpack.
// Usage: pack_pictures OUTPUT.cpp NAME=FILE.png[:shown] ...
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QTextStream>

#include <cstdio>

namespace {

int Fail(const QString &message)
{
    std::fprintf(stderr, "pack_pictures: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        return Fail(QStringLiteral("usage: pack_pictures OUTPUT.cpp NAME=FILE.png[:shown] ..."));
    }
    QString code;
    QTextStream out(&code);
    out << "// Made by pack_pictures from the PNG files in art/pictures; do not edit.\n"
           "#include \"art/pictures.h\"\n\nnamespace art::pictures {\n";
    for (int i = 2; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        QString file = argument.section(QLatin1Char('='), 1);
        const bool shown = file.endsWith(QLatin1String(":shown"));
        if (shown) {
            file.chop(6);
        }
        QImage image = QImage(file).convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) {
            return Fail(QStringLiteral("cannot read %1").arg(file));
        }
        // A pixel of alpha 0 shows nothing, whatever colour it holds: all such are one colour.
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(line[x]) == 0) {
                    line[x] = 0;
                }
            }
        }
        // The colours in the order they first appear, row by row.
        QList<QRgb> palette;
        QHash<QRgb, int> indices;
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (!indices.contains(line[x])) {
                    indices.insert(line[x], static_cast<int>(palette.size()));
                    palette.append(line[x]);
                }
            }
        }
        if (palette.size() > 65536) {
            return Fail(
                QStringLiteral("%1 has %2 colours, more than 65536").arg(file).arg(palette.size()));
        }
        int bits = shown && palette.size() <= 256 ? 8 : 1;
        while ((1 << bits) < palette.size()) {
            bits *= 2;
        }
        const int bytesPerLine = (image.width() * bits + 7) / 8;
        out << "\nnamespace {\nconst QRgb " << name << "Palette[] = {";
        for (int c = 0; c < palette.size(); ++c) {
            out << (c % 6 == 0 ? "\n    " : " ") << "0x" << QString::number(palette[c], 16) << "U,";
        }
        QByteArray rows;
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int byte = 0; byte < bytesPerLine; ++byte) {
                if (bits == 16) {
                    const int index = indices.value(line[byte / 2]);
                    rows.append(static_cast<char>(byte % 2 == 0 ? index >> 8 : index & 0xff));
                    continue;
                }
                int value = 0;
                for (int k = 0; k < 8 / bits; ++k) {
                    const int x = byte * (8 / bits) + k;
                    const int index = x < image.width() ? indices.value(line[x]) : 0;
                    value |= index << (8 - bits * (k + 1));
                }
                rows.append(static_cast<char>(value));
            }
        }
        const QByteArray compressed = shown ? rows : qCompress(rows, 9);
        out << "\n};\nconst uchar " << name << "Pixels[] = {";
        for (qsizetype k = 0; k < compressed.size(); ++k) {
            out << (k % 16 == 0 ? "\n    " : " ") << static_cast<uchar>(compressed[k]) << ",";
        }
        out << "\n};\n} // namespace\n\nconst platform::PackedPicture " << name << " { "
            << image.width() << ", " << image.height() << ", " << bits << ", " << bytesPerLine
            << ", " << name << "Palette, " << palette.size() << ", " << name << "Pixels, "
            << (shown ? 0 : compressed.size()) << " };\n";
        std::printf("pack_pictures: %s %dx%d, %d colours, %d bits, %d bytes, %d stored\n",
                    qUtf8Printable(name), image.width(), image.height(),
                    static_cast<int>(palette.size()), bits, bytesPerLine * image.height(),
                    static_cast<int>(compressed.size()));
    }
    out << "\n} // namespace art::pictures\n";
    out.flush();
    QSaveFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || output.write(code.toUtf8()) != code.toUtf8().size() || !output.commit()) {
        return Fail(QStringLiteral("cannot write %1").arg(output.fileName()));
    }
    return 0;
}
