// The person's seat, where the table's buttons meet the round thread. The round asks for one thing
// at a time (a call during the deal, an anti-call, a burial or a play) and takes the answer; the
// buttons answer only what is asked, and an answer that comes once the round has stopped asking
// changes nothing. Cards are chosen in the hand as the table shows it, so a tap counts only once
// the hand that the round holds has been drawn.
//
// Every member function takes the board's mutex. The button side draws on the table after letting
// go of it, and the round side never waits inside: it waits on the pace, which the buttons wake.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/link.h"
#include "game/message.h"
#include "game/state.h"
#include "game/table.h"
#include "rules/card.h"
#include "rules/trick.h"
#include "rules/trump.h"

namespace quenvalor::game {

// The first call of a round.
struct Call {
    rules::PlayerId host_player = 0;
    rules::Suit called_suit{};

    friend bool operator==(const Call&, const Call&) = default;
};

// The suits that the person may call with: those of which the hand holds one seven.
using CallingButtons = rules::BySuit<bool, rules::SUITS.size()>;

struct AcceptedPlay {
    rules::Cards cards;
    // Shown once the cards are played: what a flush lead came to, or that time ran out.
    std::optional<Notice> notice;
};

// How a turn offered to the person ended: with the cards that the table accepted, or with none when
// the computer player takes the turn, because auto play was switched on during it or time ran out.
struct TurnEnd {
    std::optional<AcceptedPlay> play;
    bool is_time_up = false;
};

class HumanSeat {
public:
    HumanSeat(const Link& link, Table& table) : link_(&link), table_(&table) {}

    // The buttons, on the UI thread.
    void calling_trump(rules::Suit suit);
    void toggle_card_selection(std::size_t place);
    void reselect_cards();
    void confirm_assign();
    void confirm_play();
    void auto_play_toggle();
    [[nodiscard]] std::size_t tricks_played() const;
    void request_replay(std::size_t num_tricks_chosen);
    [[nodiscard]] std::optional<SavedRound> saved_round() const;
    [[nodiscard]] Score attack_score() const;

    // The deal, on the round thread. The person may call until a computer player does.
    void offer_call(const CallingButtons& buttons);
    [[nodiscard]] bool is_call_open() const;
    [[nodiscard]] std::optional<Call> call() const;
    // A computer player's call, which takes effect unless the person's came first.
    [[nodiscard]] bool claim_call(Call call);
    void end_call();
    // The deal's pace: 1, or faster once the person has called.
    [[nodiscard]] double deal_pace() const;

    void show_hand(rules::Cards hand);
    void set_current_player(rules::PlayerId seat);

    void offer_anti_call(AntiCallOptions options);
    // The last chance ends the offer, whether the person took it or not.
    [[nodiscard]] std::optional<rules::Suit> take_anti_call(bool is_last_chance);

    void offer_burial(std::optional<rules::Card> called_card);
    [[nodiscard]] std::optional<rules::Cards> take_burial();

    // `hands` are the four hands as they stood when the trick began.
    void offer_play(rules::Trick trick, std::array<rules::Cards, rules::kSeats> hands,
                    rules::Trump trump);
    // Nothing while the offer stands. When time is up the offer ends, taken or not, and auto play
    // takes over. Whichever of Play and Auto Play comes first ends the offer, so only one counts.
    [[nodiscard]] std::optional<TurnEnd> take_play(bool is_time_up);
    [[nodiscard]] bool is_auto_play() const;

    // Drops a replay asked for before the tricks.
    void begin_tricks(rules::Trump trump);
    [[nodiscard]] std::optional<std::size_t> take_replay();
    void record_trick(const rules::Trick& trick, Score total_attack_score);
    // A saved round's finished tricks, as the round takes it up again.
    void resume_tricks(std::vector<rules::Trick> trick_history, Score total_attack_score);
    void keep_snapshot(SavedRound saved);
    // From now on a replay is shown at once, unless another one is still being shown.
    void end_round(Score total_attack_score);

private:
    enum class Request : std::uint8_t { Nothing, Call, AntiCall, Burial, Play };

    [[nodiscard]] std::mutex& mutex() const { return link_->board().mutex; }
    [[nodiscard]] bool is_choosing() const;
    [[nodiscard]] rules::Cards selected_cards() const;
    void show_call(rules::Suit suit) const;
    void show_anti_call(rules::Suit suit) const;

    const Link* link_;
    Table* table_;

    Request request_ = Request::Nothing;
    rules::PlayerId current_player_ = 0;

    // The hand as the round holds it, and the version of it that the table shows.
    rules::Cards hand_;
    int hand_version_ = 0;
    int shown_version_ = 0;
    Selection selection_;

    CallingButtons callable_{};
    std::optional<Call> call_;
    double deal_pace_ = 1;

    AntiCallOptions anti_call_options_;
    std::optional<rules::Suit> anti_call_;

    std::optional<rules::Card> called_card_;
    std::optional<rules::Cards> burial_;

    rules::Trick trick_;
    std::array<rules::Cards, rules::kSeats> hands_;
    rules::Trump trump_;
    std::optional<TurnEnd> turn_end_;
    bool is_auto_play_ = false;

    bool is_in_tricks_ = false;
    bool is_over_ = false;
    std::optional<std::size_t> replay_;
    // On the round's clock: two replays at once would draw into the same boxes.
    Seconds replay_ends_{};
    std::vector<rules::Trick> trick_history_;
    std::optional<SavedRound> saved_;
    Score total_attack_score_ = 0;
};

}  // namespace quenvalor::game
