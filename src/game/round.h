// One round of play, from the deal to the records popup, on a thread of its own. Its phases run in
// a fixed order, a file each: the deal with its calls, the bottom exchange, the anti-calls, the
// reveal of the called card and the sides, the tricks, and the round's end. A saved round skips
// everything before the tricks: it is taken up again at the start of the trick in which it was
// saved. A phase may end the round early, and a stop ends it at the next pause. All that it shows
// goes to the table as posts.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "game/account.h"
#include "game/human.h"
#include "game/link.h"
#include "game/progression.h"
#include "game/state.h"
#include "rules/card.h"
#include "rules/player.h"
#include "rules/trick.h"

namespace quenvalor::game {

class Round {
public:
    // `deck` is dealt as it stands.
    Round(const Link& link, HumanSeat& human, Account& account, rules::Cards deck)
        : link_(link), human_(human), account_(account), deck_(std::move(deck)) {}
    // `saved` must be playable: see why_unplayable().
    Round(const Link& link, HumanSeat& human, Account& account, SavedRound saved)
        : link_(link), human_(human), account_(account), saved_(std::move(saved)) {}

    // The round thread's whole work. An error is logged and ends the round.
    void play();

private:
    // round.cpp: the phases in their order, and what they share.
    void play_phases();
    void start_round();
    void setup_new_round();
    [[nodiscard]] rules::Player& seat(rules::PlayerId player) { return state_.seats.at(player); }
    [[nodiscard]] std::string nickname(rules::PlayerId player) const;
    [[nodiscard]] rules::PlayerId host() const { return state_.host_player.value_or(kHuman); }
    [[nodiscard]] rules::Card called_card() const;
    void show_human_hand();
    void post_bottom(BottomDisplay display) const;
    // Waits for the person's answer, or until `limit` of the window's answering time has passed:
    // `take(is_last)` gives it.
    template <typename Take>
    auto await(Seconds limit, Take take) -> decltype(take(false));

    // deal.cpp
    bool deal_and_call();
    bool deal_cards();
    void give_card(rules::PlayerId player, rules::Card card);
    void offer_calling_buttons(rules::Card dealt);
    void computer_call(rules::PlayerId player);
    bool assign_host();
    void take_call(const Call& call);

    // bottom.cpp
    void exchange_bottom();
    rules::Cards bury_by_human();
    rules::Cards bury_by_computer(rules::Player& host_seat);
    rules::Cards wait_for_burial();

    // anticall.cpp
    bool run_anti_calling();
    void anti_calling(int pass);
    void human_turn(const AntiCallOptions& options);
    void computer_turn(rules::PlayerId player, const AntiCallOptions& options);
    void human_anti_call(rules::Suit suit);
    void computer_anti_call(rules::PlayerId player, rules::Suit suit);
    void set_anti_call(rules::PlayerId player, rules::Suit suit);
    void drop_option(rules::PlayerId player, std::optional<rules::Suit> suit);

    // resume.cpp
    void resume_saved_round();

    // teams.cpp
    void reveal_called_card();
    void form_teams();
    void setup_tricks();

    // tricks.cpp
    void play_tricks();
    void play_turn(rules::Trick& trick, rules::PlayerId player);
    AcceptedPlay human_play(const rules::Trick& trick);
    void replay_if_asked(const rules::Trick& trick);
    void note_void(const rules::Trick& trick, rules::PlayerId player, rules::CardSpan cards);
    void reveal_partner(rules::PlayerId player, rules::CardSpan cards);
    void end_trick(const rules::Trick& trick);
    void post_scores(Seconds delay);

    // finish.cpp
    void finish_round();
    // The log-in under which a round's end began, and the records that it kept on this device
    // then, which the round builds on when the profile cannot be had.
    struct Keeper {
        Login login = 0;
        PlayerRecords kept;
    };
    std::pair<PlayerRecords, Promotion> update_records(const Keeper& keeper,
                                                       bool is_in_winning_team, Score total,
                                                       bool is_uploaded, const Tuning& tuning);
    void celebrate(Celebration celebration, bool is_in_winning_team, Seconds shown);
    std::pair<int, int> count_round();
    void remind_to_log_in();

    const Link& link_;
    HumanSeat& human_;
    Account& account_;
    rules::Cards deck_;
    std::optional<SavedRound> saved_;
    RoundState state_;
    rules::Cards bottom_;
    std::optional<int> expected_count_;
    bool is_baguo_ = false;
    rules::PlayerId trick_winner_ = 0;
    bool is_in_attack_team_ = false;
    bool is_1v3_ = false;
};

// The person's time runs only while the window answers: each stretch in which it drew no frame
// for a second or more, a server call holding the UI thread say, moves the deadline on by as much.
template <typename Take>
auto Round::await(Seconds limit, Take take) -> decltype(take(false)) {
    const Seconds deadline = link_.now() + link_.scaled(limit);
    const Seconds unanswered_before = link_.unanswered();
    while (true) {
        const Seconds due = deadline + (link_.unanswered() - unanswered_before);
        const bool is_last = link_.now() >= due;
        if (auto answer = take(is_last)) return answer;
        if (is_last) return {};
        link_.wait_until(due);
    }
}

}  // namespace quenvalor::game
