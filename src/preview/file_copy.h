#pragma once
// The whole-file copy behind "Save Results To Excel File".

#include <QString>

namespace kelvaron::preview {

// Copies `source` byte for byte to `target`, replacing a file of that name.
// The bytes go to a fresh file in the target's folder that is renamed to the
// target only once complete, so a failure (the source gone, the folder not
// writable, the disk full) leaves no half-written target and no scratch file.
// Copying a file onto itself does nothing. Throws std::runtime_error with a
// human description on failure.
void CopyWholeFile(const QString& source, const QString& target);

}  // namespace kelvaron::preview
