/*
 * Runs each round on a thread of its own and passes the UI thread's calls to the seat of the
 * newest one. New and Load share one path: the old round is asked to stop, the board's round
 * number moves on so that the old posts no longer count, and a new Running is built, stored and
 * only then started. Stopped rounds stay in the list until their threads have finished, so
 * replacing one need not wait. The board's mutex guards the round number and the posts, which the
 * rounds and the UI thread share.
 */
#include "game/game.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <utility>

#include "game/human.h"
#include "game/link.h"
#include "game/round.h"

namespace quenvalor::game {

// The members are built in the order they are declared, and each leans on earlier ones: the link
// takes its token from `stop`, the seat uses the link, and the round uses both. The thread holds
// `this`, so a Running must stay at one address, which the unique_ptr sees to.
struct Game::Running {
    // `start` is a deck to deal, or a saved round.
    template <typename Start>
    Running(Board& board, Pace& pace, Table& table, Account& account, RoundId id, double time_scale,
            Start start)
        : stop(),
          link(board, pace, id, stop.get_token(), time_scale),
          human(link, table),
          round(link, human, account, std::move(start)) {}

    // play() has to deal with Stopped itself: an exception that left the thread's function would
    // end the program, and is_finished would never be set.
    void start() {
        thread = std::jthread([this] {
            round.play();
            const std::scoped_lock lock(mutex);
            is_finished = true;
            finished.notify_all();
        });
    }

    [[nodiscard]] bool has_finished() {
        const std::scoped_lock lock(mutex);
        return is_finished;
    }

    // Takes a point in time rather than a length, so several rounds can share one deadline. Once
    // that has passed it still returns true for a finished round.
    bool wait_until(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex);
        return finished.wait_until(lock, deadline, [this] { return is_finished; });
    }

    // The round listens to this source and not to the jthread's own. Destroying a Running without
    // a request here would wait until the round had played itself out.
    std::stop_source stop;
    Link link;
    HumanSeat human;
    Round round;
    std::mutex mutex;
    std::condition_variable finished;
    bool is_finished = false;
    // Last, so that it is joined before the rest goes.
    std::jthread thread;
};

Game::Game(Table& table, Pace& pace, Account& account)
    : table_(table), pace_(pace), account_(account) {}

// Waits without a limit, even after stop(patience) has given up on a busy round.
Game::~Game() {
    stop();
}

void Game::new_game() {
    table_.log(LogLevel::Info, "==== Starting a new game... ====", std::source_location::current());
    clear_game_state();
    table_.log(LogLevel::Info, "Cleared previous game state.", std::source_location::current());
    start(next_deck());
}

void Game::clear_game_state() {
    {
        const std::scoped_lock lock(board_.mutex);
        // Requested under the mutex that count_round() holds, so a round is either counted before
        // the stop or not at all. Earlier rounds were stopped when they were replaced.
        if (!rounds_.empty()) rounds_.back()->stop.request_stop();
        ++board_.current_round;
        // Must come before the erasing below: the post from show_hand() points to its seat, which
        // goes with the round.
        board_.posts.drop_all_but(board_.current_round);
    }
    // The stopped round may have left its deal sound looping.
    table_.stop_sound(Sound::DealCards);
    table_.enable_button(Button::History, false);
    table_.enable_button(Button::Save, false);
    table_.enable_button(Button::AutoPlay, false);
    // A round still busy stays in the list for a later call to remove, because destroying it would
    // join its thread and hold up the UI.
    std::erase_if(rounds_,
                  [](const std::unique_ptr<Running>& round) { return round->has_finished(); });
}

void Game::load_game(SavedRound saved) {
    // Checked before anything is cleared, so a refused save leaves the round in play as it was.
    if (const auto why = why_unplayable(saved.snapshot)) {
        throw std::invalid_argument("the saved round cannot be played: " + *why);
    }
    clear_game_state();
    start(std::move(saved));
}

// The round keeps the number and time scale it is given here, so a later set_time_scale() does not
// reach it.
template <typename Start>
void Game::start(Start start) {
    RoundId id = 0;
    {
        const std::scoped_lock lock(board_.mutex);
        id = board_.current_round;
    }
    rounds_.push_back(std::make_unique<Running>(board_, pace_, table_, account_, id, time_scale_,
                                                std::move(start)));
    // Only now, since the person may press at once.
    rounds_.back()->start();
}

void Game::stop() {
    stop_rounds();
    rounds_.clear();
}

bool Game::stop(Seconds patience) {
    stop_rounds();
    // One deadline for all: with a patience of 3 seconds, a first round that takes 2 leaves 1 for
    // the next. If one is still busy nothing is destroyed, as that would join its thread.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(patience);
    const bool has_ended = std::ranges::all_of(rounds_, [&](const std::unique_ptr<Running>& round) {
        return round->wait_until(deadline);
    });
    if (has_ended) rounds_.clear();
    return has_ended;
}

void Game::stop_rounds() {
    const std::scoped_lock lock(board_.mutex);
    for (const std::unique_ptr<Running>& round : rounds_) {
        round->stop.request_stop();
    }
    ++board_.current_round;
    board_.posts.drop_all_but(board_.current_round);
}

void Game::deliver_posts() {
    std::vector<Show> due;
    {
        const Seconds now = pace_.now();
        const std::scoped_lock lock(board_.mutex);
        board_.frames.note_frame(now);
        due = board_.posts.take_due(now, board_.current_round);
    }
    // Run after the mutex is released: the post from show_hand() locks it again, and a std::mutex
    // taken twice by one thread would deadlock.
    for (const Show& show : due) {
        show(table_);
    }
}

std::optional<SavedRound> Game::saved_round() const {
    const HumanSeat* seat = human();
    return seat ? seat->saved_round() : std::nullopt;
}

std::optional<RoundSnapshot> Game::snapshot() const {
    std::optional<SavedRound> saved = saved_round();
    if (!saved) return std::nullopt;
    return std::move(saved->snapshot);
}

Score Game::attack_score() const {
    const HumanSeat* seat = human();
    return seat ? seat->attack_score() : 0;
}

void Game::set_time_scale(double scale) {
    // Written as a negation so that NaN is refused along with negatives; 0 is accepted.
    if (!(scale >= 0)) throw std::invalid_argument("the time scale must not be negative");
    time_scale_ = scale;
}

void Game::stack_deck(rules::Cards deck) {
    if (!std::ranges::is_permutation(deck, rules::create_deck())) {
        throw std::invalid_argument("a stacked deck must hold each of the 108 cards once");
    }
    stacked_deck_ = std::move(deck);
}

void Game::wait_for_round() {
    // A joined thread is no longer joinable, so a second call returns at once.
    if (!rounds_.empty() && rounds_.back()->thread.joinable()) rounds_.back()->thread.join();
}

rules::Cards Game::next_deck() {
    // The exchange empties stacked_deck_, so a stacked deck serves one round and the next is
    // shuffled.
    if (stacked_deck_) return *std::exchange(stacked_deck_, std::nullopt);
    rules::Cards deck = rules::create_deck();
    std::ranges::shuffle(deck, random_);
    return deck;
}

HumanSeat* Game::human() const {
    // A round that has ended still answers here, which lets replays and the score work after the
    // end. The pointer holds only until rounds_ changes.
    return rounds_.empty() ? nullptr : &rounds_.back()->human;
}

void Game::calling_trump(rules::Suit suit) {
    if (HumanSeat* seat = human()) seat->calling_trump(suit);
}

void Game::toggle_card_selection(std::size_t place) {
    if (HumanSeat* seat = human()) seat->toggle_card_selection(place);
}

void Game::reselect_cards() {
    if (HumanSeat* seat = human()) seat->reselect_cards();
}

void Game::confirm_assign() {
    if (HumanSeat* seat = human()) seat->confirm_assign();
}

void Game::confirm_play() {
    if (HumanSeat* seat = human()) seat->confirm_play();
}

void Game::auto_play_toggle() {
    if (HumanSeat* seat = human()) seat->auto_play_toggle();
}

std::size_t Game::tricks_played() const {
    const HumanSeat* seat = human();
    return seat ? seat->tricks_played() : 0;
}

void Game::request_replay(std::size_t num_tricks_chosen) {
    if (HumanSeat* seat = human()) seat->request_replay(num_tricks_chosen);
}

}  // namespace quenvalor::game
