/*
 * Reads an .xlsx workbook held in memory into a spreadsheet Workbook, keeping cell values, number
 * formats and merged ranges. Archive unpacks named parts within an entry-count limit, a per-part
 * size limit and a running total limit. Part wraps a streaming XML reader that refuses document
 * type declarations and damaged XML. readXlsxWorkbook follows the package relationships to the
 * workbook part, then the workbook's relationships to the shared strings, the styles and each
 * worksheet. It reads the shared strings and cell formats before any sheet, because cells refer to
 * both by index. Every failure throws RosterFileError through fail.
 */
#include "roster/xlsx_workbook.h"

#include <zip.h>

#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>
#include <memory>
#include <optional>

#include "roster/roster_files.h"
#include "spreadsheet/number_format.h"
#include "spreadsheet/typed_input.h"

namespace kelvaron::roster {

namespace {

namespace ss = spreadsheet;

[[noreturn]] void fail(const QString& message) { throw RosterFileError(message.toStdString()); }

// The archive, read a part at a time within the limits.
class Archive {
  public:
    explicit Archive(const QByteArray& bytes) {
        zip_error_t error;
        zip_error_init(&error);
        // A freep of 0 means the buffer source does not own the bytes, so `bytes` must outlive the
        // Archive. zip_open_from_source takes over the source only on success, which is why the
        // source is freed here when opening fails.
        zip_source_t* source = zip_source_buffer_create(
            bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
        if (source) {
            zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
            if (!zip_) zip_source_free(source);
        }
        if (!zip_) {
            // The message is copied before zip_error_fini releases the error.
            const QString why = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            fail(QStringLiteral("not a zip archive (%1)").arg(why));
        }
        zip_error_fini(&error);
        const zip_int64_t entries = zip_get_num_entries(zip_, 0);
        if (entries > kMaxXlsxEntries)
            fail(QStringLiteral("the archive holds %1 entries; a workbook has far fewer than %2")
                     .arg(entries)
                     .arg(kMaxXlsxEntries));
    }
    ~Archive() {
        // zip_discard closes the archive without writing anything back, as fits an archive opened
        // read-only.
        if (zip_) zip_discard(zip_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool contains(const QString& name) const { return locate(name) >= 0; }

    // The unpacked part, or nullopt when the archive has none of that name.
    std::optional<QByteArray> read(const QString& name) {
        const zip_int64_t index = locate(name);
        if (index < 0) return std::nullopt;
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
            zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0), &zip_fclose);
        if (!file)
            fail(QStringLiteral("part %1 cannot be unpacked (%2)")
                     .arg(name, QString::fromUtf8(zip_strerror(zip_))));
        QByteArray out;
        char chunk[64 * 1024];
        for (;;) {
            // The part is read in 64 KiB chunks, so the limits are checked as data arrive and
            // `out` stops growing once a limit is passed.
            const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
            if (got < 0)
                fail(QStringLiteral("part %1 cannot be unpacked (%2)")
                         .arg(name, QString::fromUtf8(zip_file_strerror(file.get()))));
            if (got == 0) break;
            // total_ accumulates over every read made through this Archive, so all the parts
            // together count against kMaxXlsxTotalBytes; a part read twice counts twice.
            total_ += got;
            if (out.size() + got > kMaxXlsxPartBytes)
                fail(QStringLiteral("part %1 unpacks to more than %2 MB; a roster is much smaller")
                         .arg(name)
                         .arg(kMaxXlsxPartBytes / (1024 * 1024)));
            if (total_ > kMaxXlsxTotalBytes)
                fail(QStringLiteral("the workbook unpacks to more than %1 MB; a roster is much "
                                    "smaller")
                         .arg(kMaxXlsxTotalBytes / (1024 * 1024)));
            out.append(chunk, static_cast<qsizetype>(got));
        }
        return out;
    }

  private:
    // An exact name match wins; failing that, a case-insensitive match is tried, so a relationship
    // target whose case differs from the entry name still finds it.
    zip_int64_t locate(const QString& name) const {
        const QByteArray utf8 = name.toUtf8();
        zip_int64_t index = zip_name_locate(zip_, utf8.constData(), 0);
        if (index < 0) index = zip_name_locate(zip_, utf8.constData(), ZIP_FL_NOCASE);
        return index;
    }

    zip_t* zip_ = nullptr;
    qint64 total_ = 0;
};

// An XML part, read with a check on every token.
class Part {
  public:
    Part(const QByteArray& bytes, QString name) : xml_(bytes), name_(std::move(name)) {}

    // The next start element (nullopt at the end); a document type
    // declaration or broken XML is refused naming the part.
    bool nextStart() {
        while (!xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::DTD)
                fail(QStringLiteral("part %1 holds a document type declaration").arg(name_));
            if (token == QXmlStreamReader::StartElement) return true;
        }
        check();
        return false;
    }
    // Reads on to the end of the current element, handing every start
    // element inside it to `inner` (which may read further).
    template <class F>
    void within(F&& inner) {
        // depth starts at 1 for the element the reader stands on. inner returns true when it has
        // consumed the element's end tag itself, so that element is not left counted as open. For
        // <c><v>1</v><f>x</f></c>, depth goes from 1 to 2 at <v>, inner reads the text and returns
        // true, so depth is 1 again. The same happens at <f>, and </c> brings depth to 0, leaving
        // the reader on </c>.
        int depth = 1;
        while (depth > 0 && !xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                if (inner()) --depth;  // inner read the element to its end
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
            } else if (token == QXmlStreamReader::DTD) {
                fail(QStringLiteral("part %1 holds a document type declaration").arg(name_));
            }
        }
        check();
    }
    // The text of the current element, its child elements' text included.
    QString text() {
        // readElementText leaves the reader on the element's end tag, which is why every caller of
        // text() inside within returns true.
        const QString value = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
        check();
        return value;
    }
    QStringView name() const { return xml_.name(); }
    QString attribute(QLatin1String local) const {
        // Attributes are matched by local name, so a namespace prefix such as r: is ignored; a
        // missing attribute gives an empty string.
        for (const QXmlStreamAttribute& a : xml_.attributes())
            if (a.name() == local) return a.value().toString();
        return {};
    }
    void check() const {
        if (xml_.hasError())
            fail(QStringLiteral("part %1 is damaged (line %2: %3)")
                     .arg(name_)
                     .arg(xml_.lineNumber())
                     .arg(xml_.errorString()));
    }
    const QString& partName() const { return name_; }

  private:
    QXmlStreamReader xml_;
    QString name_;
};

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // Keeps the trailing slash: "xl/workbook.xml" gives "xl/", and a top-level path gives an empty
    // folder.
    return slash < 0 ? QString() : path.left(slash + 1);
}

// A relationship's target as a path in the archive: from the archive's top
// when it starts with "/", else from the folder of the part it belongs to.
QString resolvedTarget(const QString& folder, const QString& target) {
    // With folder "xl/worksheets/", the target "../media/a.png" gives "xl/media/a.png". A ".." at
    // the archive's top is dropped, so a path never climbs above it.
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : folder + target;
    QStringList out;
    for (const QString& piece : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String(".")) continue;
        if (piece == QLatin1String("..")) {
            if (!out.isEmpty()) out.removeLast();
            continue;
        }
        out << piece;
    }
    return out.join(QLatin1Char('/'));
}

// The relationships of a part: id → (type, resolved target), in file order.
struct Relationship {
    QString id, type, target;
};
std::vector<Relationship> relationshipsOf(Archive& archive, const QString& partPath) {
    const QString folder = folderOf(partPath);
    // For "xl/workbook.xml" this gives "xl/_rels/workbook.xml.rels"; for the empty path of the
    // package it gives "_rels/.rels".
    const QString relsPath =
        folder + QStringLiteral("_rels/") + partPath.mid(folder.size()) + QStringLiteral(".rels");
    std::vector<Relationship> out;
    const auto bytes = archive.read(relsPath);
    // A part without a relationships part simply has no relationships; this is not an error.
    if (!bytes) return out;
    Part part(*bytes, relsPath);
    while (part.nextStart())
        if (part.name() == QLatin1String("Relationship")) {
            // External targets lie outside the archive, so they are skipped.
            if (part.attribute(QLatin1String("TargetMode")) == QLatin1String("External")) continue;
            out.push_back({part.attribute(QLatin1String("Id")),
                           part.attribute(QLatin1String("Type")),
                           resolvedTarget(folder, part.attribute(QLatin1String("Target")))});
        }
    return out;
}

const Relationship* byType(const std::vector<Relationship>& rels, QLatin1String suffix) {
    // The first match in file order wins. Matching only the end of the type URI accepts it
    // whatever namespace precedes the suffix.
    for (const Relationship& r : rels)
        if (r.type.endsWith(suffix)) return &r;
    return nullptr;
}

// "B12" → row 11, column 1; nullopt when it is no cell reference.
std::optional<std::pair<long, long>> cellReference(QStringView ref) {
    long col = 0, row = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128; ++i) {
        // Letters count as base-26 digits without a zero, so A is 1 and AA is 27. "B12" gives
        // column 2 and row 12, returned as (11, 1). Only ASCII letters and digits count, and both
        // loops stop at a bound before a long could overflow.
        col = col * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        if (col > 100'000) return std::nullopt;
    }
    // A reference needs at least one letter followed by at least one digit; "B" alone or "12"
    // alone is refused.
    if (i == 0 || i == ref.size()) return std::nullopt;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit() || ref[i].unicode() >= 128) return std::nullopt;
        row = row * 10 + (ref[i].unicode() - u'0');
        if (row > 100'000'000) return std::nullopt;
    }
    if (row < 1) return std::nullopt;
    return std::pair{row - 1, col - 1};
}

// The text of a string item (a shared string's <si> or a cell's <is>): its
// runs' text, without the phonetic guide (rPh). Reads the item to its end.
QString runsText(Part& part) {
    QString text;
    part.within([&] {
        // A phonetic guide is skipped by an inner within that descends into everything and keeps
        // nothing. Returning true then tells the outer within that rPh has been read to its end.
        if (part.name() == QLatin1String("rPh")) {
            part.within([&] { return false; });
            return true;
        }
        // A <t> nested in a run <r> also reaches this branch, because within hands on start
        // elements at every depth.
        if (part.name() == QLatin1String("t")) {
            text += part.text();
            return true;
        }
        return false;
    });
    return text;
}

std::vector<QString> readSharedStrings(Archive& archive, const QString& path) {
    std::vector<QString> strings;
    const auto bytes = archive.read(path);
    if (!bytes) return strings;
    Part part(*bytes, path);
    while (part.nextStart()) {
        // A shared string is found by its position among the <si> items. runsText reads each item
        // to its end, so its inner elements never reach this loop.
        if (part.name() != QLatin1String("si")) continue;
        if (static_cast<int>(strings.size()) >= kMaxXlsxSharedStrings)
            fail(QStringLiteral("more than %1 shared strings; a roster has far fewer")
                     .arg(kMaxXlsxSharedStrings));
        strings.push_back(runsText(part));
    }
    return strings;
}

// The number format of each cell style (cellXfs), as format codes.
std::vector<std::string> readCellFormats(Archive& archive, const QString& path) {
    std::vector<std::string> formats;
    const auto bytes = archive.read(path);
    if (!bytes) return formats;
    QHash<int, std::string> custom;
    std::vector<int> ids;
    Part part(*bytes, path);
    while (part.nextStart()) {
        // A custom format is keyed by its id; an id given twice keeps the later format code.
        if (part.name() == QLatin1String("numFmt")) {
            custom.insert(part.attribute(QLatin1String("numFmtId")).toInt(),
                          part.attribute(QLatin1String("formatCode")).toStdString());
        } else if (part.name() == QLatin1String("cellXfs")) {
            // Only <xf> elements inside cellXfs are collected; those under cellStyleXfs are never
            // read through within, so they are not. An xf's position in `ids` is the style index
            // that a cell's s attribute names.
            part.within([&] {
                if (part.name() != QLatin1String("xf")) return false;
                ids.push_back(part.attribute(QLatin1String("numFmtId")).toInt());
                if (ids.size() > 100'000)
                    fail(QStringLiteral("part %1 holds too many styles").arg(path));
                // Returning false lets within keep counting depth through any children of the xf.
                return false;
            });
        }
    }
    for (int id : ids) {
        // A custom format wins over a built-in one of the same id. Ids that neither knows and that
        // fall in the listed ranges read as ISO dates; everything else reads as General.
        if (custom.contains(id)) {
            formats.push_back(custom.value(id));
        } else if (const char* code = ss::builtinFormatCode(id)) {
            formats.push_back(code);
        } else if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58)) {
            formats.push_back("yyyy-mm-dd");  // the East Asian built-in dates
        } else {
            formats.push_back("General");
        }
    }
    return formats;
}

ss::ErrorCode errorOf(const QString& text) {
    for (ss::ErrorCode e :
         {ss::ErrorCode::Null, ss::ErrorCode::Div0, ss::ErrorCode::Value, ss::ErrorCode::Ref,
          ss::ErrorCode::Name, ss::ErrorCode::Num, ss::ErrorCode::NA})
        if (text == QString::fromStdString(ss::errorText(e))) return e;
    // A text that matches no known error reads as #VALUE!'s code, Value.
    return ss::ErrorCode::Value;
}

struct SheetTarget {
    QString name, path;
};

// The workbook part: its worksheets in the order the workbook lists them
// (chart sheets and sheets whose part is missing left out), its
// relationships and its date system.
struct WorkbookParts {
    std::vector<SheetTarget> sheets;
    std::vector<Relationship> workbookRels;
    bool date1904 = false;
};

WorkbookParts workbookParts(Archive& archive) {
    // The workbook part, named by the package's relationships.
    QString workbookPath = QStringLiteral("xl/workbook.xml");
    // The empty path names the package itself, whose relationships live in _rels/.rels;
    // xl/workbook.xml is used when they name no office document.
    const auto packageRels = relationshipsOf(archive, QString());
    if (const Relationship* office = byType(packageRels, QLatin1String("/officeDocument")))
        workbookPath = office->target;
    const auto bytes = archive.read(workbookPath);
    if (!bytes) {
        // An archive with content.xml but no workbook gets its own message, one that says how to
        // convert it.
        if (archive.contains(QStringLiteral("content.xml")))
            fail(
                QStringLiteral("an OpenDocument file (.ods) cannot be read: save it as .xlsx, "
                               "as .xls or as CSV"));
        fail(QStringLiteral("the archive holds no workbook (%1): it is no .xlsx file")
                 .arg(workbookPath));
    }
    WorkbookParts target;
    std::vector<std::pair<QString, QString>> sheets;  // name, relationship id
    Part part(*bytes, workbookPath);
    while (part.nextStart()) {
        if (part.name() == QLatin1String("workbookPr")) {
            const QString value = part.attribute(QLatin1String("date1904"));
            target.date1904 = value == QLatin1String("1") || value == QLatin1String("true");
        } else if (part.name() == QLatin1String("sheet")) {
            // A sheet's relationship id is its namespaced r:id; matching attributes by local name
            // finds it here.
            sheets.emplace_back(part.attribute(QLatin1String("name")),
                                part.attribute(QLatin1String("id")));
        }
    }
    target.workbookRels = relationshipsOf(archive, workbookPath);
    // Sheets keep the workbook's order. A sheet whose relationship is no worksheet (a chart sheet)
    // or whose part is not in the archive is left out.
    for (const auto& [name, id] : sheets)
        for (const Relationship& r : target.workbookRels)
            if (r.id == id && r.type.endsWith(QLatin1String("/worksheet")) &&
                archive.contains(r.target)) {
                target.sheets.push_back({name, r.target});
                break;
            }
    // A workbook whose sheets were all left out is refused.
    if (target.sheets.empty()) fail(QStringLiteral("the workbook holds no worksheet"));
    return target;
}

// A cell's value as the file writes it.
struct RawCell {
    QString type, value, inlineText;
    int style = 0;
    bool hasValue = false, hasInline = false;
};

}  // namespace

bool looksLikeZip(const QByteArray& bytes) {
    // These are the zip local-file-header and end-of-central-directory signatures; the second is
    // what an empty archive starts with.
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}

ss::Workbook readXlsxWorkbook(const QByteArray& bytes, QStringList& warnings) {
    Archive archive(bytes);
    const WorkbookParts target = workbookParts(archive);
    QString stringsPath = QStringLiteral("xl/sharedStrings.xml");
    QString stylesPath = QStringLiteral("xl/styles.xml");
    // The conventional paths stand when the workbook's relationships name no shared-strings or
    // styles part.
    if (const Relationship* r = byType(target.workbookRels, QLatin1String("/sharedStrings")))
        stringsPath = r->target;
    if (const Relationship* r = byType(target.workbookRels, QLatin1String("/styles")))
        stylesPath = r->target;
    const std::vector<QString> strings = readSharedStrings(archive, stringsPath);
    const std::vector<std::string> formats = readCellFormats(archive, stylesPath);

    ss::Workbook book;
    QHash<int, ss::StyleId> styleIds;  // the file's style index → ours
    auto styleOf = [&](int index) -> ss::StyleId {
        // Style 0 and any index outside cellXfs map to the book's style 0. Any other index is
        // interned once, as a copy of style 0 with only its number format changed, and cached for
        // the cells that follow.
        if (index <= 0 || index >= static_cast<int>(formats.size())) return 0;
        if (const auto it = styleIds.constFind(index); it != styleIds.cend()) return *it;
        ss::Style style = book.style(0);
        style.numberFormat = formats[static_cast<std::size_t>(index)];
        const ss::StyleId id = book.intern(style);
        styleIds.insert(index, id);
        return id;
    };
    // Cells of type "d" get this ISO date style in place of their own.
    ss::Style isoDate = book.style(0);
    isoDate.numberFormat = "yyyy-mm-dd";

    // The cells of every sheet count towards one limit.
    int cells = 0;
    bool leftOut = false;
    for (const SheetTarget& worksheet : target.sheets) {
        ss::Sheet& sheet = book.addSheet(worksheet.name.toStdString());
        const auto sheetBytes = archive.read(worksheet.path);
        // workbookParts kept only sheets whose part the archive contains, through the same lookup,
        // so sheetBytes holds a value.
        Part part(*sheetBytes, worksheet.path);
        // row and col carry over from element to element, so a cell without a reference follows
        // the one before it.
        long row = -1, col = -1;
        auto place = [&](long r, long c) -> ss::Cell* {
            if (r >= ss::kMaxRows || c >= ss::kMaxColumns) {
                leftOut = true;
                return nullptr;
            }
            if (++cells > kMaxXlsxCells)
                fail(QStringLiteral("the sheet holds more than %1 cells; a roster is much smaller")
                         .arg(kMaxXlsxCells));
            return &sheet.at(static_cast<int>(r), static_cast<int>(c));
        };
        while (part.nextStart()) {
            const QStringView name = part.name();
            if (name == QLatin1String("row")) {
                const QString r = part.attribute(QLatin1String("r"));
                bool ok = false;
                const long number = r.toLong(&ok);
                // A row without a usable number is the one after the previous row. col is reset to
                // -1, so the row's first unreferenced cell lands in column 0.
                row = ok && number >= 1 ? number - 1 : row + 1;
                col = -1;
            } else if (name == QLatin1String("c")) {
                if (const auto ref = cellReference(part.attribute(QLatin1String("r")))) {
                    row = ref->first;
                    col = ref->second;
                } else {
                    ++col;
                }
                // A cell met before any row element is placed in row 0.
                if (row < 0) row = 0;
                RawCell raw;
                raw.type = part.attribute(QLatin1String("t"));
                raw.style = part.attribute(QLatin1String("s")).toInt();
                // A formula's text is read and discarded, so only its cached value in <v> is kept.
                part.within([&] {
                    if (part.name() == QLatin1String("v")) {
                        raw.value = part.text();
                        raw.hasValue = true;
                        return true;
                    }
                    if (part.name() == QLatin1String("is")) {
                        raw.inlineText = runsText(part);
                        raw.hasInline = true;
                        return true;
                    }
                    if (part.name() == QLatin1String("f")) {
                        part.text();
                        return true;
                    }
                    return false;
                });
                ss::Value value;
                ss::StyleId style = styleOf(raw.style);
                if (raw.type == QLatin1String("inlineStr")) {
                    if (raw.hasInline) value = ss::Value::fromText(raw.inlineText.toStdString());
                } else if (!raw.hasValue) {
                    // A cell with no <v> is not placed. continue returns to nextStart with the
                    // reader already past the cell.
                    continue;
                } else if (raw.type == QLatin1String("s")) {
                    bool ok = false;
                    const long index = raw.value.trimmed().toLong(&ok);
                    // The row and column are clamped before they are formatted as the address in
                    // the message, and the message shows at most 20 characters of the value.
                    if (!ok || index < 0 || index >= static_cast<long>(strings.size()))
                        fail(QStringLiteral("part %1: cell %2 names shared string %3, which is "
                                            "missing")
                                 .arg(worksheet.path)
                                 .arg(QString::fromStdString(
                                     ss::cellAddress({static_cast<int>(std::min(row, 65535L)),
                                                      static_cast<int>(std::min(col, 255L))})))
                                 .arg(raw.value.left(20)));
                    value =
                        ss::Value::fromText(strings[static_cast<std::size_t>(index)].toStdString());
                } else if (raw.type == QLatin1String("str")) {
                    value = ss::Value::fromText(raw.value.toStdString());
                } else if (raw.type == QLatin1String("b")) {
                    // Only "1" and "true" give true; any other text gives false.
                    value = ss::Value::fromBool(raw.value.trimmed() == QLatin1String("1") ||
                                                raw.value.trimmed() == QLatin1String("true"));
                } else if (raw.type == QLatin1String("e")) {
                    value = ss::Value::fromError(errorOf(raw.value.trimmed()));
                } else if (raw.type == QLatin1String("d")) {
                    // An ISO date-time or plain date becomes a date serial with the ISO date
                    // style. An invalid date, or one before 1900 or after 9999, is kept as text.
                    const QDateTime when = QDateTime::fromString(raw.value.trimmed(), Qt::ISODate);
                    const QDate date = when.isValid()
                                           ? when.date()
                                           : QDate::fromString(raw.value.trimmed(), Qt::ISODate);
                    if (!date.isValid() || date.year() < 1900 || date.year() > 9999) {
                        value = ss::Value::fromText(raw.value.toStdString());
                    } else {
                        value = ss::Value::fromNumber(
                            ss::dateSerial(date.year(), date.month(), date.day()));
                        style = book.intern(isoDate);
                    }
                } else {
                    bool ok = false;
                    double number = raw.value.trimmed().toDouble(&ok);
                    if (!ok) {
                        value = ss::Value::fromText(raw.value.toStdString());
                    } else {
                        // Serials of the 1904 date system count from 1 January 1904.
                        if (target.date1904 && ss::isDateFormat(book.style(style).numberFormat))
                            number += 1462;
                        value = ss::Value::fromNumber(number);
                    }
                }
                // Empty values are neither placed nor counted against the cell limit.
                if (value.isEmpty()) continue;
                // place counts a cell only when it lies within the grid; a cell outside the grid
                // just sets leftOut.
                if (ss::Cell* cell = place(row, col)) {
                    cell->value = std::move(value);
                    cell->style = style;
                }
            } else if (name == QLatin1String("mergeCell")) {
                const QString ref = part.attribute(QLatin1String("ref"));
                // "A1:C2" gives rows 0 to 1 and columns 0 to 2. Malformed, reversed or off-grid
                // ranges, and any range after 100,000 merges, are skipped without a warning.
                const auto corners = ref.split(QLatin1Char(':'));
                if (corners.size() != 2) continue;
                const auto from = cellReference(corners[0]), to = cellReference(corners[1]);
                if (!from || !to || to->first < from->first || to->second < from->second) continue;
                if (to->first >= ss::kMaxRows || to->second >= ss::kMaxColumns) continue;
                if (sheet.merges.size() >= 100'000) continue;
                sheet.merges.push_back({static_cast<int>(from->first),
                                        static_cast<int>(from->second), static_cast<int>(to->first),
                                        static_cast<int>(to->second)});
            }
        }
    }
    // A single warning covers every cell left out, whichever sheet it came from.
    if (leftOut)
        warnings << QStringLiteral("cells below row %1 or right of column %2 are left out")
                        .arg(ss::kMaxRows)
                        .arg(QString::fromStdString(ss::columnLetters(ss::kMaxColumns - 1)));
    return book;
}

}  // namespace kelvaron::roster
