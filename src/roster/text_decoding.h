#pragma once
// Turning the bytes of a text file into text: UTF-8 with or without a
// byte-order mark, UTF-16 with a byte-order mark, and otherwise Windows-1252
// (what spreadsheets on Windows save as "CSV").

#include <QByteArray>
#include <QString>

namespace kelvaron::roster {

struct DecodedText {
    QString text;
    QString encoding;  // "UTF-8", "UTF-16" or "Windows-1252"
};

// Decodes `bytes`: a UTF-8 or UTF-16 byte-order mark decides; without one,
// text that is valid UTF-8 is UTF-8 and anything else Windows-1252. The mark
// is not part of the text. Throws RosterFileError when the result is no text
// (a binary file): control characters other than tab, line and page breaks
// are more than one character in ten, or more than eight and more than one
// in a hundred.
DecodedText decodeRosterText(const QByteArray& bytes);

// The Windows-1252 character of a byte.
QChar windows1252Char(unsigned char byte);

}  // namespace kelvaron::roster
