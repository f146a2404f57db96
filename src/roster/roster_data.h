#pragma once
// A roster without a window: the six box texts and the player table. The
// headless command fills the workbook from it through the same code as the
// main window.

#include <map>

#include "roster/roster_window.h"

namespace kelvaron::roster {

class RosterData : public RosterWindow {
public:
    RosterData();

    PlayerTable& playerTable() override { return table_; }
    void replacePlayerTable(PlayerTable table) override { table_ = std::move(table); }
    QString boxText(int index) const override;
    void setBoxText(int index, const QString& text) override { boxes_[index] = text; }
    QString labelCaption(int index) const override;
    void bindGrid() override {}
    void setColumnWidth(int, int) override {}
    void freezeRedraw() override {}
    void resumeRedraw() override {}
    int mousePointer() const override { return pointer_; }
    void setMousePointer(int pointer) override { pointer_ = pointer; }
    void showWindow() override {}
    void hideWindow() override {}

private:
    PlayerTable table_;
    std::map<int, QString> boxes_;
    int pointer_ = kPointerDefault;
};

// The caption of the label beside box `index` ("Team Name:" ...), or "" for
// an index that has no box.
QString boxCaption(int index);

}  // namespace kelvaron::roster
