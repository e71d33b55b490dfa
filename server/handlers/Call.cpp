/*
 * Reads the variables of a request and shapes the replies that handlers share. A bad or missing
 * variable leaves as a Refusal thrown from the reader, so handlers use the values without checking
 * them again. List replies are built by calling addRow for each row and orNoRows at the end.
 */
#include "server/handlers/Call.h"

#include "server/core/Names.h"

#include <limits>

namespace briscola::server {

namespace {

// Unwraps value, or refuses the request as malformed with name and fault joined into the reason.
template <typename Type>
Type require(std::optional<Type> value, std::string_view name, std::string_view fault) {
    if (!value)
        throw Refusal(status::kMalformed, std::string(name).append(fault));
    return std::move(*value);
}

} // namespace

Arguments::Arguments(std::string_view body)
    : _variables(require(Variables::parse(body), "the body", " is not URL-encoded variables")) {}

const std::string& Arguments::text(std::string_view name) const {
    const auto& text = _variables[name].optionalText();
    if (!text)
        throw Refusal(status::kMalformed, std::string(name) + " is missing");
    return *text;
}

int Arguments::integer(std::string_view name, int least, int most) const {
    return require(parseNumber(text(name), least, most), name, " is not a number in range");
}

GameId Arguments::gameId(std::string_view name) const {
    return require(parseNumber<GameId>(text(name), 1, std::numeric_limits<GameId>::max()), name, " is not a game id");
}

std::string Arguments::displayName(std::string_view name) const {
    // The qualification is needed because this method hides the free function of the same name.
    return require(server::displayName(text(name)), name,
                   " must have 1 to " + std::to_string(kMaxNameLength) +
                       " characters that show, no control, format or direction character or \";\", and not pass for"
                       " an empty seat");
}

// Hands out a copy: a handler that changes it must pass it to updatePlayer for the change to be
// kept.
Player Call::player() const {
    auto player = findPlayer(sql, caller);
    if (!player)
        throw Refusal(status::kNotSignedIn, "not signed in");
    return std::move(*player);
}

Variables done() {
    return {{"0", "OK"}};
}

Variables declined() {
    return {{"0", "NOK"}};
}

void addRow(Variables& reply, std::initializer_list<Value> fields) {
    std::string row;
    for (const Value& field : fields)
        row.append(field.text()).append(";");
    // Drops the ";" after the last field, so fields must not be empty. Two fields a and b give
    // "a;b".
    row.pop_back();
    // The current size serves as the key, which numbers the rows 0, 1, 2 as long as the reply
    // holds nothing but rows.
    reply.set(std::to_string(reply.size()), std::move(row));
}

Variables orNoRows(Variables reply) {
    if (reply.empty())
        reply.set("-1", "norow");
    return reply;
}

} // namespace briscola::server
