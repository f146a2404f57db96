#pragma once
// Text that came from a file, made fit to print in a message or on a
// terminal: on one line, of a sane length, with every character that could
// move the cursor, change the terminal's state or reverse the reading order
// shown as an escape instead. Every message that quotes a file's text (a
// heading, a field, a sheet name, a file name) goes through here, so a file
// can neither forge a line of output nor flood the terminal.

#include <QString>
#include <QStringList>

namespace kelvaron::shell {

// The longest piece of file text a message quotes, in characters.
inline constexpr int kDisplayTextLength = 60;

// True for a character a terminal or a layout engine treats as a command
// rather than as text: C0 and C1 controls, DEL, the bidirectional marks,
// embeddings, overrides and isolates, the line and paragraph separators,
// and a surrogate (only ever whole pairs are text).
bool isCommandCharacter(char16_t ch);

// `text` on one line: each command character (line feeds and tabs too)
// written as an escape ("\n", "\t", "\x1B", "\u202E", a broken surrogate as
// "\uD800"); when the result is longer than `maxLength` characters it is cut
// and ends in "…".
QString displayText(const QString& text, int maxLength = kDisplayTextLength);

// The same in double quotes: "Jersey".
QString quotedDisplayText(const QString& text, int maxLength = kDisplayTextLength);

// A list of file texts for a message: each quoted and shortened, at most
// `maxItems` of them, then "and N more".
QString quotedDisplayList(const QStringList& items, const QString& joiner, int maxItems = 30);

// A whole message for stderr, whose own line breaks are kept: every other
// command character is escaped, and the message is cut at `maxLength`
// characters with "…" (a message quoting file text stays short).
QString terminalMessage(const QString& message, int maxLength = 4000);

}  // namespace kelvaron::shell
