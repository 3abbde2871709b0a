// The rarer roads of a round, each on a stacked deck with a person who does as the test says.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>

#include "card_text.h"
#include "game/game.h"
#include "round_world.h"

namespace quenvalor::game {
namespace {

using rules::Suit;
using testing::_;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::Not;
using testing::Pair;

constexpr unsigned kSeed = 7;

// A round on the virtual clock whose person follows `script` at every step.
struct Road {
    explicit Road(rules::Cards deck) {
        game.stack_deck(std::move(deck));
        pace.on_step = [this] {
            // A window that is held draws no frame and hears no click.
            if (held_from <= pace.now() && pace.now() < held_until) return;
            game.deliver_posts();
            if (script) script();
            if (!first) first = game.snapshot();
        };
    }

    void play() {
        game.new_game();
        game.wait_for_round();
        pace.advance(Seconds{6});
    }

    [[nodiscard]] std::vector<Message> shown(Notice notice) const {
        std::vector<Message> found;
        std::ranges::copy_if(table.messages, std::back_inserter(found),
                             [&](const Message& message) { return message.notice == notice; });
        return found;
    }

    // Calls hearts as soon as the person can, and once the bottom is taken up buries the first
    // eight cards shown, less those named.
    void host_in_hearts(rules::CardSpan kept) {
        if (table.calling_buttons[Suit::Hearts]) game.calling_trump(Suit::Hearts);
        if (table.is_enabled(Button::Assign) && table.selection.empty()) bury(kept);
    }

    // Buries the first eight cards shown, less those named.
    void bury(rules::CardSpan kept = {}) {
        rules::Cards buried;
        for (const rules::Card card : table.hand) {
            if (buried.size() < rules::kBottomSize && std::ranges::count(kept, card) == 0) {
                buried.push_back(card);
            }
        }
        for (const std::size_t place : places_of(table.hand, buried)) {
            game.toggle_card_selection(place);
        }
        game.confirm_assign();
    }

    RecordingTable table;
    VirtualPace pace;
    FakeAccount account;
    Game game{table, pace, account};
    std::function<void()> script;
    std::optional<RoundSnapshot> first;
    Seconds held_from{};
    Seconds held_until{};
};

TEST(Roads, NobodyCanCallWhenEverySevenIsPaired) {
    Road road(stacked_deck({"7♠ 7♠ BJ", "7♥ 7♥ BJ", "7♣ 7♣ RJ", "7♦ 7♦ RJ"}, "", kSeed));
    road.play();
    EXPECT_TRUE(road.table.has_shown(Notice::NobodyCalled));
    EXPECT_EQ(road.game.tricks_played(), 0U);
    EXPECT_THAT(road.table.popups, IsEmpty());
    // The first seven of spades offered the call, and the second took it back.
    std::vector<std::pair<Suit, bool>> changes = road.table.calling_changes;
    std::erase_if(changes, [](const auto& change) { return change.first != Suit::Spades; });
    EXPECT_THAT(changes, ElementsAre(std::pair(Suit::Spades, false), std::pair(Suit::Spades, true),
                                     std::pair(Suit::Spades, false)));
    EXPECT_THAT(road.table.stopped_sounds, Contains(Sound::DealCards));
}

TEST(Roads, AComputerHostThatBuriesACalledCardGivesTheRoundUp) {
    Road road(
        stacked_deck({"7♠ 7♣ BJ RJ", "7♥ A♥ K♥ Q♥ J♥ 10♥", "7♠ 7♦ BJ", "7♣ 7♦ RJ"}, "7♥", kSeed));
    road.play();
    EXPECT_THAT(road.shown(Notice::SeatCalled), ElementsAre(Field(&Message::seat, 1)));
    EXPECT_TRUE(road.table.has_shown(Notice::Baguo));
    EXPECT_THAT(road.table.called_cards, Contains(std::pair(1, CardStatus::Pair)));
    EXPECT_THAT(road.table.sounds, Contains(Sound::Lost));
    EXPECT_EQ(road.game.tricks_played(), 0U);
    EXPECT_THAT(road.table.popups, IsEmpty());
}

// Seat 1 calls hearts. Seat 2 anti-calls with its diamonds, the person with the sevens of spades,
// and seat 2 again with its red jokers in the second pass.
const std::array kAntiCallers{"7♠ 7♠ 7♣", "7♥ A♥ K♥ Q♥ J♥ 10♥ BJ", "7♦ 7♦ RJ RJ A♦ K♦ Q♦",
                              "7♥ 7♣ BJ"};

TEST(Roads, AntiCallsInBothPassesEndInAJokerTrump) {
    Road road(stacked_deck({kAntiCallers[0], kAntiCallers[1], kAntiCallers[2], kAntiCallers[3]}, "",
                           kSeed));
    road.script = [&] {
        const RecordingTable& table = road.table;
        if (table.message.notice == Notice::AskAntiCall && table.message.number == 25) {
            road.game.calling_trump(Suit::Spades);
        }
        if (table.is_enabled(Button::Assign) && table.hand.size() > rules::kHandSize &&
            table.selection.empty()) {
            road.bury();
        }
    };
    road.play();

    std::vector<Message> anti_calls;
    std::ranges::copy_if(road.table.messages, std::back_inserter(anti_calls),
                         [](const Message& message) {
                             return message.notice == Notice::SeatAntiCalled ||
                                    message.notice == Notice::YouAntiCalled;
                         });
    EXPECT_EQ(anti_calls, (std::vector<Message>{
                              {.notice = Notice::SeatAntiCalled, .seat = 2, .suit = Suit::Diamonds},
                              {.notice = Notice::YouAntiCalled, .seat = 0, .suit = Suit::Spades},
                              {.notice = Notice::SeatAntiCalled, .seat = 2, .suit = Suit::RedJoker},
                          }));
    EXPECT_EQ(road.table.trump_shown, Suit::RedJoker);
    ASSERT_TRUE(road.first);
    EXPECT_EQ(road.first->trump_suit, Suit::RedJoker);
    EXPECT_EQ(road.first->anti_called_trump, Suit::RedJoker);
    EXPECT_EQ(road.table.popups.size(), 1U);
}

TEST(Roads, AnAntiCallAfterTheCountdownChangesNothing) {
    Road road(stacked_deck({kAntiCallers[0], kAntiCallers[1], kAntiCallers[2], kAntiCallers[3]}, "",
                           kSeed));
    bool was_asked = false;
    road.script = [&] {
        if (road.table.message.notice == Notice::AskAntiCall) {
            was_asked = true;
        } else if (was_asked) {
            road.game.calling_trump(Suit::Spades);
        }
    };
    road.play();

    std::vector<int> countdown;
    for (const Message& message : road.shown(Notice::AskAntiCall)) {
        countdown.push_back(message.number);
    }
    EXPECT_EQ(countdown.size(), 30U);
    EXPECT_EQ(countdown.front(), 30);
    EXPECT_EQ(countdown.back(), 1);
    EXPECT_THAT(road.shown(Notice::YouAntiCalled), IsEmpty());
    // Seat 2, the last anti-caller, sits out the second pass with its red jokers.
    EXPECT_EQ(road.table.trump_shown, Suit::Diamonds);
    ASSERT_TRUE(road.first);
    EXPECT_EQ(road.first->saved_hands[kHuman].size(), rules::kHandSize);
}

// The person calls hearts at once, takes the other seven of hearts from the bottom and keeps
// both, so plays alone; leads a flush that a rival can beat; and then lets the clock run out.
TEST(Roads, AHostAloneWhoseFlushFailsAndWhoseTimeRunsOut) {
    Road road(
        stacked_deck({"7♥ A♣ K♣ 3♣", "7♠ 7♦ BJ", "7♠ 7♣ A♣ K♣ RJ", "7♣ 7♦ BJ RJ"}, "7♥", kSeed));
    const rules::Cards flush = rules::cards("A♣ K♣ 3♣");
    bool has_led = false;
    Seconds asked{};
    Seconds timed_out{};
    road.script = [&] {
        const RecordingTable& table = road.table;
        road.host_in_hearts(rules::cards("7♥ 7♥ A♣ K♣ 3♣"));
        if (!has_led && table.message.notice == Notice::YourTurn) {
            for (const std::size_t place : places_of(table.hand, flush)) {
                road.game.toggle_card_selection(place);
            }
            road.game.confirm_play();
            has_led = true;
        }
        if (asked == Seconds{} && road.shown(Notice::YourTurn).size() == 2) {
            asked = road.pace.now();
        }
        if (timed_out == Seconds{} && table.has_shown(Notice::TimeUp)) {
            timed_out = road.pace.now();
        }
    };
    road.play();

    EXPECT_THAT(road.shown(Notice::YouCalled), ElementsAre(Field(&Message::suit, Suit::Hearts)));
    ASSERT_TRUE(road.first);
    EXPECT_EQ(road.first->saved_teams[0], rules::Team{kHuman});
    EXPECT_TRUE(road.table.has_shown(Notice::FlushFailedOnSingle));
    const auto lead = std::ranges::find(road.table.plays, kHuman, &rules::Play::player_id);
    ASSERT_NE(lead, road.table.plays.end());
    EXPECT_EQ(lead->cards, rules::cards("3♣"));
    EXPECT_THAT(road.table.marks, Contains(std::pair(kHuman, SeatMark::HostAlone)));

    EXPECT_NEAR((timed_out - asked).count(), 60, 0.2);
    EXPECT_TRUE(road.table.is_auto_play_shown);
    EXPECT_EQ(road.shown(Notice::YourTurn).size(), 2U);
    // Alone against three: a loss earns 140, a win at least 280 unless it rises a level.
    const PlayerRecords records = road.account.records();
    if (records.total_losing_rounds == 1) {
        EXPECT_EQ(records.current_exp, 140);
    } else {
        EXPECT_TRUE(records.current_level > 1 || records.current_exp >= 280);
    }
}

// The window is held for a while in the person's first turn, by a server that does not answer,
// say. A hold of a second or more does not count towards the minute; a shorter one does.
TEST(Roads, TheThinkingTimeDoesNotCountAWindowThatWasHeld) {
    struct Case {
        Seconds hold;
        Seconds turn;
    };
    for (const Case& held : {Case{Seconds{40}, Seconds{100}}, Case{Seconds{0.5}, Seconds{60}}}) {
        SCOPED_TRACE(held.hold.count());
        Road road(stacked_deck({"7♥ A♣ K♣ 3♣", "7♠ 7♦ BJ", "7♠ 7♣ A♣ K♣ RJ", "7♣ 7♦ BJ RJ"}, "7♥",
                               kSeed));
        Seconds asked{};
        Seconds timed_out{};
        road.script = [&] {
            const RecordingTable& table = road.table;
            road.host_in_hearts(rules::cards("7♥ 7♥"));
            if (asked == Seconds{} && table.message.notice == Notice::YourTurn) {
                asked = road.pace.now();
                // Held from ten seconds into the turn.
                road.held_from = asked + Seconds{10};
                road.held_until = road.held_from + held.hold;
            }
            if (timed_out == Seconds{} && table.has_shown(Notice::TimeUp)) {
                timed_out = road.pace.now();
            }
        };
        road.play();

        ASSERT_NE(asked, Seconds{});
        EXPECT_NEAR((timed_out - asked).count(), held.turn.count(), 0.2);
    }
}

// The person calls hearts, so leads the first trick, and presses Auto Play while the round waits:
// once for a lead and once for a follow, going back to playing by hand after each.
TEST(Roads, AutoPlayPressedInThePersonsTurnPlaysThatTurnAtOnce) {
    Road road(
        stacked_deck({"7♥ A♣ K♣ 3♣", "7♠ 7♦ BJ", "7♠ 7♣ A♣ K♣ RJ", "7♣ 7♦ BJ RJ"}, "7♥", kSeed));
    struct Press {
        bool is_lead = false;
        Seconds at{};
    };
    std::vector<Press> presses;
    std::vector<Seconds> plays_seen;
    const auto has_both = [&] {
        return std::ranges::count(presses, true, &Press::is_lead) > 0 &&
               std::ranges::count(presses, false, &Press::is_lead) > 0;
    };
    road.script = [&] {
        const RecordingTable& table = road.table;
        road.host_in_hearts(rules::cards("7♥ 7♥"));
        const auto plays = std::ranges::count(table.plays, kHuman, &rules::Play::player_id);
        if (static_cast<std::size_t>(plays) > plays_seen.size()) {
            plays_seen.push_back(road.pace.now());
            if (!has_both()) road.game.auto_play_toggle();
        }
        if (table.message.notice == Notice::YourTurn && !table.is_auto_play_shown &&
            presses.size() == plays_seen.size()) {
            road.game.auto_play_toggle();
            presses.push_back({.is_lead = table.trick.empty(), .at = road.pace.now()});
        }
    };
    road.play();

    ASSERT_TRUE(has_both());
    ASSERT_GE(plays_seen.size(), presses.size());
    for (std::size_t turn = 0; turn < presses.size(); ++turn) {
        SCOPED_TRACE(presses[turn].is_lead ? "a lead" : "a follow");
        EXPECT_LT((plays_seen[turn] - presses[turn].at).count(), 0.5);
    }
    EXPECT_FALSE(road.table.has_shown(Notice::TimeUp));
    EXPECT_THAT(road.table.logs, Not(Contains(Pair(_, "Thinking time is up, using auto play."))));
    EXPECT_TRUE(road.table.has_shown(Notice::RoundsPlayed));
}

// Play and Auto Play pressed in the same instant, in either order: the first one pressed ends the
// turn, and the other changes nothing of it.
TEST(Roads, PlayAndAutoPlayInTheSameInstantMakeOnePlay) {
    for (const bool is_play_first : {true, false}) {
        SCOPED_TRACE(is_play_first ? "Play first" : "Auto Play first");
        Road road(stacked_deck({"7♥ A♣ K♣ 3♣", "7♠ 7♦ BJ", "7♠ 7♣ A♣ K♣ RJ", "7♣ 7♦ BJ RJ"}, "7♥",
                               kSeed));
        std::optional<rules::Card> chosen;
        std::size_t hand_before = 0;
        bool was_play_refused = false;
        road.script = [&] {
            const RecordingTable& table = road.table;
            road.host_in_hearts(rules::cards("7♥ 7♥"));
            if (chosen || table.message.notice != Notice::YourTurn) return;
            chosen = table.hand.front();
            hand_before = table.hand.size();
            if (is_play_first) {
                road.game.toggle_card_selection(0);
                road.game.confirm_play();
                road.game.auto_play_toggle();
            } else {
                road.game.auto_play_toggle();
                road.game.toggle_card_selection(0);
                road.game.confirm_play();
            }
            was_play_refused = table.is_enabled(Button::Play) && table.selection.empty();
        };
        road.play();

        ASSERT_TRUE(chosen);
        const auto lead = std::ranges::find(road.table.plays, kHuman, &rules::Play::player_id);
        ASSERT_NE(lead, road.table.plays.end());
        if (is_play_first) {
            EXPECT_FALSE(was_play_refused);
            EXPECT_EQ(lead->cards, rules::Cards{*chosen});
        } else {
            EXPECT_TRUE(was_play_refused);
        }
        // Both ways auto play is on from then on: the person is asked only once.
        EXPECT_EQ(road.shown(Notice::YourTurn).size(), 1U);
        EXPECT_FALSE(road.table.has_shown(Notice::TimeUp));
        EXPECT_TRUE(road.table.has_shown(Notice::RoundsPlayed));
        // The whole hand, buried cards aside, left it one play a trick.
        std::size_t played = 0;
        for (const rules::Play& play : road.table.plays) {
            if (play.player_id == kHuman) played += play.cards.size();
        }
        EXPECT_EQ(played, hand_before);
        EXPECT_EQ(std::ranges::count(road.table.plays, kHuman, &rules::Play::player_id),
                  static_cast<std::ptrdiff_t>(road.game.tricks_played()));
    }
}

TEST(Roads, AnErrorEndsOnlyItsOwnRound) {
    const rules::Cards deck =
        stacked_deck({"7♠ 7♣ BJ RJ", "7♥ A♥ K♥ Q♥ J♥ 10♥", "7♠ 7♦ BJ", "7♣ 7♦ RJ 7♥"}, "", kSeed);
    Road road(deck);
    road.account.on_probe = []() -> bool { throw std::runtime_error("the probe broke"); };
    road.play();
    EXPECT_THAT(road.table.errors(), ElementsAre("The round failed: the probe broke"));

    road.account.on_probe = {};
    road.game.stack_deck(deck);
    road.play();
    EXPECT_TRUE(road.table.has_shown(Notice::RoundsPlayed));
}

// Real threads from here on: the test's own thread is the UI thread.
constexpr double kTimeScale = 0.01;

template <typename Condition>
void deliver_until(Game& game, Condition condition) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition() && std::chrono::steady_clock::now() < give_up) {
        game.deliver_posts();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(condition());
}

TEST(Roads, NewNeitherWaitsForTheOldRoundNorLetsItShowAnything) {
    RecordingTable table;
    SteadyPace pace;
    FakeAccount account;
    Game game(table, pace, account);
    game.set_time_scale(kTimeScale);
    std::atomic<int> probes = 0;
    std::atomic<bool> is_released = false;
    account.on_probe = [&] {
        // The first round is held inside the probe, then finds itself offline.
        if (++probes > 1) return true;
        while (!is_released)
            std::this_thread::yield();
        return false;
    };
    game.new_game();
    while (probes == 0)
        std::this_thread::yield();

    game.new_game();
    is_released = true;
    deliver_until(game, [&] { return table.flights >= 8; });
    game.stop();
    EXPECT_EQ(probes, 2);
    EXPECT_FALSE(table.has_shown(Notice::Offline));
}

TEST(Roads, AStopWithPatienceLeavesARoundThatIsStillInsideTheAccount) {
    RecordingTable table;
    SteadyPace pace;
    FakeAccount account;
    Game game(table, pace, account);
    std::atomic<bool> is_probing = false;
    std::atomic<bool> is_released = false;
    account.on_probe = [&] {
        is_probing = true;
        while (!is_released)
            std::this_thread::yield();
        return true;
    };
    game.new_game();
    while (!is_probing)
        std::this_thread::yield();

    EXPECT_FALSE(game.stop(Seconds{0.05}));
    is_released = true;
    EXPECT_TRUE(game.stop(Seconds{30}));
}

TEST(Roads, ANewDealStartsWithTheCallingButtonsDisabled) {
    RecordingTable table;
    SteadyPace pace;
    FakeAccount account;
    Game game(table, pace, account);
    game.set_time_scale(kTimeScale);
    game.stack_deck(stacked_deck({"7♠ 7♣ BJ RJ", "7♥", "7♠ 7♦ BJ", "7♣ 7♦ RJ 7♥"}, "", kSeed));
    game.new_game();
    deliver_until(game, [&] { return table.calling_buttons[Suit::Spades]; });

    game.stack_deck(stacked_deck({"2♠ 7♠ 7♣ BJ RJ", "7♥", "7♠ 7♦ BJ", "7♣ 7♦ RJ 7♥"}, "", kSeed));
    const std::size_t drawn = table.calling_at_hands.size();
    game.new_game();
    deliver_until(game, [&] { return table.calling_at_hands.size() > drawn; });
    game.stop();
    EXPECT_THAT(table.calling_at_hands[drawn].values, Each(false));
}

}  // namespace
}  // namespace quenvalor::game
