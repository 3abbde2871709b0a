#include "round_world.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <utility>

#include "card_text.h"

namespace quenvalor::game {

void RecordingTable::show_message(Message shown) {
    message = shown;
    messages.push_back(shown);
    // The flag follows the two replay notices, and update_trick_display reads it to keep replayed
    // cards out of plays.
    if (shown.notice == Notice::ReplayStarted) is_replaying = true;
    if (shown.notice == Notice::ReplayComplete) is_replaying = false;
}

void RecordingTable::enable_button(Button button, bool is_enabled) {
    buttons.at(static_cast<std::size_t>(button)) = is_enabled;
}

void RecordingTable::enable_calling_button(rules::Suit suit, bool is_enabled) {
    calling_buttons[suit] = is_enabled;
    calling_changes.emplace_back(suit, is_enabled);
}

void RecordingTable::show_auto_play(bool is_auto_play) {
    is_auto_play_shown = is_auto_play;
}

void RecordingTable::update_hand_display(const rules::Cards& shown) {
    hand = shown;
    // A selection holds places in the hand, which mean nothing once another hand is drawn.
    selection.clear();
    calling_at_hands.push_back(calling_buttons);
}

void RecordingTable::update_selection(const Selection& selected_cards) {
    selection = selected_cards;
}

void RecordingTable::update_bottom_display(BottomDisplay show_bottom, const rules::Cards& cards) {
    // A face-down bottom is ignored, so the cards last shown face up remain for comparison at the
    // end of the round.
    if (show_bottom == BottomDisplay::FaceUp) bottom_face_up = cards;
}

void RecordingTable::update_trick_display(rules::PlayerId seat, const rules::Cards& cards) {
    // The trick on show takes replayed cards too; plays does not, and clear_trick_display leaves
    // plays alone.
    trick.push_back({.player_id = seat, .cards = cards});
    if (!is_replaying) plays.push_back({.player_id = seat, .cards = cards});
}

void RecordingTable::show_called_card(rules::PlayerId seat, rules::Card, CardStatus status) {
    called_cards.emplace_back(seat, status);
}

void RecordingTable::clear_trick_display() {
    trick.clear();
}

void RecordingTable::clear_host_label() {
    // Only the current message is wiped. The messages list stays, so has_shown still finds earlier
    // notices, and a button not named below keeps its state.
    message = {};
    for (const Button button :
         {Button::Play, Button::Save, Button::History, Button::Assign, Button::AutoPlay}) {
        enable_button(button, false);
    }
    is_auto_play_shown = false;
}

void RecordingTable::mark_seat(rules::PlayerId seat, SeatMark mark) {
    marks.emplace_back(seat, mark);
}

void RecordingTable::update_player_score(const SeatScores&, rules::PlayerId, bool) {}

void RecordingTable::update_score_display(Score total_attack_score) {
    score = total_attack_score;
}

void RecordingTable::update_trump_display(std::optional<rules::Suit>,
                                          std::optional<rules::Suit> trump_suit) {
    // An empty trump suit does not erase the one shown before.
    if (trump_suit) trump_shown = trump_suit;
}

void RecordingTable::animate_pickup_bottom(rules::PlayerId, Seconds, Easing t_mode) {
    // Only flights with linear easing are counted; a call with another easing leaves no record.
    if (t_mode == Easing::Linear) ++flights;
}

void RecordingTable::animate_assign_bottom(rules::PlayerId) {}

void RecordingTable::play_sound(Sound sound) {
    sounds.push_back(sound);
}

void RecordingTable::stop_sound(Sound sound) {
    stopped_sounds.push_back(sound);
}

void RecordingTable::open_records_popup(bool is_in_winning_team, const PlayerRecords& records) {
    // One entry is added for each opening, so the size of popups counts openings. Updates add to
    // popup_records alone, which can therefore grow longer.
    popups.push_back(is_in_winning_team);
    popup_records.push_back(records);
}

void RecordingTable::update_records_popup(Promotion, const PlayerRecords& records) {
    popup_records.push_back(records);
}

void RecordingTable::show_celebration(Celebration, bool) {}

void RecordingTable::open_login_reminder() {
    ++reminders;
}

void RecordingTable::open_login_popup() {}

void RecordingTable::log(LogLevel level, const std::string& line, std::source_location) {
    logs.emplace_back(level, line);
}

void RecordingTable::log_message(LogLevel level, Message message, std::source_location where) {
    // Going through log means that a notice logged as an error also turns up in errors(), as its
    // number.
    log(level, "message " + std::to_string(static_cast<int>(message.notice)), where);
}

bool RecordingTable::has_shown(Notice notice) const {
    return std::ranges::count(messages, notice, &Message::notice) > 0;
}

bool RecordingTable::is_enabled(Button button) const {
    return buttons.at(static_cast<std::size_t>(button));
}

std::vector<std::string> RecordingTable::errors() const {
    std::vector<std::string> lines;
    for (const auto& [level, line] : logs) {
        if (level == LogLevel::Error) lines.push_back(line);
    }
    return lines;
}

bool FakeAccount::is_connected() {
    // A probe, once set, overrides the connected flag.
    return on_probe ? on_probe() : connected;
}

PlayerRecords FakeAccount::records() const {
    const std::scoped_lock lock(mutex);
    return kept_records;
}

Login FakeAccount::login() const {
    const std::scoped_lock lock(mutex);
    return current_login;
}

void FakeAccount::keep_records(Login at, const PlayerRecords& kept) {
    const std::scoped_lock lock(mutex);
    // Records that arrive under an earlier log-in are dropped, so they cannot overwrite those of
    // the current one.
    if (at == current_login) kept_records = kept;
}

bool FakeAccount::upload_scores(Login at, const RoundScores& scores) {
    const std::scoped_lock lock(mutex);
    if (at != current_login) return false;
    // Refused scores are recorded as well: with are_scores_taken false the list grows, the profile
    // keeps its old scores and the caller gets false. Only an outdated log-in leaves no trace.
    uploaded_scores.push_back(scores);
    if (are_scores_taken && profile) profile->scores = scores;
    return are_scores_taken;
}

std::optional<Profile> FakeAccount::fetch_profile(Login at) {
    // The hook runs before the lock is taken, because std::mutex is not recursive and a hook that
    // calls a locking method would hang. A log-in that the hook changes is seen by the comparison
    // below, and the fetch then returns nothing.
    if (on_fetch) on_fetch();
    const std::scoped_lock lock(mutex);
    return logged_in && at == current_login ? profile : std::nullopt;
}

void FakeAccount::upload_records(Login at, const PlayerRecords& uploaded) {
    const std::scoped_lock lock(mutex);
    if (at == current_login) uploaded_records.push_back(uploaded);
}

bool VirtualPace::pause(Seconds duration, std::stop_token stop) {
    return run(duration, stop, false);
}

bool VirtualPace::wait(Seconds limit, std::stop_token stop) {
    return run(limit, stop, true);
}

void VirtualPace::advance(Seconds duration) {
    // An empty stop token never asks for a stop, so the full duration always passes.
    static_cast<void>(run(duration, {}, false));
}

// Steps the clock to now_ + duration and calls on_step on the caller's thread after each step. The
// last step is cut short: 0.25 seconds run as 0.1, 0.1 and 0.05. A duration of zero takes no step.
// The result tells only whether a stop was requested, not whether a wait was woken or ran out.
bool VirtualPace::run(Seconds duration, const std::stop_token& stop, bool is_wakeable) {
    constexpr Seconds kStep{0.1};
    const Seconds end = now_ + duration;
    while (now_ < end && !stop.stop_requested()) {
        now_ = std::min(end, now_ + kStep);
        if (on_step) on_step();
        // The wake is used up only by a wait. One that comes during a pause stays set and ends the
        // next wait after its first step.
        if (is_wakeable && std::exchange(is_woken_, false)) break;
    }
    return !stop.stop_requested();
}

rules::Cards stacked_deck(const std::array<std::string_view, rules::kSeats>& first_cards,
                          std::string_view bottom, unsigned seed) {
    rules::Cards pool = rules::create_deck();
    std::array<rules::Cards, rules::kSeats> hands;
    for (std::size_t seat = 0; seat < hands.size(); ++seat) {
        hands.at(seat) = rules::cards(first_cards.at(seat));
        // Named cards leave the pool, so that the random fill cannot deal the same copy again.
        rules::remove_cards(pool, hands.at(seat));
    }
    const rules::Cards rest = rules::cards(bottom);
    rules::remove_cards(pool, rest);
    // Left in the pool, a seven or joker would land wherever the seed put it.
    if (std::ranges::any_of(pool, [](rules::Card card) {
            return rules::is_joker(card) || card.rank == rules::LEAD_RANK;
        })) {
        throw std::logic_error("every seven and joker must be named");
    }
    std::ranges::shuffle(pool, std::mt19937(seed));
    for (rules::Cards& hand : hands) {
        while (hand.size() < rules::kHandSize) {
            hand.push_back(pool.back());
            pool.pop_back();
        }
    }
    // What the hands did not take fills up the bottom, so it may be named in part or not at all.
    rules::Cards bottom_cards = rest;
    bottom_cards.insert(bottom_cards.end(), pool.begin(), pool.end());
    if (bottom_cards.size() != rules::kBottomSize) throw std::logic_error("not 108 cards");

    // Lays the hands out card by card in dealing order: the first card of seat 2 goes to index 2
    // and its second to index 6.
    rules::Cards deck;
    for (std::size_t round = 0; round < rules::kHandSize; ++round) {
        for (const rules::Cards& hand : hands) {
            deck.push_back(hand.at(round));
        }
    }
    deck.insert(deck.end(), bottom_cards.begin(), bottom_cards.end());
    return deck;
}

// The places come in the order of the cards asked for, not of the hand. Each place is used once:
// two A♠ in a hand that starts with A♠ A♠ give 0 and 1. A card that is not in the hand adds no
// place, so the result can be shorter than the request.
Selection places_of(const rules::Cards& hand, rules::CardSpan cards) {
    Selection places;
    for (const rules::Card card : cards) {
        for (std::size_t place = 0; place < hand.size(); ++place) {
            if (hand[place] == card && std::ranges::count(places, place) == 0) {
                places.push_back(place);
                break;
            }
        }
    }
    return places;
}

}  // namespace quenvalor::game
