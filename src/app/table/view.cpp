/*
 * Draws the game's state into the table's widgets and plays its sounds and card flights. `root`
 * looks the table up anew for each update, and drawing is skipped while there is none. The hand,
 * the selection and the bottom cards are remembered even then, so that `update_ui` can rebuild
 * them from the current metrics. Trick cards and called cards share `draw_trick`, and both bottom
 * animations share `flight`. Input goes the other way: a released card is reported to the round's
 * controls, and it moves only when `update_selection` is called.
 */
#include "app/table/view.h"

#include <algorithm>
#include <array>

#include "app/avatars.h"
#include "app/dialogs/message_popup.h"
#include "app/dialogs/records_popup.h"
#include "app/shell.h"
#include "app/table/toolbar.h"
#include "bridge/log.h"
#include "bridge/record.h"
#include "bridge/text.h"
#include "widgets/widgetry.h"

namespace quenvalor::app {
namespace {

using bridge::dp;
using bridge::Import;
using bridge::kFixedSize;
using bridge::Object;
using bridge::Point;
using bridge::Size;
using bridge::Text;
using bridge::Widget;
using game::Button;
using rules::PlayerId;

constexpr Import kGameScreen{"Quen5Code.quenvalor", "GameScreen"};
// Applied once for trick and flying cards and twice, as S * S, for the deck and the bottom cards.
// Some positions below use it on a size that is already scaled.
constexpr double S = CARD_DISPLAY_SCALE;
// A selected card stands this much higher in its slot, in dp at the first window size.
constexpr double kLift = 20;
constexpr bridge::Seconds kCardPause = 0.15s;
// Used when the bottom is laid down; a pickup takes its duration from the caller.
constexpr double kFlightTime = 2 * game::DEAL_WAIT_TIME.count();

constexpr Text kLoginReminderTitle{"Login Reminder", "登录提醒"};
constexpr Text kLoginReminder{
    "By creating a free account and logging in, \nyour game experience will be saved on the "
    "server, \nand can be synchronized across different devices.",
    "创建免费账号，登录后，\n您的游戏经验将保存在服务器，\n可在不同设备间同步。"};

Size window_size() {
    return bridge::window().size();
}

// Yields the attribute under which the table holds the button, so a renamed widget has to be
// renamed here as well.
const char* button_name(Button button) {
    switch (button) {
        case Button::Reselect: return "reselect_button";
        case Button::Assign: return "assign_button";
        case Button::Play: return "play_button";
        case Button::AutoPlay: return "auto_play_button";
        case Button::Save: return "save_button";
        case Button::Load: return "load_button";
        case Button::History: return "history_button";
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler that
    // checks switches can point out a `Button` that was added without a name.
    return "play_button";
}

// Yields the attribute of the running app that holds the loaded sound, for `play_sound` and
// `stop_sound`.
const char* sound_name(game::Sound sound) {
    switch (sound) {
        case game::Sound::DealCards: return "sound_deal_cards";
        case game::Sound::Call: return "sound_call";
        case game::Sound::AntiCall: return "sound_anti_call";
        case game::Sound::PlayCard: return "sound_play_card";
        case game::Sound::Flush: return "sound_flush";
        case game::Sound::Tractor: return "sound_tractor";
        case game::Sound::Won: return "sound_won";
        case game::Sound::Lost: return "sound_lost";
        case game::Sound::LevelUp: return "sound_level_up";
    }
    return "sound_play_card";
}

Widget seat_widget(const Widget& root, const char* list, PlayerId seat) {
    return root.get(list)[nb::int_(seat)];
}

nb::tuple card_tuple(rules::Card card) {
    return nb::make_tuple(rules::rank_text(card.rank), rules::suit_text(card.suit));
}

// `place` is the card's index in the hand at the time the row was built. Nothing is lifted here,
// and a release while no round is on is ignored.
void on_card_released(std::size_t place) {
    if (game::Controls* controls = shell().table.controls()) controls->toggle_card_selection(place);
}

void remove_flying_card(const Widget& card) {
    // The table is looked up again because it may have gone while the card was in the air.
    if (const auto root = shell().table.root()) root->call("remove_widget", card);
}

}  // namespace

// The screen's `game_app` is read on each call, so no stale root is kept between calls. An empty
// result means that there is nothing to draw on.
std::optional<Widget> TableView::root() const {
    const Object screen = kGameScreen.get().get("game_app");
    if (screen.is_none()) return std::nullopt;
    return Widget(screen.get("root"));
}

// Applies the current metrics again to what is already shown: fonts, the deck, the hand and the
// bottom cards. Trick cards are not remembered and keep their old size until they are drawn next.
void TableView::update_ui() {
    const auto table = root();
    if (!table) return;
    const double font_size = shell_.metrics.font_size;
    std::vector<Widget> texts = table->get<std::vector<Widget>>("translatable_widgets");
    for (const char* name : {"score_label_2", "message_label"})
        texts.emplace_back(table->get(name));
    for (PlayerId seat = 0; seat < rules::kSeats; ++seat) {
        for (const char* list : {"player_name_label", "player_title_label", "player_host_label"}) {
            texts.emplace_back(seat_widget(*table, list, seat));
        }
    }
    for (const Widget& widget : texts)
        widget.set("font_size", font_size);
    table->get("deck_img")
        .set("size", Size{shell_.metrics.card_width * S * S, shell_.metrics.card_height * S * S});

    // A rebuilt row keeps its cards lifted.
    const game::Selection kept = selection_;
    update_hand_display(hand_);
    update_selection(kept);
    // A hidden bottom has nothing to rebuild, and the mode is passed on unchanged, so face-down
    // cards stay face down.
    if (bottom_mode_ != game::BottomDisplay::Hidden) update_bottom_display(bottom_mode_, bottom_);
}

void TableView::update_player_local_display(PlayerId seat) {
    // Tested before the seat is used as an index, since a negative value would turn into a huge
    // one in the cast below.
    if (seat < 0 || seat >= rules::kSeats) return;
    const auto table = root();
    if (!table) return;
    const auto index = static_cast<std::size_t>(seat);
    // The name and the title come from the local player's settings and records whichever seat is
    // passed; only the avatar file depends on the seat.
    seat_widget(*table, "player_name_label", seat).set("text", shell_.settings.shown_nickname());
    show_avatar_in(seat_widget(*table, "player_img", seat), shell_.settings.avatar_files.at(index));
    seat_widget(*table, "player_title_label", seat)
        .set("text", shell_.texts.title(shell_.player_records.current_title_level));
}

void TableView::show_message(game::Message message) {
    show_text(text_of(message));
}

void TableView::show_text(const std::string& text) const {
    if (const auto table = root()) table->get("message_label").set("text", text);
}

void TableView::enable_button(Button button, bool is_enabled) {
    // Kivy's property says the opposite, hence the negation.
    if (const auto table = root()) table->get(button_name(button)).set("disabled", !is_enabled);
}

void TableView::enable_calling_button(rules::Suit suit, bool is_enabled) {
    if (const auto table = root()) {
        // The suit's numeric value is the index, so the calling buttons have to be listed in the
        // order of the `Suit` enumeration.
        table->get("calling_buttons")[nb::int_(static_cast<int>(suit))].attr("disabled") =
            !is_enabled;
    }
}

void TableView::show_auto_play(bool is_auto_play) {
    if (const auto table = root()) {
        const LanguageTexts& texts = shell_.texts;
        // The caption names the mode that a press leads to, so while the computer plays it offers
        // the manual one.
        table->get("auto_play_button")
            .set("text", is_auto_play ? texts.manual_button_text : texts.auto_button_text);
    }
}

// One overlapped row along the bottom, centred, each card in a slot of its own so that a
// selected card can stand higher without moving the others.
void TableView::update_hand_display(const rules::Cards& hand) {
    // When `update_ui` calls, `hand` refers to `hand_` itself, so `hand_` must not be cleared
    // before this line. It is stored ahead of the table check so that a later `update_ui` can draw
    // it.
    hand_ = hand;
    // The selection holds places in the old hand, which mean nothing for the new one.
    selection_.clear();
    const auto table = root();
    if (!table) return;
    const Widget hand_layout = table->get("hand_layout");
    hand_layout.clear();
    // Also guards the width below, where `hand.size() - 1` would wrap round to a huge number for
    // an empty hand.
    if (hand.empty()) return;

    const TableMetrics& metrics = shell_.metrics;
    const auto [width, height] = window_size();
    const double step = metrics.overlap_step_width;
    // Each card but the last shows only one step of its width. Five cards with a step of 20 and a
    // width of 80 take 4 * 20 + 80 = 160, and in a window 1000 wide the row starts at 0.5 * (1000
    // - 160) = 420.
    const double total_width = static_cast<double>(hand.size() - 1) * step + metrics.card_width;
    const Point row{0.5 * (width - total_width), shell_.machine.is_mobile ? 0 : 0.01 * height};
    const Size card_size{metrics.card_width, metrics.card_height};

    // Looked up and made once for the whole row, which is redrawn after every play.
    const Object image_button = widgets::ImageButton.get();
    const Object slot_class = kivy::RelativeLayout.get();
    const Object fixed_size = nb::cast(kFixedSize);
    const Object whole_slot = nb::cast(bridge::Hint{1, 1});
    const Object slot_size = nb::cast(card_size);
    const Object fill = nb::str("fill");
    const Widget container =
        kivy::FloatLayout("size_hint"_a = fixed_size,
                          "size"_a = Size{total_width, metrics.card_height}, "pos"_a = row);
    for (std::size_t place = 0; place < hand.size(); ++place) {
        const Widget button =
            image_button("source"_a = shell_.assets.card(hand[place]), "size_hint"_a = whole_slot,
                         "fit_mode"_a = fill, "hover_enabled"_a = false);
        button.set("card", card_tuple(hand[place]));
        // The place is bound to the button, which is why the row is built anew for a new hand.
        button.debounced(kCardPause, on_card_released, place);
        // A FloatLayout does not shift its children by its own position, so the row's origin has
        // to be added for each slot. Inside a slot, a RelativeLayout, positions start from zero
        // again.
        const Point slot_pos{row.x + static_cast<double>(place) * step, row.y};
        container.add(
            Widget(slot_class("size_hint"_a = fixed_size, "size"_a = slot_size, "pos"_a = slot_pos))
                .add(button));
    }
    hand_layout.add(container);
}

// Takes the complete selection, not a change to it: cards that are not listed are put back down.
void TableView::update_selection(const game::Selection& selected_cards) {
    selection_ = selected_cards;
    const auto table = root();
    if (!table) return;
    const std::vector<Widget> rows = Widget(table->get("hand_layout")).children();
    if (rows.empty()) return;
    // The index of a slot is used as the place in the hand, so the slots have to come in the order
    // of the cards.
    const std::vector<Widget> slots = rows.front().children();
    // The lift grows with the window: at a `scale_y` of 1.5 it is 30 dp.
    const double lift = dp(kLift * shell_.metrics.scale_y);
    for (std::size_t place = 0; place < slots.size(); ++place) {
        const bool is_selected = std::ranges::find(selection_, place) != selection_.end();
        const Widget button = slots[place].children().front();
        button.set("pos", Point{0, is_selected ? lift : 0});
    }
}

void TableView::update_bottom_display(game::BottomDisplay show_bottom, const rules::Cards& cards) {
    // Mode and cards are remembered before the table check, so `update_ui` can show them once
    // there is a table.
    bottom_mode_ = show_bottom;
    bottom_ = cards;
    const auto table = root();
    if (!table) return;
    const Widget box = table->get("bottom_card_box");
    box.clear();
    if (show_bottom == game::BottomDisplay::Hidden) return;

    const TableMetrics& metrics = shell_.metrics;
    const auto [width, height] = window_size();
    const Size card{metrics.card_width * S * S, metrics.card_height * S * S};
    // Kivy's y grows upwards, so the negative value on a mobile device puts the cards lower, by
    // half a scaled step, while elsewhere they are raised by a whole one.
    const double rise = shell_.machine.is_mobile ? -metrics.overlap_step_height * 0.5 * S
                                                 : metrics.overlap_step_height * S;
    const double y = 0.5 * height + metrics.card_height * (1 - S) + rise;
    const auto picture = [&](const std::string& source, Point pos) {
        return kivy::Image("source"_a = source, "size_hint"_a = kFixedSize, "size"_a = card,
                           "fit_mode"_a = "contain", "pos"_a = pos);
    };

    // A single card back stands for the whole bottom, and `cards` is not looked at, so the widgets
    // give away neither the faces nor the number.
    if (show_bottom == game::BottomDisplay::FaceDown) {
        box.add(kivy::FloatLayout("size_hint"_a = kFixedSize, "size"_a = card)
                    .add(picture(shell_.assets.card_back, {0.44 * width, y})));
        return;
    }
    if (cards.empty()) return;
    const double step = metrics.overlap_step_width * S;
    const double total_width = static_cast<double>(cards.size() - 1) * step + card.width;
    // The factor 0.48 sets the row a little left of the centre: with a window of 1000 and a row of
    // 200 it starts at 384, where 400 would be centred.
    const double x = (width - total_width) * 0.48;
    const Widget holder =
        kivy::FloatLayout("size_hint"_a = kFixedSize, "size"_a = Size{total_width, card.height});
    for (std::size_t i = 0; i < cards.size(); ++i) {
        holder.add(picture(shell_.assets.card(cards[i]), {x + static_cast<double>(i) * step, y}));
    }
    box.add(holder);
}

void TableView::update_trick_display(PlayerId seat, const rules::Cards& cards) {
    draw_trick(seat, cards, Face::Up);
}

// Uses the seat's trick box, so the called card replaces whatever lay there. A pair is the same
// card drawn twice with the usual overlap.
void TableView::show_called_card(PlayerId seat, rules::Card card, game::CardStatus status) {
    using game::CardStatus;
    switch (status) {
        case CardStatus::FaceDown: draw_trick(seat, {card}, Face::Down); break;
        case CardStatus::FaceUp: draw_trick(seat, {card}, Face::Up); break;
        case CardStatus::Pair: draw_trick(seat, {card, card}, Face::Up); break;
    }
}

// Seats 0 and 2 show a row, seats 1 and 3 a column, each beside the middle of the table.
void TableView::draw_trick(PlayerId seat, const rules::Cards& cards, Face face) const {
    if (seat < 0 || seat >= rules::kSeats) {
        bridge::root_log.error("Invalid player id: {}. Cannot update trick display.", seat);
        return;
    }
    const auto table = root();
    if (!table) return;

    const TableMetrics& metrics = shell_.metrics;
    const auto [width, height] = window_size();
    const Size card{metrics.card_width * S, metrics.card_height * S};
    // The number of overlaps, with the empty case apart because `size() - 1` would wrap round. No
    // cards means an empty container, so the call then just clears the seat's box.
    const double count = static_cast<double>(cards.empty() ? 0 : cards.size() - 1);
    const bool is_row = seat % 2 == 0;
    const double total_width = count * metrics.overlap_step_width * S + card.width;
    const double total_height = count * metrics.overlap_step_height * S + card.height;

    Point origin;
    Point step;
    if (is_row) {
        // The row is centred and then moved left by half a card: with a window of 1000, a row of
        // 200 and a card of 80 it starts at 400 - 40 = 360.
        origin.x = (width - total_width) * 0.5 - card.width * 0.5;
        // Seat 0 is placed from the middle of the window, seat 2 downwards from the top, below the
        // bar and by the height of its own trick box.
        origin.y = seat == 0 ? height * 0.5 - card.height * S
                             : height - table->get("top_bar").get<double>("height") -
                                   table->get("player2_trick_box").get<double>("height") -
                                   metrics.overlap_step_height * 0.5 * S;
        step = {metrics.overlap_step_width * S, 0};
    } else {
        const double middle = table->get("bottom_card_box").get<double>("width");
        // Seat 1 lies right of the bottom card box and seat 3 left of it. With a window of 1000
        // and a box of 200, seat 1 starts at x = 600 and seat 3 at 320 less the card's width times
        // S.
        origin.x = seat == 1 ? (width + middle) * 0.5 : (width - middle) * 0.4 - card.width * S;
        origin.y = (height + total_height) * 0.5 - height * 0.03;
        // The origin belongs to the first, topmost card, and the step is negative because y grows
        // upwards and later cards go below it.
        step = {0, -metrics.overlap_step_height * S};
    }

    const Widget container = kivy::FloatLayout(
        "size_hint"_a = kFixedSize,
        "size"_a = is_row ? Size{total_width, card.height} : Size{card.width, total_height});
    const bool is_face_up = face == Face::Up;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const auto at = static_cast<double>(i);
        const Widget picture = kivy::Image(
            "source"_a = is_face_up ? shell_.assets.card(cards[i]) : shell_.assets.card_back,
            "size"_a = card, "size_hint"_a = kFixedSize, "fit_mode"_a = "contain",
            "pos"_a = Point{origin.x + at * step.x, origin.y + at * step.y});
        // A card lying face down keeps its secret from whatever walks the widgets, too.
        if (is_face_up) picture.set("card", card_tuple(cards[i]));
        container.add(picture);
    }
    const Widget box = seat_widget(*table, "player_trick_box", seat);
    box.clear();
    box.add(container);
}

void TableView::clear_trick_display() {
    const auto table = root();
    if (!table) return;
    for (PlayerId seat = 0; seat < rules::kSeats; ++seat) {
        seat_widget(*table, "player_trick_box", seat).clear();
    }
}

// Resets more than the host labels: the seat marks and scores, five buttons, the auto-play
// caption, both suit icons, the message and the total score. The reselect, load and calling
// buttons are left as they are.
void TableView::clear_host_label() {
    const auto table = root();
    if (!table) return;
    for (PlayerId seat = 0; seat < rules::kSeats; ++seat) {
        seat_widget(*table, "player_host_label", seat).set("text", "");
    }
    for (const Button button :
         {Button::Play, Button::Save, Button::History, Button::Assign, Button::AutoPlay}) {
        enable_button(button, false);
    }
    show_auto_play(false);
    for (const char* name : {"called_img", "trump_img"}) {
        // No suit selects the neutral icon. This is the way back to it, since
        // `update_trump_display` ignores an empty suit.
        table->get(name).set("source", shell_.assets.suit_icon(std::nullopt));
    }
    table->get("message_label").set("text", "");
    table->get("score_label_2").set("text", "");
}

void TableView::mark_seat(PlayerId seat, game::SeatMark mark) {
    const auto table = root();
    if (!table || seat < 0 || seat >= rules::kSeats) return;
    const LanguageTexts& texts = shell_.texts;
    // Any mark other than `Host` and `Partner` gets the second partner text.
    const std::string& text = mark == game::SeatMark::Host      ? texts.player_host_text
                              : mark == game::SeatMark::Partner ? texts.player_partner_text_1
                                                                : texts.player_partner_text_2;
    seat_widget(*table, "player_host_label", seat).set("text", text);
}

void TableView::update_player_score(const game::SeatScores& scores, PlayerId host_player,
                                    bool clear_score) {
    const auto table = root();
    if (!table) return;
    for (PlayerId seat = 0; seat < rules::kSeats; ++seat) {
        // Scores share the label with the seat marks, so the host's seat is passed over to keep
        // its mark. With seat 2 as host, seats 0, 1 and 3 are written, replacing any mark they
        // show.
        if (seat == host_player) continue;
        const auto index = static_cast<std::size_t>(seat);
        seat_widget(*table, "player_host_label", seat)
            .set("text", clear_score ? std::string() : std::to_string(scores.at(index)));
    }
}

void TableView::update_score_display(game::Score total_attack_score) {
    if (const auto table = root()) {
        table->get("score_label_2").set("text", std::to_string(total_attack_score));
    }
}

// An empty suit means no change, not no suit, so either icon can be updated without touching the
// other.
void TableView::update_trump_display(std::optional<rules::Suit> called_suit,
                                     std::optional<rules::Suit> trump_suit) {
    const auto table = root();
    if (!table) return;
    if (called_suit) table->get("called_img").set("source", shell_.assets.suit_icon(called_suit));
    if (trump_suit) table->get("trump_img").set("source", shell_.assets.suit_icon(trump_suit));
}

// Where a flying card starts or ends: its lower left corner, beside the seat's picture.
Point TableView::seat_point(const Widget& root, PlayerId seat) const {
    const TableMetrics& metrics = shell_.metrics;
    const double w = metrics.card_width * S;
    const double h = metrics.card_height * S;
    // Seat 0 does not use a picture: its cards start on top of the bottom bar, in line with the
    // centre point.
    if (seat == 0) return {centre_point().x, root.get("bottom_bar").get<double>("height")};
    const Point picture = Widget(root.get(bridge::fill("player{}_img", seat).c_str())).pos();
    switch (seat) {
        case 1: return {picture.x - w * S, picture.y + h * S};
        case 2: return {picture.x + w * S, picture.y - h * S};
        // Stands for seat 3, as the callers have already turned away seats out of range.
        default: return {picture.x + w * S, picture.y + h * S};
    }
}

// Also a lower left corner, shifted from the true middle. With a window of 1000 by 600 and a
// scaled card of 80 by 120 it is (420, 360).
Point TableView::centre_point() const {
    const auto [width, height] = window_size();
    const TableMetrics& metrics = shell_.metrics;
    return {0.5 * width - metrics.card_width * S, 0.5 * height + 0.5 * metrics.card_height * S};
}

// Adds a face-down card to the table's root for the flight alone. The card is an extra widget, so
// the hand and the bottom box are not touched.
void TableView::flight(Point from, Point to, double duration, const char* easing) {
    const auto table = root();
    if (!table) return;
    const TableMetrics& metrics = shell_.metrics;
    const Widget card =
        kivy::Image("source"_a = shell_.assets.card_back, "size_hint"_a = kFixedSize,
                    "size"_a = Size{metrics.card_width * S, metrics.card_height * S},
                    "fit_mode"_a = "contain", "pos"_a = from);
    table->add(card);
    const Widget animation =
        kivy::Animation("x"_a = to.x, "y"_a = to.y, "duration"_a = duration, "t"_a = easing);
    animation.call("start", card);
    // Without this each flight would leave its card on the table. Binding after the start is early
    // enough, since Kivy advances an animation from its clock and not within `start`.
    animation.on("on_complete", remove_flying_card, card);
}

void TableView::animate_pickup_bottom(PlayerId seat, game::Seconds duration, game::Easing t_mode) {
    const auto table = root();
    if (!table || seat < 0 || seat >= rules::kSeats) return;
    // The card is drawn from the centre to the seat; any easing other than `Linear` becomes
    // "in_back".
    flight(centre_point(), seat_point(*table, seat), duration.count(),
           t_mode == game::Easing::Linear ? "linear" : "in_back");
}

void TableView::animate_assign_bottom(PlayerId seat) {
    const auto table = root();
    if (!table || seat < 0 || seat >= rules::kSeats) return;
    flight(seat_point(*table, seat), centre_point(), kFlightTime, "out_back");
}

void TableView::play_sound(game::Sound sound) {
    if (!shell_.settings.sound_effect_on) return;
    const Object app = kivy::App.call("get_running_app");
    // A sound that the app does not have, or holds as None, is passed over in silence, so missing
    // audio never stops the game.
    if (app.is_none() || !app.has(sound_name(sound))) return;
    const Object loaded = app.get(sound_name(sound));
    if (loaded.is_none()) return;
    // Only the dealing sound repeats, and it goes on until `stop_sound` is called for it.
    loaded.set("loop", sound == game::Sound::DealCards);
    loaded.call("play");
}

// Does not look at the sound setting, so a repeating sound can still be stopped after the player
// has switched effects off.
void TableView::stop_sound(game::Sound sound) {
    const Object app = kivy::App.call("get_running_app");
    if (app.is_none() || !app.has(sound_name(sound))) return;
    const Object loaded = app.get(sound_name(sound));
    if (!loaded.is_none()) loaded.call("stop");
}

void TableView::open_records_popup(bool is_in_winning_team, const game::PlayerRecords& records) {
    if (const auto table = root()) {
        // The `app::` picks the free function, since the member of the same name hides it here.
        app::open_records_popup(shell_, *table, is_in_winning_team, records);
    }
}

void TableView::update_records_popup(game::Promotion promotion,
                                     const game::PlayerRecords& records) {
    if (const auto table = root()) app::update_records_popup(shell_, *table, promotion, records);
}

void TableView::show_celebration(game::Celebration celebration, bool is_shown) {
    if (const auto table = root()) app::show_celebration(*table, celebration, is_shown);
}

// What the log-in button does.
void TableView::open_login_popup() {
    toolbar::open_login_popup();
}

void TableView::open_login_reminder() {
    open_warning_popup(shell_.text(kLoginReminderTitle), shell_.text(kLoginReminder), true);
}

void TableView::log(game::LogLevel level, const std::string& line, std::source_location where) {
    constexpr std::array kLevels{bridge::Level::Debug, bridge::Level::Info, bridge::Level::Warning,
                                 bridge::Level::Error};
    // The level's numeric value is the index, so `kLevels` has to follow the order of `LogLevel`;
    // `at` throws for a value beyond the four. `where` is handed on so that the entry names the
    // place that logged it and not this line.
    bridge::root_log.write(kLevels.at(static_cast<std::size_t>(level)), line, where);
}

void TableView::log_message(game::LogLevel level, game::Message message,
                            std::source_location where) {
    log(level, text_of(message), where);
}

}  // namespace quenvalor::app
