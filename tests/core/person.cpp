/*
 * Drives the controls as a person would, by chance. Each act may press a random button and then,
 * unless the person is idle, may make one reasoned choice from what the table shows. Choices read
 * the table and work on copies of the hand; select turns the chosen cards back into places and
 * presses them before the confirming button. All chance comes from one seeded generator, so the
 * order of the draws is part of the behaviour.
 */
#include "person.h"

#include <algorithm>

#include "rules/choice.h"
#include "rules/pattern.h"
#include "rules/trump.h"

namespace quenvalor::game {
namespace {

constexpr double kIdleChance = 0.2;
constexpr double kRandomPressChance = 0.05;
constexpr double kChoiceChance = 0.04;
constexpr double kFlushChance = 0.15;
// Of the choices made during the deal, so that computer players call too.
constexpr double kCallChance = 0.1;
constexpr std::size_t kMostReplayed = 4;

}  // namespace

Person::Person(Controls& controls, const RecordingTable& table, unsigned seed)
    : controls_(&controls), table_(&table), random_(seed) {
    // Drawn once, so a person stays idle or active for life. It uses random_, which must already
    // be seeded.
    is_idle_ = chance(kIdleChance);
}

bool Person::chance(double probability) {
    return std::bernoulli_distribution(probability)(random_);
}

void Person::act() {
    // Idle people press at random too; the next line only keeps them from making choices.
    if (chance(kRandomPressChance)) press_at_random();
    if (is_idle_ || !chance(kChoiceChance)) return;
    const Notice notice = table_->message.notice;
    if (table_->is_enabled(Button::Assign)) {
        choose_burial();
    } else if (table_->is_enabled(Button::Play) && !table_->hand.empty()) {
        choose_play();
    } else if (notice == Notice::AskAntiCall || chance(kCallChance)) {
        for (const rules::Suit suit :
             {rules::Suit::Spades, rules::Suit::Hearts, rules::Suit::Clubs, rules::Suit::Diamonds,
              rules::Suit::BlackJoker, rules::Suit::RedJoker}) {
            // Takes the first suit on offer in the listed order and stops, so there is at most one
            // call in an act.
            if (table_->calling_buttons[suit]) {
                controls_->calling_trump(suit);
                break;
            }
        }
    }
}

void Person::press_at_random() {
    constexpr int kActions = 8;
    switch (std::uniform_int_distribution(0, kActions - 1)(random_)) {
        case 0:
            controls_->calling_trump(
                static_cast<rules::Suit>(std::uniform_int_distribution(0, 5)(random_)));
            break;
        case 1:
        case 2:
            // Both ends are included, so up to three places past the end of the hand are pressed
            // as well.
            controls_->toggle_card_selection(
                std::uniform_int_distribution<std::size_t>(0, table_->hand.size() + 2)(random_));
            break;
        case 3: controls_->reselect_cards(); break;
        case 4: controls_->confirm_assign(); break;
        case 5: controls_->confirm_play(); break;
        case 6:
            // One press in eight times one in ten makes this 1.25% of random presses.
            if (chance(0.1)) controls_->auto_play_toggle();
            break;
        default:
            controls_->request_replay(
                std::uniform_int_distribution<std::size_t>(0, kMostReplayed)(random_));
            break;
    }
}

void Person::select(rules::CardSpan cards) {
    // Places are toggled, so a card still selected from before would be switched off instead of
    // on.
    controls_->reselect_cards();
    // Callers shuffle their copy of the hand, so positions in it mean nothing on the table and
    // must be looked up again.
    for (const std::size_t place : places_of(table_->hand, cards)) {
        controls_->toggle_card_selection(place);
    }
}

void Person::choose_burial() {
    rules::Cards hand = table_->hand;
    std::ranges::shuffle(hand, random_);
    // The minimum keeps resize from adding blank cards to a hand smaller than the bottom.
    hand.resize(std::min(hand.size(), rules::kBottomSize));
    select(hand);
    controls_->confirm_assign();
}

void Person::choose_play() {
    const rules::Trump trump{.suit = table_->trump_shown, .rank = rules::LEAD_RANK};
    rules::Cards hand = table_->hand;
    std::ranges::shuffle(hand, random_);
    rules::Cards play;
    if (!table_->trick.empty()) {
        const rules::Cards& lead = table_->trick.front().cards;
        // With a lead larger than the hand, play stays empty and the button is pressed with
        // nothing selected.
        if (lead.size() <= hand.size()) play = rules::preferred_follow(hand, lead, trump);
    } else {
        // After the shuffle the front card is a random one, so long suits are led more often. That
        // card is itself in suited, which is therefore never empty, and both ranges below are
        // valid.
        const rules::Cards suited =
            rules::get_cards_of_suit(hand, rules::get_card_suit(hand.front(), trump), trump);
        if (chance(kFlushChance)) {
            // Takes from one card to the whole suit, without regard to whether the flush will
            // stand.
            play.assign(
                suited.begin(),
                suited.begin() + std::uniform_int_distribution<std::ptrdiff_t>(
                                     1, static_cast<std::ptrdiff_t>(suited.size()))(random_));
        } else {
            const std::vector<rules::Component> choices = rules::components(suited, trump);
            play = choices.at(
                std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random_));
        }
    }
    select(play);
    controls_->confirm_play();
}

}  // namespace quenvalor::game
