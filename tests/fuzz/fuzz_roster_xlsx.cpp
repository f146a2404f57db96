// The .xlsx roster reader on arbitrary input, two ways: the bytes as a whole
// file (seeded with real workbooks, so the archive layer is mutated), and the
// bytes as the XML parts of an otherwise sound package (split at NUL bytes
// into the sheet, the shared strings and the styles), so the XML reading is
// reached on every run. A RosterFileError is the documented refusal;
// anything else (a crash, a hang, a leak, a sanitizer report) is a finding.

#include <zip.h>

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <cstdlib>

#include "roster/roster_files.h"

using namespace kelvaron;

namespace {

// A zip archive of `parts` (name, contents), made in memory with libzip.
QByteArray zipOf(const QList<std::pair<const char*, QByteArray>>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) std::abort();
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) std::abort();
    for (const auto& [name, bytes] : parts) {
        zip_source_t* part = zip_source_buffer(archive, bytes.constData(),
                                               static_cast<zip_uint64_t>(bytes.size()), 0);
        if (!part || zip_file_add(archive, name, part, ZIP_FL_OVERWRITE) < 0) std::abort();
    }
    if (zip_close(archive) < 0) std::abort();
    QByteArray out;
    if (zip_source_open(buffer) < 0) std::abort();
    char chunk[4096];
    for (zip_int64_t got; (got = zip_source_read(buffer, chunk, sizeof chunk)) > 0;)
        out.append(chunk, static_cast<qsizetype>(got));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

const char* const kPackageRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
    R"(relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
const char* const kWorkbook =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="S" sheetId="1" r:id="r1"/></sheets></workbook>)";
const char* const kWorkbookRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
    R"(relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)";

void read(const QByteArray& bytes) {
    try {
        const roster::RosterImport import = roster::readRosterBytes(bytes, "roster.xlsx");
        if (import.summary.text().isEmpty()) std::abort();
    } catch (const roster::RosterFileError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    if (data[0] % 2 == 0) {
        read(bytes);
        return 0;
    }
    const QList<QByteArray> pieces = bytes.split('\0');
    read(zipOf({{"_rels/.rels", kPackageRels},
                {"xl/workbook.xml", kWorkbook},
                {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                {"xl/worksheets/sheet1.xml", pieces.value(0)},
                {"xl/sharedStrings.xml", pieces.value(1)},
                {"xl/styles.xml", pieces.value(2)}}));
    return 0;
}
