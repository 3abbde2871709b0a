/*
 * Passes the person's answers from the UI thread to the round thread through fields guarded by the
 * board's mutex. An offer sets request_ to what is asked; a button checks it, stores the answer
 * and sets it back to Nothing under one lock, so an answer cannot be given twice. The round then
 * collects burials, anti-calls, turns and replays with take functions that empty the field.
 * Drawing, posting and waking are done once the mutex is released. The first call is different: it
 * stays in call_ for the whole round.
 */
#include "game/human.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "game/checks.h"
#include "game/replay.h"

namespace quenvalor::game {
namespace {

// Only the person's own call sets this pace; a computer player's claim leaves it at 1.
constexpr double kPaceAfterCall = 0.5;
constexpr Seconds kCalledSuitShown{0.2};
constexpr Seconds kCalledCardShown{0.5};

}  // namespace

void HumanSeat::calling_trump(rules::Suit suit) {
    std::unique_lock lock(mutex());
    // callable_ is sized by rules::SUITS, so the joker test has to come before the indexing. A
    // call does not wake the round, which learns of it through call() and deal_pace(), while an
    // anti-call does.
    if (request_ == Request::Call && !rules::is_joker(suit) && callable_[suit] && !call_) {
        call_ = Call{.host_player = kHuman, .called_suit = suit};
        deal_pace_ = kPaceAfterCall;
        request_ = Request::Nothing;
        lock.unlock();
        show_call(suit);
    } else if (request_ == Request::AntiCall && std::ranges::count(anti_call_options_, suit) > 0) {
        anti_call_ = suit;
        request_ = Request::Nothing;
        lock.unlock();
        show_anti_call(suit);
        link_->wake();
    }
}

// Must be called without the mutex. The posts take the suit by value, as they run after this
// function has returned.
void HumanSeat::show_call(rules::Suit suit) const {
    table_->mark_seat(kHuman, SeatMark::Host);
    table_->play_sound(Sound::Call);
    const Message called{.notice = Notice::YouCalled, .suit = suit};
    table_->show_message(called);
    table_->log_message(LogLevel::Info, called, std::source_location::current());
    link_->post(kCalledSuitShown,
                [suit](Table& table) { table.update_trump_display(suit, std::nullopt); });
    link_->post(kCalledCardShown, [suit](Table& table) {
        table.show_called_card(kHuman, rules::calling_card(suit), CardStatus::FaceDown);
    });
    disable_calling_buttons(*table_);
}

void HumanSeat::show_anti_call(rules::Suit suit) const {
    table_->play_sound(Sound::AntiCall);
    table_->update_trump_display(std::nullopt, suit);
    table_->show_message({.notice = Notice::YouAntiCalled, .seat = kHuman, .suit = suit});
    table_->show_called_card(kHuman, rules::calling_card(suit), CardStatus::Pair);
    disable_calling_buttons(*table_);
}

// The caller must hold the mutex. If the round has set hand version 5 while the table still shows
// 4, the places on screen may belong to other cards, so taps and buttons that act on the selection
// are ignored until 5 is drawn.
bool HumanSeat::is_choosing() const {
    const bool is_asked = request_ == Request::Burial || request_ == Request::Play;
    return is_asked && current_player_ == kHuman && shown_version_ == hand_version_;
}

// Returns the cards in the order they were tapped, not in hand order. Every place is within hand_,
// because toggling checks the range and a new hand clears the selection.
rules::Cards HumanSeat::selected_cards() const {
    rules::Cards cards;
    for (const std::size_t place : selection_) {
        cards.push_back(hand_[place]);
    }
    return cards;
}

void HumanSeat::toggle_card_selection(std::size_t place) {
    std::unique_lock lock(mutex());
    if (!is_choosing() || place >= hand_.size()) return;
    // A second tap takes the card out again: from places 2 and 5, tapping 2 leaves 5, and tapping
    // 2 once more gives 5, 2.
    if (const auto chosen = std::ranges::find(selection_, place); chosen != selection_.end()) {
        selection_.erase(chosen);
    } else {
        selection_.push_back(place);
    }
    // Copied under the lock, since the round may clear selection_ while the table draws.
    const Selection selection = selection_;
    const bool is_burying = request_ == Request::Burial;
    lock.unlock();

    table_->update_selection(selection);
    // The count replaces a refusal once the selection changes.
    if (is_burying) {
        table_->show_message(
            {.notice = Notice::CardsSelected, .number = static_cast<int>(selection.size())});
    }
}

void HumanSeat::reselect_cards() {
    std::unique_lock lock(mutex());
    if (!is_choosing()) return;
    const bool had_selection = !selection_.empty();
    selection_.clear();
    const Request request = request_;
    lock.unlock();

    table_->update_selection({});
    if (request == Request::Play) table_->enable_button(Button::Play, true);
    // With nothing selected no count is shown, so a refusal on display stays readable.
    if (request == Request::Burial && had_selection) {
        table_->show_message({.notice = Notice::CardsSelected, .number = 0});
    }
}

void HumanSeat::confirm_assign() {
    std::unique_lock lock(mutex());
    if (!is_choosing() || request_ != Request::Burial) return;
    rules::Cards selected = selected_cards();
    // A refusal leaves the request and the selection standing, so the person can change a card and
    // confirm again.
    if (const auto refusal = check_burial(selected, called_card_)) {
        lock.unlock();
        table_->show_message({.notice = *refusal});
        return;
    }
    // The selection is left for take_burial() to clear; with request_ at Nothing no tap can change
    // it meanwhile.
    burial_ = std::move(selected);
    request_ = Request::Nothing;
    lock.unlock();

    table_->enable_button(Button::Assign, false);
    link_->wake();
}

void HumanSeat::confirm_play() {
    std::unique_lock lock(mutex());
    if (!is_choosing() || request_ != Request::Play) return;
    const rules::Cards selected = selected_cards();
    PlayVerdict verdict = check_play(hand_, trick_, selected, kHuman, hands_, trump_);
    // Checked and accepted under one lock, so the time limit cannot end the turn in between. The
    // cards played are the verdict's, which need not be the ones selected.
    if (!verdict.refusal) {
        turn_end_ = TurnEnd{
            .play = AcceptedPlay{.cards = std::move(verdict.cards), .notice = verdict.flush}};
        request_ = Request::Nothing;
    }
    lock.unlock();

    table_->log(LogLevel::Debug, "Selected cards: " + rules::to_string(selected),
                std::source_location::current());
    for (const std::string& line : verdict.trace) {
        table_->log(LogLevel::Debug, line, std::source_location::current());
    }
    if (verdict.refusal) {
        table_->show_message({.notice = *verdict.refusal});
        return;
    }
    table_->enable_button(Button::Play, false);
    link_->wake();
}

void HumanSeat::auto_play_toggle() {
    std::unique_lock lock(mutex());
    if (!is_in_tricks_) return;
    const bool was_auto_play = std::exchange(is_auto_play_, !is_auto_play_);
    // Switched on while the person's play is awaited, it plays that turn too; switched off, it
    // leaves the turn to the person from the next one on.
    const bool takes_turn = !was_auto_play && request_ == Request::Play;
    if (takes_turn) {
        // An empty TurnEnd, with neither cards nor is_time_up, tells the round that the computer
        // player takes this turn.
        turn_end_ = TurnEnd{};
        request_ = Request::Nothing;
    }
    lock.unlock();

    const auto text = [](bool value) { return value ? "True" : "False"; };
    table_->log(LogLevel::Info,
                std::string("Toggling auto play from ") + text(was_auto_play) + " to " +
                    text(!was_auto_play),
                std::source_location::current());
    table_->show_auto_play(!was_auto_play);
    // By hand, History is there even in a round that did not offer it: its popup tells why.
    table_->enable_button(Button::History, was_auto_play);
    if (takes_turn) link_->wake();
}

std::size_t HumanSeat::tricks_played() const {
    const std::scoped_lock lock(mutex());
    return trick_history_.size();
}

// During the tricks the number is only noted, a later press replacing an earlier one, and the
// round collects it uncapped. After the round the replay is posted from here. Before the tricks
// the press is dropped.
void HumanSeat::request_replay(std::size_t num_tricks_chosen) {
    std::unique_lock lock(mutex());
    if (num_tricks_chosen == 0 || trick_history_.empty()) return;
    if (is_in_tricks_) {
        replay_ = num_tricks_chosen;
        return;
    }
    if (!is_over_ || link_->now() < replay_ends_) return;
    // Asking for 5 tricks when 3 were played shows all 3; asking for 2 shows the last 2.
    const std::size_t shown = std::min(num_tricks_chosen, trick_history_.size());
    const std::vector<rules::Trick> tricks(
        trick_history_.end() - static_cast<std::ptrdiff_t>(shown), trick_history_.end());
    const rules::Trump trump = trump_;
    // Released because the posts go onto the board that this mutex guards. No second request can
    // slip in before the lock is taken again, as buttons run on the UI thread alone.
    lock.unlock();
    const Seconds taken = link_->scaled(post_replay(*link_, tricks, {}, trump));
    lock.lock();
    replay_ends_ = link_->now() + taken;
}

std::optional<SavedRound> HumanSeat::saved_round() const {
    const std::scoped_lock lock(mutex());
    return saved_;
}

Score HumanSeat::attack_score() const {
    const std::scoped_lock lock(mutex());
    return total_attack_score_;
}

void HumanSeat::offer_call(const CallingButtons& buttons) {
    const std::scoped_lock lock(mutex());
    // call_ is never reset, so after the first call, whoever made it, further offers do nothing.
    if (call_) return;
    callable_ = buttons;
    request_ = Request::Call;
}

bool HumanSeat::is_call_open() const {
    const std::scoped_lock lock(mutex());
    return request_ == Request::Call;
}

std::optional<Call> HumanSeat::call() const {
    const std::scoped_lock lock(mutex());
    return call_;
}

bool HumanSeat::claim_call(Call call) {
    const std::scoped_lock lock(mutex());
    // Test and claim share one lock, so of a person and a computer player calling at the same
    // moment exactly one succeeds. False means that a call was there first.
    if (call_) return false;
    call_ = call;
    if (request_ == Request::Call) request_ = Request::Nothing;
    return true;
}

void HumanSeat::end_call() {
    const std::scoped_lock lock(mutex());
    // Closes a call offer only; any other request is left standing.
    if (request_ == Request::Call) request_ = Request::Nothing;
}

double HumanSeat::deal_pace() const {
    const std::scoped_lock lock(mutex());
    return deal_pace_;
}

void HumanSeat::show_hand(rules::Cards hand) {
    int version = 0;
    {
        const std::scoped_lock lock(mutex());
        hand_ = hand;
        selection_.clear();
        // Each hand gets a new number, and its post reports that number when it is drawn. If hands
        // 7 and 8 follow quickly, drawing 7 does not yet allow taps, since the round already holds
        // 8.
        version = ++hand_version_;
    }
    link_->post(kPostDelay, [this, version, hand = std::move(hand)](Table& table) {
        {
            const std::scoped_lock lock(mutex());
            shown_version_ = version;
        }
        table.update_hand_display(hand);
    });
}

void HumanSeat::set_current_player(rules::PlayerId seat) {
    const std::scoped_lock lock(mutex());
    current_player_ = seat;
}

void HumanSeat::offer_anti_call(AntiCallOptions options) {
    const std::scoped_lock lock(mutex());
    anti_call_options_ = std::move(options);
    // Drops an answer left from an earlier offer, so that it cannot pass for one to this offer.
    anti_call_.reset();
    request_ = Request::AntiCall;
}

std::optional<rules::Suit> HumanSeat::take_anti_call(bool is_last_chance) {
    const std::scoped_lock lock(mutex());
    // Before the last chance the offer stays open for another look. An answer already given is
    // returned even on the last chance.
    if (is_last_chance && request_ == Request::AntiCall) request_ = Request::Nothing;
    return std::exchange(anti_call_, std::nullopt);
}

void HumanSeat::offer_burial(std::optional<rules::Card> called_card) {
    const std::scoped_lock lock(mutex());
    called_card_ = called_card;
    burial_.reset();
    request_ = Request::Burial;
}

std::optional<rules::Cards> HumanSeat::take_burial() {
    const std::scoped_lock lock(mutex());
    // Cleared only with an answer in hand, so asking too early does not undo a selection in
    // progress.
    if (burial_) selection_.clear();
    return std::exchange(burial_, std::nullopt);
}

void HumanSeat::offer_play(rules::Trick trick, std::array<rules::Cards, rules::kSeats> hands,
                           rules::Trump trump) {
    const std::scoped_lock lock(mutex());
    trick_ = std::move(trick);
    hands_ = std::move(hands);
    trump_ = trump;
    turn_end_.reset();
    request_ = Request::Play;
}

std::optional<TurnEnd> HumanSeat::take_play(bool is_time_up) {
    const std::scoped_lock lock(mutex());
    // If Play or Auto Play came first, turn_end_ is already set, so the time limit changes nothing
    // and the person's cards stand. Otherwise the computer player takes this turn and, through
    // is_auto_play_, the following ones.
    if (!turn_end_ && is_time_up) {
        request_ = Request::Nothing;
        is_auto_play_ = true;
        turn_end_ = TurnEnd{.is_time_up = true};
    }
    if (turn_end_) selection_.clear();
    return std::exchange(turn_end_, std::nullopt);
}

bool HumanSeat::is_auto_play() const {
    const std::scoped_lock lock(mutex());
    return is_auto_play_;
}

void HumanSeat::begin_tricks(rules::Trump trump) {
    const std::scoped_lock lock(mutex());
    // From here on auto_play_toggle() works and replay requests are noted for the round to take.
    is_in_tricks_ = true;
    trump_ = trump;
    replay_.reset();
}

std::optional<std::size_t> HumanSeat::take_replay() {
    const std::scoped_lock lock(mutex());
    return std::exchange(replay_, std::nullopt);
}

void HumanSeat::record_trick(const rules::Trick& trick, Score total_attack_score) {
    const std::scoped_lock lock(mutex());
    trick_history_.push_back(trick);
    total_attack_score_ = total_attack_score;
}

void HumanSeat::resume_tricks(std::vector<rules::Trick> trick_history, Score total_attack_score) {
    const std::scoped_lock lock(mutex());
    // Replaces the history instead of adding to it, so it has to come before the resumed round
    // records tricks of its own.
    trick_history_ = std::move(trick_history);
    total_attack_score_ = total_attack_score;
}

void HumanSeat::keep_snapshot(SavedRound saved) {
    const std::scoped_lock lock(mutex());
    saved_ = std::move(saved);
}

// Closes whatever was still asked and switches replays to being posted at once. The history, trump
// and last snapshot are kept, since the buttons can still ask for them.
void HumanSeat::end_round(Score total_attack_score) {
    const std::scoped_lock lock(mutex());
    request_ = Request::Nothing;
    is_in_tricks_ = false;
    is_over_ = true;
    replay_.reset();
    total_attack_score_ = total_attack_score;
}

}  // namespace quenvalor::game
