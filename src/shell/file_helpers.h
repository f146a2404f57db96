#pragma once
// Small file helpers. FileExists and RemoveFile never fail; ForceDeleteFile
// throws std::runtime_error with a human description for the caller's trap.

#include <QString>

// Whole-file writing (WriteBytesToFile, WriteFileReplacing, FileSet).
#include "shell/file_writing.h"

namespace kelvaron::shell {

class UserInteraction;

// True when the file's modification time can be read. An empty path, a
// missing file and a path ending in a separator give false.
bool FileExists(const QString& path);

// Deletes the file or files matching `path` (the file name may hold the
// wildcards "*" and "?") after letting `ui`'s pending events run. A plain delete is
// tried first; when it fails, ForceDeleteFile. Nothing is ever reported.
void RemoveFile(const QString& path, UserInteraction& ui);

// Deletes the files matching `path`, read-only ones too; throws when a
// matching file cannot be deleted.
void ForceDeleteFile(const QString& path);

// The application title from the product name: its last word is cut while it
// is longer than 40 characters (at least once); a one-word name is kept whole.
QString applicationTitleFor(const QString& productName);

// The product name.
inline constexpr const char* kProductName = "Kelvaron";

// The folder holding the executable, without a trailing separator.
QString applicationFolder();

}  // namespace kelvaron::shell
