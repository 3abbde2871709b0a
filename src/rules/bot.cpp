#include "rules/bot.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <vector>

#include "rules/choice.h"
#include "rules/follow.h"
#include "rules/outlook.h"
#include "rules/pattern.h"

namespace quenvalor::rules {
namespace {

// How much a card is worth keeping, in the bot's own units: points matter most, then trumps, then
// pairs and sure winners, then height.
constexpr int kPerPoint = 20;
constexpr int kTrumpWorth = 150;
constexpr int kPairWorth = 60;
constexpr int kMasterWorth = 80;
constexpr int kPerLevel = 3;
constexpr int kPerSuitCard = 2;

// How likely a play must be to hold the trick for the seat to count on it.
constexpr double kSureEnough = 0.4;
// A play that nothing unseen can beat.
constexpr double kCertain = 1.0;
// How likely a lead must be to win for the seat to lead it as if it were sure. A host alone takes
// an even chance: nobody else will win the lead back for it.
constexpr double kLikelyWinner = 0.7;
constexpr double kLikelyWinnerAlone = 0.5;

// A ruff of a trick without points must give up no points, and no trump from this level up; while
// rivals are still to play, and may add points, any trump below the sevens will do.
constexpr int kCheapTrumpLevel = 8;

// Drawing trumps pays only while the seat holds at least this share as many trumps as are unseen.
constexpr double kDrawingShare = 0.3;

class Decision {
public:
    Decision(const Player& seat, const Trick& trick)
        : seat_(seat),
          trick_(trick),
          outlook_(seat, trick),
          trump_(seat.trump()),
          keeping_(giving_order(false)) {}

    Cards lead() const;
    Cards follow() const;

private:
    // The hand in the order in which the seat would rather part with its cards.
    Cards giving_order(bool feeding) const;

    std::optional<Cards> cash_masters() const;
    std::optional<Cards> lead_likely_winner() const;
    std::optional<Cards> lead_tractor() const;
    std::optional<Cards> lead_into_friends_void() const;
    std::optional<Cards> draw_trumps() const;
    std::optional<Cards> lead_pair() const;
    Cards lead_low() const;
    bool has_good_lead() const;

    std::optional<Cards> win_cheaply() const;
    Cards add_points(Cards sure_win) const;
    std::optional<Cards> contest() const;
    bool plays_alone() const { return seat_.partner_id.empty(); }
    bool friend_will_hold() const;
    bool friend_will_ruff() const;

    const Player& seat_;
    const Trick& trick_;
    Outlook outlook_;
    Trump trump_;
    // The hand, least useful card first.
    Cards keeping_;
};

Cards Decision::giving_order(bool feeding) const {
    std::array<int, kKinds> held{};
    std::array<int, kEffectiveSuits.size()> suit_sizes{};
    for (const Card card : seat_.hand) {
        ++held[kind_of(card)];
        ++suit_sizes[static_cast<std::size_t>(get_card_suit(card, trump_))];
    }
    const auto keep_worth = [&](Card card) {
        const EffectiveSuit suit = get_card_suit(card, trump_);
        const int suit_size = suit_sizes[static_cast<std::size_t>(suit)];
        int worth = kPerPoint * points(card) * (feeding ? -1 : 1);
        worth += suit == EffectiveSuit::Trumps ? kTrumpWorth : kPerSuitCard * suit_size;
        worth += held[kind_of(card)] == kCopies ? kPairWorth : 0;
        worth += outlook_.is_master(card) ? kMasterWorth : 0;
        return worth + kPerLevel * level(card, trump_);
    };

    std::vector<std::pair<int, Card>> ranked;
    ranked.reserve(seat_.hand.size());
    for (const Card card : seat_.hand) {
        ranked.emplace_back(keep_worth(card), card);
    }
    std::ranges::stable_sort(ranked, {}, &std::pair<int, Card>::first);
    Cards hand(ranked.size());
    std::ranges::transform(ranked, hand.begin(), &std::pair<int, Card>::second);
    return hand;
}

// Every component of a suit that no rival can beat, led together: a flush of masters always
// stands. Trumps go last, and the highest of them is kept for the last trick while plain cards
// remain.
std::optional<Cards> Decision::cash_masters() const {
    const bool all_trumps = common_suit(seat_.hand, trump_) == EffectiveSuit::Trumps;
    std::optional<Cards> best;
    for (const EffectiveSuit suit : kEffectiveSuits) {
        std::vector<Component> masters =
            components(get_cards_of_suit(seat_.hand, suit, trump_), trump_);
        std::erase_if(masters, [&](const Component& part) { return !outlook_.is_master(part); });
        if (suit == EffectiveSuit::Trumps) {
            if (best) continue;
            if (!all_trumps && !masters.empty()) masters.erase(masters.begin());
        }
        Cards cards;
        for (const Component& part : masters) {
            append(cards, part);
        }
        if (!cards.empty() && (!best || cards.size() > best->size())) best = std::move(cards);
    }
    return best;
}

// A tractor draws pairs out of the other hands, but not into a ruff.
std::optional<Cards> Decision::lead_tractor() const {
    std::optional<Cards> best;
    for (const Component& tractor : get_tractors(seat_.hand, trump_)) {
        if (outlook_.may_be_ruffed(tractor)) continue;
        if (!best || tractor.size() > best->size()) best = tractor;
    }
    return best;
}

// A low card of a suit that a friend lacks, and the rivals do not, so that the friend can ruff.
std::optional<Cards> Decision::lead_into_friends_void() const {
    const std::vector<PlayerId> rivals = outlook_.rivals();
    for (const PlayerId friend_seat : seat_.partner_id) {
        if (outlook_.is_void(friend_seat, EffectiveSuit::Trumps)) continue;
        for (const Card card : keeping_) {
            const EffectiveSuit suit = get_card_suit(card, trump_);
            if (suit == EffectiveSuit::Trumps || points(card) > 0) continue;
            if (!outlook_.is_void(friend_seat, suit)) continue;
            const bool rival_ruffs = std::ranges::any_of(
                rivals, [&](PlayerId rival) { return outlook_.is_void(rival, suit); });
            if (!rival_ruffs) return Cards{card};
        }
    }
    return std::nullopt;
}

// The least useful single, from a plain suit that no rival is known to ruff.
Cards Decision::lead_low() const {
    const Cards& order = keeping_;
    const auto safe = std::ranges::find_if(order, [&](Card card) {
        return get_card_suit(card, trump_) != EffectiveSuit::Trumps && points(card) == 0 &&
               !outlook_.may_be_ruffed(CardSpan(&card, 1));
    });
    return {safe != order.end() ? *safe : order.front()};
}

// While the rivals may hold trumps, a trump lead draws them before they can ruff: a master where
// there are two, so as to keep the lead and the highest for the last trick, or else the lowest. It
// only pays for a seat long in trumps; a short one keeps its trumps to ruff with.
std::optional<Cards> Decision::draw_trumps() const {
    const Cards trumps = get_cards_of_suit(keeping_, EffectiveSuit::Trumps, trump_);
    const Cards& unseen = outlook_.unseen(EffectiveSuit::Trumps);
    const bool rivals_may_have_trumps =
        !unseen.empty() && std::ranges::any_of(outlook_.rivals(), [&](PlayerId rival) {
            return !outlook_.is_void(rival, EffectiveSuit::Trumps);
        });
    const bool is_long =
        static_cast<double>(trumps.size()) >= kDrawingShare * static_cast<double>(unseen.size());
    if (trumps.empty() || !rivals_may_have_trumps || !is_long) return std::nullopt;

    std::vector<Card> masters;
    std::ranges::copy_if(trumps, std::back_inserter(masters),
                         [&](Card card) { return outlook_.is_master(card); });
    if (masters.size() >= 2) return Cards{masters.front()};
    return Cards{trumps.front()};
}

// The pair, trumps included, whose loss would cost least: its own points and what the other hands
// throw on it, as often as it may be beaten. Each hand that holds pairs of the suit must answer
// with one, so a pair takes two cards from every hand.
std::optional<Cards> Decision::lead_pair() const {
    std::optional<Cards> best;
    // The expected loss, and the pair's level negated, so that of equal pairs the higher is led.
    std::pair<double, int> least{0, 0};
    for (const Card card : get_pairs(seat_.hand, trump_)) {
        const Cards pair{card, card};
        const double chance = outlook_.lead_chance(pair);
        if (chance == 0) continue;
        const Cards& unseen = outlook_.unseen(get_card_suit(card, trump_));
        const double thrown = unseen.empty()
                                  ? 0.0
                                  : static_cast<double>(points(unseen) * kCopies * (kSeats - 1)) /
                                        static_cast<double>(unseen.size());
        const std::pair loss{(1 - chance) * (points(pair) + thrown), -level(card, trump_)};
        if (!best || loss < least) {
            least = loss;
            best = pair;
        }
    }
    return best;
}

// A plain card that the rivals will probably not beat.
std::optional<Cards> Decision::lead_likely_winner() const {
    std::optional<Cards> best;
    double best_chance = plays_alone() ? kLikelyWinnerAlone : kLikelyWinner;
    for (const Card card : keeping_) {
        if (is_trump(card, trump_)) continue;
        const double chance = outlook_.lead_chance(CardSpan(&card, 1));
        if (chance > best_chance) {
            best_chance = chance;
            best = Cards{card};
        }
    }
    return best;
}

// A host alone never draws trumps: three hands hold more than it can draw, and its trumps are its
// ruffs.
Cards Decision::lead() const {
    if (auto masters = cash_masters()) return *masters;
    if (auto likely = lead_likely_winner()) return *likely;
    if (auto tractor = lead_tractor()) return *tractor;
    if (auto low = lead_into_friends_void()) return *low;
    if (!plays_alone()) {
        if (auto draw = draw_trumps()) return *draw;
    }
    if (auto pair = lead_pair()) return *pair;
    return lead_low();
}

// Whether the seat would have a card worth leading, were the lead its own.
bool Decision::has_good_lead() const {
    return cash_masters() || lead_likely_winner() || lead_tractor();
}

bool Decision::friend_will_hold() const {
    const Cards& lead = trick_.front().cards;
    const Play& best = winning_play(trick_, trump_);
    return outlook_.is_friend(best.player_id) &&
           outlook_.hold_chance(*strength(lead, best.cards, trump_)) >= kSureEnough;
}

// A friend still to play who lacks the led plain suit will ruff it, unless it has been ruffed
// already or a rival after this seat may ruff too.
bool Decision::friend_will_ruff() const {
    const Cards& lead = trick_.front().cards;
    const EffectiveSuit led = get_card_suit(lead.front(), trump_);
    const auto best = strength(lead, winning_play(trick_, trump_).cards, trump_);
    if (led == EffectiveSuit::Trumps || lead.size() != 1 || *best >= kLevels) return false;
    const bool rival_ruffs = std::ranges::any_of(outlook_.rivals_to_play(), [&](PlayerId rival) {
        return outlook_.may_lack(rival, led, lead.size());
    });
    if (rival_ruffs) return false;
    const int to_play = kSeats - 1 - static_cast<int>(trick_.size());
    for (int step = 1; step <= to_play; ++step) {
        const PlayerId later = next_seat(seat_.player_id, step);
        if (outlook_.is_friend(later) && outlook_.is_void(later, led) &&
            !outlook_.is_void(later, EffectiveSuit::Trumps)) {
            return true;
        }
    }
    return false;
}

// The lowest play that takes the trick and keeps it, a friend's trick too, since the lead is worth
// having. Only a ruff for nothing must be cheap.
std::optional<Cards> Decision::win_cheaply() const {
    const Cards& lead = trick_.front().cards;
    const bool is_pointless = calculate_score(trick_) == 0;
    const int cheap_level = outlook_.rivals_to_play().empty() ? kCheapTrumpLevel : kAceLevel + 1;
    for (Cards& play : winning_follows(keeping_, trick_, trump_)) {
        if (!is_legal_follow(seat_.hand, lead, play, trump_)) continue;
        if (outlook_.hold_chance(*strength(lead, play, trump_)) < kSureEnough) continue;
        const bool ruffs =
            get_card_suit(play.front(), trump_) != get_card_suit(lead.front(), trump_);
        const bool is_cheap = std::ranges::all_of(play, [&](Card card) {
            return points(card) == 0 && level(card, trump_) < cheap_level;
        });
        if (ruffs && is_pointless && !is_cheap) continue;
        return add_points(std::move(play));
    }
    return std::nullopt;
}

// A trick that nothing can take from the seat is the safe place for its points: the winning play
// that carries the most, though never a seven or a joker, which are worth more than any points.
Cards Decision::add_points(Cards sure_win) const {
    const Cards& lead = trick_.front().cards;
    const auto is_certain = [&](const Cards& play) {
        return outlook_.hold_chance(*strength(lead, play, trump_)) >= kCertain;
    };
    if (!is_certain(sure_win)) return sure_win;
    for (Cards& play : winning_follows(keeping_, trick_, trump_)) {
        const bool is_richer =
            points(play) > points(sure_win) &&
            std::ranges::none_of(play, [&](Card card) { return level(card, trump_) > kAceLevel; });
        if (is_richer && is_legal_follow(seat_.hand, lead, play, trump_) && is_certain(play)) {
            sure_win = std::move(play);
        }
    }
    return sure_win;
}

// A trick worth having is worth a try even when a rival may still beat the play.
std::optional<Cards> Decision::contest() const {
    constexpr int kWorthATry = 10;
    if (calculate_score(trick_) < kWorthATry) return std::nullopt;
    std::vector<Cards> wins = winning_follows(keeping_, trick_, trump_);
    if (wins.empty() || !is_legal_follow(seat_.hand, trick_.front().cards, wins.back(), trump_)) {
        return std::nullopt;
    }
    return std::move(wins.back());
}

Cards Decision::follow() const {
    const Cards& lead = trick_.front().cards;
    if (friend_will_hold() || friend_will_ruff()) {
        return preferred_follow(giving_order(true), lead, trump_);
    }
    // A host alone, last to play to a trick without points, takes it only if it has something to
    // lead next: otherwise it would spend a card only to hand the lead back with a loser.
    const bool is_worth_taking = !plays_alone() || !outlook_.rivals_to_play().empty() ||
                                 calculate_score(trick_) > 0 || has_good_lead();
    if (is_worth_taking) {
        if (auto win = win_cheaply()) return *win;
    }
    if (!outlook_.is_friend(winning_play(trick_, trump_).player_id)) {
        if (auto attempt = contest()) return *attempt;
    }
    return preferred_follow(keeping_, lead, trump_);
}

}  // namespace

Cards RuleBasedBot::play(const Trick& trick) const {
    const Decision decision(*seat_, trick);
    return trick.empty() ? decision.lead() : decision.follow();
}

}  // namespace quenvalor::rules
