// The game as the application sees it: New deals a round on a thread of its own, Load takes a saved
// one up again, the person's buttons act on that round, and what the round shows waits as posts
// until the UI thread delivers them. Each round has its own stop token: New and Load stop the round
// in play without waiting for it, and nothing of a stopped round reaches the table or the next
// round.
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "game/account.h"
#include "game/board.h"
#include "game/controls.h"
#include "game/pace.h"
#include "game/state.h"
#include "game/table.h"
#include "rules/card.h"

namespace quenvalor::game {

class HumanSeat;

class Game final : public Controls {
public:
    // All three must outlive the game.
    Game(Table& table, Pace& pace, Account& account);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    // Stops every round and waits for its thread.
    ~Game() override;

    // The rest is for the UI thread only.

    // The New button: stops the round in play, if any, and starts a new one.
    void new_game();
    // Stops the round in play, if any, and resets the buttons that belong to one: what Load does
    // before it looks for a saved round.
    void clear_game_state();
    // Stops the round in play, if any, and takes the saved one up again. It must be playable, or
    // std::invalid_argument is thrown: see why_unplayable().
    void load_game(SavedRound saved);
    // Stops every round for good and waits for their threads: the application is closing.
    void stop();
    // The same, but waits no longer than `patience`. False when a round is still busy then, inside
    // a call of the account say, and its thread is left running.
    [[nodiscard]] bool stop(Seconds patience);
    // Makes the table changes that have fallen due. Call it once a frame: the person's thinking
    // time runs only while the frames come (`FrameGaps`).
    void deliver_posts();

    // The Save button's: the snapshot from the top of the current trick with the attackers'
    // points at that moment, none before the first trick.
    [[nodiscard]] std::optional<SavedRound> saved_round() const;
    [[nodiscard]] std::optional<RoundSnapshot> snapshot() const;
    // The attackers' points so far.
    [[nodiscard]] Score attack_score() const;

    // Test seams, for the next round: its pauses, time-outs and post delays are multiplied by
    // `scale`, and it is dealt from `deck`, unshuffled. The deck must hold the 108 cards, or
    // std::invalid_argument is thrown.
    void set_time_scale(double scale);
    void stack_deck(rules::Cards deck);
    // Waits until the current round has ended by itself. Tests only: the UI thread never waits.
    void wait_for_round();

    void calling_trump(rules::Suit suit) override;
    void toggle_card_selection(std::size_t place) override;
    void reselect_cards() override;
    void confirm_assign() override;
    void confirm_play() override;
    void auto_play_toggle() override;
    [[nodiscard]] std::size_t tricks_played() const override;
    void request_replay(std::size_t num_tricks_chosen) override;

private:
    struct Running;

    void stop_rounds();
    [[nodiscard]] HumanSeat* human() const;
    template <typename Start>
    void start(Start start);
    [[nodiscard]] rules::Cards next_deck();

    Table& table_;
    Pace& pace_;
    Account& account_;
    Board board_;
    std::mt19937 random_{std::random_device{}()};
    double time_scale_ = 1;
    std::optional<rules::Cards> stacked_deck_;
    // The current round comes last; those before it have been stopped.
    std::vector<std::unique_ptr<Running>> rounds_;
};

}  // namespace quenvalor::game
