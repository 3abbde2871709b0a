// Shows the last tricks again, one a second, then the trick in progress as it stands. It is all
// posted at once with growing delays, so no thread has to wait for it.
#pragma once

#include <span>

#include "game/link.h"
#include "rules/trick.h"
#include "rules/trump.h"

namespace quenvalor::game {

// The drawing of each play of a trick, sorted as the table shows plays.
void show_trick(Table& table, const rules::Trick& trick, rules::Trump trump);

// Returns the round time that the replay takes.
Seconds post_replay(const Link& link, std::span<const rules::Trick> tricks,
                    const rules::Trick& in_progress, rules::Trump trump);

}  // namespace quenvalor::game
