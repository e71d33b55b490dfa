/*
 * Switches the game's language by overwriting shared text variables. `applyLanguageTable` looks
 * the device language up and constructs the matching table, whose constructor does the writing;
 * the object is then dropped, since only that side effect counts. A language that is not listed
 * gets English.
 */
#include "Locale/LanguageTables.h"

#include "Locale/Translations.h"
#include "Platform/Application.h"

#include <map>

namespace briscola {
namespace {

// Each row points to the variable it fills, and `column` picks the language, so one loop serves
// them all.
void assign(std::span<const Translation> rows, std::string_view Translation::*column) {
    for (const Translation& row : rows)
        *row.text = row.*column;
}

template <class Table>
void construct() {
    [[maybe_unused]] const Table table;
}

} // namespace

void applyLanguageTable(std::string_view deviceLanguage) {
    using L = localization;
    const std::map<std::string_view, void (*)()> tables = {
        {L::It, construct<loc_It>}, {L::De, construct<loc_De>}, {L::Pt, construct<loc_Pl>}, {L::Fr, construct<loc_Fr>},
        {L::Hu, construct<loc_Hu>}, {L::Pl, construct<loc_Pl>}, {L::Ru, construct<loc_Ru>}, {L::Hr, construct<loc_Hr>},
        {L::El, construct<loc_El>}, {L::Cs, construct<loc_Cs>},
    };
    const auto found = tables.find(deviceLanguage);
    if (found != tables.end())
        found->second();
    else
        construct<loc_En>();
    trace("language set: " + L::language);
}

loc_It::loc_It() {
    language = "It";
}

loc_En::loc_En() {
    language = "En";
    for (const auto rows : {commonTranslations(), italianSuitNames(), newerTranslations()})
        assign(rows, &Translation::english);
}

loc_De::loc_De() {
    language = "De";
    for (const auto rows : {commonTranslations(), italianSuitNames()})
        assign(rows, &Translation::german);
}

// Writes the common rows only; other texts keep what they held.
OlderEnglishTable::OlderEnglishTable(std::string_view code) {
    language = code;
    assign(commonTranslations(), &Translation::english);
}

} // namespace briscola
