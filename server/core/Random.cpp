/*
 * Builds decks, leaders, digits and secrets out of below, so whoever overrides that one method
 * controls them all. SystemRandom supplies it from libsodium, and hashOf stands apart as a plain
 * function of its input.
 */
#include "server/core/Random.h"

#include <sodium.h>

#include <stdexcept>

namespace briscola::server {

namespace {

using Bytes = std::array<unsigned char, 32>;

std::string hex(const Bytes& bytes) {
    // Two hex digits for each byte and a terminating zero: 65 characters for 32 bytes.
    std::array<char, 2 * sizeof(Bytes) + 1> text{};
    return sodium_bin2hex(text.data(), text.size(), bytes.data(), bytes.size());
}

} // namespace

Deck RandomSource::shuffledDeck() {
    Deck deck = orderedDeck();
    // A Fisher-Yates shuffle. The bound is last + 1 so that a card may also stay in place; without
    // that, some orders could never come up.
    for (std::uint32_t last = kDeckSize - 1; last > 0; --last)
        std::swap(deck[last], deck[below(last + 1)]);
    return deck;
}

Seat RandomSource::firstLeader(int seats) {
    return 1 + static_cast<Seat>(below(seats));
}

std::string RandomSource::digits(int count) {
    std::string text = std::to_string(1 + below(9));
    while (std::ssize(text) < count)
        text += std::to_string(below(10));
    return text;
}

std::string RandomSource::secret() {
    Bytes bytes{};
    for (auto& byte : bytes)
        byte = static_cast<unsigned char>(below(256));
    return hex(bytes);
}

SystemRandom::SystemRandom() {
    // A stream cipher keyed by the system, in place of a system call for every card of a shuffle.
    static const bool ready =
        randombytes_set_implementation(&randombytes_internal_implementation) == 0 && sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("there is no source of random numbers");
}

std::uint32_t SystemRandom::below(std::uint32_t bound) {
    // Unlike a plain remainder, this favours no value when bound is not a power of two.
    return randombytes_uniform(bound);
}

std::string hashOf(std::string_view secret) {
    Bytes hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       nullptr, 0);
    return hex(hash);
}

} // namespace briscola::server
