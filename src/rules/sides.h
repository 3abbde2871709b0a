// The host always defends. Its partner is the first seat after it that holds a copy of the called
// card; with no such seat the host plays alone against three.
#pragma once

#include <optional>
#include <span>

#include "rules/card.h"
#include "rules/player.h"

namespace quenvalor::rules {

struct Sides {
    // The host comes first.
    Team defense_team;
    Team attack_team;
};

// Also gives each seat the rest of its side as `partner_id`. Without `host_player` the lowest seat
// that holds the called card is taken as the host; std::invalid_argument is thrown if none does.
Sides find_partners(std::span<Player, kSeats> seats, Card called_card,
                    std::optional<PlayerId> host_player = std::nullopt);

}  // namespace quenvalor::rules
