#pragma once
// The scratch files of a generation, all in the folder the caller gives:
// the template ("template.xlt") and the generated workbook
// ("<8 digits>dorvik.xls").

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>

namespace kelvaron::workbook {

// A run's private scratch folder in the temporary folder,
// "kelvaron-<process id>-XXXXXX", held locked (flock) while the object
// lives and removed with everything in it at its end. A run that is killed
// cannot remove it: the next run does (removeAbandonedScratchFolders).
class PrivateFolder {
  public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    bool isValid() const { return folder_.isValid(); }
    QString path() const { return folder_.path(); }
    QString errorString() const { return folder_.errorString(); }

  private:
    QTemporaryDir folder_;
    int lock_ = -1;
};

// Removes the private folders in the temporary folder that runs no longer
// running left behind: this user's, whose process is gone and whose lock
// nobody holds. Quiet: what cannot be removed stays.
void removeAbandonedScratchFolders();

// The temporary folder: TEMP (or temp), else TMPDIR, else the platform's
// temporary folder. The value is used unchanged (no separator added or cut).
QString temporaryFolder();

QString templateFileName(const QString& folder);  // folder + "/template.xlt"

// A source of random numbers in [0, 1); by default a generator seeded once
// from the system's entropy source. Each defaultRandomFraction() has a
// generator of its own, so generations on several threads share none.
using RandomFraction = std::function<double()>;
RandomFraction defaultRandomFraction();

// The name part of a workbook: eight digits 1 to 9 followed by "dorvik".
QString randomWorkbookStem(const RandomFraction& random);

// Creates a new empty workbook file folder + "/" + stem + ".xls" that no
// file had before (created exclusively, never through a planted link) and
// returns its full name. Draws new names while a name is taken; throws
// after 1000 taken names or when the folder cannot be written.
QString createWorkbookFile(const QString& folder,
                           const RandomFraction& random = defaultRandomFraction());

}  // namespace kelvaron::workbook
