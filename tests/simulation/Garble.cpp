/*
 * Damages a message either in its raw bytes or, when it parses into variables, in the value of one
 * of them, drawing each choice from the caller's dice.
 */
#include "Garble.h"

#include "common/Variables.h"

#include <array>

namespace briscola::simulation {

namespace {

constexpr auto kOddValues =
    std::to_array<std::string_view>({"", "0", "1", "2", "3", "4", "5", "99", "-1", "0.5", "2147483648", "-1e300", "NaN",
                                     "NOK", "null", ";;;", "%", "<b>", "file:///etc/passwd"});

std::string withDamagedBytes(std::string body, Dice& dice) {
    // An empty body always leaves here, so the index below has a byte to point at.
    if (body.empty() || dice.oneIn(4))
        return dice.pick({"", "<html><body>Accedi alla rete Wi-Fi</body></html>", "{}", "0=0"});
    const int at = dice.between(0, static_cast<int>(body.size()) - 1);
    if (dice.oneIn(2))
        return body.substr(0, at);
    body[at] = static_cast<char>(dice.oneIn(2) ? dice.between('0', '9') : dice.between(0, 255));
    return body;
}

} // namespace

std::string garbled(std::string body, Dice& dice) {
    auto variables = Variables::parse(body);
    if (!variables || variables->empty() || dice.oneIn(3))
        return withDamagedBytes(std::move(body), dice);

    const auto [name, value] = dice.pick(*variables);
    // All four are drawn before one is picked. The third may come from the chosen variable itself,
    // which then keeps its value.
    const std::array<Value, 4> replacements{Value(), dice.pick(kOddValues), dice.pick(*variables).second,
                                            withDamagedBytes(value.text(), dice)};
    return variables->set(name, dice.pick(replacements)).encode();
}

} // namespace briscola::simulation
