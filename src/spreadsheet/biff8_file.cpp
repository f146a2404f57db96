// Loading and saving workbook files.

#include <fstream>
#include <iterator>

#include "spreadsheet/biff8.h"

namespace kelvaron::spreadsheet::biff8 {

// Any failure to open, whether or not the file exists, is reported as File not found; bad() then
// catches a read error part way, while reaching the end of the file is not one.
Workbook loadWorkbookFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("File not found: " + path);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) throw Error("Cannot read " + path);
    return readWorkbook(bytes);
}

void saveWorkbookFile(const Workbook& workbook, const std::string& path) {
    // The bytes are built before the file is opened with trunc, so an Error from writeWorkbook
    // leaves an existing file as it was.
    std::vector<std::uint8_t> bytes = writeWorkbook(workbook);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw Error("Cannot write " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so checking the stream after it also reports write errors that
    // only show on the flush.
    out.close();
    if (!out) throw Error("Cannot write " + path);
}

}  // namespace kelvaron::spreadsheet::biff8
