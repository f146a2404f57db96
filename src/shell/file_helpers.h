#pragma once
// Small file helpers. FileExists and RemoveFile never fail; the others throw
// std::runtime_error with a human description for the caller's trap.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

#include <QString>

class QIODevice;

namespace kelvaron::shell {

// True when the file's modification time can be read. An empty path, a
// missing file and a path ending in a separator give false.
bool FileExists(const QString& path);

// Deletes the file or files matching `path` (the file name may hold the
// wildcards "*" and "?") after letting pending events run. A plain delete is
// tried first; when it fails, ForceDeleteFile. Nothing is ever reported.
void RemoveFile(const QString& path);

// Deletes the files matching `path`, read-only ones too; throws when a
// matching file cannot be deleted.
void ForceDeleteFile(const QString& path);

// A file that could not be written: what() is the whole message ("Cannot
// write /x/roster.pdf: the disk is full"), reason() its last part.
class FileWriteError : public std::runtime_error {
  public:
    FileWriteError(const std::string& message, std::string reason)
        : std::runtime_error(message), reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }

  private:
    std::string reason_;
};

// The reason of a failed file operation for a person: "the disk is full"
// for a full disk or an exhausted quota, else the system's description.
std::string describeFileError(int error);

// Leaves the file at `path` holding exactly `bytes`. The bytes go to a fresh
// file in the same folder that then takes the name, so a link planted under
// that name is replaced, never followed, and a failed write leaves the old
// file whole. The fresh file has no name while it is written where the file
// system allows it (a run killed meanwhile leaves nothing), else a hidden
// scratch name ".kelvaron-XXXXXX". A file replaced keeps its permission
// bits; a new file gets 0666 less the user's umask. With `syncToDisk` the
// bytes reach the disk before the file takes its name; scratch files of a
// generation skip that wait. Throws FileWriteError.
void WriteBytesToFile(std::span<const std::uint8_t> bytes, const QString& path, bool syncToDisk = false);

// The same for content that a writer streams into the file (a picture
// encoder, say), without holding the whole file in memory first. `write`
// throws or returns false when it fails.
void WriteFileReplacing(const QString& path, const std::function<bool(QIODevice&)>& write,
                        bool syncToDisk = false);

// The application title from the product name: its last word is cut while it
// is longer than 40 characters (at least once); a one-word name is kept whole.
QString applicationTitleFor(const QString& productName);
void SetApplicationTitle();

// The product name.
inline constexpr const char* kProductName = "Kelvaron";

// The folder holding the executable, without a trailing separator.
QString applicationFolder();

}  // namespace kelvaron::shell
