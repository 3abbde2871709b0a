// What a seat can tell of the cards that it cannot see. Every card that is neither in its hand nor
// played yet is unseen: in a rival's hand, a friend's, or the bottom. A seat that once failed to
// follow a suit is void in it for the rest of the round.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

#include "rules/card.h"
#include "rules/player.h"
#include "rules/trick.h"
#include "rules/trump.h"

namespace quenvalor::rules {

class Outlook {
public:
    // Both must outlive the outlook.
    Outlook(const Player& seat, const Trick& trick);

    [[nodiscard]] Trump trump() const { return trump_; }
    [[nodiscard]] const Player& seat() const { return *seat_; }

    // Each unseen copy once, in no particular order.
    [[nodiscard]] const Cards& unseen(EffectiveSuit suit) const;

    [[nodiscard]] bool is_friend(PlayerId seat) const;
    [[nodiscard]] bool is_void(PlayerId seat, EffectiveSuit suit) const;

    // Whether the seat might have none of the suit left: it has shown so, or too few are unseen.
    [[nodiscard]] bool may_lack(PlayerId seat, EffectiveSuit suit, std::size_t cards) const;

    // The rivals who play to the trick after this seat.
    [[nodiscard]] const std::vector<PlayerId>& rivals_to_play() const { return rivals_to_play_; }
    [[nodiscard]] const std::vector<PlayerId>& rivals() const { return rivals_; }

    // Whether no rival could beat this single, pair or tractor if it were led, in its suit or by
    // a ruff.
    [[nodiscard]] bool is_master(CardSpan component) const;
    [[nodiscard]] bool is_master(Card card) const;

    // The chance that no rival still to play beats a play of this strength in the trick, taking
    // every unseen card to be as likely in one place as in another.
    [[nodiscard]] double hold_chance(int strength) const;

    // The same for a lead that this seat is thinking of.
    [[nodiscard]] double lead_chance(CardSpan lead) const;

    // Whether a rival could take a lead of this suit and length by ruffing it.
    [[nodiscard]] bool may_be_ruffed(CardSpan lead) const;

private:
    [[nodiscard]] bool may_ruff(PlayerId rival, CardSpan lead) const;
    [[nodiscard]] double hold_chance(CardSpan lead, int strength,
                                     std::span<const PlayerId> rivals) const;

    const Player* seat_;
    const Trick* trick_;
    Trump trump_;
    std::array<Cards, kEffectiveSuits.size()> unseen_;
    std::array<std::bitset<kEffectiveSuits.size()>, kSeats> voids_;
    std::vector<PlayerId> rivals_;
    std::vector<PlayerId> rivals_to_play_;
    // Singles are asked about again and again, so each answer is kept: 0 unknown, 1 no, 2 yes.
    mutable std::array<std::uint8_t, kKinds> single_masters_{};
};

}  // namespace quenvalor::rules
