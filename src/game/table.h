// Everything that a round shows and sounds. The table decides nothing and never looks back into the
// round: each operation is handed all that it draws. It is called on the UI thread only, from
// Game::deliver_posts(), with no lock held.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "game/message.h"
#include "game/pace.h"
#include "game/progression.h"
#include "rules/card.h"
#include "rules/trick.h"

namespace quenvalor::game {

inline constexpr Seconds DEAL_WAIT_TIME{0.2};
inline constexpr rules::PlayerId kHuman = 0;

// Places in the hand as it is shown, from the left, in the order in which they were chosen.
using Selection = std::vector<std::size_t>;
using SeatScores = std::array<int, rules::kSeats>;

enum class Button : std::uint8_t { Reselect, Assign, Play, AutoPlay, Save, Load, History };
enum class BottomDisplay : std::uint8_t { Hidden, FaceDown, FaceUp };
enum class CardStatus : std::uint8_t { FaceDown, FaceUp, Pair };
enum class SeatMark : std::uint8_t { Host, Partner, HostAlone };
enum class Easing : std::uint8_t { Linear, InBack };
enum class Celebration : std::uint8_t { LevelUp, TitleUp };
enum class LogLevel : std::uint8_t { Debug, Info, Warning, Error };

// DealCards loops until it is stopped.
enum class Sound : std::uint8_t {
    DealCards,
    Call,
    AntiCall,
    PlayCard,
    Flush,
    Tractor,
    Won,
    Lost,
    LevelUp,
};

class Table {
public:
    virtual ~Table() = default;

    // The message line and the buttons.
    virtual void show_message(Message message) = 0;
    virtual void enable_button(Button button, bool is_enabled) = 0;
    virtual void enable_calling_button(rules::Suit suit, bool is_enabled) = 0;
    // Captions the auto-play button with what a press would do next.
    virtual void show_auto_play(bool is_auto_play) = 0;

    // The hand comes in its final order, and is drawn with every card lowered.
    virtual void update_hand_display(const rules::Cards& hand) = 0;
    // Lifts these cards of the hand and lowers the others.
    virtual void update_selection(const Selection& selected_cards) = 0;

    // Hidden empties the middle of the table. Only FaceUp uses the cards.
    virtual void update_bottom_display(BottomDisplay show_bottom, const rules::Cards& cards) = 0;

    // The trick boxes. A play comes sorted.
    virtual void update_trick_display(rules::PlayerId seat, const rules::Cards& cards) = 0;
    virtual void show_called_card(rules::PlayerId seat, rules::Card card, CardStatus status) = 0;
    virtual void clear_trick_display() = 0;

    // Empties the seats' labels, the score, the message line and both suit icons, disables Play,
    // Save, History, Assign and auto play, and shows auto play as off.
    virtual void clear_host_label() = 0;
    virtual void mark_seat(rules::PlayerId seat, SeatMark mark) = 0;
    // Writes the points beside every seat but the host's, or empties those labels.
    virtual void update_player_score(const SeatScores& scores, rules::PlayerId host_player,
                                     bool clear_score) = 0;
    virtual void update_score_display(Score total_attack_score) = 0;
    // An icon that is given no suit stays as it is.
    virtual void update_trump_display(std::optional<rules::Suit> called_suit,
                                      std::optional<rules::Suit> trump_suit) = 0;

    // A card flies from the middle of the table to the seat, or back.
    virtual void animate_pickup_bottom(rules::PlayerId seat, Seconds duration, Easing t_mode) = 0;
    virtual void animate_assign_bottom(rules::PlayerId seat) = 0;

    // Plays nothing while sound effects are switched off.
    virtual void play_sound(Sound sound) = 0;
    virtual void stop_sound(Sound sound) = 0;

    // The end of a round. The popup opens with the records as they stood before it, whose
    // `next_level_exp` is the experience bar's maximum, and is then updated with the new ones. It
    // shows the belt of the title that the records hold.
    virtual void open_records_popup(bool is_in_winning_team, const PlayerRecords& records) = 0;
    virtual void update_records_popup(Promotion promotion, const PlayerRecords& records) = 0;
    virtual void show_celebration(Celebration celebration, bool is_shown) = 0;
    virtual void open_login_reminder() = 0;
    virtual void open_login_popup() = 0;

    virtual void log(LogLevel level, const std::string& line, std::source_location where) = 0;
    // Logs the message in the words that the message line shows.
    virtual void log_message(LogLevel level, Message message, std::source_location where) = 0;
};

}  // namespace quenvalor::game
