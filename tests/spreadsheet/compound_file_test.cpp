/*
 * Tests a compound-file writer and reader by writing streams with cfb::write, reading them back
 * with cfb::read and cfb::readStream, and comparing the results. The helpers read and patch
 * little-endian words in the raw bytes, assuming 512-byte sectors after a 512-byte header. They
 * find FAT entries and directory entries so that tests can check the layout, such as the DIFAT,
 * the red-black directory tree and substorages. Other tests damage a valid file in one place and
 * expect an Error whose text names that fault. One test hands the written files to Python's
 * xlrd.compdoc reader when it is installed.
 */
#include "spreadsheet/compound_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using kelvaron::spreadsheet::Error;
namespace cfb = kelvaron::spreadsheet::cfb;
using Bytes = std::vector<std::uint8_t>;

Bytes pattern(std::size_t size, unsigned seed) {
    Bytes b(size);
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& v : b) {
        x = x * 1103515245u + 12345u;
        v = static_cast<std::uint8_t>(x >> 16);
    }
    return b;
}

// Reads a little-endian word; for example, bytes 09 08 00 00 give 0x0809. The top byte is widened
// before its 24-bit shift so that a value of 0x80 or more does not shift into the sign bit of int.
std::uint32_t get32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    // Writes the least significant byte first, which is the inverse of get32.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Sector s starts after the 512-byte header: sector 0 starts at byte 512 and sector 3 at byte
// 2048.
std::size_t sectorAt(std::uint32_t s) { return 512 + std::size_t{s} * 512; }

// Follows the FAT of a file written here (its FAT fits the header's list).
std::vector<std::uint32_t> chainOf(const Bytes& file, std::uint32_t start) {
    std::vector<std::uint32_t> out;
    // 0xFFFFFFFE ends a chain. The cap of 100000 stops the walk on a chain that loops instead of
    // letting it run forever.
    for (std::uint32_t s = start; s != 0xFFFFFFFE && out.size() < 100000;) {
        out.push_back(s);
        // A 512-byte FAT sector holds 128 entries. The entry for sector s is entry s % 128 of FAT
        // sector number s / 128, and that FAT sector's number is listed in the header from offset
        // 76. For example, s = 130 reads the header word at 80, then byte 8 of that FAT sector.
        s = get32(file, sectorAt(get32(file, 76 + 4 * (s / 128))) + 4 * (s % 128));
    }
    return out;
}

// The 128-byte directory entry `id`.
std::size_t entryAt(const Bytes& file, std::uint32_t id) {
    // Header offset 48 holds the first directory sector. Four 128-byte entries fit in a sector, so
    // id 5 is at byte 128 of the second directory sector. dir.at throws if id lies past the chain.
    const auto dir = chainOf(file, get32(file, 48));
    return sectorAt(dir.at(id / 4)) + (id % 4) * 128;
}

// Pairs the streams by index, so the read order must match the written order. The ASSERT stops
// before indexing when the counts differ, and data is compared with EXPECT_TRUE so that a failure
// reports the two sizes rather than printing every byte.
void expectSameStreams(const std::vector<cfb::Stream>& want, const std::vector<cfb::Stream>& got) {
    ASSERT_EQ(want.size(), got.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(want[i].name, got[i].name);
        EXPECT_TRUE(want[i].data == got[i].data)
            << want[i].name << ": " << want[i].data.size() << " bytes written, "
            << got[i].data.size() << " read";
    }
}

struct RoundTripCase {
    const char* label;
    std::vector<cfb::Stream> streams;
};

class CompoundFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(CompoundFileRoundTrip, ReadsBackWhatWasWrittenAndWritesTheSameBytesTwice) {
    const auto& streams = GetParam().streams;
    const Bytes file = cfb::write(streams);
    // Every file is a whole number of 512-byte sectors, and writing the same streams twice must
    // give identical bytes.
    EXPECT_EQ(file.size() % 512, 0u);
    EXPECT_EQ(file, cfb::write(streams));
    expectSameStreams(streams, cfb::read(file));
    for (const auto& s : streams) EXPECT_EQ(cfb::readStream(file, s.name), s.data) << s.name;
}

// The 4095- and 4096-byte cases sit on either side of the size at which a stream leaves the mini
// stream. Names starting with "\x05" or "\xC3\x9C" are split into adjacent literals because a hex
// escape would otherwise swallow the hex digits D or b that follow it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompoundFileRoundTrip,
    ::testing::Values(RoundTripCase{"NoStreams", {}},
                      RoundTripCase{"EmptyStream", {{"Workbook", {}}}},
                      RoundTripCase{"LastMiniSize", {{"Workbook", pattern(4095, 1)}}},
                      RoundTripCase{"FirstRegularSize", {{"Workbook", pattern(4096, 2)}}},
                      RoundTripCase{"SeveralStreams",
                                    {{"Workbook", pattern(9851, 3)},
                                     {"\x05SummaryInformation", pattern(200, 4)},
                                     {"\x05"
                                      "DocumentSummaryInformation",
                                      pattern(64, 5)},
                                     {"Empty", {}},
                                     {"Odd", pattern(65, 6)},
                                     {"\xC3\x9C"
                                      "bersicht \xE2\x82\xAC",
                                      pattern(4095, 7)},
                                     {"Exact", pattern(4096, 8)},
                                     {"Tail", pattern(513, 9)}}},
                      RoundTripCase{"ManyDirectorySectors",
                                    [] {
                                        // Builds 23 streams with distinct names ("a", "bb", …,
                                        // "w"), each 1 to 7 copies of its letter. Their sizes run
                                        // from 0 to 6600 bytes in steps of 300, so they cross 4096
                                        // at i = 14. With the root that makes 24 entries, which
                                        // fill six directory sectors.
                                        std::vector<cfb::Stream> v;
                                        for (int i = 0; i < 23; ++i)
                                            v.push_back(
                                                {std::string(1 + i % 7, static_cast<char>('a' + i)),
                                                 pattern(static_cast<std::size_t>(i) * 300, i)});
                                        return v;
                                    }()}),
    [](const auto& info) { return std::string(info.param.label); });

// 8 MiB is 16384 sectors and needs at least 128 FAT sectors, while the header lists at most 109.
// So header offset 44 (the FAT sector count) must exceed 109, and offset 72 (the DIFAT sector
// count) must be nonzero.
TEST(CompoundFile, LargeStreamNeedsSectorTableListSectors) {
    const std::vector<cfb::Stream> streams = {{"Small", pattern(10, 1)},
                                              {"Workbook", pattern(8 * 1024 * 1024, 2)}};
    const Bytes file = cfb::write(streams);
    EXPECT_GT(get32(file, 72), 0u) << "no DIFAT sectors";
    EXPECT_GT(get32(file, 44), 109u);
    expectSameStreams(streams, cfb::read(file));
}

// The error text quotes the name that was asked for.
TEST(CompoundFile, LookupIsCaseInsensitiveAndMissingStreamIsAnError) {
    const Bytes file = cfb::write({{"Workbook", pattern(10, 1)}});
    EXPECT_EQ(cfb::readStream(file, "WORKBOOK"), pattern(10, 1));
    try {
        cfb::readStream(file, "Book");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "The compound file has no stream \"Book\"");
    }
}

TEST(CompoundFile, RejectsStreamNamesTheFormatCannotHold) {
    const std::vector<std::string> bad = {"", std::string(32, 'x'), "a/b", "a:b", "Work", "\xFF"};
    for (const auto& name : bad)
        EXPECT_THROW(cfb::write({{"work", {}}, {name, {}}}), Error) << name;
    EXPECT_NO_THROW(cfb::write({{std::string(31, 'x'), {}}}));
}

// A workbook another program saved: its property streams live in the mini
// stream, its workbook in regular sectors.
TEST(CompoundFile, ReadsAFileWrittenByAnotherProgram) {
    // KELVARON_SOURCE_DIR must expand to a string literal so that it concatenates with the path.
    std::ifstream in(KELVARON_SOURCE_DIR "/tests/fixtures/template-libreoffice.xls",
                     std::ios::binary);
    ASSERT_TRUE(in) << "fixture missing";
    const Bytes file{std::istreambuf_iterator<char>(in), {}};
    const auto streams = cfb::read(file);
    std::vector<std::string> names;
    for (const auto& s : streams) names.push_back(s.name);
    // The names come back in the order that cfb::read yields them for this fixture.
    EXPECT_EQ(names, (std::vector<std::string>{"Workbook",
                                               "\x01"
                                               "CompObj",
                                               "\x01Ole", "\x05SummaryInformation",
                                               "\x05"
                                               "DocumentSummaryInformation"}));
    const Bytes workbook = cfb::readStream(file, "Workbook");
    ASSERT_GE(workbook.size(), 4096u);
    // The low 16 bits of the first word are the workbook stream's first record id.
    EXPECT_EQ(get32(workbook, 0) & 0xFFFF, 0x0809u) << "does not start with a BOF record";
    // Writing the fixture's streams and reading them back must give the same streams.
    expectSameStreams(streams, cfb::read(cfb::write(streams)));
}

TEST(CompoundFile, SkipsStreamsInsideSubStorages) {
    Bytes file = cfb::write({{"Inner", pattern(10, 1)}, {"Sub", {}}, {"Workbook", pattern(20, 2)}});
    // Rewire: root -> Workbook, its left sibling the storage Sub holding Inner.
    set32(file, entryAt(file, 0) + 76, 3);
    set32(file, entryAt(file, 3) + 68, 2);
    set32(file, entryAt(file, 3) + 72, 0xFFFFFFFF);
    file[entryAt(file, 2) + 66] = 1;
    set32(file, entryAt(file, 2) + 76, 1);
    // Clears the sibling links that the writer gave Inner and Sub, so the tree holds only the
    // links set above.
    for (std::uint32_t id : {1u, 2u})
        for (std::size_t field : {68u, 72u}) set32(file, entryAt(file, id) + field, 0xFFFFFFFF);
    const auto streams = cfb::read(file);
    // Inner is reachable only through the storage Sub, so neither read nor readStream may return
    // it.
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].name, "Workbook");
    EXPECT_THROW(cfb::readStream(file, "Inner"), Error);
}

// The siblings form a search tree in the format's name order (shorter first,
// then upper-cased) with red-black colouring: readers binary-search it.
TEST(CompoundFile, DirectoryTreeIsOrderedAndBalanced) {
    std::vector<cfb::Stream> streams;
    for (const char* n :
         {"zz", "B", "a", "Workbook", "ccc", "Ab", "y", "\x05SummaryInformation", "m", "Q", "kk"})
        streams.push_back({n, {}});
    const Bytes file = cfb::write(streams);
    // Byte 64 is the name length in bytes, counting the two-byte terminator, hence i + 2. For
    // example, "ab" has length 6, so bytes 0 and 2 are read. Only the low byte of each UTF-16 unit
    // is taken, and it is upper-cased.
    auto name = [&](std::uint32_t id) {
        std::string s;
        const std::size_t at = entryAt(file, id);
        for (std::size_t i = 0; i + 2 < std::size_t{file[at + 64]}; i += 2)
            s.push_back(static_cast<char>(std::toupper(file[at + i])));
        return s;
    };
    auto less = [&](std::uint32_t a, std::uint32_t b) {
        const std::string x = name(a), y = name(b);
        // Shorter names sort first; names of equal length compare as upper-cased strings.
        return x.size() != y.size() ? x.size() < y.size() : x < y;
    };
    std::vector<std::uint32_t> inOrder;
    std::vector<int> blackHeights;
    std::function<void(std::uint32_t, int, bool)> walk = [&](std::uint32_t id, int blacks,
                                                             bool parentRed) {
        if (id == 0xFFFFFFFF) {
            blackHeights.push_back(blacks);
            return;
        }
        const std::size_t at = entryAt(file, id);
        const bool red = file[at + 67] == 0;
        EXPECT_FALSE(red && parentRed) << "red child of a red node: " << name(id);
        walk(get32(file, at + 68), blacks + (red ? 0 : 1), red);
        inOrder.push_back(id);
        walk(get32(file, at + 72), blacks + (red ? 0 : 1), red);
    };
    // The root entry's child field (offset 76) is the top of the sibling tree.
    const std::uint32_t top = get32(file, entryAt(file, 0) + 76);
    EXPECT_EQ(file[entryAt(file, top) + 67], 1) << "the tree's root is not black";
    walk(top, 0, false);
    ASSERT_EQ(inOrder.size(), streams.size());
    for (std::size_t i = 1; i < inOrder.size(); ++i)
        EXPECT_TRUE(less(inOrder[i - 1], inOrder[i]))
            << name(inOrder[i - 1]) << " before " << name(inOrder[i]);
    for (int h : blackHeights) EXPECT_EQ(h, blackHeights.front());
}

// A reader we did not write must accept the files: it is strict about the
// header, the sector tables and the mini stream.
TEST(CompoundFile, IndependentReaderAcceptsTheFiles) {
    // Skips the test when xlrd.compdoc cannot be imported.
    if (std::system("/usr/bin/python3 -c 'import xlrd.compdoc' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-xlrd is not installed";
    const std::vector<cfb::Stream> streams = {{"Workbook", pattern(9851, 1)},
                                              {"Mini", pattern(4095, 2)},
                                              {"Edge", pattern(4096, 3)},
                                              {"Empty", {}},
                                              {"\x05SummaryInformation", pattern(100, 4)}};
    // The directory name includes the random seed and a stack address, so that separate runs are
    // unlikely to share it.
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("kelvaron_cfb_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + std::to_string(reinterpret_cast<std::uintptr_t>(&streams)));
    std::filesystem::create_directories(dir);
    // Two files are checked: a mix of mini and regular streams, and an 8 MiB stream that needs
    // DIFAT sectors.
    for (const auto& [label, set] : std::vector<std::pair<std::string, std::vector<cfb::Stream>>>{
             {"mixed", streams}, {"difat", {{"Workbook", pattern(8 * 1024 * 1024, 5)}}}}) {
        const Bytes file = cfb::write(set);
        const auto path = dir / (label + ".cfb");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
        // The reader dumps each stream to <file>.<index>; its warnings go to stdout.
        const std::string script =
            "import sys, xlrd.compdoc as c\n"
            "log = open(sys.argv[1] + '.log', 'w')\n"
            "d = c.CompDoc(open(sys.argv[1], 'rb').read(), logfile=log)\n"
            "for i, n in enumerate(sys.argv[2:]):\n"
            "    data = d.get_named_stream(n)\n"
            "    if data is None: sys.exit('missing ' + n)\n"
            "    open(sys.argv[1] + '.' + str(i), 'wb').write(data)\n";
        std::ofstream(dir / "dump.py") << script;
        // Each path and name is wrapped in single quotes for the shell.
        std::string command =
            "/usr/bin/python3 '" + (dir / "dump.py").string() + "' '" + path.string() + "'";
        for (const auto& s : set) command += " '" + s.name + "'";
        // A missing stream makes the script exit with a message, which gives a nonzero status.
        ASSERT_EQ(std::system(command.c_str()), 0) << label;
        std::ifstream log(path.string() + ".log");
        const std::string warnings{std::istreambuf_iterator<char>(log), {}};
        // The reader writes its warnings to the .log file, which must be empty.
        EXPECT_EQ(warnings, "") << label;
        // Dump i holds the stream named by argument i, which follows the order of set.
        for (std::size_t i = 0; i < set.size(); ++i) {
            std::ifstream in(path.string() + "." + std::to_string(i), std::ios::binary);
            const Bytes got{std::istreambuf_iterator<char>(in), {}};
            EXPECT_TRUE(got == set[i].data) << label << ": " << set[i].name;
        }
    }
    std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------------------
// Malformed files: each is rejected with an Error naming the fault.

// "Workbook" (entry 1) is a 5,000-byte regular stream, "Small" (entry 2) a
// 100-byte stream in the mini stream.
Bytes validFile() {
    // The 5000-byte stream spans 10 regular sectors. The 100-byte stream fills a 128-byte mini
    // stream.
    return cfb::write({{"Workbook", pattern(5000, 1)}, {"Small", pattern(100, 2)}});
}

// Reads only the first FAT sector, so s must be below 128.
std::size_t fatEntry(const Bytes& f, std::uint32_t s) { return sectorAt(get32(f, 76)) + 4 * s; }

struct MalformedCase {
    const char* label;
    std::function<void(Bytes&)> damage;
    // The test passes if this text appears anywhere in the error message.
    const char* message;  // part of the error text
};

class CompoundFileMalformed : public ::testing::TestWithParam<MalformedCase> {};

// Each case starts from a fresh valid file, so the damage from one case never reaches the next.
TEST_P(CompoundFileMalformed, IsRejectedWithAClearError) {
    Bytes file = validFile();
    GetParam().damage(file);
    try {
        cfb::read(file);
        FAIL() << "accepted";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// The damage uses header offsets 26 (version), 30 (sector shift), 44 (FAT sector count), 60 (first
// mini FAT sector) and 76 (first FAT sector). It also uses entry offsets 116 (start sector), 120
// (size) and 64 (name length).
INSTANTIATE_TEST_SUITE_P(
    Cases, CompoundFileMalformed,
    ::testing::Values(
        MalformedCase{"Empty", [](Bytes& f) { f.clear(); }, "shorter than the 512-byte header"},
        MalformedCase{"TruncatedHeader", [](Bytes& f) { f.erase(f.begin() + 300, f.end()); },
                      "shorter than the 512-byte header"},
        MalformedCase{"BadSignature", [](Bytes& f) { f[3] = 0; }, "bad signature"},
        MalformedCase{"UnsupportedVersion", [](Bytes& f) { f[26] = 4; }, "unsupported version 4"},
        MalformedCase{"WrongSectorShift", [](Bytes& f) { f[30] = 12; }, "wrong sector shift 12"},
        MalformedCase{"TruncatedBody", [](Bytes& f) { f.erase(f.end() - 1024, f.end()); },
                      "outside the file"},
        MalformedCase{"FatSectorOutsideFile", [](Bytes& f) { set32(f, 76, 5000); },
                      "outside the file"},
        MalformedCase{"TooManyFatSectors", [](Bytes& f) { set32(f, 44, 0x10000000); },
                      "sector-table sectors"},
        MalformedCase{"LoopingFatChain",
                      [](Bytes& f) {
                          // The next three cases assume that the workbook's sectors are
                          // consecutive from start.
                          const auto start = get32(f, entryAt(f, 1) + 116);
                          // The fourth sector now points back to the first, so the chain loops.
                          set32(f, fatEntry(f, start + 3), start);
                      },
                      "loops back to sector"},
        MalformedCase{"ChainOutOfRange",
                      [](Bytes& f) {
                          const auto start = get32(f, entryAt(f, 1) + 116);
                          // Sends the third sector's link far past any sector table entry.
                          set32(f, fatEntry(f, start + 2), 0x00FFFFFF);
                      },
                      "beyond the sector table"},
        MalformedCase{"ChainIntoFreeSector",
                      [](Bytes& f) {
                          const auto start = get32(f, entryAt(f, 1) + 116);
                          // The first sector's link becomes the free marker 0xFFFFFFFF.
                          set32(f, fatEntry(f, start), 0xFFFFFFFF);
                      },
                      "runs into a free sector marker"},
        MalformedCase{"ChainTooShortForSize",
                      [](Bytes& f) {
                          const auto start = get32(f, entryAt(f, 1) + 116);
                          // Ends the chain at its fifth sector, while the 5000-byte size needs 10
                          // sectors.
                          set32(f, fatEntry(f, start + 4), 0xFFFFFFFE);
                      },
                      "ends after 5 of 10 sectors"},
        MalformedCase{"HugeDeclaredSize",
                      [](Bytes& f) { set32(f, entryAt(f, 1) + 120, 0xFFFFFFF0); },
                      "declares 4294967280 bytes"},
        MalformedCase{"MiniStreamSizeBeyondMiniStream",
                      [](Bytes& f) { set32(f, entryAt(f, 2) + 120, 4000); },
                      "more than the 128-byte mini stream"},
        MalformedCase{"MiniChainOutOfRange", [](Bytes& f) { set32(f, entryAt(f, 2) + 116, 1000); },
                      "outside the mini stream"},
        MalformedCase{"MiniChainLoops",
                      [](Bytes& f) { set32(f, sectorAt(get32(f, 60)), 0); },  // 0 -> 0
                      "loops back to mini sector 0"},
        MalformedCase{"DirectoryChildOutside", [](Bytes& f) { set32(f, entryAt(f, 0) + 76, 77); },
                      "entry 77 lies outside the directory"},
        MalformedCase{"DirectoryTreeLoops",
                      [](Bytes& f) {
                          // The top of the tree is made its own left sibling.
                          const auto top = get32(f, entryAt(f, 0) + 76);
                          // Walking left from the top now reaches the same entry again.
                          set32(f, entryAt(f, top) + 68, top);
                      },
                      "tree loops through entry"},
        MalformedCase{"RootNotFirst", [](Bytes& f) { f[entryAt(f, 0) + 66] = 2; },
                      "first directory entry is not the root"},
        MalformedCase{"BadNameLength", [](Bytes& f) { f[entryAt(f, 1) + 64] = 90; },
                      "bad name length 90"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
