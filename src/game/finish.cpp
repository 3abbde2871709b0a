// The round's end. The attackers add the bottom's points, doubled once for each card led to the
// last trick, if they won it; with 80 points they win the round. The player's records follow, the
// server hears of both, and a player who is not logged in is reminded every second round.
#include <algorithm>
#include <mutex>

#include "game/round.h"

namespace quenvalor::game {
namespace {

// The count goes back to 0 after a reminder, so with 2 here the finished rounds count 1, 2, 1, 2
// and the reminder falls on each 2.
constexpr int kRegisterReminderRounds = 2;
constexpr Seconds kAfterUpload{1};
constexpr Seconds kPopupShown{1};
constexpr Seconds kTrickCleared{1};
constexpr Seconds kLevelUpShown{1.5};
constexpr Seconds kTitleUpShown{2};
constexpr Seconds kLoginPopupDelay{5};
// The scores of an abnormal round, as the server is told them.
constexpr RoundScores kAbnormalScores{.table_score = 0, .bottom_score = 0, .last_trick_length = 1};

}  // namespace

// The total is settled before anything is judged or shown, and the scores go up before the records
// are fetched, since the fetched profile may carry them. count_round() can throw Stopped on the
// way, and then is_game_over is left as it was.
void Round::finish_round() {
    post_bottom(BottomDisplay::FaceUp);

    RoundScores scores{.table_score = state_.total_attack_score};
    // With 10 points in the bottom and a pair led to the last trick, the 10 is doubled twice to
    // 40, so 60 points taken in tricks become 100. front() is the lead, so trick_history must hold
    // a finished trick here.
    if (std::ranges::count(state_.attack_team, trick_winner_) > 0) {
        scores.bottom_score = rules::points(state_.bottom_cards);
        scores.last_trick_length =
            static_cast<std::int64_t>(state_.trick_history.back().front().cards.size());
    }
    // The bottom's points are tested undoubled, since doubling can rightly carry a total past
    // kTotalPoints. A refused round counts as 0 points, so the defenders win it.
    if (scores.table_score + scores.bottom_score > rules::kTotalPoints) {
        link_.log(LogLevel::Warning, "Abnormal scores!");
        state_.total_attack_score = 0;
        scores = kAbnormalScores;
    } else {
        state_.total_attack_score = calculate_total_score(scores);
    }
    const Score total = state_.total_attack_score;
    // Read once and used to the end, so a login that changes during the account calls cannot split
    // one round between two players.
    const Login login = account_.login();
    const bool is_logged_in = account_.is_logged_in();
    bool is_uploaded = false;
    if (is_logged_in) {
        link_.check();
        is_uploaded = account_.upload_scores(login, capped(scores));
        link_.pause(kAfterUpload);
    }

    link_.enable_button(Button::AutoPlay, false);
    link_.enable_button(Button::Play, false);
    link_.post(kPostDelay, [total](Table& table) { table.update_score_display(total); });
    link_.post(kTrickCleared, [](Table& table) { table.clear_trick_display(); });
    const bool has_attack_won = total >= kWinningScore;
    // Equal flags mean a win. At 75 points has_attack_won is false, so a defender, whose flag is
    // false too, has won and an attacker has lost.
    const bool is_in_winning_team = has_attack_won == is_in_attack_team_;
    link_.show_message({.notice = has_attack_won ? Notice::AttackersWon : Notice::DefendersWon});
    link_.play_sound(is_in_winning_team ? Sound::Won : Sound::Lost);

    const Tuning tuning = account_.tuning();
    // `kept` stays untouched because update_records() falls back on it; only the copy for the
    // popup gets the new maximum.
    const PlayerRecords kept = account_.records();
    PlayerRecords before = kept;
    // The bar's maximum: a record that has never been updated holds no true one.
    before.next_level_exp = calculate_next_level_exp(before.current_level, tuning);
    link_.post(kPostDelay, [is_in_winning_team, before](Table& table) {
        table.open_records_popup(is_in_winning_team, before);
    });
    link_.pause(kPopupShown);

    const auto [records, promotion] = update_records(
        {.login = login, .kept = kept}, is_in_winning_team, total, is_uploaded, tuning);
    link_.post(kPostDelay, [promotion, records](Table& table) {
        table.update_records_popup(promotion, records);
    });
    link_.pause(kPopupShown);
    if (promotion.is_level_up) celebrate(Celebration::LevelUp, is_in_winning_team, kLevelUpShown);
    if (promotion.is_title_level_up) {
        celebrate(Celebration::TitleUp, is_in_winning_team, kTitleUpShown);
    }

    const auto [num_rounds_played, register_reminder_count] = count_round();
    link_.show_message({.notice = Notice::RoundsPlayed, .number = num_rounds_played});
    // The login is the one from before the uploads, but the connection is asked for anew. A player
    // who is logged in without a connection gets neither the upload nor the reminder.
    if (is_logged_in) {
        if (account_.is_connected()) {
            link_.log(LogLevel::Info, "Updating player records on server...");
            link_.check();
            account_.upload_records(login, records);
            link_.pause(kAfterUpload);
        }
    } else if (register_reminder_count >= kRegisterReminderRounds) {
        remind_to_log_in();
    }

    state_.is_game_over = true;
    link_.enable_button(Button::Save, false);
    link_.enable_button(Button::Reselect, false);
    link_.log(LogLevel::Info, "==== Game over for this round. =====");
}

// Builds on the server's records if the profile loads, otherwise on those kept here. `total` is a
// copy, so replacing it changes what the records count and not the score already shown.
std::pair<PlayerRecords, Promotion> Round::update_records(const Keeper& keeper,
                                                          bool is_in_winning_team, Score total,
                                                          bool is_uploaded, const Tuning& tuning) {
    link_.check();
    const std::optional<Profile> profile = account_.fetch_profile(keeper.login);
    PlayerRecords records;
    if (profile) {
        records = profile->records;
        // Unless this round's scores reached the server, the profile holds the last round's.
        if (is_uploaded && profile->scores) total = calculate_total_score(*profile->scores);
    } else {
        link_.log(LogLevel::Info,
                  "Failed to load profile. Cannot update player records to server.");
        records = keeper.kept;
    }
    const Promotion promotion = update_player_records(
        records,
        {.total_attack_score = total, .is_in_winning_team = is_in_winning_team, .is_1v3 = is_1v3_},
        tuning);
    link_.check();
    // Stored under the login they were fetched for, whether or not the profile loaded.
    account_.keep_records(keeper.login, records);
    return {records, promotion};
}

// Shows the celebration and takes it down again after `shown`. `is_in_winning_team` must be the
// value that chose the round-end sound, as it names the sound to stop.
void Round::celebrate(Celebration celebration, bool is_in_winning_team, Seconds shown) {
    link_.post(kPostDelay,
               [celebration](Table& table) { table.show_celebration(celebration, true); });
    link_.post({}, [is_in_winning_team](Table& table) {
        table.stop_sound(is_in_winning_team ? Sound::Won : Sound::Lost);
    });
    link_.play_sound(Sound::LevelUp);
    link_.post(shown, [celebration](Table& table) { table.show_celebration(celebration, false); });
}

// A stopped round is not counted: the stop is requested under the same mutex.
std::pair<int, int> Round::count_round() {
    Board& board = link_.board();
    const std::scoped_lock lock(board.mutex);
    // Throwing before the increments leaves both counters alone. The returned numbers include this
    // round: 3 rounds played before give 4.
    if (link_.is_stopped()) throw Stopped{};
    return {++board.num_rounds_played, ++board.register_reminder_count};
}

void Round::remind_to_log_in() {
    link_.post(kPostDelay, [](Table& table) { table.open_login_reminder(); });
    link_.post(kLoginPopupDelay, [](Table& table) { table.open_login_popup(); });
    link_.show_message({});
    // Only the reset needs the lock; the posts and the message are sent before it is taken.
    Board& board = link_.board();
    const std::scoped_lock lock(board.mutex);
    board.register_reminder_count = 0;
}

}  // namespace quenvalor::game
