#pragma once

#include "Events/Tabevents.h"
#include "Mobile/Viewer/Ladder/LadderScreen.h"
#include "Platform/Controls/gifloading.h"
#include "support/fixtures/ScreenTest.h"

#include <gmock/gmock.h>

#include <sstream>

namespace briscola::test {

/// One ladder, opened as its host opens it, against scripted replies.
class LadderTest : public ScreenTest {
protected:
    template <class Ladder>
    void open() {
        ladder = make<Ladder>(layer);
        for (const auto type : {Tabevents::EXIT_LADDER_MOB, Tabevents::LADDER, Tabevents::LADDER_ALL_MOB})
            ladder->addEventListener(type, listener, [this](const Event& event) { events.push_back(event.type); });
        ladder->renderobject(true);
        ladder->refreshGrid();
    }

    /// Long enough for a reply, and for cached rows to show.
    void settle() { advance(300ms); }
    void choose(std::string_view label) {
        tapText(label);
        settle();
    }

    /// Players `name`1 to `name``count` in that order, with `extra` after the position.
    static Variables players(const std::string& name, int count, const std::string& extra = "0") {
        Variables reply;
        for (int place = 1; place <= count; ++place) {
            std::ostringstream row;
            row << name << place << ";;;" << 100 + place << ';' << 2000 - place << ';' << place << ';' << extra;
            reply.set(std::to_string(place), row.str());
        }
        return reply;
    }

    static DataGrid& grid() { return *shown<DataGrid>().at(0); }
    static bool loading() { return !shown<gifloading>().empty(); }
    static ButtonOption& button(std::size_t index) { return *shown<ButtonOption>().at(index); }

    static std::vector<std::string> column(std::string_view field) {
        std::vector<std::string> values;
        for (const GridRow& row : grid().rows())
            values.push_back(row[field].text());
        return values;
    }

    /// A cell of the ladder, or of the votes list while that is open.
    static CellRenderer& cell(std::size_t row, std::size_t column) {
        const auto cells = shown<CellRenderer>();
        const auto found = std::find_if(cells.rbegin(), cells.rend(), [row, column](const CellRenderer* cell) {
            return !cell->data().empty() && cell->listData().row == row && cell->listData().column == column;
        });
        if (found == cells.rend())
            throw std::runtime_error("no such cell");
        return **found;
    }

    /// The ladder queries sent so far.
    std::vector<std::string> queries() const {
        std::vector<std::string> names;
        for (const SentRequest& request : network.sent()) {
            if (request.name.find("GetLadder") != std::string::npos)
                names.push_back(request.name);
        }
        return names;
    }

    Ptr<Sprite> layer = stage().add<Sprite>();
    Ptr<LadderScreen> ladder;
    std::vector<std::string> events;
};

} // namespace briscola::test
