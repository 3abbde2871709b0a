// The table as a round sees it. It draws what it is handed into the widgets of the one table,
// `GameScreen.game_app.root`, and does nothing while that is not built yet. It keeps what it
// drew last of the hand and the bottom, so that a resize draws them again at the new size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/kivy.h"
#include "game/controls.h"
#include "game/table.h"

namespace quenvalor::app {

class Shell;

class TableView final : public game::Table {
public:
    explicit TableView(Shell& shell) : shell_(shell) {}

    // The table, once the screen is published.
    [[nodiscard]] std::optional<bridge::Widget> root() const;

    // What the buttons and the hand's cards call; nothing while no round is on.
    void set_controls(game::Controls* controls) { controls_ = controls; }
    [[nodiscard]] game::Controls* controls() const { return controls_; }

    // Applies the table's current sizes, and draws the hand and the bottom again.
    void update_ui();
    // The human's name, avatar and title, from the settings and records.
    void update_player_local_display(rules::PlayerId seat);
    [[nodiscard]] std::string text_of(const game::Message& message) const;

    void show_message(game::Message message) override;
    void show_text(const std::string& text) const;
    void enable_button(game::Button button, bool is_enabled) override;
    void enable_calling_button(rules::Suit suit, bool is_enabled) override;
    void show_auto_play(bool is_auto_play) override;

    void update_hand_display(const rules::Cards& hand) override;
    void update_selection(const game::Selection& selected_cards) override;
    void update_bottom_display(game::BottomDisplay show_bottom, const rules::Cards& cards) override;

    void update_trick_display(rules::PlayerId seat, const rules::Cards& cards) override;
    void show_called_card(rules::PlayerId seat, rules::Card card, game::CardStatus status) override;
    void clear_trick_display() override;

    void clear_host_label() override;
    void mark_seat(rules::PlayerId seat, game::SeatMark mark) override;
    void update_player_score(const game::SeatScores& scores, rules::PlayerId host_player,
                             bool clear_score) override;
    void update_score_display(game::Score total_attack_score) override;
    void update_trump_display(std::optional<rules::Suit> called_suit,
                              std::optional<rules::Suit> trump_suit) override;

    void animate_pickup_bottom(rules::PlayerId seat, game::Seconds duration,
                               game::Easing t_mode) override;
    void animate_assign_bottom(rules::PlayerId seat) override;

    void play_sound(game::Sound sound) override;
    void stop_sound(game::Sound sound) override;

    void open_records_popup(bool is_in_winning_team, const game::PlayerRecords& records) override;
    void update_records_popup(game::Promotion promotion,
                              const game::PlayerRecords& records) override;
    void show_celebration(game::Celebration celebration, bool is_shown) override;
    void open_login_reminder() override;
    void open_login_popup() override;

    void log(game::LogLevel level, const std::string& line, std::source_location where) override;
    void log_message(game::LogLevel level, game::Message message,
                     std::source_location where) override;

private:
    enum class Face : std::uint8_t { Up, Down };
    // Draws one seat's trick box: the cards' faces, or as many backs.
    void draw_trick(rules::PlayerId seat, const rules::Cards& cards, Face face) const;
    void flight(bridge::Point from, bridge::Point to, double duration, const char* easing);
    [[nodiscard]] bridge::Point seat_point(const bridge::Widget& root, rules::PlayerId seat) const;
    [[nodiscard]] bridge::Point centre_point() const;

    Shell& shell_;
    game::Controls* controls_ = nullptr;

    rules::Cards hand_;
    game::Selection selection_;
    game::BottomDisplay bottom_mode_ = game::BottomDisplay::FaceDown;
    rules::Cards bottom_;
};

}  // namespace quenvalor::app
