/*
 * Plays rounds to their end on a virtual clock, collects the differing saves they offer on the
 * way, loads each into a fresh game and checks that the rest of the round runs the same. At each
 * step the world delivers posts to the recording table, runs the test's hook and lets a person
 * with fixed habits act on what the table shows. Further tests cover the redrawn table, the
 * refusal of broken snapshots and which log-in receives the records.
 */
#include <algorithm>
#include <random>

#include <gmock/gmock.h>

#include "card_text.h"
#include "game/game.h"
#include "round_world.h"
#include "self_play.h"

namespace quenvalor::game {
namespace {

using rules::Cards;

// Makes the fair beginner's choices from what the table shows, and nothing else: the same cards
// whenever the same trick comes round with the same hand. Calls nothing.
class SteadyPerson {
public:
    SteadyPerson(Controls& controls, const RecordingTable& table)
        : controls_(&controls), table_(&table) {}

    // Acts only on the enabled buttons and the notice shown, so calling it at a step that asks
    // nothing of the person has no effect.
    void act() {
        const RecordingTable& table = *table_;
        const rules::Trump trump{.suit = table.trump_shown, .rank = rules::LEAD_RANK};
        if (table.is_enabled(Button::Assign)) {
            select(rules::casual_burial(table.hand, trump).bottom);
            controls_->confirm_assign();
        } else if (table.message.notice == Notice::YourTurn && table.is_enabled(Button::Play)) {
            const rules::Player seat{.trump_suit = trump.suit, .hand = table.hand};
            select(rules::casual_play(seat, table.trick));
            controls_->confirm_play();
        }
    }

private:
    void select(rules::CardSpan cards) {
        // Clears the selection first, because a toggle on a card that is still selected would take
        // it out instead.
        controls_->reselect_cards();
        for (const std::size_t place : places_of(table_->hand, cards)) {
            controls_->toggle_card_selection(place);
        }
    }

    Controls* controls_;
    const RecordingTable* table_;
};

struct World {
    World() {
        // The order matters: posts come first so that the hook and the person see the current
        // table, and the hook comes before the person so that it sees the step before any answer
        // changes it. The lambda holds this, so a World must stay where it was built.
        pace.on_step = [this] {
            game.deliver_posts();
            if (on_step) on_step();
            person.act();
        };
    }

    // Until the round has ended, and what it posted last has been shown.
    void finish() {
        game.wait_for_round();
        pace.advance(Seconds{6});
    }

    RecordingTable table;
    VirtualPace pace;
    FakeAccount account;
    // Members are built in the order declared, so game must follow the three it is given, and
    // person must follow game.
    Game game{table, pace, account};
    SteadyPerson person{game, table};
    std::function<void()> on_step;
};

// Every save that the Save button could find in the round: the one of each trick, and each again
// in the pause after that trick, where the attackers' points have already grown.
struct PlayedRound {
    std::vector<rules::Play> plays;
    std::optional<Score> score;
    std::vector<SavedRound> saves;
};

PlayedRound play_alone(unsigned seed) {
    World world;
    PlayedRound played;
    world.on_step = [&] {
        const std::optional<SavedRound> saved = world.game.saved_round();
        // The hook runs at each step, so a save equal to the one before it is dropped.
        if (saved && (played.saves.empty() || played.saves.back() != *saved)) {
            played.saves.push_back(*saved);
        }
    };
    Cards deck = rules::create_deck();
    // A seed gives the same deck on each call within one build, but std::ranges::shuffle may deal
    // differently in another standard library, so expected cards should not be written against a
    // seed.
    std::ranges::shuffle(deck, std::mt19937(seed));
    world.game.stack_deck(deck);
    world.game.new_game();
    world.finish();
    played.plays = world.table.plays;
    played.score = world.table.score;
    return played;
}

TEST(Resume, ARoundSavedAtAnyMomentEndsAsTheRoundLeftAlone) {
    constexpr unsigned kRounds = 100;
    int resumed = 0;
    for (unsigned seed = 0; seed < kRounds && !HasFailure(); ++seed) {
        SCOPED_TRACE(seed);
        const PlayedRound alone = play_alone(seed);
        for (const SavedRound& saved : alone.saves) {
            const std::size_t done = saved.snapshot.trick_history.size();
            SCOPED_TRACE(done);
            ASSERT_EQ(why_unplayable(saved.snapshot), std::nullopt);
            World world;
            world.game.load_game(saved);
            world.finish();
            EXPECT_THAT(world.table.errors(), testing::IsEmpty());
            // The resumed table must hold only the plays made after the load, so the lone round is
            // compared from there on: with 3 finished tricks its first 12 plays are skipped.
            const auto rest =
                alone.plays.begin() + static_cast<std::ptrdiff_t>(done * rules::kSeats);
            EXPECT_TRUE(std::ranges::equal(world.table.plays,
                                           std::ranges::subrange(rest, alone.plays.end())));
            EXPECT_EQ(world.table.score, alone.score);
            ++resumed;
        }
    }
    // Demands more than 1000 resumed rounds, so the test cannot pass merely because few or no
    // saves were collected.
    EXPECT_GT(resumed, static_cast<int>(kRounds) * 10);
}

// A save from the middle of a round, with a few tricks behind it.
SavedRound middle_save() {
    // Takes the eleventh save of the first round that has that many. The loop has no other end, so
    // it relies on some seed giving such a round.
    for (unsigned seed = 0;; ++seed) {
        const PlayedRound played = play_alone(seed);
        if (played.saves.size() > 10) return played.saves[10];
    }
}

TEST(Resume, TheTableIsDrawnAsItStoodAndTheFinishedTricksAreShownAgain) {
    const SavedRound saved = middle_save();
    const RoundSnapshot& snapshot = saved.snapshot;
    World world;
    world.account.logged_in = true;
    world.account.game_tuning.num_tricks_to_show = 20;
    // What the table shows when the trick loop begins, and then the round is stopped.
    std::optional<RecordingTable> shown;
    std::size_t tricks_played = 0;
    world.on_step = [&] {
        // Acts once, at the first step with Play enabled and before the person can answer. The
        // table is copied because the live one goes on changing once the round is stopped.
        if (shown || !world.table.is_enabled(Button::Play)) return;
        shown = world.table;
        tricks_played = world.game.tricks_played();
        world.game.clear_game_state();
    };
    world.game.load_game(saved);
    world.finish();

    ASSERT_TRUE(shown);
    const RecordingTable& table = *shown;
    // Compared without regard to order, as only the cards held matter here and not how the table
    // sorts them.
    EXPECT_TRUE(std::ranges::is_permutation(table.hand, snapshot.saved_hands[kHuman]));
    EXPECT_EQ(table.trump_shown, snapshot.trump_suit);
    EXPECT_THAT(table.marks, testing::Contains(std::pair(*snapshot.host_player, SeatMark::Host)));
    EXPECT_TRUE(table.has_shown(Notice::ReplayComplete));
    EXPECT_EQ(tricks_played, snapshot.trick_history.size());
    EXPECT_TRUE(table.is_enabled(Button::Reselect));
    // A resumed round is not offered for saving, and the calling is over.
    EXPECT_FALSE(table.is_enabled(Button::Save));
    EXPECT_THAT(table.calling_changes,
                testing::Each(testing::Field(&std::pair<rules::Suit, bool>::second, false)));
    // Reads the live table and not the copy, so a popup raised after the stop would fail as well.
    EXPECT_TRUE(world.table.popups.empty());
}

TEST(Resume, ASnapshotThatNoRoundCanHaveLeftIsRefused) {
    const SavedRound saved = middle_save();
    // Some faults below change trick_history[0], which must exist.
    ASSERT_FALSE(saved.snapshot.trick_history.empty());
    // Overwrites a card of the second hand with one of the first, so the hand sizes stay equal and
    // only the number of copies is wrong. Cards equal to the new one are skipped, since replacing
    // one of those would change nothing.
    const auto third_copy = [](RoundSnapshot& snapshot) {
        Cards& first = snapshot.saved_hands[0];
        Cards& second = snapshot.saved_hands[1];
        const auto other =
            std::ranges::find_if(second, [&](rules::Card card) { return card != first[0]; });
        *other = first[0];
    };
    const std::vector<std::pair<const char*, std::function<void(RoundSnapshot&)>>> kFaults{
        {"no hands", [](RoundSnapshot& s) { s.saved_hands = {}; }},
        {"a hand missing", [](RoundSnapshot& s) { s.saved_hands[2].clear(); }},
        {"hands of unequal size",
         [](RoundSnapshot& s) {
             // Moves a card instead of adding one, so the deck stays complete and only the sizes
             // differ. It must be copied before pop_back removes it.
             s.saved_hands[2].push_back(s.saved_hands[1].back());
             s.saved_hands[1].pop_back();
         }},
        {"no attackers", [](RoundSnapshot& s) { s.saved_teams[1].clear(); }},
        {"a seat on both sides",
         [](RoundSnapshot& s) { s.saved_teams[1].push_back(s.saved_teams[0][0]); }},
        {"a leader out of range", [](RoundSnapshot& s) { s.saved_trick_winner = 4; }},
        {"a host out of range", [](RoundSnapshot& s) { s.host_player = -1; }},
        {"a partner out of range", [](RoundSnapshot& s) { s.saved_partners[0] = {7}; }},
        {"a void seat out of range",
         [](RoundSnapshot& s) { s.suit_empty_players[rules::Suit::Clubs] = {5}; }},
        {"a trick of three plays", [](RoundSnapshot& s) { s.trick_history[0].pop_back(); }},
        {"a seat that played twice",
         [](RoundSnapshot& s) {
             // The trick keeps its four plays, so a check of its length alone would not catch
             // this.
             s.trick_history[0][1].player_id = s.trick_history[0][0].player_id;
         }},
        {"a third copy", third_copy},
    };
    for (const auto& [fault, make] : kFaults) {
        SCOPED_TRACE(fault);
        // Each fault starts from a fresh copy, so faults do not add up.
        SavedRound broken = saved;
        make(broken.snapshot);
        EXPECT_NE(why_unplayable(broken.snapshot), std::nullopt);
        World world;
        EXPECT_THROW(world.game.load_game(broken), std::invalid_argument);
    }
}

// What a round's end reads, keeps and sends belongs to the log-in in which it began: when the
// player logs out and another logs in while the profile is on its way, the round leaves neither
// anything of its own.
TEST(Resume, ARoundsEndBelongsToTheLogInInWhichItBegan) {
    const SavedRound saved = middle_save();
    // The run without a switch is the control: it shows that records do arrive when the log-in
    // stays the same.
    for (const bool switches : {false, true}) {
        SCOPED_TRACE(switches);
        World world;
        FakeAccount& account = world.account;
        account.logged_in = true;
        account.profile = Profile{.records = {.current_level = 9, .current_exp = 10}};
        account.on_fetch = [&] {
            const std::scoped_lock lock(account.mutex);
            if (switches) ++account.current_login;
        };
        world.game.load_game(saved);
        world.finish();

        const std::scoped_lock lock(account.mutex);
        // The score is uploaded in both cases; only the records depend on the log-in.
        EXPECT_EQ(account.uploaded_scores.size(), 1U);
        if (switches) {
            EXPECT_THAT(account.uploaded_records, testing::IsEmpty());
            EXPECT_EQ(account.kept_records, PlayerRecords{});
        } else {
            // Asserted and not just expected, because the next line reads the first element.
            ASSERT_EQ(account.uploaded_records.size(), 1U);
            EXPECT_EQ(account.kept_records, account.uploaded_records[0]);
            // The profile starts at level 9, so a lower level would mean that the fetched records
            // were not built upon.
            EXPECT_GE(account.kept_records.current_level, 9);
        }
    }
}

}  // namespace
}  // namespace quenvalor::game
