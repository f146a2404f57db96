#pragma once
// What text from a roster file may bring in, the same for every reader:
// no control characters other than tab and line breaks (no NUL, no escape
// sequences, no C1 controls), no half of a surrogate pair, and none of the
// bidirectional embeddings, overrides and isolates (U+202A to U+202E,
// U+2066 to U+2069), which would make a name print reversed. They are
// dropped, and the import says so in a warning.

#include <QString>

namespace kelvaron::roster {

struct RosterImport;

// True for a character text from a file may not bring in (a surrogate is
// judged by the caller, which sees its neighbour).
bool isDroppedCharacter(char16_t ch);

// Removes those characters and broken surrogates from `text`; returns how
// many were removed.
qsizetype dropUnsafeCharacters(QString& text);

// Cleans every box and player field of `import`; when anything was removed,
// adds a warning to its summary naming how many and where the first was.
// With `trimFields` (a reader that trims its fields: a table's), a player
// field that lost characters is trimmed again, so a blank that stood behind
// a dropped character does not lead the field and read back otherwise.
void dropUnsafeCharacters(RosterImport& import, bool trimFields);

}  // namespace kelvaron::roster
