#pragma once
// The hand pointer of the buttons, from the optional cursor file beside the
// executable.

#include <QCursor>
#include <QString>

namespace kelvaron::shell {

// The file of the hand pointer, looked for in the program's folder.
inline constexpr const char* kHandCursorFileName = "HAND-M.CUR";

// folder + "/HAND-M.CUR".
QString handCursorPath(const QString& folder);

// The pointer of a cursor file, with the hot spot of its first picture from
// the file's directory entry (an icon file has none: its centre serves).
// Throws with a description when the file cannot be read as a picture.
QCursor loadCursorFile(const QString& path);

}  // namespace kelvaron::shell
