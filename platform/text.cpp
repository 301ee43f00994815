#include "platform/text.h"

#include <array>

namespace platform {

namespace {

// Unicode of the bytes 0x80 to 0x9F; the rest of Windows-1252 is Latin-1.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char EncodeOne(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        return static_cast<char>(unit);
    }
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == unit) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

bool Encodable(char16_t unit)
{
    return EncodeOne(unit) != '?' || unit == u'?';
}

// A letter without its marks, when Windows-1252 holds it; 0 when there is none.
char16_t Plain(QChar c)
{
    // Letters that carry their mark in their own shape, without a decomposition.
    switch (c.unicode()) {
    case u'\u0141':
        return u'L';
    case u'\u0142':
        return u'l';
    case u'\u0110':
        return u'D';
    case u'\u0111':
        return u'd';
    case u'\u0131':
        return u'i';
    default:
        break;
    }
    const QString parts = QString(c).normalized(QString::NormalizationForm_D);
    if (parts.size() > 1 && parts.at(0).isLetter() && Encodable(parts.at(0).unicode())) {
        return parts.at(0).unicode();
    }
    return 0;
}

bool LeftOut(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString SavableName(const QString &text)
{
    QString name;
    name.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSurrogate()) {
            // A pair is one character outside the basic plane; a lone half is no character.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                ++i;
            }
            name.append(QLatin1Char('?'));
        } else if (LeftOut(c)) {
            continue;
        } else if (Encodable(c.unicode())) {
            name.append(c);
        } else if (const char16_t plain = Plain(c); plain != 0) {
            name.append(QChar(plain));
        } else {
            name.append(QLatin1Char('?'));
        }
    }
    return name;
}

NameValidator::NameValidator(qsizetype maxLength, QObject *parent)
    : QValidator(parent)
    , maxLength_(maxLength)
{ }

QValidator::State NameValidator::validate(QString &input, int &position) const
{
    // What was typed or pasted lies just before the cursor: too long a name loses the end of
    // that, as a box with a length limit refuses what does not fit.
    const QString after = SavableName(input.mid(position)).left(maxLength_);
    const QString before = SavableName(input.left(position)).left(maxLength_ - after.size());
    input = before + after;
    position = static_cast<int>(before.size());
    return Acceptable;
}

void NameValidator::fixup(QString &input) const
{
    input = SavableName(input).left(maxLength_);
}

QString FromWindows1252(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x80 && value < 0xA0) {
            text.append(QChar(HighControls[value - 0x80]));
        } else {
            text.append(QChar(value));
        }
    }
    return text;
}

std::string ToWindows1252(const QString &text, std::size_t maxBytes)
{
    std::string bytes;
    for (qsizetype i = 0; i < text.size() && bytes.size() < maxBytes; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the basic plane: one "?"
            bytes.push_back('?');
            continue;
        }
        bytes.push_back(EncodeOne(c.unicode()));
    }
    return bytes;
}

} // namespace platform
