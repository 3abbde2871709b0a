#include "rules/bot.h"

#include "rules/follow.h"

namespace quenvalor::rules {

Cards RuleBasedBot::play(const Trick& trick) const {
    const Trump trump = seat_->trump();
    Cards hand = seat_->hand;
    sort_cards(hand, trump);
    if (trick.empty()) {
        const EffectiveSuit suit = get_card_suit(hand.back(), trump);
        return components(get_cards_of_suit(hand, suit, trump), trump).front();
    }

    const Cards& lead = trick.front().cards;
    Cards suited = get_cards_of_suit(hand, get_card_suit(lead.front(), trump), trump);
    remove_cards(hand, suited);
    const RunLengths owed = owed_runs(suited, lead, trump);
    Cards play;
    for (std::span<const int> rest = owed; !rest.empty(); rest = rest.subspan(1)) {
        const Run run = Ladder(suited, trump).highest_fit(rest).value_or(Run{});
        const Component taken = take_run(suited, run, trump);
        play.insert(play.end(), taken.begin(), taken.end());
    }
    play.insert(play.end(), suited.begin(), suited.end());
    play.insert(play.end(), hand.begin(), hand.end());
    play.resize(lead.size());
    return play;
}

}  // namespace quenvalor::rules
