/*
 * Checks which texts each device language selects and how the phone texts are filled in. The
 * language tables write to shared static strings, so a change would leak into later checks; a
 * guard object copies the strings first and puts them back at the end of its scope. The phone
 * tests look at links built from the server address and at placeholder replacement.
 */
#include "Locale/LanguageTables.h"
#include "Locale/Translations.h"
#include "support/fixtures/ScreenTest.h"

#include <gmock/gmock.h>

namespace briscola::test {
namespace {

using L = localization;

/// Puts back, when it goes, whatever a language table has changed.
class KeptTexts {
public:
    KeptTexts() {
        for (const auto rows : {commonTranslations(), italianSuitNames(), newerTranslations()}) {
            // Several tables can point at the same string; the map keeps one entry for each
            // address, holding the value from before any table was applied.
            for (const Translation& row : rows)
                _kept.emplace(row.text, *row.text);
        }
    }

    ~KeptTexts() {
        for (const auto& [text, value] : _kept)
            *text = value;
    }

private:
    // The language code is not taken from the table rows, so it is saved here separately.
    std::map<std::string*, std::string> _kept{{&L::language, L::language}};
};

using LanguageTables = ScreenTest;

TEST_F(LanguageTables, TheDeviceLanguageChoosesTheTable) {
    const struct {
        // Spanish and an empty code fall back to English, and Portuguese takes the Polish table.
        // Where a table lacks a text, the Italian one stays, as "Gradimento" does in German.
        const char *device, *language, *waiting, *votes;
    } cases[] = {
        {"en", "En", "Waiting...", "Rating"},     {"es", "En", "Waiting...", "Rating"},
        {"", "En", "Waiting...", "Rating"},       {"it", "It", "In attesa...", "Gradimento"},
        {"de", "De", "Warte...", "Gradimento"},   {"pt", "Pl", "Waiting...", "Gradimento"},
        {"pl", "Pl", "Waiting...", "Gradimento"}, {"fr", "Fr", "Waiting...", "Gradimento"},
        {"hu", "Hu", "Waiting...", "Gradimento"}, {"ru", "Ru", "Waiting...", "Gradimento"},
        {"hr", "Hr", "Waiting...", "Gradimento"}, {"el", "El", "Waiting...", "Gradimento"},
        {"cs", "Cs", "Waiting...", "Gradimento"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.device);
        // Restores the texts after each row. Without it, German's "Warte..." could remain for a
        // later language that does not set that text.
        const KeptTexts kept;
        applyLanguageTable(expected.device);
        EXPECT_EQ(L::language, expected.language);
        EXPECT_EQ(host.traces.back(), "language set: " + L::language);
        EXPECT_EQ(L::L_InAttesa, expected.waiting);
        EXPECT_EQ(L::L_voto, expected.votes);
        EXPECT_EQ(L::L_Chiudi, "Chiudi");
        EXPECT_EQ(L::L_CoppeIta, "Coppe");
    }
}

TEST_F(LanguageTables, TheItalianTableRestoresNothing) {
    const KeptTexts kept;
    loc_De();
    loc_It();
    // The German text remains because the Italian table does not write this entry; switching back
    // to Italian needs the saved values, not just loc_It.
    EXPECT_EQ(L::L_2_su_3, "2 von 3");
}

using PhoneTexts = ScreenTest;

TEST_F(PhoneTexts, TheConsentTextLinksToTheServerInUse) {
    restart({.serverAddress = "https://example.org/b/"});
    // Must follow the restart, since the links are put together from the address in use when the
    // table is applied.
    MobLoc_It();
    EXPECT_THAT(MobLocalization::L_MSG_GDPR, testing::HasSubstr(R"("https://example.org/b/terms">Termini di)"));
    EXPECT_THAT(MobLocalization::L_MSG_GDPR, testing::HasSubstr(R"("https://example.org/b/privacy">Informativa)"));
    EXPECT_THAT(MobLocalization::L_REVIEW_APP, testing::StartsWith("Ti piace Briscola? "));
}

TEST_F(PhoneTexts, OnlyTheFirstPlaceholderIsReplaced) {
    // The name sits between two %S marks, so "%Sn%S" is replaced as a whole. The plain n in front
    // and the second placeholder stay, and a different name leaves the text unchanged.
    EXPECT_EQ(MobLocalization::ReplacePlaceolderLocalization("n", "3", "n %Sn%S %Sn%S"), "n 3 %Sn%S");
    EXPECT_EQ(MobLocalization::ReplacePlaceolderLocalization("n", "3", "%Sm%S"), "%Sm%S");
}

} // namespace
} // namespace briscola::test
