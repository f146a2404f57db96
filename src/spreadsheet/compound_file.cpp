/*
 * Reads and writes version-3 compound files whose streams sit directly under the root entry.
 * Reader parses everything in its constructor, in a fixed order: header, FAT, directory, then mini
 * stream. Each step needs the state left by the one before, and one shared owner table makes any
 * sector reached twice fail as a loop or an overlap. read and readStream list the root's stream
 * entries and copy out their bytes. write computes every part's size up front, lays the parts out
 * contiguously and links the root's children into a balanced red-black tree.
 */
#include "spreadsheet/compound_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "spreadsheet/unicode.h"

// Layout of a compound file as read and written here:
//   header (512 bytes): signature, versions, sector sizes, table locations and
//     the first 109 entries of the DIFAT (the list of FAT sectors);
//   sectors of 2^shift bytes, sector i at byte (i + 1) << shift;
//   the FAT: one 32-bit "next sector" entry per sector, chaining each stream;
//   DIFAT sectors: further FAT sector numbers when 109 are not enough;
//   the directory: 128-byte entries, entry 0 the root storage, siblings kept
//     in a binary (red-black) tree ordered by name;
//   the mini stream: streams under 4,096 bytes live in 64-byte mini sectors
//     inside the root entry's stream, chained by the mini FAT.

namespace kelvaron::spreadsheet::cfb {

namespace {

// readHeader compares the first eight bytes of the file against these, and write copies them to
// the start of its output.
constexpr std::array<std::uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Sector numbers above this are markers, not positions; chain() names the marker it runs into.
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kSectorSize = 512;  // sector i starts at byte (i + 1) * 512
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kDirEntrySize = 128;
// Streams smaller than this live in the mini stream, and readHeader refuses a header that stores
// any other cutoff.
constexpr std::uint32_t kMiniStreamCutoff = 4096;
constexpr std::size_t kMiniSectorSize = 64;
constexpr std::size_t kMaxNameUnits = 31;  // plus the terminating zero: 64 bytes

// Type codes are stored at byte 66 of a directory entry.
constexpr std::uint8_t kTypeUnused = 0;
constexpr std::uint8_t kTypeStorage = 1;
constexpr std::uint8_t kTypeStream = 2;
constexpr std::uint8_t kTypeRoot = 5;

// Colour codes are stored at byte 67 of a directory entry.
constexpr std::uint8_t kRed = 0;
constexpr std::uint8_t kBlack = 1;

// Little-endian, as is every multi-byte field here; callers must keep at + 1 (or at + 3 below)
// inside the span.
std::uint16_t get16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Rounds up: ceilDiv(4097, 512) is 9. b must not be zero.
std::size_t ceilDiv(std::size_t a, std::size_t b) { return (a + b - 1) / b; }

// Every reader error passes through here, so each message carries the same prefix.
[[noreturn]] void fail(const std::string& what) {
    throw Error("Not a valid compound file: " + what);
}

// ---------------------------------------------------------------------------
// Names: UTF-8 outside, UTF-16 in the file, compared the way the directory
// orders them.

// Stream names must be valid UTF-8: a malformed name is refused rather than
// stored with replacement characters.
std::u16string utf8ToUtf16(const std::string& s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Sequence seq = decodeUtf8(s, i);
        if (!seq.valid) throw Error("Stream name is not valid UTF-8: \"" + s + "\"");
        char16_t units[2];
        // encodeUtf16 returns how many of the two units it filled, and only those are appended.
        out.append(units, encodeUtf16(seq.codePoint, units));
        i += seq.length;
    }
    return out;
}

// Simple upper-case mapping of one UTF-16 unit, covering the Latin, Greek and
// Cyrillic letters; other units map to themselves.
char16_t upper(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    // Between 'z' and U+00B5 nothing has an upper-case form here, so those units stay as they are.
    if (c < 0xB5) return c;
    if (c == 0xB5) return 0x039C;
    // Latin-1 lower-case letters sit 0x20 above their capitals; 0xF7 is the division sign and is
    // skipped.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 0x20);
    if (c == 0xFF) return 0x0178;
    // In Latin Extended-A, lower case falls on odd units in 0x0100–0x0137 and 0x014A–0x0177, and
    // on even units in 0x0139–0x0148 and 0x0179–0x017E. For example, 0x0101 maps to 0x0100 and
    // 0x013A maps to 0x0139.
    if (c >= 0x0100 && c <= 0x017F) {
        if (c == 0x0131) return u'I';
        if (c == 0x017F) return u'S';
        const bool oddLower = (c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177);
        const bool evenLower = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
        if (oddLower && (c & 1)) return static_cast<char16_t>(c - 1);
        if (evenLower && !(c & 1)) return static_cast<char16_t>(c - 1);
        return c;
    }
    // Final sigma is special-cased because the 0x20 shift below would turn it into 0x03A2 instead
    // of capital sigma.
    if (c == 0x03C2) return 0x03A3;
    if (c >= 0x03B1 && c <= 0x03CB) return static_cast<char16_t>(c - 0x20);
    if (c >= 0x0430 && c <= 0x044F) return static_cast<char16_t>(c - 0x20);
    // These sit 0x50 above their capitals at 0x0400–0x040F.
    if (c >= 0x0450 && c <= 0x045F) return static_cast<char16_t>(c - 0x50);
    return c;
}

// The directory's order: shorter names first, then unit by unit upper-cased.
int compareNames(const std::u16string& a, const std::u16string& b) {
    // Length is counted in UTF-16 units, so "B" sorts before "aa", while "abc" and "ABC" compare
    // equal.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char16_t x = upper(a[i]);
        const char16_t y = upper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Reading

struct DirEntry {
    // Decoded name without its terminating zero; it stays empty when the stored length is invalid.
    std::u16string name;
    std::uint8_t type = kTypeUnused;
    // Sibling and first-child entry ids; kNoStream means there is none.
    std::uint32_t left = kNoStream;
    std::uint32_t right = kNoStream;
    std::uint32_t child = kNoStream;
    // A sector number in the FAT, or a mini sector number when the size is below the cutoff.
    std::uint32_t start = 0;
    // Only the low 32 bits are read (see parseEntry).
    std::uint64_t size = 0;
    std::uint16_t nameBytes = 0;  // as stored, terminating zero included
};

// At least the terminating zero and at most 32 units: 2 to 64 bytes, always an even count.
bool validNameLength(std::uint16_t bytes) { return bytes >= 2 && bytes <= 64 && bytes % 2 == 0; }

// Holds a span of the caller's bytes, not a copy, so the file must outlive the Reader; every
// inconsistency throws Error through fail().
class Reader {
  public:
    // The order matters: readFat needs sectorCount_, chains need fat_, and readMiniStream needs
    // dir_[0].
    explicit Reader(std::span<const std::uint8_t> file) : file_(file) {
        readHeader();
        readFat();
        readDirectory();
        readMiniStream();
    }

    // The stream entries directly under the root, in directory order.
    std::vector<std::uint32_t> rootStreams() const {
        // Depth-first walk over the left/right siblings of the root's child. The child links of
        // storages are not followed, so only the root's own entries are listed.
        std::vector<std::uint32_t> found;
        std::vector<bool> seen(dir_.size(), false);
        std::vector<std::uint32_t> pending;
        if (dir_[0].child != kNoStream) pending.push_back(dir_[0].child);
        while (!pending.empty()) {
            const std::uint32_t id = pending.back();
            pending.pop_back();
            if (id >= dir_.size())
                fail("directory entry " + std::to_string(id) + " lies outside the directory (" +
                     std::to_string(dir_.size()) + " entries)");
            if (id == 0) fail("the root entry appears among its own children");
            // A sibling link pointing back to an entry already visited would otherwise make the
            // walk run forever.
            if (seen[id]) fail("the directory tree loops through entry " + std::to_string(id));
            seen[id] = true;
            const DirEntry& e = dir_[id];
            if (!validNameLength(e.nameBytes) && e.type != kTypeUnused)
                fail("directory entry " + std::to_string(id) + " has a bad name length " +
                     std::to_string(e.nameBytes));
            if (e.type == kTypeStream) {
                found.push_back(id);
            } else if (e.type != kTypeStorage) {
                fail("directory entry " + std::to_string(id) + " in the tree has type " +
                     std::to_string(e.type));
            }
            if (e.left != kNoStream) pending.push_back(e.left);
            if (e.right != kNoStream) pending.push_back(e.right);
        }
        // Sorting by id gives the order in which entries appear in the directory, not name order.
        std::sort(found.begin(), found.end());
        return found;
    }

    const DirEntry& entry(std::uint32_t id) const { return dir_[id]; }

    std::vector<std::uint8_t> streamData(std::uint32_t id) {
        const DirEntry& e = dir_[id];
        const std::string label = "stream \"" + toUtf8(e.name) + "\"";
        // Checked before any allocation, so a corrupt size cannot make the reader reserve a huge
        // buffer.
        if (e.size > file_.size())
            fail(label + " declares " + std::to_string(e.size) + " bytes, more than the " +
                 std::to_string(file_.size()) + " bytes of the whole file");
        if (e.size == 0) return {};
        if (e.size < cutoff_) return miniStreamData(e, label);
        // Owners 1 to 5 are taken by the DIFAT, FAT, directory, mini stream and mini FAT, so id +
        // 6 gives each stream its own owner number.
        return chainData(e.start, static_cast<std::size_t>(e.size), label, id + 6);
    }

  private:
    void readHeader() {
        if (file_.size() < kHeaderSize)
            fail("the file is only " + std::to_string(file_.size()) +
                 " bytes long, shorter than the 512-byte header");
        if (!std::equal(kSignature.begin(), kSignature.end(), file_.begin()))
            fail("bad signature (not an OLE2 compound file)");
        // The byte-order mark sits at offset 28, the major version at 26, and the sector and mini
        // sector shifts at 30 and 32.
        if (get16(file_, 28) != 0xFFFE) fail("bad byte-order mark");
        if (get16(file_, 26) != 3)
            fail("unsupported version " + std::to_string(get16(file_, 26)) +
                 " (only version 3, with 512-byte sectors, is read)");
        if (get16(file_, 30) != 9)
            fail("wrong sector shift " + std::to_string(get16(file_, 30)) + " (needs 9)");
        if (get16(file_, 32) != 6)
            fail("wrong mini sector shift " + std::to_string(get16(file_, 32)) + " (needs 6)");
        // Kept for streamData, which picks mini or regular storage by it.
        cutoff_ = get32(file_, 56);
        if (cutoff_ != kMiniStreamCutoff)
            fail("unexpected mini stream cutoff " + std::to_string(cutoff_));
        // Counts whole and partial sectors after the header. For a 1,300-byte file, (788 + 511) /
        // 512 gives 2, so sector 1 is partial and sector() rejects reads past byte 1,300.
        sectorCount_ = file_.size() <= kSectorSize
                           ? 0
                           : (file_.size() - kSectorSize + kSectorSize - 1) / kSectorSize;
        // Zero marks every sector as unowned.
        owner_.assign(sectorCount_, 0);
    }

    // Bytes [0, need) of sector `s`, which must lie within the file.
    std::span<const std::uint8_t> sector(std::uint32_t s, std::size_t need,
                                         const std::string& what) const {
        if (s >= sectorCount_)
            fail(what + " refers to sector " + std::to_string(s) + ", outside the file (" +
                 std::to_string(sectorCount_) + " sectors)");
        // Sector 0 starts right after the 512-byte header.
        const std::size_t at = (static_cast<std::size_t>(s) + 1) * kSectorSize;
        // need can be shorter than a sector for a stream's last sector, so a file cut short after
        // a stream's final byte is still readable.
        if (at + need > file_.size())
            fail(what + " needs sector " + std::to_string(s) + ", cut off by the end of the file");
        return file_.subspan(at, need);
    }

    // Records that `s` belongs to the structure `who`; a sector claimed twice
    // means a loop or two structures sharing storage.
    void claim(std::uint32_t s, std::uint32_t who, const std::string& what) {
        if (s >= sectorCount_)
            fail(what + " refers to sector " + std::to_string(s) + ", outside the file (" +
                 std::to_string(sectorCount_) + " sectors)");
        // Owner numbers are 1 for the DIFAT, 2 for the FAT, 3 for the directory, 4 for the mini
        // stream, 5 for the mini FAT, and id + 6 for streams.
        if (owner_[s] == who) fail(what + " loops back to sector " + std::to_string(s));
        if (owner_[s] != 0) fail(what + " shares sector " + std::to_string(s) + " with another");
        owner_[s] = who;
    }

    void readFat() {
        // Offset 44 holds the FAT sector count, and offset 68 holds the first DIFAT sector.
        const std::uint32_t fatSectors = get32(file_, 44);
        const std::uint32_t firstDifat = get32(file_, 68);
        if (fatSectors == 0) fail("the sector table is empty");
        if (fatSectors > sectorCount_)
            fail("the header declares " + std::to_string(fatSectors) +
                 " sector-table sectors, but the file holds only " + std::to_string(sectorCount_) +
                 " sectors");
        std::vector<std::uint32_t> fatList;
        fatList.reserve(fatSectors);
        // The header lists up to 109 FAT sector numbers, starting at offset 76.
        for (std::size_t i = 0; i < kHeaderDifatEntries && fatList.size() < fatSectors; ++i)
            fatList.push_back(get32(file_, 76 + 4 * i));
        // Each DIFAT sector holds 127 FAT sector numbers, and its last entry links to the next
        // DIFAT sector.
        const std::size_t perDifat = kSectorSize / 4 - 1;
        std::uint32_t next = firstDifat;
        while (fatList.size() < fatSectors) {
            if (next == kEndOfChain || next == kFreeSector)
                fail("the sector table list ends after " + std::to_string(fatList.size()) + " of " +
                     std::to_string(fatSectors) + " sectors");
            // Claimed before reading, so a DIFAT chain that loops fails instead of running
            // forever.
            claim(next, 1, "the sector table list");
            const auto d = sector(next, kSectorSize, "the sector table list");
            for (std::size_t i = 0; i < perDifat && fatList.size() < fatSectors; ++i)
                fatList.push_back(get32(d, 4 * i));
            next = get32(d, 4 * perDifat);
        }
        // fat_ concatenates the FAT sectors, so entry s is the sector that follows s, with 128
        // entries per FAT sector.
        fat_.reserve(fatList.size() * (kSectorSize / 4));
        for (const std::uint32_t s : fatList) {
            // A FAT sector listed twice, or also used as a DIFAT sector, fails here.
            claim(s, 2, "the sector table");
            const auto d = sector(s, kSectorSize, "the sector table");
            for (std::size_t i = 0; i < kSectorSize / 4; ++i) fat_.push_back(get32(d, 4 * i));
        }
    }

    // The sectors of the chain starting at `start`. With `wanted`, stops after
    // that many sectors and fails when the chain is shorter.
    std::vector<std::uint32_t> chain(std::uint32_t start, std::optional<std::size_t> wanted,
                                     std::uint32_t who, const std::string& what) {
        std::vector<std::uint32_t> out;
        std::uint32_t s = start;
        // Without wanted, the loop runs until the end-of-chain marker; each claim keeps a looping
        // chain from running forever.
        while (!wanted || out.size() < *wanted) {
            if (s == kEndOfChain) {
                if (wanted)
                    fail(what + " ends after " + std::to_string(out.size()) + " of " +
                         std::to_string(*wanted) + " sectors");
                break;
            }
            if (s > kMaxRegularSector)
                fail(what + " runs into a " +
                     std::string(s == kFreeSector    ? "free"
                                 : s == kFatSector   ? "sector-table"
                                 : s == kDifatSector ? "sector-table list"
                                                     : "reserved") +
                     " sector marker");
            // fat_ can cover more entries than sectorCount_, so claim() still bounds s against the
            // file.
            if (s >= fat_.size())
                fail(what + " refers to sector " + std::to_string(s) +
                     ", beyond the sector table (" + std::to_string(fat_.size()) + " entries)");
            claim(s, who, what);
            out.push_back(s);
            s = fat_[s];
        }
        return out;
    }

    std::vector<std::uint8_t> chainData(std::uint32_t start, std::size_t size,
                                        const std::string& what, std::uint32_t who) {
        // For 5,000 bytes this is 10 sectors, and the last one takes 5,000 − 4,608 = 392 bytes.
        const std::size_t count = (size + kSectorSize - 1) / kSectorSize;
        const auto sectors = chain(start, count, who, what);
        std::vector<std::uint8_t> out;
        out.reserve(size);
        for (const std::uint32_t s : sectors) {
            const std::size_t take = std::min(kSectorSize, size - out.size());
            const auto d = sector(s, take, what);
            out.insert(out.end(), d.begin(), d.end());
        }
        return out;
    }

    void readDirectory() {
        const std::string what = "the directory";
        // Offset 48 holds the first directory sector. The directory has no stored length, so its
        // chain is followed to the end.
        const auto sectors = chain(get32(file_, 48), std::nullopt, 3, what);
        if (sectors.empty()) fail("the directory is empty");
        // Four 128-byte entries fit in each sector.
        const std::size_t perSector = kSectorSize / kDirEntrySize;
        dir_.reserve(sectors.size() * perSector);
        for (const std::uint32_t s : sectors) {
            const auto d = sector(s, kSectorSize, what);
            for (std::size_t i = 0; i < perSector; ++i)
                dir_.push_back(parseEntry(d.subspan(i * kDirEntrySize, kDirEntrySize)));
        }
        // Entry 0 must be the root; rootStreams and readMiniStream read it without checking.
        if (dir_[0].type != kTypeRoot) fail("the first directory entry is not the root");
    }

    static DirEntry parseEntry(std::span<const std::uint8_t> d) {
        DirEntry e;
        // Unused entries keep every default, so their bytes are never read.
        e.type = d[66];
        if (e.type == kTypeUnused) return e;
        // A bad name length fails only when the entry is used.
        e.nameBytes = get16(d, 64);
        if (validNameLength(e.nameBytes))
            for (std::size_t i = 0; i + 1 < e.nameBytes / 2u; ++i)
                e.name.push_back(static_cast<char16_t>(get16(d, 2 * i)));
        // Left, right and child are at 68, 72 and 76; the start sector is at 116 and the size at
        // 120.
        e.left = get32(d, 68);
        e.right = get32(d, 72);
        e.child = get32(d, 76);
        e.start = get32(d, 116);
        e.size = get32(d, 120);
        // The high half of the size (offset 124) is unused with 512-byte
        // sectors; old writers left junk there.
        return e;
    }

    void readMiniStream() {
        const DirEntry& root = dir_[0];
        // With no mini stream, miniOwner_ stays empty, so any later mini stream read fails its
        // bounds check.
        if (root.size == 0) return;
        if (root.size > file_.size())
            fail("the mini stream declares " + std::to_string(root.size) +
                 " bytes, more than the whole file");
        miniStream_ =
            chainData(root.start, static_cast<std::size_t>(root.size), "the mini stream", 4);
        const std::string what = "the mini sector table";
        // Offset 60 holds the first mini FAT sector, and the chain is followed to its end.
        for (const std::uint32_t s : chain(get32(file_, 60), std::nullopt, 5, what)) {
            const auto d = sector(s, kSectorSize, what);
            for (std::size_t i = 0; i < kSectorSize / 4; ++i) miniFat_.push_back(get32(d, 4 * i));
        }
        // One slot per 64-byte mini sector, with a trailing partial sector counted.
        miniOwner_.assign(ceilDiv(miniStream_.size(), kMiniSectorSize), 0);
    }

    std::vector<std::uint8_t> miniStreamData(const DirEntry& e, const std::string& what) {
        const auto size = static_cast<std::size_t>(e.size);
        if (size > miniStream_.size())
            fail(what + " declares " + std::to_string(size) + " bytes, more than the " +
                 std::to_string(miniStream_.size()) + "-byte mini stream");
        // Each mini stream read gets a new owner number. A mini sector seen again under the same
        // number is a loop; one seen under an earlier number is shared.
        ++miniStreams_;
        std::vector<std::uint8_t> out;
        out.reserve(size);
        std::uint32_t s = e.start;
        while (out.size() < size) {
            if (s == kEndOfChain)
                fail(what + " ends early in the mini stream, after " + std::to_string(out.size()) +
                     " of " + std::to_string(size) + " bytes");
            // s must index both tables, since they can differ in length.
            if (s >= miniOwner_.size() || s >= miniFat_.size())
                fail(what + " refers to mini sector " + std::to_string(s) +
                     ", outside the mini stream");
            if (miniOwner_[s] == miniStreams_)
                fail(what + " loops back to mini sector " + std::to_string(s));
            if (miniOwner_[s] != 0)
                fail(what + " shares mini sector " + std::to_string(s) + " with another");
            miniOwner_[s] = miniStreams_;
            const std::size_t take = std::min(kMiniSectorSize, size - out.size());
            // The last mini sector may be partial, so only the bytes taken must lie inside the
            // mini stream.
            if (s * kMiniSectorSize + take > miniStream_.size())
                fail(what + " needs mini sector " + std::to_string(s) +
                     ", cut off by the end of the mini stream");
            const auto begin =
                miniStream_.begin() + static_cast<std::ptrdiff_t>(s * kMiniSectorSize);
            out.insert(out.end(), begin, begin + static_cast<std::ptrdiff_t>(take));
            s = miniFat_[s];
        }
        return out;
    }

    std::span<const std::uint8_t> file_;
    // Set from the header, which readHeader requires to equal kMiniStreamCutoff.
    std::uint32_t cutoff_ = kMiniStreamCutoff;
    std::size_t sectorCount_ = 0;
    std::vector<std::uint32_t> owner_;  // 0 free, else the structure owning the sector
    // Next-sector entry for each sector, filled by readFat.
    std::vector<std::uint32_t> fat_;
    std::vector<DirEntry> dir_;
    // The root entry's stream, holding every stream smaller than the cutoff.
    std::vector<std::uint8_t> miniStream_;
    // Next-mini-sector entry for each mini sector.
    std::vector<std::uint32_t> miniFat_;
    std::vector<std::uint32_t> miniOwner_;
    // Counter behind the mini sector owner numbers; it grows with each mini stream read.
    std::uint32_t miniStreams_ = 0;
};

// ---------------------------------------------------------------------------
// Writing

// Builds a balanced tree over `sorted` (directory ids in name order) and
// returns its root. Nodes on an incomplete bottom level are red, all others
// black, so every path from the root down has the same number of black nodes.
std::uint32_t buildTree(const std::vector<std::uint32_t>& sorted, std::size_t lo, std::size_t hi,
                        int depth, int redDepth, std::vector<std::uint8_t>& dir,
                        std::size_t entryBase) {
    if (lo >= hi) return kNoStream;
    // Taking the middle id as the subtree root keeps the two halves within one node of each other.
    const std::size_t mid = lo + (hi - lo) / 2;
    const std::uint32_t id = sorted[mid];
    // Ids are entry indexes, and entryBase is the byte offset of entry 0.
    const std::size_t at = entryBase + id * kDirEntrySize;
    put32(dir, at + 68, buildTree(sorted, lo, mid, depth + 1, redDepth, dir, entryBase));
    put32(dir, at + 72, buildTree(sorted, mid + 1, hi, depth + 1, redDepth, dir, entryBase));
    // With 5 streams, redDepth is 2: depths 0 and 1 hold 3 black nodes, and the 2 nodes at depth 2
    // are red.
    dir[at + 67] = depth == redDepth ? kRed : kBlack;
    return id;
}

void writeEntry(std::vector<std::uint8_t>& out, std::size_t at, const std::u16string& name,
                std::uint8_t type, std::uint32_t start, std::uint32_t size) {
    // The terminator needs no write, since the output buffer is zero-filled.
    for (std::size_t i = 0; i < name.size(); ++i) put16(out, at + 2 * i, name[i]);
    // The stored length counts the terminator, so "Root Entry" (10 units) stores 22.
    put16(out, at + 64, static_cast<std::uint16_t>(2 * (name.size() + 1)));
    out[at + 66] = type;
    // Black by default; buildTree recolours the root's children.
    out[at + 67] = kBlack;
    put32(out, at + 68, kNoStream);
    put32(out, at + 72, kNoStream);
    put32(out, at + 76, kNoStream);
    put32(out, at + 116, start);
    put32(out, at + 120, size);
}

}  // namespace

std::vector<Stream> read(std::span<const std::uint8_t> file) {
    Reader reader(file);
    std::vector<Stream> out;
    for (const std::uint32_t id : reader.rootStreams()) {
        Stream s;
        // Streams come back in directory entry order.
        s.name = toUtf8(reader.entry(id).name);
        s.data = reader.streamData(id);
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<std::uint8_t> readStream(std::span<const std::uint8_t> file, const std::string& name) {
    Reader reader(file);
    const std::u16string wanted = utf8ToUtf16(name);
    for (const std::uint32_t id : reader.rootStreams())
        if (compareNames(reader.entry(id).name, wanted) == 0) return reader.streamData(id);
    throw Error("The compound file has no stream \"" + name + "\"");
}

std::vector<std::uint8_t> write(const std::vector<Stream>& streams) {
    const std::size_t perSector = kSectorSize / 4;

    std::vector<std::u16string> names;
    for (const Stream& s : streams) {
        std::u16string n = utf8ToUtf16(s.name);
        // The directory comparison treats names that differ only in case as equal, so "Book" and
        // "BOOK" count as duplicates below.
        if (n.empty()) throw Error("A stream name cannot be empty");
        if (n.size() > kMaxNameUnits)
            throw Error("Stream name \"" + s.name + "\" is longer than 31 characters");
        for (const char16_t c : n)
            if (c == u'/' || c == u'\\' || c == u':' || c == u'!')
                throw Error("Stream name \"" + s.name + "\" contains a character not allowed (" +
                            "/ \\ : !)");
        for (std::size_t i = 0; i < names.size(); ++i)
            if (compareNames(names[i], n) == 0)
                throw Error("Two streams are named \"" + s.name + "\"");
        // Sizes are stored in 32 bits, and this limit keeps the later narrowing casts exact.
        if (s.data.size() > 0x7FFFFFFFu)
            throw Error("Stream \"" + s.name + "\" is too large for a compound file");
        names.push_back(std::move(n));
    }

    // Sector counts of each part.
    std::size_t miniSectors = 0;
    std::size_t bigStreamSectors = 0;
    for (const Stream& s : streams) {
        // A stream of exactly 4,096 bytes goes to regular sectors, matching the reader's test size
        // < cutoff.
        if (s.data.size() >= kMiniStreamCutoff)
            bigStreamSectors += ceilDiv(s.data.size(), kSectorSize);
        else
            miniSectors += ceilDiv(s.data.size(), kMiniSectorSize);
    }
    // The +1 is the root entry: 3 streams fit in 1 sector, while 4 streams need 2.
    const std::size_t dirSectors = ceilDiv(streams.size() + 1, kSectorSize / kDirEntrySize);
    const std::size_t miniFatSectors = ceilDiv(miniSectors, perSector);
    // The mini stream is packed into regular sectors, 8 mini sectors per sector.
    const std::size_t miniStreamSectors = ceilDiv(miniSectors * kMiniSectorSize, kSectorSize);
    const std::size_t dataSectors =
        dirSectors + miniFatSectors + miniStreamSectors + bigStreamSectors;
    std::size_t fatSectors = 0;
    std::size_t difatSectors = 0;
    // The FAT must also map its own sectors and the DIFAT's, so its size depends on itself. With
    // 128 data sectors, a first pass gives 1 FAT sector, making 129 sectors and thus 2; a second
    // pass makes 130, which still needs 2, so the loop stops.
    for (;;) {
        const std::size_t total = dataSectors + fatSectors + difatSectors;
        const std::size_t fat = ceilDiv(total, perSector);
        const std::size_t difat =
            fat > kHeaderDifatEntries ? ceilDiv(fat - kHeaderDifatEntries, perSector - 1) : 0;
        if (fat == fatSectors && difat == difatSectors) break;
        fatSectors = fat;
        difatSectors = difat;
    }
    const std::size_t totalSectors = dataSectors + fatSectors + difatSectors;
    if (totalSectors > kMaxRegularSector)
        throw Error("The streams are too large for a compound file");

    // Order: FAT, DIFAT, directory, mini FAT, mini stream, large streams.
    const std::size_t firstDifat = fatSectors;
    const std::size_t firstDir = firstDifat + difatSectors;
    const std::size_t firstMiniFat = firstDir + dirSectors;
    const std::size_t firstMiniStream = firstMiniFat + miniFatSectors;
    std::size_t nextBig = firstMiniStream + miniStreamSectors;

    // Zero-filling makes unused directory entries type 0 and pads every partial sector.
    std::vector<std::uint8_t> out(kHeaderSize + totalSectors * kSectorSize, 0);
    auto sectorAt = [&](std::size_t s) { return kHeaderSize + s * kSectorSize; };

    // Entries beyond totalSectors stay free.
    std::vector<std::uint32_t> fat(fatSectors * perSector, kFreeSector);
    // Every chain written here is contiguous, so each sector links to the next and the last one
    // ends the chain.
    auto link = [&](std::size_t first, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            fat[first + i] =
                i + 1 == count ? kEndOfChain : static_cast<std::uint32_t>(first + i + 1);
    };
    for (std::size_t i = 0; i < fatSectors; ++i) fat[i] = kFatSector;
    for (std::size_t i = 0; i < difatSectors; ++i) fat[firstDifat + i] = kDifatSector;
    link(firstDir, dirSectors);
    link(firstMiniFat, miniFatSectors);
    link(firstMiniStream, miniStreamSectors);

    // Header.
    std::copy(kSignature.begin(), kSignature.end(), out.begin());
    put16(out, 24, 0x003E);
    put16(out, 26, 3);
    put16(out, 28, 0xFFFE);
    put16(out, 30, 9);
    put16(out, 32, 6);
    put32(out, 44, static_cast<std::uint32_t>(fatSectors));
    put32(out, 48, static_cast<std::uint32_t>(firstDir));
    put32(out, 56, kMiniStreamCutoff);
    // With no mini FAT, the start fields hold end-of-chain instead of a sector.
    put32(out, 60, miniFatSectors ? static_cast<std::uint32_t>(firstMiniFat) : kEndOfChain);
    put32(out, 64, static_cast<std::uint32_t>(miniFatSectors));
    put32(out, 68, difatSectors ? static_cast<std::uint32_t>(firstDifat) : kEndOfChain);
    put32(out, 72, static_cast<std::uint32_t>(difatSectors));
    // The FAT sectors come first in the layout, so the header lists them simply as sector numbers
    // 0 to 108.
    for (std::size_t i = 0; i < kHeaderDifatEntries; ++i)
        put32(out, 76 + 4 * i, i < fatSectors ? static_cast<std::uint32_t>(i) : kFreeSector);

    // DIFAT sectors: the FAT sector numbers past the header's 109, chained by
    // their last entry.
    for (std::size_t d = 0; d < difatSectors; ++d) {
        const std::size_t at = sectorAt(firstDifat + d);
        for (std::size_t i = 0; i < perSector - 1; ++i) {
            // fatIndex continues the numbering after the header's 109 entries.
            const std::size_t fatIndex = kHeaderDifatEntries + d * (perSector - 1) + i;
            put32(out, at + 4 * i,
                  fatIndex < fatSectors ? static_cast<std::uint32_t>(fatIndex) : kFreeSector);
        }
        put32(out, at + 4 * (perSector - 1),
              d + 1 < difatSectors ? static_cast<std::uint32_t>(firstDifat + d + 1) : kEndOfChain);
    }

    // Stream contents and directory entries.
    const std::size_t dirAt = sectorAt(firstDir);
    // Every entry starts with no siblings or child, including unused ones after the last stream.
    for (std::size_t i = 0; i < dirSectors * (kSectorSize / kDirEntrySize); ++i) {
        put32(out, dirAt + i * kDirEntrySize + 68, kNoStream);
        put32(out, dirAt + i * kDirEntrySize + 72, kNoStream);
        put32(out, dirAt + i * kDirEntrySize + 76, kNoStream);
    }
    std::vector<std::uint32_t> miniFat(miniFatSectors * perSector, kFreeSector);
    std::size_t nextMini = 0;
    // Stream i goes to directory entry i + 1, since entry 0 is the root.
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const auto& data = streams[i].data;
        std::uint32_t start = kEndOfChain;
        if (data.size() >= kMiniStreamCutoff) {
            const std::size_t count = ceilDiv(data.size(), kSectorSize);
            start = static_cast<std::uint32_t>(nextBig);
            // Large streams take consecutive sectors starting after the mini stream.
            link(nextBig, count);
            std::copy(data.begin(), data.end(),
                      out.begin() + static_cast<std::ptrdiff_t>(sectorAt(nextBig)));
            nextBig += count;
        } else if (!data.empty()) {
            const std::size_t count = ceilDiv(data.size(), kMiniSectorSize);
            start = static_cast<std::uint32_t>(nextMini);
            for (std::size_t k = 0; k < count; ++k)
                miniFat[nextMini + k] =
                    k + 1 == count ? kEndOfChain : static_cast<std::uint32_t>(nextMini + k + 1);
            // The mini stream is contiguous in the file.
            const std::size_t at = sectorAt(firstMiniStream) + nextMini * kMiniSectorSize;
            std::copy(data.begin(), data.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
            nextMini += count;
        }
        writeEntry(out, dirAt + (i + 1) * kDirEntrySize, names[i], kTypeStream, start,
                   static_cast<std::uint32_t>(data.size()));
    }
    // The root's stream is the mini stream, sized in whole mini sectors.
    writeEntry(out, dirAt, u"Root Entry", kTypeRoot,
               miniSectors ? static_cast<std::uint32_t>(firstMiniStream) : kEndOfChain,
               static_cast<std::uint32_t>(miniSectors * kMiniSectorSize));

    // The root's children as a tree in directory order.
    std::vector<std::uint32_t> sorted;
    for (std::size_t i = 0; i < streams.size(); ++i)
        sorted.push_back(static_cast<std::uint32_t>(i + 1));
    // Duplicates were refused above, so this order is strict.
    std::sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
        return compareNames(names[a - 1], names[b - 1]) < 0;
    });
    int fullLevels = 0;
    while ((std::size_t{2} << fullLevels) - 1 <= sorted.size()) ++fullLevels;
    // The tree root becomes the child of the root entry.
    put32(out, dirAt + 76, buildTree(sorted, 0, sorted.size(), 0, fullLevels, out, dirAt));

    for (std::size_t i = 0; i < miniFat.size(); ++i)
        put32(out, sectorAt(firstMiniFat) + 4 * i, miniFat[i]);
    // The FAT is written last, because big-stream links were added to it inside the stream loop;
    // its sectors start at 0 and are contiguous.
    for (std::size_t i = 0; i < fat.size(); ++i) put32(out, sectorAt(0) + 4 * i, fat[i]);
    return out;
}

}  // namespace kelvaron::spreadsheet::cfb
