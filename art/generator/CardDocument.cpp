/*
 * Turns the name of a picture into one SVG document that carries its own styles and groups. The
 * lookup tables map the name to source folders and to a group id, the sources found there are
 * joined into one string, and its local references are checked before `loadCard` returns.
 * `cardDocument` then wraps that string and places the groups by id. The checks are plain text
 * searches, not XML parsing, so they depend on how the sources are written.
 */
#include "art/generator/CardDocument.h"

#include "art/generator/Generator.h"

#include <map>
#include <set>
#include <stdexcept>

namespace briscola::art {

namespace {

namespace fs = std::filesystem;

const std::map<char, std::string> kDecks{{'n', "napoletane"}, {'p', "piacentine"}, {'f', "francesi"}};
const std::map<char, std::string> kSuits{{'b', "bastoni"}, {'c', "coppe"}, {'d', "denari"}, {'s', "spade"}};
const std::map<std::string_view, std::string> kBacks{{"dorsogif", "back-italian"}, {"dorsofrgif", "back-french"}};

/// The style sheets and drawings that lie directly in `folder`, in the order of their names.
std::string sourcesIn(const fs::path& folder) {
    // A directory iterator promises no order, so the set sorts the paths. Without it the joined
    // text, and which of two equal style rules comes last, could differ between machines.
    const std::set<fs::path> files(fs::directory_iterator(folder), fs::directory_iterator{});
    std::string sources;
    for (const fs::path& file : files) {
        // Files with other extensions are passed over, and subfolders are not entered.
        if (file.extension() == ".css")
            sources += "<style>" + readFile(file) + "</style>";
        else if (file.extension() == ".svg")
            sources += readFile(file);
    }
    return sources;
}

/// The renderer skips a dangling reference in silence, which would print a rider with no horse.
void requireGroup(const std::string& definitions, const std::string& id) {
    // The leading space and both quotes make the match exact: "card-1" is not found in `
    // id="card-10"`. An id in single quotes, or one that follows a line break, does not count as
    // defined.
    if (definitions.find(" id=\"" + id + '"') == std::string::npos)
        throw std::runtime_error("the card sources do not define \"" + id + '"');
}

void checkReferences(const CardDrawing& drawing) {
    constexpr std::string_view kReference = "href=\"#";
    const std::string& text = drawing.definitions;
    // The subject is checked too, since `cardDocument` refers to it from outside these
    // definitions.
    std::set<std::string> ids{drawing.subject};
    for (auto at = text.find(kReference); at != std::string::npos; at = text.find(kReference, at)) {
        at += kReference.size();
        ids.insert(text.substr(at, text.find('"', at) - at));
    }
    for (const std::string& id : ids)
        requireGroup(text, id);
}

// For "ns0gif", 'n' gives the folder napoletane, 's' gives suits/spade.svg and '0' gives the group
// "card-0". The characters after the third are ignored for a face, while a back must match its
// whole name.
CardDrawing ownDrawing(const fs::path& folder, std::string_view name) {
    if (kBacks.contains(name))
        return {sourcesIn(folder / "backs"), kBacks.at(name)};
    // The length is tested first because three characters are read by index below.
    if (name.size() < 3 || !kDecks.contains(name[0]) || !kSuits.contains(name[1]))
        throw std::runtime_error("no card is called \"" + std::string(name) + '"');
    const fs::path deck = folder / kDecks.at(name[0]);
    // The group id does not name the suit, so just the one suit's file is added to the deck's
    // sources.
    return {sourcesIn(deck) + readFile(deck / "suits" / (kSuits.at(name[1]) + ".svg")), std::string("card-") + name[2]};
}

} // namespace

CardDrawing loadCard(const fs::path& folder, std::string_view name) {
    CardDrawing drawing = ownDrawing(folder, name);
    // The common sources go in front, so that a deck's style rule wins over a common one of equal
    // weight. This must precede the check, as the deck's groups may refer to common ones.
    drawing.definitions.insert(0, sourcesIn(folder / "common"));
    checkReferences(drawing);
    return drawing;
}

std::string cardDocument(const CardDrawing& drawing) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="330" height="528">)" + drawing.definitions +
           R"(<g class="drawing"><use href="#blank"/><use href="#frame"/><use href="#)" + drawing.subject +
           R"("/></g></svg>)";
}

} // namespace briscola::art
