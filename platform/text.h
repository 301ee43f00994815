#pragma once

#include <QString>
#include <QValidator>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Names are single-byte Windows-1252 text in the score table and its file; the widgets speak
// Unicode. These convert at the edge.

// Decodes Windows-1252 bytes. The five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the C1 control of the same value.
QString FromWindows1252(std::string_view bytes);
// Encodes text as Windows-1252, a character that Windows-1252 cannot hold as "?", and keeps at
// most maxBytes bytes (whole characters: every character is one byte).
std::string ToWindows1252(const QString &text, std::size_t maxBytes);

// A name as the score file will hold it, to show in the name box while the player types or
// pastes, so that what is shown is what is saved: control and format characters (line breaks,
// tabs, 0x01, 0x7f, direction marks) are left out, and a character that Windows-1252 cannot hold
// becomes its letter without marks when Windows-1252 holds that ("ą" "a", "Ł" "L"), else "?";
// a character outside the basic plane (an emoji) is one "?".
QString SavableName(const QString &text);

// Keeps a line edit's text what SavableName makes of it, with the cursor after what the player
// typed or pasted, and at most maxLength characters: what does not fit of a typing or a paste
// is refused. Use it instead of the box's own length limit, which would count the characters
// before they are cleaned.
class NameValidator : public QValidator
{
    Q_OBJECT

public:
    NameValidator(qsizetype maxLength, QObject *parent);
    State validate(QString &input, int &position) const override;
    void fixup(QString &input) const override;

private:
    qsizetype maxLength_;
};

} // namespace platform
