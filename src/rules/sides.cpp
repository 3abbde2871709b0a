/*
 * Splits the seats into the host's side and the others by searching the hands in seat order, then
 * writes each seat's partners back into it.
 */
#include "rules/sides.h"

#include <algorithm>
#include <stdexcept>

namespace quenvalor::rules {

Sides find_partners(std::span<Player, kSeats> seats, Card called_card,
                    std::optional<PlayerId> host_player) {
    const auto first_holder = [&](PlayerId from, int count) -> std::optional<PlayerId> {
        for (int step = 0; step < count; ++step) {
            const PlayerId seat = next_seat(from, step);
            if (std::ranges::count(seats[seat].hand, called_card) > 0) return seat;
        }
        return std::nullopt;
    };

    const auto host = host_player ? host_player : first_holder(0, kSeats);
    if (!host) throw std::invalid_argument("no seat holds the called card, so name the host");
    // The search starts after the host and stops before coming back to it, so a host holding both
    // copies is not its own partner. For host 2 it looks at seats 3, 0 and 1.
    const auto partner = first_holder(next_seat(*host), kSeats - 1);

    Sides sides{.defense_team = {*host}, .attack_team = {}};
    for (PlayerId seat = 0; seat < kSeats; ++seat) {
        // With no partner found, `partner` is empty and equals no seat, so the other three all
        // attack.
        if (seat == host) continue;
        (seat == partner ? sides.defense_team : sides.attack_team).push_back(seat);
    }
    for (const Team& team : {sides.defense_team, sides.attack_team}) {
        for (const PlayerId seat : team) {
            seats[seat].partner_id = team;
            std::erase(seats[seat].partner_id, seat);
        }
    }
    return sides;
}

}  // namespace quenvalor::rules
