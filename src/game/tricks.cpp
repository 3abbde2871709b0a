// The tricks, one after another while every seat holds cards. The winner of a trick leads the next,
// and the attackers keep the points of the tricks that they win. The host's partner stays hidden
// until the partner plays a copy of the called card; a host who plays alone shows it by playing
// both.
#include <algorithm>

#include "game/replay.h"
#include "game/round.h"
#include "rules/bot.h"
#include "rules/pattern.h"
#include "rules/trump.h"

namespace quenvalor::game {
namespace {

// The limit that human_play() gives a person before the bot plays in their place.
constexpr Seconds kThinkingTime{60};
constexpr Seconds kNoticeShown{0.3};
constexpr Seconds kPlayShown{1};
constexpr Seconds kTrickShown{1};
constexpr Seconds kAfterReplay{2};
constexpr Seconds kBeforeNextPlay{3};

// A tractor is heard from any seat, but a flush only from the leader; a follower's cards that form
// a flush pattern sound like an ordinary play.
Sound sound_of(rules::Pattern pattern, bool is_lead) {
    if (pattern == rules::Pattern::Tractor) return Sound::Tractor;
    if (is_lead && pattern == rules::Pattern::Flush) return Sound::Flush;
    return Sound::PlayCard;
}

}  // namespace

// Ends as soon as one hand is empty. Each pass takes the snapshot, lets the seats play in turn and
// settles the trick in end_trick(), which also writes the saved fields that the next snapshot
// reads.
void Round::play_tricks() {
    const std::string nickname = seat(kHuman).nickname;
    while (std::ranges::none_of(state_.seats,
                                [](const rules::Player& player) { return player.hand.empty(); })) {
        link_.check();
        // Has to come before the first turn. The saved hands date from form_teams() or the last
        // end_trick(), so here they still match the seats; after a play they would not.
        human_.keep_snapshot(
            {.snapshot =
                 take_snapshot(state_, game_state_id(nickname, std::chrono::system_clock::now())),
             .total_attack_score = state_.total_attack_score});
        rules::Trick trick;
        // The size is open again for each trick, and play_turn() sets it from the leader's play.
        expected_count_.reset();
        link_.enable_button(Button::Play, true);
        link_.enable_button(Button::AutoPlay, true);
        link_.show_message({});
        for (int turn = 0; turn < rules::kSeats; ++turn) {
            // trick_winner_ stays the same through all the turns, since end_trick() replaces it
            // only after the loop.
            play_turn(trick, rules::next_seat(trick_winner_, turn));
        }
        end_trick(trick);
    }
}

// Takes one play from the bot or the person, removes it from the hand, and adds it to the trick.
// The order matters: the sound and note_void() need the trick as it was before this play, and
// reveal_partner() needs the hand as it is after it.
void Round::play_turn(rules::Trick& trick, rules::PlayerId player) {
    human_.set_current_player(player);
    rules::Player& player_seat = seat(player);
    link_.log(LogLevel::Debug, "Player " + std::to_string(player) + " has " +
                                   std::to_string(player_seat.hand.size()) + " cards.");
    if (player != kHuman) replay_if_asked(trick);
    link_.log(LogLevel::Debug, "Player " + std::to_string(player) +
                                   "'s hand before playing: " + rules::to_string(player_seat.hand));
    // Brings the seat up to date with voids shown by others since its last turn, before a bot is
    // built from the seat.
    player_seat.suit_empty_players = state_.suit_empty_players;

    AcceptedPlay play = player == kHuman
                            ? human_play(trick)
                            : AcceptedPlay{.cards = rules::RuleBasedBot(player_seat).play(trick)};
    rules::Cards& cards = play.cards;
    link_.log(LogLevel::Debug,
              "Player " + std::to_string(player) + " played: " + rules::to_string(cards));
    rules::remove_cards(player_seat.hand, cards);
    if (player == kHuman) {
        show_human_hand();
        // A notice is held for a moment so that it can be read. Without one, the line is emptied,
        // which removes the YourTurn prompt.
        if (play.notice) {
            link_.show_message({.notice = *play.notice});
            link_.pause(kNoticeShown);
        } else {
            link_.show_message({});
        }
    }

    const int count = static_cast<int>(cards.size());
    if (!expected_count_) {
        expected_count_ = count;
    } else if (count != *expected_count_) {
        link_.log(LogLevel::Error, "Error: Player " + std::to_string(player) + " played " +
                                       std::to_string(count) + " cards, expected " +
                                       std::to_string(*expected_count_) + ".");
        if (count > *expected_count_) cards.resize(static_cast<std::size_t>(*expected_count_));
    }

    link_.play_sound(sound_of(rules::detect_pattern(cards, state_.trump), trick.empty()));
    note_void(trick, player, cards);
    trick.push_back({.player_id = player, .cards = cards});
    // Only the copy for the table is sorted; the trick keeps the cards in the order in which they
    // were played. The copy is moved into the lambda because that runs after this call may have
    // returned.
    rules::Cards shown = cards;
    rules::sort_cards(shown, state_.trump);
    link_.post(kPostDelay, [player, shown = std::move(shown)](Table& table) {
        table.update_trick_display(player, shown);
    });
    reveal_partner(player, cards);
    link_.pause(kPlayShown);
}

// A turn ends in one of three ways: the person's own play, a bot's play because auto play is on,
// or a bot's play because time ran out. Only the last adds the TimeUp notice and shows auto play
// as on. An empty result from await() is handled as time running out.
AcceptedPlay Round::human_play(const rules::Trick& trick) {
    const rules::Player& human = seat(kHuman);
    if (human_.is_auto_play()) return {.cards = rules::RuleBasedBot(human).play(trick)};

    human_.offer_play(trick, state_.saved_hands, state_.trump);
    link_.show_message({.notice = Notice::YourTurn});
    const std::optional<TurnEnd> end =
        await(kThinkingTime, [&](bool is_time_up) { return human_.take_play(is_time_up); });
    if (end && end->play) {
        const AcceptedPlay& play = *end->play;
        if (play.notice && play.notice != Notice::FlushStands) {
            link_.log(LogLevel::Info,
                      "Player 0 played flush failed cards: " + rules::to_string(play.cards));
        }
        return play;
    }
    // Auto play switched on during the turn: the person asked for it, and its button says so.
    if (end && !end->is_time_up) return {.cards = rules::RuleBasedBot(human).play(trick)};
    link_.log(LogLevel::Info, "Thinking time is up, using auto play.");
    // The notice stays up once the play is made, so that the person sees why.
    AcceptedPlay play{.cards = rules::RuleBasedBot(human).play(trick), .notice = Notice::TimeUp};
    link_.enable_button(Button::AutoPlay, true);
    link_.post(kPostDelay, [](Table& table) { table.show_auto_play(true); });
    return play;
}

void Round::replay_if_asked(const rules::Trick& trick) {
    const std::optional<std::size_t> chosen = human_.take_replay();
    if (!chosen) return;
    // last() must not be asked for more tricks than there are, so a request for 5 after 3 finished
    // tricks shows 3.
    const std::size_t shown = std::min(*chosen, state_.trick_history.size());
    const std::span<const rules::Trick> history(state_.trick_history);
    // post_replay() returns a duration, and the round waits that long before going on. The
    // unfinished trick is passed along with the history.
    link_.pause(post_replay(link_, history.last(shown), trick, state_.trump));
    link_.pause(kAfterReplay);
    link_.show_message({});
    // What was asked for during the replay has been seen.
    static_cast<void>(human_.take_replay());
    link_.pause(kBeforeNextPlay);
}

// A follower who shows another printed suit under a plain lead is void in it from then on.
void Round::note_void(const rules::Trick& trick, rules::PlayerId player, rules::CardSpan cards) {
    // The leader chooses freely, so a lead tells nothing about voids.
    if (trick.empty()) return;
    const auto lead_suit =
        rules::plain_suit(rules::get_card_suit(trick.front().cards.front(), state_.trump));
    if (!lead_suit) return;
    // One card of another suit is enough: under a lead of two hearts, a heart and a club mark the
    // seat as void in hearts. The printed suit is compared, so a heart that counts as trump by its
    // rank does not.
    const bool shows_other =
        std::ranges::any_of(cards, [&](rules::Card card) { return card.suit != *lead_suit; });
    rules::Team& known = state_.suit_empty_players[*lead_suit];
    // The count keeps a seat from being listed twice when it fails to follow the same suit again.
    if (shows_other && std::ranges::count(known, player) == 0) known.push_back(player);
    seat(player).suit_empty_players = state_.suit_empty_players;
}

// Acts at most once a round, as the flag set at the end stops later calls. Both copies in one play
// settle it at once; a single copy settles it when it comes from the hidden partner, or when it is
// the second one of a human host who plays alone.
void Round::reveal_partner(rules::PlayerId player, rules::CardSpan cards) {
    if (state_.is_partner_revealed) return;
    const rules::Card card = called_card();
    const auto count = std::ranges::count(cards, card);
    const rules::PlayerId host_player = host();
    const rules::Team& partners = state_.saved_partners.at(host_player);
    std::string line;
    if (count == rules::kCopies) {
        line = "Player " + std::to_string(player) + " revealed both called cards " +
               rules::to_string(card) + ", 1-v-3";
    } else if (count == 1 && player != host_player) {
        // Another copy may lie with an attacker, whose play shows nothing.
        if (partners.empty() || partners.front() != player) return;
        line = "Player " + std::to_string(player) + " revealed the called card " +
               rules::to_string(card) + ", partner revealed";
    } else if (count == 1 && is_1v3_ && std::ranges::count(seat(host_player).hand, card) == 0) {
        line = "Player " + std::to_string(host_player) + " revealed the second called card " +
               rules::to_string(card) + ", 1-v-3";
    } else {
        return;
    }
    // Set before the trick ends, so post_scores() changes to the marks and the total at the end of
    // this same trick.
    state_.is_partner_revealed = true;
    link_.show_message({.notice = Notice::PartnerRevealed});
    link_.log(LogLevel::Info, line);
}

// Settles the points and then refreshes everything that the next snapshot and the display read.
// The saved scores must be filled before post_scores() copies them.
void Round::end_trick(const rules::Trick& trick) {
    state_.trick_history.push_back(trick);
    for (rules::Player& player : state_.seats) {
        player.trick_history.push_back(trick);
    }
    const int score = rules::calculate_score(trick);
    const rules::PlayerId winner = rules::get_winner(trick, state_.trump);
    // The winner's own score grows whichever side wins. If the trick is worth 15 and an attacker
    // takes it, the attackers' total also grows by 15; if a defender does, the total stays.
    seat(winner).score += score;
    if (std::ranges::count(state_.attack_team, winner) > 0) state_.total_attack_score += score;
    trick_winner_ = winner;
    for (const rules::Player& player : state_.seats) {
        state_.saved_scores.at(player.player_id) = player.score;
        state_.saved_hands.at(player.player_id) = player.hand;
    }
    state_.saved_trick_winner = winner;
    human_.record_trick(trick, state_.total_attack_score);
    post_scores(kPostDelay);
    link_.pause(kTrickShown);
    link_.post(kPostDelay, [](Table& table) { table.clear_trick_display(); });
}

// Once the partner is known, the seats' own points give way to the marks and the attackers' total.
void Round::post_scores(Seconds delay) {
    const rules::PlayerId host_player = host();
    if (state_.is_partner_revealed) {
        const rules::Team& partners = state_.saved_partners.at(host_player);
        // The partner is marked only when there are two defenders and the host's partner list has
        // an entry, which also guards front(). Otherwise the host is marked as playing alone.
        const bool has_partner = state_.defense_team.size() == 2 && !partners.empty();
        const rules::PlayerId marked = has_partner ? partners.front() : host_player;
        link_.post(delay, [total = state_.total_attack_score, scores = state_.saved_scores,
                           host_player, marked, has_partner](Table& table) {
            table.update_score_display(total);
            table.update_player_score(scores, host_player, true);
            table.mark_seat(marked, has_partner ? SeatMark::Partner : SeatMark::HostAlone);
        });
    } else {
        link_.post(delay, [scores = state_.saved_scores, host_player](Table& table) {
            table.update_player_score(scores, host_player, false);
        });
    }
}

}  // namespace quenvalor::game
