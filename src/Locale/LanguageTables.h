#pragma once

#include "Locale/localization.h"

#include <string_view>

// Constructing a language table overwrites the texts of `localization` that it knows and sets `language`; the object
// itself is of no further use. Apply at most one, before anything has copied a text.

namespace briscola {

/// Applies the table for a device-language code such as "de"; English for a code that has none.
void applyLanguageTable(std::string_view deviceLanguage);

/// Changes no text, and so restores none.
struct loc_It : localization {
    loc_It();
};

struct loc_En : localization {
    loc_En();
};

struct loc_De : localization {
    loc_De();
};

/// What the languages without a translation of their own show: English, except for the texts about votes and offers.
class OlderEnglishTable : public localization {
protected:
    explicit OlderEnglishTable(std::string_view code);
};

struct loc_Fr : OlderEnglishTable {
    loc_Fr() : OlderEnglishTable("Fr") {}
};

struct loc_Hu : OlderEnglishTable {
    loc_Hu() : OlderEnglishTable("Hu") {}
};

struct loc_Pl : OlderEnglishTable {
    loc_Pl() : OlderEnglishTable("Pl") {}
};

struct loc_Ru : OlderEnglishTable {
    loc_Ru() : OlderEnglishTable("Ru") {}
};

struct loc_Hr : OlderEnglishTable {
    loc_Hr() : OlderEnglishTable("Hr") {}
};

struct loc_El : OlderEnglishTable {
    loc_El() : OlderEnglishTable("El") {}
};

struct loc_Cs : OlderEnglishTable {
    loc_Cs() : OlderEnglishTable("Cs") {}
};

} // namespace briscola
