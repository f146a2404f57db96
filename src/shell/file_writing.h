#pragma once
// Writing files whole or not at all. Each file is written first to a fresh
// file in its target's folder, with no name where the file system allows it
// (O_TMPFILE: a run killed meanwhile leaves nothing behind), else under a
// hidden scratch name ".kelvaron-XXXXXX"; only complete, it takes the
// target's name. A link planted under that name is replaced, never
// followed, and a failed write leaves the old file whole. A file replaced
// keeps its permission bits; a new file gets 0666 less the user's umask.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class QIODevice;

namespace kelvaron::shell {

// A file that could not be written: what() is the whole message ("Cannot
// write /x/roster.pdf: the disk is full"), file() the file named there and
// reason() the last part.
class FileWriteError : public std::runtime_error {
  public:
    FileWriteError(const QString& file, const std::string& reason)
        : std::runtime_error("Cannot write " + file.toStdString() + ": " + reason),
          file_(file),
          reason_(reason) {}
    const QString& file() const { return file_; }
    const std::string& reason() const { return reason_; }

  private:
    QString file_;
    std::string reason_;
};

// The reason of a failed file operation for a person: "the disk is full"
// for a full disk or an exhausted quota, else the system's description.
std::string describeFileError(int error);

// The files of one run, put in place together or not at all. add() writes
// each whole beside its target at once; commit() then gives each its name.
// When one cannot take its name, those that already did are taken back (a
// new file removed, a replaced file restored as it was). Whatever was not
// committed leaves nothing behind when the set goes.
class FileSet {
  public:
    FileSet();
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // Writes the content `write` streams into a fresh file for `path` (the
    // device is sequential; `write` throws or returns false when it fails).
    // With `syncToDisk` the bytes reach the disk before the file takes its
    // name. Throws FileWriteError (or what `write` threw); the files added
    // before stay pending.
    void add(const QString& path, const std::function<bool(QIODevice&)>& write,
             bool syncToDisk = false);
    void add(const QString& path, std::span<const std::uint8_t> bytes, bool syncToDisk = false);

    // Puts every file added in its place; throws FileWriteError naming the
    // file that could not be placed, after taking the others back.
    void commit();

  private:
    struct Pending;
    std::vector<std::unique_ptr<Pending>> files_;
};

// One file written whole (a FileSet of one): `bytes`, or what `write`
// streams into it. Throws FileWriteError.
void WriteBytesToFile(std::span<const std::uint8_t> bytes, const QString& path,
                      bool syncToDisk = false);
void WriteFileReplacing(const QString& path, const std::function<bool(QIODevice&)>& write,
                        bool syncToDisk = false);

}  // namespace kelvaron::shell
