/*
 * Checks how find_partners splits the seats, giving a 7♠ to each listed holder and comparing both
 * teams in order, host first.
 */
#include "rules/sides.h"

#include <array>

#include <gmock/gmock.h>

#include "card_text.h"

namespace quenvalor::rules {
namespace {

TEST(Sides, ThePartnerIsTheFirstHolderAfterTheHost) {
    const struct {
        Team holders;
        std::optional<PlayerId> host;
        Team defenders;
        Team attackers;
    } cases[] = {
        {{1, 3}, 3, {3, 1}, {0, 2}},
        {{1, 3}, std::nullopt, {1, 3}, {0, 2}},
        {{2, 2}, 2, {2}, {0, 1, 3}},
        // The host has buried its copy, and an anti-caller may have taken it up.
        {{0}, 2, {2, 0}, {1, 3}},
        {{1, 3}, 2, {2, 3}, {0, 1}},
    };
    // With holders 1 and 3 and host 2, the search starts after seat 2 and meets seat 3, so seat 1
    // attacks although it holds a copy. A holder listed twice gets both copies.
    for (const auto& [holders, host, defenders, attackers] : cases) {
        std::array<Player, kSeats> seats;
        for (const PlayerId holder : holders) {
            seats[holder].hand.push_back(card("7♠"));
        }
        const Sides sides = find_partners(seats, card("7♠"), host);
        EXPECT_EQ(sides.defense_team, defenders);
        EXPECT_EQ(sides.attack_team, attackers);
        for (const Team& side : {defenders, attackers}) {
            // A team's first seat must have the rest of its team as partners, which is nobody for
            // a host who plays alone.
            EXPECT_EQ(seats[side.front()].partner_id, Team(side.begin() + 1, side.end()));
        }
    }
}

}  // namespace
}  // namespace quenvalor::rules
