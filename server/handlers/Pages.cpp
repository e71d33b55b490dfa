/*
 * Serves the fixed content by path: two HTML pages built here from Italian text, and sounds and
 * pictures taken from the server's built-in files. A path is compared with the known ones first
 * and then split into steps for the sound and avatar patterns. A path that fits nothing, or names
 * a file that is not there, gives an empty result.
 */
#include "server/handlers/Pages.h"

#include "common/Text.h"
#include "server/core/Names.h"
#include "server/handlers/ServerFiles.h"

#include <numeric>

namespace briscola::server {

namespace {

// The avatar files are numbered from 1 up to this; with a higher value there must be files to
// match.
constexpr unsigned kAvatars = 8;

// The link to the privacy page is relative, so it works under any base address.
constexpr std::string_view kTerms = R"(
<p>Il gioco è gratuito ed è offerto così com'è da chi gestisce questo server, senza garanzie.
Punti, guanti e monete non hanno alcun valore in denaro.</p>
<p>Scegli un nome che non offenda nessuno e gioca lealmente. Chi in un giorno abbandona sei partite, o lascia giocare
al tiro automatico più di cento carte, non può iniziarne altre fino al giorno dopo.</p>
<p>I dati conservati sono elencati nell'<a href="privacy">informativa sulla privacy</a>.</p>)";

// The week promised for cards, chat and guests is kRetention in Housekeeping.cpp; change them
// together.
constexpr std::string_view kPrivacy = R"(
<p>Questo server conserva:</p>
<ul>
<li>il nome che hai scelto, un identificativo casuale, punti, guanti, monete, il mazzo preferito, l'accettazione dei
termini e l'ora dell'ultimo accesso;</li>
<li>l'impronta (hash) della tua chiave di accesso e del cookie che ti riconosce, mai la chiave o il cookie stessi;</li>
<li>i risultati di partite e campionati, e il conto giornaliero di abbandoni e tiri automatici;</li>
<li>le carte giocate e le frasi della chat, per una settimana.</li>
</ul>
<p>Un ospite viene cancellato una settimana dopo l'ultimo accesso. Gli altri giocatori vedono il tuo nome, la tua
immagine e i tuoi punti. Non vengono conservati indirizzi e-mail né indirizzi IP, e nulla è ceduto a terzi.</p>)";

// Title and content are inserted without escaping, so they must already be valid HTML. Both
// callers pass literals.
HttpResponse htmlPage(const std::string& title, std::string_view content) {
    return {.body = "<!DOCTYPE html>\n<html lang=\"it\">\n<meta charset=\"utf-8\">\n"
                    "<meta name=\"viewport\" content=\"width=device-width\">\n<title>Briscola - " +
                    title +
                    "</title>\n<body style=\"font-family: sans-serif; max-width: 40em; margin: 2em auto\">\n<h1>" +
                    title + "</h1>" + std::string(content) + "\n</body>\n</html>\n",
            .contentType = "text/html; charset=utf-8"};
}

std::optional<HttpResponse> asset(const std::string& name, const char* contentType) {
    const auto bytes = serverFile(name);
    // Empty bytes stand for a file that does not exist.
    if (bytes.empty())
        return std::nullopt;
    return HttpResponse{.body = std::string(bytes), .contentType = contentType, .cacheable = true};
}

/// An id always gets the same one.
std::string avatarOf(const std::string& id) {
    // Adds up the character codes: "12" gives 49 + 50 = 99, and 99 % 8 + 1 = 4, so avatar4.png.
    // Changing the sum or kAvatars gives players other pictures.
    return "avatars/avatar" + std::to_string(1 + std::accumulate(id.begin(), id.end(), 0U) % kAvatars) + ".png";
}

} // namespace

std::optional<HttpResponse> fixedPage(std::string_view path) {
    if (path == "terms")
        return htmlPage("Termini di servizio", kTerms);
    if (path == "privacy")
        return htmlPage("Informativa sulla privacy", kPrivacy);
    if (path == "repository/img/utils/misterx.gif")
        return asset("misterx.gif", "image/gif");

    // Exactly three steps are required, so the last one, which becomes part of a file name, holds
    // no slash.
    const std::vector<std::string> steps = split(path, '/');
    if (steps.size() == 3 && steps[0] == "repository" && steps[1] == "sound")
        return asset("sound/" + steps[2], "audio/mpeg");
    if (steps.size() == 3 && steps[0] == "graph" && isPlayerId(steps[1]) && steps[2] == "picture")
        return asset(avatarOf(steps[1]), "image/png");
    return std::nullopt;
}

} // namespace briscola::server
