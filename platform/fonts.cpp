#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace platform {

namespace {

// The first of families that is installed, or the last when none is (matching then finds the
// nearest). A font is given this one family rather than the whole list: a font of several
// families has its fallback fonts looked up as soon as it is first used, which costs the first
// frame about a millisecond, for the same font.
QString InstalledFamily(const QStringList &families)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            return family;
        }
    }
    return families.last();
}

} // namespace

QFont DesignedFont(const QString &family, int pixelHeight, bool bold)
{
    QFont font;
    if (family == QLatin1String("Times New Roman")) {
        static const QString serif =
            InstalledFamily({ QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman"),
                              QStringLiteral("DejaVu Serif") });
        font.setFamily(serif);
        font.setStyleHint(QFont::Serif);
    } else {
        static const QString sans =
            InstalledFamily({ QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                              QStringLiteral("DejaVu Sans") });
        font.setFamily(sans);
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(pixelHeight);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    return font;
}

QFont FormFont()
{
    return DesignedFont(QStringLiteral("MS Sans Serif"), 11);
}

} // namespace platform
