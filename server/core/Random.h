#pragma once

#include "common/Rules.h"

#include <cstdint>

namespace briscola::server {

/// All the chance that the server uses. A test overrides `below` to seed it, and the other two to rig a deal.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    /// Evenly from 0 to `bound` - 1.
    virtual std::uint32_t below(std::uint32_t bound) = 0;
    /// Asked once for each hand; for the first hand when the table is opened.
    virtual Deck shuffledDeck();
    /// Asked once for each table, when it is opened.
    virtual Seat firstLeader(int seats);

    /// `count` decimal digits, the first of which is not 0.
    std::string digits(int count);
    /// 256 bits as text: an access token or a sign-in cookie.
    std::string secret();
};

/// A cryptographic source, keyed by the operating system. Any thread may use it.
class SystemRandom : public RandomSource {
public:
    SystemRandom();
    std::uint32_t below(std::uint32_t bound) override;
};

/// What is stored in place of a secret. Secrets are random and long, so a fast hash without salt is enough.
std::string hashOf(std::string_view secret);

} // namespace briscola::server
