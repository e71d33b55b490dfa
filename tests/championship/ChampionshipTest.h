#pragma once

#include "Mobile/Viewer/Campionato/FormCampionato.h"
#include "Mobile/Viewer/Campionato/Viewer/BoxClassifica.h"
#include "Platform/Controls/ScrollPane.h"
#include "Platform/Controls/gifloading.h"
#include "Platform/Display/Bitmap.h"
#include "support/fixtures/ScreenTest.h"

#include <gmock/gmock.h>

#include <map>

namespace briscola::test {

/// The texts of each row of the list, joined by blanks, and "cup" for a cup.
inline std::vector<std::string> rows() {
    std::vector<std::string> all;
    for (const ListRow* row : Device::shown<ListRow>()) {
        std::string line;
        for (const auto& part : row->children()) {
            if (const auto* field = dynamic_cast<TextField*>(part.get()))
                line += (line.empty() ? "" : " ") + field->text();
            else if (dynamic_cast<Bitmap*>(part.get()))
                line += " cup";
        }
        all.push_back(line);
    }
    return all;
}

/// The texts of every row of the list, top to bottom, gathered by scrolling it from its top to its end, since only the
/// rows in view and near it are built. The list is scrolled back to where it was.
inline std::vector<std::string> everyRow() {
    ScrollPane& pane = *Device::shown<ScrollPane>().at(0);
    const double was = pane.scrollPosition();
    std::map<double, std::string> byTop;
    for (double position = 0;; position += pane.height()) {
        pane.scrollTo(position);
        const auto built = Device::shown<ListRow>();
        const auto texts = rows();
        for (std::size_t index = 0; index < built.size(); ++index)
            byTop.emplace(built[index]->y(), texts[index]);
        if (position >= pane.maxScrollPosition())
            break;
    }
    pane.scrollTo(was);
    std::vector<std::string> all;
    for (auto& [top, text] : byTop)
        all.push_back(std::move(text));
    return all;
}

/// The championship's screens by themselves, with this fixture in the place of the app's home screen.
class ChampionshipTest : public ScreenTest, public CampionatoOwner {
protected:
    static constexpr Point kBackIcon{60, 50};
    static Point infoIcon() { return {mobSettings().stageW - 50, 50}; }

    /// Ends on a Wednesday.
    static std::shared_ptr<Campionato> week(double id = 31, const std::string& end = "2026-6-10 23:59:59") {
        return std::make_shared<Campionato>(Campionato{id, "2026-6-8 00:00:00", end, "1:2:3", 13, 21, 50, 40, 2});
    }

    void openHome(std::shared_ptr<Campionato> campionato = week()) {
        form = stage().add<FormCampionato>(*this, std::move(campionato));
        mobSettings().tab_selected = E_TAB::E_CAMPIONATO_HP;
        stage().resized.connect(listener, [this] { form->OrientationChange(); });
    }

    void openDetail(std::shared_ptr<Campionato> campionato = week()) {
        openHome(std::move(campionato));
        network.answer("entraCamp", {{"0", "12;3;0;40"}});
        choose("Entra");
    }

    /// Taps a text and lets the server answer.
    void choose(std::string_view text) {
        tapText(text);
        advance(100ms);
    }

    static E_TAB screen() { return mobSettings().tab_selected; }
    static bool loading() { return !shown<gifloading>().empty(); }
    static double rowsScrolled() { return shown<ScrollPane>().at(0)->scrollPosition() / ListRow::getH(); }

    void chiudiFormCampionato() override { ++closings; }
    void chiudiClassificaCampionato() override { ++closings; }
    void clearForTable() override {}
    void checkIntersitialAvail(std::function<void(bool)> callback) override { endInterstitial = std::move(callback); }

    Ptr<FormCampionato> form;
    int closings = 0;
    std::function<void(bool)> endInterstitial;
};

} // namespace briscola::test
