// The world around a round, for the tests: a table that remembers what it was shown, an account
// that answers as it is told, a virtual clock on which a round plays in no time, and decks stacked
// for the rarer roads.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/account.h"
#include "game/game.h"
#include "game/pace.h"
#include "game/table.h"
#include "rules/card.h"
#include "rules/trick.h"

namespace quenvalor::game {

// What the table shows, and what it was asked to do. Plays drawn while a replay runs are not
// counted as plays.
class RecordingTable final : public Table {
public:
    void show_message(Message shown) override;
    void enable_button(Button button, bool is_enabled) override;
    void enable_calling_button(rules::Suit suit, bool is_enabled) override;
    void show_auto_play(bool is_auto_play) override;
    void update_hand_display(const rules::Cards& shown) override;
    void update_selection(const Selection& selected_cards) override;
    void update_bottom_display(BottomDisplay show_bottom, const rules::Cards& cards) override;
    void update_trick_display(rules::PlayerId seat, const rules::Cards& cards) override;
    void show_called_card(rules::PlayerId seat, rules::Card card, CardStatus status) override;
    void clear_trick_display() override;
    void clear_host_label() override;
    void mark_seat(rules::PlayerId seat, SeatMark mark) override;
    void update_player_score(const SeatScores& scores, rules::PlayerId host_player,
                             bool clear_score) override;
    void update_score_display(Score total_attack_score) override;
    void update_trump_display(std::optional<rules::Suit> called_suit,
                              std::optional<rules::Suit> trump_suit) override;
    void animate_pickup_bottom(rules::PlayerId seat, Seconds duration, Easing t_mode) override;
    void animate_assign_bottom(rules::PlayerId seat) override;
    void play_sound(Sound sound) override;
    void stop_sound(Sound sound) override;
    void open_records_popup(bool is_in_winning_team, const PlayerRecords& records) override;
    void update_records_popup(Promotion promotion, const PlayerRecords& records) override;
    void show_celebration(Celebration celebration, bool is_shown) override;
    void open_login_reminder() override;
    void open_login_popup() override;
    void log(LogLevel level, const std::string& line, std::source_location where) override;
    void log_message(LogLevel level, Message message, std::source_location where) override;

    [[nodiscard]] bool has_shown(Notice notice) const;
    [[nodiscard]] bool is_enabled(Button button) const;
    [[nodiscard]] std::vector<std::string> errors() const;

    std::vector<Message> messages;
    Message message;
    std::array<bool, 7> buttons{};
    rules::BySuit<bool, 6> calling_buttons{};
    std::vector<std::pair<rules::Suit, bool>> calling_changes;
    bool is_auto_play_shown = false;
    rules::Cards hand;
    Selection selection;
    std::optional<rules::Suit> trump_shown;
    rules::Trick trick;
    // Every play drawn outside a replay, in order.
    std::vector<rules::Play> plays;
    bool is_replaying = false;
    std::vector<std::pair<rules::PlayerId, CardStatus>> called_cards;
    rules::Cards bottom_face_up;
    std::optional<Score> score;
    std::vector<std::pair<rules::PlayerId, SeatMark>> marks;
    std::vector<Sound> sounds;
    std::vector<Sound> stopped_sounds;
    int flights = 0;
    // The calling buttons as they stood at each drawing of the hand.
    std::vector<rules::BySuit<bool, 6>> calling_at_hands;
    std::vector<bool> popups;
    std::vector<PlayerRecords> popup_records;
    int reminders = 0;
    std::vector<std::pair<LogLevel, std::string>> logs;
};

// Answers as it is told. By default nobody is logged in and the network is there.
class FakeAccount final : public Account {
public:
    [[nodiscard]] bool is_logged_in() const override { return logged_in; }
    [[nodiscard]] Login login() const override;
    [[nodiscard]] bool is_connected() override;
    [[nodiscard]] std::string nickname() const override { return "Tester"; }
    [[nodiscard]] Tuning tuning() const override { return game_tuning; }
    [[nodiscard]] PlayerRecords records() const override;
    void keep_records(Login at, const PlayerRecords& kept) override;
    bool upload_scores(Login at, const RoundScores& scores) override;
    [[nodiscard]] std::optional<Profile> fetch_profile(Login at) override;
    void upload_records(Login at, const PlayerRecords& uploaded) override;

    bool logged_in = false;
    // The log-in in force; a call under another does nothing.
    Login current_login = 1;
    // Runs on the round thread as the profile is fetched, before it comes.
    std::function<void()> on_fetch;
    bool connected = true;
    Tuning game_tuning;
    // Answers the probe in place of `connected`, on the round thread.
    std::function<bool()> on_probe;
    bool are_scores_taken = true;
    std::optional<Profile> profile;

    mutable std::mutex mutex;
    PlayerRecords kept_records;
    std::vector<RoundScores> uploaded_scores;
    std::vector<PlayerRecords> uploaded_records;
};

// Round time that passes only when the round pauses or waits, in steps of a tenth of a second. At
// every step the world has its turn: the table's posts are delivered and the person acts. Only one
// thread may use it at a time.
class VirtualPace final : public Pace {
public:
    [[nodiscard]] Seconds now() const override { return now_; }
    bool pause(Seconds duration, std::stop_token stop) override;
    bool wait(Seconds limit, std::stop_token stop) override;
    void wake() override { is_woken_ = true; }

    // For the test's own thread while no round runs.
    void advance(Seconds duration);

    std::function<void()> on_step;

private:
    bool run(Seconds duration, const std::stop_token& stop, bool is_wakeable);

    Seconds now_{};
    bool is_woken_ = false;
};

// The deal gives seat i the cards at i, 4 + i, 8 + i and so on, and keeps the last eight as the
// bottom. Each seat is dealt its named cards first, in order, then cards drawn at random; every
// seven and every joker must be named.
rules::Cards stacked_deck(const std::array<std::string_view, rules::kSeats>& first_cards,
                          std::string_view bottom, unsigned seed);

// The places of these cards in the hand as it is shown.
Selection places_of(const rules::Cards& hand, rules::CardSpan cards);

}  // namespace quenvalor::game
