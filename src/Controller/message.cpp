/*
 * Holds the signals' texts and judges whether a signal is true of a hand. The chosen text is first
 * turned back into its code, which is then checked against the digits of the unplayed cards in one
 * suit.
 */
#include "Controller/message.h"

#include <set>

namespace briscola {

namespace {

const std::map<int, std::string>& signalTexts() {
    static const std::map<int, std::string> texts{
        {message::NO_MSG, "non parlo"},          {message::LISCIO, "liscio"},       {message::VOLO, "volo"},
        {message::LA_MEGLIO, "dammi la meglio"}, {message::HO_TRE, "ho il tre"},    {message::HO_DUE, "ho il due"},
        {message::HO_ASSO, "ho l'asso"},         {message::HO_DIECI, "ho il dieci"}};
    return texts;
}

// With digits 1, 3 and 7, `top` is 2: `LA_MEGLIO` is true, `HO_TRE` and `HO_ASSO` are not. With
// all three top cards, or no card of the suit, only `NO_MSG` holds. A lone 3 allows both `VOLO`
// and `HO_TRE`.
bool isTrueOf(int code, const std::set<int>& digits) {
    constexpr int king = 0, ace = 1, two = 2, three = 3;
    const std::size_t top = digits.count(ace) + digits.count(two) + digits.count(three);
    switch (code) {
    case message::LISCIO:
        return digits.size() >= 2 && top == 0;
    case message::VOLO:
        return digits.size() == 1;
    case message::LA_MEGLIO:
        return top == 2;
    case message::HO_TRE:
        return top == 1 && digits.contains(three);
    case message::HO_DUE:
        return top == 1 && digits.contains(two);
    case message::HO_ASSO:
        return top == 1 && digits.contains(ace);
    case message::HO_DIECI:
        return top == 0 && digits.contains(king);
    default:
        return code == message::NO_MSG;
    }
}

} // namespace

std::string message::getmessagstr(int code) {
    return signalTexts().at(signalTexts().contains(code) ? code : NO_MSG);
}

std::vector<message::Item> message::getmsglistarr() {
    std::vector<Item> items;
    for (const auto& [code, text] : signalTexts())
        items.push_back({text, std::to_string(code)});
    return items;
}

message::Item message::getdefitem() {
    // The map is sorted by code and `NO_MSG` has the lowest, so it comes first.
    return getmsglistarr().front();
}

bool message::cansendmessage(const std::string& signal, const Cards& hand, const std::string& suit) const {
    std::set<int> digits;
    for (const auto& card : hand) {
        if (!card->usata && card->seme == suit)
            digits.insert(card->numero);
    }
    for (const auto& [code, text] : signalTexts()) {
        if (text == signal)
            return isTrueOf(code, digits);
    }
    return false;
}

} // namespace briscola
