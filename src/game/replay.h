// Shows the last tricks again, a play a second, seat by seat, with the boxes emptied between
// tricks, then the trick in progress as it stands. It is all posted at once with growing delays,
// so no thread has to wait for it.
#pragma once

#include <span>

#include "game/link.h"
#include "rules/trick.h"
#include "rules/trump.h"

namespace quenvalor::game {

// Returns the round time that the replay takes.
Seconds post_replay(const Link& link, std::span<const rules::Trick> tricks,
                    const rules::Trick& in_progress, rules::Trump trump);

}  // namespace quenvalor::game
