/*
 * Gives the label captions by box index and stores box texts for a roster held without a window.
 * The indices with a caption are 0, 1, 2, 13, 14 and 15, the same numbers that begin the settings
 * keys in kRosterBoxes.
 */
#include "roster/roster_data.h"

namespace kelvaron::roster {

QString boxCaption(int index) {
    switch (index) {
        case 0: return QStringLiteral("Team Name:");
        case 1: return QStringLiteral("Year / Season:");
        case 2: return QStringLiteral("Organization:");
        case 13: return QStringLiteral("Coach's Name:");
        case 14: return QStringLiteral("Phone Number:");
        case 15: return QStringLiteral("Email Address:");
        // Every other index, such as 3 or 12, has no caption.
        default: return QString();
    }
}

RosterData::RosterData() : table_(PlayerTable::standard()) {}

// find is used instead of operator[], so reading a box that was never set adds no entry and
// returns an empty QString.
QString RosterData::boxText(int index) const {
    auto it = boxes_.find(index);
    return it == boxes_.end() ? QString() : it->second;
}

// Depends only on the index, not on anything this object stores.
QString RosterData::labelCaption(int index) const { return boxCaption(index); }

}  // namespace kelvaron::roster
