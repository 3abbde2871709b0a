// What a round tells the player: prompts, refusals and news. A message is a value in no language;
// the application turns it into text.
#pragma once

#include <cstdint>

#include "rules/card.h"
#include "rules/trick.h"

namespace quenvalor::game {

// The comments name the members of Message that a notice uses.
enum class Notice : std::uint8_t {
    None,  // Empties the message line.
    Offline,

    // The deal.
    YouCalled,   // suit
    SeatCalled,  // seat
    RestDealt,
    YouAreAssigned,
    SeatAssigned,  // seat
    NobodyCalled,

    // The bottom.
    BuryNow,
    CardsSelected,  // number
    BuryEight,
    KeepCalledCard,

    // Anti-calling.
    WaitForAntiCalls,
    AskAntiCall,     // number: the seconds left
    YouAntiCalled,   // seat, suit
    SeatAntiCalled,  // seat, suit
    NobodyAntiCalled,
    Baguo,
    HostPlaysAlone,
    CalledCardRevealed,  // suit

    // The tricks.
    YourTurn,
    NothingSelected,
    InvalidLead,
    WrongCount,
    WrongPattern,
    WrongCards,
    TimeUp,
    FlushStands,
    FlushFailedOnSingle,
    FlushFailedOnPair,
    FlushFailedOnTractor,
    PartnerRevealed,
    ReplayStarted,
    ReplayComplete,

    // The end.
    AttackersWon,
    DefendersWon,
    RoundsPlayed,  // number
};

struct Message {
    Notice notice = Notice::None;
    rules::PlayerId seat = 0;
    rules::Suit suit{};
    int number = 0;

    friend bool operator==(const Message&, const Message&) = default;
};

}  // namespace quenvalor::game
