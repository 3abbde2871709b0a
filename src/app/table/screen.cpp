// The table, from the top edge down: the called-suit, trump and score boxes, the top seat and the
// toolbar; the left seat, the bottom and the right seat; the four trick boxes; the message line;
// the calling buttons with the four round buttons; and the hand beside the human's seat. The
// widgets of the records popup are made here too, unplaced, for that popup to show.

#include "app/table/screen.h"

#include <array>

#include "app/avatars.h"
#include "app/shell.h"
#include "app/table/toolbar.h"
#include "bridge/classes.h"
#include "bridge/record.h"
#include "widgets/widgetry.h"

namespace quenvalor::app {
namespace {

using bridge::dp;
using bridge::Hint;
using bridge::Import;
using bridge::kFixed;
using bridge::kFixedSize;
using bridge::Object;
using bridge::Point;
using bridge::Size;
using bridge::Widget;

// These constants hold just the names of the two classes, which define_table_classes makes further
// down; the lookup comes when they are used.
constexpr Import kSinglePlayerScreen{"Quen5Code.quenvalor", "SinglePlayerScreen"};
constexpr Import kGameScreen{"Quen5Code.quenvalor", "GameScreen"};
constexpr double kGapShare = 0.01;  // Of the window's smaller side.
constexpr double kAnimationSide = 300;
constexpr std::size_t kTranslatable = 15;

// A Kivy pos_hint that puts the middle of a widget at the given shares of its parent, by default
// at the parent's own middle.
nb::dict centred(double x = 0.5, double y = 0.5) {
    return bridge::record("center_x"_a = x, "center_y"_a = y);
}

// What every part of the tree is built with.
struct Builder {
    const Shell& shell;
    // The game screen. The parts are hung on it as attributes while they are built, which is how
    // other code finds them by name.
    Widget root;
    // In pixels: 6 for a window of 800 by 600. It separates widgets and, in grids, also surrounds
    // them.
    double gap;

    [[nodiscard]] double font() const { return shell.metrics.font_size; }
    [[nodiscard]] const Theme& theme() const { return shell.theme(); }

    // An empty label: it shows nothing but takes its share of a row or column, which pushes its
    // neighbours apart.
    [[nodiscard]] Widget spacer(Hint size) const {
        return kivy::Label("text"_a = "", "size_hint"_a = size);
    }

    [[nodiscard]] Widget column(Hint size) const {
        return kivy::BoxLayout("orientation"_a = "vertical", "size_hint"_a = size,
                               "spacing"_a = gap);
    }

    [[nodiscard]] Widget grid(int cols, int rows) const {
        const Widget grid = kivy::GridLayout("cols"_a = cols, "padding"_a = gap, "spacing"_a = gap);
        // With the row count set too, Kivy raises an error when more children than cols times rows
        // are added. Zero leaves the rows open, and the grid adds them as it needs.
        if (rows > 0) grid.set("rows", rows);
        return grid;
    }

    // A status box: a caption on a plate above a picture or a value.
    Widget status_box(const char* name, const std::string& caption, const char* label_name,
                      const Widget& below) const {
        const Widget label =
            widgets::RoundedLabel("text"_a = caption, "font_size"_a = font(),
                                  "size_hint"_a = Hint{1, 0.5}, "color"_a = theme().bn_text_color);
        label.call("set_bg_color", theme().button_bg);
        root.set(label_name, label);
        const Widget box = column({0.06, 1}).add({label, below});
        root.set(name, box);
        return box;
    }

    Widget status_picture(const char* name) const {
        // Starts with the empty picture, so the box keeps its place on the bar until there is a
        // suit to show.
        const Widget picture =
            kivy::Image("source"_a = shell.assets.empty_image, "size_hint"_a = Hint{1, 0.5},
                        "fit_mode"_a = "contain", "pos_hint"_a = centred());
        root.set(name, picture);
        return picture;
    }

    // `colour_after` sets the text colour through the button, which also keeps it when disabled.
    Widget button(const char* name, const std::string& caption, Hint size, bool colour_after,
                  bool disabled, const Object& handler, bridge::Seconds pause) const {
        const Widget button = widgets::RoundedButton("text"_a = caption, "size_hint"_a = size,
                                                     "font_size"_a = font());
        if (colour_after) {
            button.call("set_text_color", theme().bn_text_color);
        } else {
            button.set("color", theme().bn_text_color);
        }
        button.call("set_bg_color", theme().button_bg);
        button.set("disabled", disabled);
        // The pause is set button by button, from half a second for the round buttons to ten
        // seconds for starting or loading a game.
        button.debounced(pause, handler);
        root.set(name, button);
        return button;
    }

    Widget toolbar_box(const char* name, double width, const Widget& upper,
                       const Widget& lower) const {
        const Widget box = column({width, 1}).add({upper, lower});
        root.set(name, box);
        return box;
    }

    // Makes one line of a seat's text and files it twice: for seat 2 and the kind "title" it is
    // root.player2_title_label and also entry 2 of the list root.player_title_label.
    Widget seat_label(rules::PlayerId seat, const char* kind, const char* list,
                      const std::string& text, const char* halign, double centre_x) const {
        const Widget label =
            kivy::Label("text"_a = text, "font_size"_a = font(), "size_hint"_a = Hint{1, 0.3},
                        "halign"_a = halign, "pos_hint"_a = centred(centre_x),
                        "color"_a = theme().window_text_color);
        // Kivy aligns text within text_size, so without this the halign would have no visible
        // effect on a single line.
        label.text_within_size();
        root.set(bridge::fill("player{}_{}_label", seat, kind).c_str(), label);
        root.get(list)[nb::int_(seat)] = label;
        return label;
    }

    // How the four seats differ: their shares of the row and of their own box, the alignment of
    // the texts and the side the picture is on.
    struct SeatLayout {
        Hint box;
        Hint info;
        const char* halign;
        double centre_x;
        // Set for the left seat, whose picture then stands next to the table's middle, as that of
        // the right seat does without it.
        bool info_first;
    };

    Widget seat(rules::PlayerId seat, const SeatLayout& layout, const std::string& name,
                const std::string& title) const {
        const auto index = static_cast<std::size_t>(seat);
        const Widget box =
            kivy::BoxLayout("orientation"_a = "horizontal", "size_hint"_a = layout.box);
        box.set("pos_hint", centred());
        // Kivy's AsyncImage loads in the background, so a slow picture for the human's seat does
        // not hold up the screen; the other three seats use the plain Image.
        const bridge::WidgetClass& kind = seat == 0 ? kivy::AsyncImage : kivy::Image;
        const Widget picture = kind("size_hint"_a = Hint{0.5, 1}, "fit_mode"_a = "contain");
        // The seat's number picks the file, and at() throws for one outside the list before
        // anything is registered.
        show_avatar_in(picture, shell.settings.avatar_files.at(index));
        const Widget info =
            kivy::GridLayout("cols"_a = 1, "spacing"_a = 0, "size_hint"_a = layout.info);
        info.set("pos_hint", centred());
        // One line: a name wider than the seat ends in "..." ("Alexandra ..." at 800 by 600),
        // where wrapping it in a label one line high showed only its last piece ("poulou").
        const Widget nickname =
            seat_label(seat, "nickname", "player_name_label", name, layout.halign, layout.centre_x)
                .with("shorten"_a = true, "shorten_from"_a = "right");
        // The three labels at 0.3 and the two spacers at 0.05 add up to the whole height. They
        // appear in this order from the top: name, title, host mark.
        info.add({
            spacer({1, 0.05}),
            nickname,
            seat_label(seat, "title", "player_title_label", title, layout.halign, layout.centre_x),
            seat_label(seat, "host", "player_host_label", "", layout.halign, layout.centre_x),
            spacer({1, 0.05}),
        });
        root.get("player_img")[nb::int_(seat)] = picture;
        root.set(bridge::fill("player{}_img", seat).c_str(), picture);
        root.set(bridge::fill("player{}_info_box", seat).c_str(), info);
        root.set(bridge::fill("player{}_box", seat).c_str(), box);
        if (layout.info_first) return box.add({info, picture});
        return box.add({picture, info});
    }

    // A FloatLayout does not line its children up, so the cards of a play can overlap. Like the
    // labels of a seat, the box needs its list on the root beforehand.
    Widget trick_box(rules::PlayerId seat, Hint size, const nb::dict& position) const {
        const Widget box = kivy::FloatLayout("size_hint"_a = size);
        box.set("pos_hint", position);
        root.get("player_trick_box")[nb::int_(seat)] = box;
        root.set(bridge::fill("player{}_trick_box", seat).c_str(), box);
        return box;
    }
};

// None of these widgets gets a parent here; the attributes on the root keep them alive until the
// popup takes them.
void build_records_widgets(const Builder& b) {
    const Shell& shell = b.shell;
    const auto titles = shell.texts.player_level_titles.size();
    // The pictures are numbered from 1 and the titles from 0, so level 0 shows title_belt_1.png
    // and a level beyond the titles shows the last belt.
    const auto belt = title_level_in_range(shell.player_records.current_title_level, titles) + 1;
    // Width and height follow the window separately: at twice the first width and the same height
    // the animation is 600 by 300 dp, and the fit mode "fill" stretches it to that.
    const Size animation{dp(kAnimationSide * shell.metrics.scale_x),
                         dp(kAnimationSide * shell.metrics.scale_y)};
    const auto animated = [&](const char* file) {
        // Kivy heeds the given size only when the size hint is off, and it plays the pictures
        // inside a zip file as frames.
        return kivy::Image("source"_a = shell.assets.image(file), "size_hint"_a = kFixedSize,
                           "size"_a = animation, "fit_mode"_a = "fill");
    };
    b.root.with(
        "level_star"_a = kivy::Image("source"_a = shell.assets.image("level_star.png"),
                                     "fit_mode"_a = "contain"),
        "title_belt"_a =
            kivy::Image("source"_a = shell.assets.image(bridge::fill("title_belt_{}.png", belt)),
                        "fit_mode"_a = "contain"),
        "level_up_img"_a = animated("level_up.zip"), "title_up_img"_a = animated("title_up.zip"),
        "exp_progress_bar"_a = widgets::LabeledProgressBar());
    for (const char* name : {"level_value_label", "title_value_label", "win_value_label",
                             "lose_value_label", "best_value_label", "worst_value_label"}) {
        b.root.set(name, widgets::RoundedLabel());
    }
}

Widget build_top_bar(const Builder& b) {
    const Shell& shell = b.shell;
    const Captions& captions = shell.texts.captions;
    const LanguageTexts& texts = shell.texts;
    // Without a login the load and dashboard buttons start disabled, and the login button offers
    // to log in rather than out.
    const bool logged_in = shell.session.is_logged_in;
    const Widget score_value =
        kivy::Label("text"_a = "", "font_size"_a = b.font(), "size_hint"_a = Hint{1, 0.5},
                    "pos_hint"_a = centred(), "color"_a = b.theme().window_text_color);
    b.root.set("score_label_2", score_value);

    // Ten columns in one row hold exactly the ten children added below; an eleventh needs a larger
    // count here.
    const Widget top_bar = b.grid(10, 1);
    top_bar.with("size_hint"_a = Hint{1, 0.15}, "pos_hint"_a = bridge::record("top"_a = 1));
    const Hint half{1, 0.45};
    top_bar.add({
        b.status_box("called_box", captions.call_label_text, "called_label",
                     b.status_picture("called_img")),
        b.status_box("trump_box", captions.trump_label_text, "trump_label",
                     b.status_picture("trump_img")),
        b.status_box("score_box", captions.score_label_text, "score_label", score_value),
        b.spacer({0.25, 1}),
        b.seat(2, {{0.2, 1}, {0.5, 0.8}, "left", 0.5, false}, texts.player_name_text + "2", ""),
        b.spacer({kFixed, 1}),
        b.toolbar_box("new_box", 0.075,
                      b.button("new_button", captions.new_button_text, half, false, false,
                               toolbar::handler(toolbar::start_new_game), 10s),
                      b.button("load_button", captions.load_button_text, half, false, !logged_in,
                               toolbar::handler(toolbar::load_game), 10s)),
        b.toolbar_box("save_box", 0.075,
                      b.button("save_button", captions.save_button_text, half, true, true,
                               toolbar::handler(toolbar::save_game_state_local), 2s),
                      b.button("settings_button", captions.settings_button_text, half, false, false,
                               toolbar::handler(toolbar::open_settings_popup), 2s)),
        b.toolbar_box("history_box", 0.1,
                      b.button("history_button", texts.history_button_text, half, true, true,
                               toolbar::handler(toolbar::show_trick_history), 5s),
                      b.button("language_button", captions.language_button_text, half, false, false,
                               toolbar::handler(toolbar::change_gui_language), 3s)),
        b.toolbar_box(
            "login_box", 0.1,
            b.button("login_button", logged_in ? texts.logout_button_text : texts.login_button_text,
                     half, false, false, toolbar::handler(toolbar::open_login_popup), 5s),
            b.button("dashboard_button", captions.dashboard_button_text, half, false, !logged_in,
                     toolbar::handler(toolbar::initialize_dashboard), 5s)),
    });
    b.root.set("top_bar", top_bar);
    return top_bar;
}

Widget build_middle(const Builder& b) {
    const Shell& shell = b.shell;
    const TableMetrics& metrics = shell.metrics;
    const auto [width, height] = bridge::window().size();
    const Size deck{metrics.card_width * CARD_DISPLAY_SCALE,
                    metrics.card_height * CARD_DISPLAY_SCALE};
    const Widget deck_img =
        kivy::Image("source"_a = shell.assets.card_back, "size_hint"_a = kFixedSize,
                    "size"_a = deck, "fit_mode"_a = "contain");
    // Absolute pixels, since a FloatLayout does not shift its children. The deck's right edge lies
    // on the window's centre line: in a window of 800 by 600 with a deck of 52 by 80 the position
    // is (348, 332).
    deck_img.set("pos", Point{0.5 * width - deck.width,
                              0.5 * height + deck.height * CARD_DISPLAY_SCALE / 2});
    const Widget bottom_card_box = kivy::FloatLayout("size_hint"_a = Hint{0.3, 1});
    bottom_card_box.set("pos_hint", centred());
    bottom_card_box.add(deck_img);
    b.root.with("deck_img"_a = deck_img, "bottom_card_box"_a = bottom_card_box);

    const std::string& name = shell.texts.player_name_text;
    const Widget table_layout = b.grid(7, 0);
    table_layout.set("size_hint", Hint{1, 0.45});
    // From 0.4 up by 0.45 the row ends at 0.85, where the top bar's 0.15 begins, so a change to
    // one height needs a change to the other.
    table_layout.set("pos_hint", bridge::record("x"_a = 0, "y"_a = 0.4));
    return table_layout.add({
        b.spacer({0.02, 1}),
        b.seat(3, {{0.2, 0.8}, {0.5, 0.3}, "right", 0.4, true}, name + "3", ""),
        b.trick_box(3, {0.1, 1}, centred()),
        bottom_card_box,
        b.trick_box(1, {0.1, 1}, centred()),
        b.seat(1, {{0.22, 0.8}, {0.5, 0.3}, "left", 0.6, false}, name + "1", ""),
        b.spacer({0.05, 1}),
    });
}

Widget build_message_bar(const Builder& b) {
    const Notices& notices = b.shell.notices;
    const Widget bar = b.grid(3, 1);
    // The height has no share of the window, so a taller window moves the bar up but does not
    // stretch it.
    bar.with("size_hint"_a = Hint{1, kFixed},
             "pos_hint"_a = bridge::record("center_x"_a = 0.5, "y"_a = 0.295));
    const auto place = [](const Widget& widget, double share) {
        return widget.with("size_hint"_a = Hint{share, 1},
                           "pos_hint"_a = bridge::record("center_x"_a = 0.5, "y"_a = 0.5));
    };
    // Makes a new label on each call, as a Kivy widget can have just one parent.
    const auto side = [&] { return kivy::Label("text"_a = "", "font_size"_a = b.font()); };
    // A notice about the app's version hides one about an award; with neither, the line starts
    // empty.
    const Widget message = kivy::Label(
        "text"_a =
            notices.app_version_msg.empty() ? notices.exp_award_msg : notices.app_version_msg,
        "font_size"_a = b.font(), "bold"_a = true, "color"_a = b.theme().window_text_color);
    b.root.set("message_label", message);
    b.root.set("message_bar", bar);
    return bar.add({place(side(), 0.3), place(message, 0.4), place(side(), 0.3)});
}

Widget build_calling_row(const Builder& b) {
    const Shell& shell = b.shell;
    const Captions& captions = shell.texts.captions;
    const Widget row = b.grid(10, 1);
    row.with("size_hint"_a = Hint{0.6, 0.06},
             "pos_hint"_a = bridge::record("center_x"_a = 0.5, "y"_a = 0.25));
    nb::list calling_buttons;
    // This is also the order in calling_buttons: spades are entry 0, the black joker is 4 and the
    // red joker 5. A change here moves the places for code that looks a button up by index.
    for (const rules::Suit suit :
         {rules::Suit::Spades, rules::Suit::Hearts, rules::Suit::Clubs, rules::Suit::Diamonds,
          rules::Suit::BlackJoker, rules::Suit::RedJoker}) {
        const Widget button = widgets::ImageButton("source"_a = shell.assets.suit_icon(suit),
                                                   "size_hint"_a = Hint{0.06, 1});
        button.set("disabled", true);
        // The suit is bound here, so one handler serves all six buttons.
        button.debounced(0.5s, toolbar::calling_trump, suit);
        calling_buttons.append(button);
        row.add(button);
    }
    b.root.set("calling_buttons", calling_buttons);
    row.add({
        b.button("reselect_button", captions.reselect_button_text, {0.2, 1}, true, true,
                 toolbar::handler(toolbar::reselect_cards), 0.5s),
        b.button("assign_button", captions.assign_button_text, {0.2, 1}, true, true,
                 toolbar::handler(toolbar::confirm_assign), 0.5s),
        b.button("play_button", captions.play_button_text, {0.2, 1}, true, true,
                 toolbar::handler(toolbar::confirm_play), 0.5s),
        b.button("auto_play_button", shell.texts.auto_button_text, {0.25, 1}, true, true,
                 toolbar::handler(toolbar::auto_play_toggle), 0.5s),
    });
    b.root.set("calling_layout", row);
    return row;
}

Widget build_bottom_bar(const Builder& b) {
    const Shell& shell = b.shell;
    // Kivy divides the row by the ratio of the hints, here 0.75, 0.35 and 0.25, so the hand gets
    // 0.75 / 1.35, about 56 percent of the width that the gaps leave.
    const Widget bar = b.grid(4, 0);
    bar.set("size_hint", Hint{1, 0.2});
    // A centre at 0.1 with a height of 0.2 puts the bar's lower edge on that of the window.
    bar.set("pos_hint", centred(0.5, 0.1));
    const Widget hand_layout = kivy::FloatLayout("size_hint"_a = Hint{0.75, 1});
    hand_layout.set("pos_hint", centred());
    b.root.with("hand_layout"_a = hand_layout, "bottom_bar"_a = bar);
    return bar.add({
        hand_layout,
        b.spacer({0.35, 1}),
        b.seat(0, {{0.25, 1}, {0.5, 0.8}, "left", 0.5, false}, shell.settings.shown_nickname(),
               shell.texts.title(shell.player_records.current_title_level)),
    });
}

void init_single_player_screen(const Widget& self, const nb::kwargs& kwargs) {
    // The base class has to be set up first, as a Kivy widget is ready for attributes and children
    // once its own __init__ has run.
    kSinglePlayerScreen.super(self).attr("__init__")(**kwargs);
    const Shell& shell = app::shell();
    const auto [width, height] = bridge::window().size();
    const Builder b{shell, kGameScreen(), kGapShare * std::min(width, height)};
    self.set("root", b.root);

    build_records_widgets(b);
    for (const char* list : {"player_img", "player_name_label", "player_title_label",
                             "player_host_label", "player_trick_box"}) {
        // A new list for each name, with a place for each of the seats 0 to 3. The seats and trick
        // boxes built below write into these places, and a missing one would raise an IndexError.
        b.root.set(list, nb::list(nb::make_tuple(nb::none(), nb::none(), nb::none(), nb::none())));
    }
    // Kivy draws later children over earlier ones. The top trick box spans 0.82 to 0.98 of the
    // height, so it has to follow the top bar for its cards to lie over it.
    b.root.add(build_top_bar(b));
    b.root.add(b.trick_box(2, {0.3, 0.2 * CARD_DISPLAY_SCALE},
                           bridge::record("center_x"_a = 0.5, "y"_a = 0.9)));
    b.root.add(build_middle(b));
    b.root.add(b.trick_box(0, {0.3, 0.2 * CARD_DISPLAY_SCALE}, centred(0.5, 0.35)));
    b.root.add(build_message_bar(b));
    b.root.add(build_calling_row(b));
    b.root.add(build_bottom_bar(b));

    // The three plates and the twelve buttons are read back from the root by name, so the bars
    // have to be built first and the names must match those given there.
    nb::list translatable;
    for (const char* name :
         {"called_label", "trump_label", "score_label", "new_button", "load_button", "save_button",
          "settings_button", "history_button", "language_button", "login_button",
          "dashboard_button", "reselect_button", "assign_button", "play_button",
          "auto_play_button"}) {
        translatable.append(b.root.get(name));
    }
    static_assert(kTranslatable == 15);
    b.root.set("translatable_widgets", translatable);
    // Added last, so the screen receives a finished tree; if a step above throws, it shows no
    // half-built table.
    self.add(b.root);
}

}  // namespace

// GameScreen has to be in the module before a SinglePlayerScreen is made, since building one looks
// it up by name.
void define_table_classes(nb::module_& module) {
    bridge::Class game_screen(module, "GameScreen", {kivy::FloatLayout});
    game_screen.property("game_app", nb::none());
    add_table_operations(game_screen);
    game_screen.define();
    bridge::Class(module, "SinglePlayerScreen", {kivy::Screen})
        .method("__init__", init_single_player_screen)
        .define();
}

}  // namespace quenvalor::app
