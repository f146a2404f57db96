#pragma once
// Small helpers of the workbook tests: rosters to generate and a way to read
// what the generated workbook holds.

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <sstream>
#include <string>

#include "roster/roster.h"
#include "spreadsheet/model.h"
#include "workbook/generation.h"
#include "workbook/picture_generation.h"

namespace kelvaron::test {

// A player of texts; an empty text is a field with an empty value.
inline roster::Player player(const QString& name, const QString& birthdate = {},
                             const QString& phone = {}, const QString& email = {},
                             const QString& parent = {}) {
    return roster::Player{name, birthdate, phone, email, parent};
}

// A roster of `count` named players, "Player 1" onwards, every field filled.
inline roster::Roster rosterOf(int count) {
    roster::Roster roster;
    roster.team = QStringLiteral("Flying Bears");
    roster.season = QStringLiteral("2026");
    for (int i = 1; i <= count; ++i)
        roster.players.push_back(player(QStringLiteral("Player %1").arg(i),
                                        QStringLiteral("6/15/2005"), QStringLiteral("555 0101"),
                                        QStringLiteral("p%1@example.org").arg(i),
                                        QStringLiteral("Parent %1").arg(i)));
    return roster;
}

// A generation with its picture drawn whole, as the preview gets it.
struct PicturedGeneration : workbook::Generation {
    std::shared_ptr<const QImage> picture;  // null when none could be drawn
};

// The desktop's stages: the workbook generated, its picture laid out and
// drawn whole.
inline PicturedGeneration generateWithPicture(const roster::Roster& roster, const QString& folder,
                                              const workbook::GenerationOptions& options = {}) {
    PicturedGeneration pictured;
    static_cast<workbook::Generation&>(pictured) =
        workbook::generateWorkbook(roster, folder, options);
    const QImage image = workbook::drawPicture(workbook::layOutPicture(pictured), pictured);
    if (!image.isNull()) pictured.picture = std::make_shared<const QImage>(image);
    return pictured;
}

// What a cell shows as text: "" for an empty cell, "<none>" when there is
// no cell at all, numbers in their shortest form.
inline std::string cellText(const spreadsheet::Sheet& sheet, const std::string& address) {
    namespace ss = spreadsheet;
    const ss::CellRef ref = ss::parseCellAddress(address);
    const ss::Cell* cell = sheet.find(ref.row, ref.col);
    if (cell == nullptr) return "<none>";
    switch (cell->value.kind) {
        case ss::Value::Kind::Empty:
            return "";
        case ss::Value::Kind::Text:
            return cell->value.text;
        case ss::Value::Kind::Number: {
            std::ostringstream out;
            out << cell->value.number;
            return out.str();
        }
        case ss::Value::Kind::Boolean:
            return cell->value.boolean() ? "TRUE" : "FALSE";
        case ss::Value::Kind::Error:
            return ss::errorText(cell->value.error);
    }
    return "?";
}

// Every entry of a folder, hidden ones too, by name.
inline QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace kelvaron::test
