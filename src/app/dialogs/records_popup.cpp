/*
 * Fills the table's long-lived value widgets with the player's records and places them in a new
 * popup, which it remembers as an attribute of the Python module. Opening dismisses the popup
 * remembered before, because a Kivy widget can have only one parent. Dismissal is bound to the
 * clean-up that takes the widgets out of their grids again. Later updates reach the same widgets
 * through the table, not through the popup, while the celebration images go into whichever popup
 * is remembered.
 */
#include "app/dialogs/records_popup.h"

#include <array>
#include <string>

#include "app/dialogs/ui.h"
#include "app/shell.h"
#include "bridge/record.h"
#include "widgets/widgetry.h"

namespace quenvalor::app {
namespace {

using bridge::Import;
using bridge::Object;

// The module's `records_popup`: the latest popup, which the animations go into.
constexpr Import kQuenvalor{"Quen5Code.quenvalor"};
// Set at each opening and not reset at closing here, so the popup found under this name may
// already have been dismissed.
constexpr const char* kLatest = "records_popup";

constexpr bridge::Seconds kShownFor = 4s;
constexpr bridge::Seconds kCleanUpPause = 1s;
constexpr Hint kSize{0.35, 0.7};

constexpr Text kWonTitle{"Congratulations!", "恭喜!"};
constexpr Text kWonMessage{"You won this round!", "你赢得本局！"};
constexpr Text kLostTitle{"Oh no!", "很遗憾!"};
constexpr Text kLostMessage{"You lost this round.", "你输掉了本局。"};
// Caption and value stand in cells of their own.
constexpr Text kLevelCaption{"Level: ", "等级: "};
constexpr Text kTitleCaption{"Title: ", "称号: "};
constexpr Text kWinCaption{"Total Winning Rounds: ", "总赢牌轮数: "};
constexpr Text kLoseCaption{"Total Losing Rounds: ", "总输牌轮数: "};
constexpr Text kBestWinCaption{"Best Winning Score: ", "最佳赢牌分数: "};
constexpr Text kWorstLoseCaption{"Worst Losing Score: ", "最差输牌分数: "};
constexpr Text kClose{"Close", "关闭"};

// Where an animation stands over the popup, as fractions of it.
constexpr bridge::Point kLevelUpCentre{0.4, 0.8};
constexpr bridge::Point kTitleUpCentre{0.5, 0.6};

// Horizontal centre and bottom edge, as fractions of the popup's content.
nb::dict at(double y) {
    // Kivy measures y from the bottom, so 0.02 puts a widget just above the lower edge.
    return bridge::record("center_x"_a = 0.5, "y"_a = y);
}

nb::dict centred_at(bridge::Point centre) {
    return bridge::record("center_x"_a = centre.x, "center_y"_a = centre.y);
}

// The files are numbered from 1 and the levels from 0: level 0 shows title_belt_1.png. The level
// goes through title_level_in_range with the number of titles before it picks a file.
std::string belt_of(const Shell& shell, std::int64_t current_title_level) {
    const std::int64_t level =
        title_level_in_range(current_title_level, shell.texts.player_level_titles.size());
    return shell.assets.image(bridge::fill("title_belt_{}.png", level + 1));
}

// The caption is a reference, so a row must be given one of the constants above; a temporary Text
// would be gone before the row is read.
struct RecordRow {
    const Text& caption;
    const char* label;  // Of the table.
    game::Score value;
};

// The one place that ties each record to its label. Opening and updating both walk this list, so a
// record added here is handled by both; the order is that of the rows from the top.
std::array<RecordRow, 4> record_rows(const game::PlayerRecords& records) {
    return {{
        {kWinCaption, "win_value_label", records.total_winning_rounds},
        {kLoseCaption, "lose_value_label", records.total_losing_rounds},
        {kBestWinCaption, "best_value_label", records.best_winning_score},
        {kWorstLoseCaption, "worst_value_label", records.worst_losing_score},
    }};
}

// Each cell takes its share of the row's width and the row's full height.
Widget in_share(const Widget& widget, double share) {
    return widget.with("size_hint"_a = Hint{share, 1});
}

// Lives for one opening only and refers to the shell without owning it. The language is held apart
// from the shell's, since the caller may ask for another.
struct Builder {
    const Shell& shell;
    Ui ui;
    bridge::Language language;

    [[nodiscard]] std::string text(const Text& text) const { return text.in(language); }

    // Height and y are fractions of the popup's content, y being the row's bottom edge.
    [[nodiscard]] Widget row(int cols, int rows, double height, double y) const {
        return kivy::GridLayout("cols"_a = cols, "rows"_a = rows, "size_hint"_a = Hint{1, height},
                                "pos_hint"_a = at(y), "spacing"_a = ui.spacing(),
                                "padding"_a = ui.spacing());
    }

    [[nodiscard]] Widget caption(const Text& text, double share) const {
        const Widget label = ui.label(this->text(text), {share, 1});
        label.call("set_bg_color", shell.theme().button_bg);
        return label;
    }

    // A value label of the table, with the popup's look.
    [[nodiscard]] Widget value(const Widget& label, const std::string& text, double share) const {
        // The label belongs to the table and outlives the popup, so text, font size and colours
        // are set afresh at each opening; the theme may have changed since the last one.
        label.with("text"_a = text, "font_size"_a = shell.metrics.font_size);
        label.call("set_bg_color", shell.theme().button_bg);
        label.call("set_text_color", shell.theme().window_text_color);
        return in_share(label, share);
    }
};

void dismiss(const Widget& popup) {
    popup.call("dismiss");
}

// None until the first popup has been opened, as the module may not have the attribute before.
Object latest_popup() {
    const Object module = kQuenvalor.get();
    return module.has(kLatest) ? module.get(kLatest) : Object(nb::none());
}

}  // namespace

void clear_popup_content(const Widget& popup, const Widget& content) {
    // The grids have to be emptied one by one. Clearing only the content would detach the grids
    // but leave the value widgets inside them, and Kivy refuses to add a widget that still has a
    // parent. A popup that lacks one of the names is passed over.
    for (const char* grid : {"records_box", "level_bar", "title_bar"}) {
        if (popup.has(grid)) Widget(popup.get(grid)).clear();
    }
    content.clear();
}

void open_records_popup(const Shell& shell, const Widget& table, bool is_in_winning_team,
                        const game::PlayerRecords& records) {
    open_records_popup(shell, table, is_in_winning_team, records, shell.language());
}

void open_records_popup(const Shell& shell, const Widget& table, bool is_in_winning_team,
                        const game::PlayerRecords& records, bridge::Language language) {
    // The value widgets can stand in one popup only.
    if (const Object previous = latest_popup(); !previous.is_none()) dismiss(previous);

    const Builder b{shell, Ui(shell), language};
    const Theme& theme = shell.theme();
    const double font_size = shell.metrics.font_size;
    const Widget content = kivy::FloatLayout("size_hint"_a = Hint{1, 1});

    content.add(kivy::Label("text"_a = b.text(is_in_winning_team ? kWonMessage : kLostMessage),
                            "size_hint"_a = Hint{1, 0.1},
                            "pos_hint"_a = bridge::record("center_x"_a = 0.5, "top"_a = 1),
                            "font_size"_a = font_size, "color"_a = theme.window_text_color));

    const Widget exp_progress_bar = table.get("exp_progress_bar");
    // The maximum is set before the value here too: with an old maximum of 100 still in force, 150
    // of a new 200 would be cut to 100.
    exp_progress_bar.with("max"_a = records.next_level_exp, "value"_a = records.current_exp);
    const Widget level_bar =
        b.row(4, 1, 0.18, 0.75)
            .add({
                b.caption(kLevelCaption, 0.2),
                in_share(table.get("level_star"), 0.1),
                b.value(table.get("level_value_label"), std::to_string(records.current_level), 0.2),
                in_share(exp_progress_bar, 0.5),
            });

    // The belt of the title that the records hold, whatever a rise showed last.
    const Widget title_belt = table.get("title_belt");
    title_belt.set("source", belt_of(shell, records.current_title_level));
    // The parts stack by their fractions: the button fills 0.02 to 0.12, the records 0.12 to 0.62,
    // and this row starts at 0.62.
    const Widget title_bar = b.row(3, 1, 0.18, 0.62)
                                 .add({
                                     b.caption(kTitleCaption, 0.2),
                                     in_share(title_belt, 0.2),
                                     b.value(table.get("title_value_label"),
                                             shell.texts.title(records.current_title_level), 0.7),
                                 });

    // Five rows for four records: the last stays empty.
    const Widget records_box =
        b.row(2, 5, 0.5, 0.12).with("spacing"_a = 0.5 * b.ui.spacing(), "padding"_a = 0);
    // Each record adds two cells, caption first, because the grid has two columns and fills from
    // left to right. Four records take eight of the ten cells.
    for (const RecordRow& row : record_rows(records)) {
        records_box.add({b.caption(row.caption, 0.7),
                         b.value(table.get(row.label), std::to_string(row.value), 0.3)});
    }

    const Popup popup = b.ui.popup(b.text(is_in_winning_team ? kWonTitle : kLostTitle), kSize);
    const Widget close_btn = b.ui.button(b.text(kClose), {0.5, 0.1})
                                 .with("pos_hint"_a = at(0.02))
                                 .on("on_release", dismiss, popup);
    content.add({level_bar, title_bar, records_box, close_btn});
    // clear_popup_content looks the grids up on the popup under exactly these three names; a grid
    // missing here would keep its value widgets.
    popup.content(content).with("level_bar"_a = level_bar, "title_bar"_a = title_bar,
                                "records_box"_a = records_box);
    // Bound to the dismissal itself and not to the button, so that button, timer and touch outside
    // all lead to the same clean-up.
    popup.debounced("on_dismiss", kCleanUpPause, clear_popup_content, popup, content);
    // Remembered before it opens, so that the next opening can dismiss it and show_celebration can
    // find it.
    kQuenvalor.get().set(kLatest, popup);
    popup.open();
    // Nothing here cancels the timer when the popup closes earlier. It holds its own popup and not
    // the latest one, so a late call cannot close a newer popup.
    bridge::schedule_once(bridge::callback(dismiss, popup), kShownFor);
}

void update_records_popup(const Shell& shell, const Widget& table, game::Promotion promotion,
                          const game::PlayerRecords& records) {
    // The maximum first, so that the value is never cut to the old one.
    Widget(table.get("exp_progress_bar"))
        .with("max"_a = records.next_level_exp, "value"_a = records.current_exp);
    for (const RecordRow& row : record_rows(records)) {
        Widget(table.get(row.label)).set("text", std::to_string(row.value));
    }
    // Without a rise the label keeps the level written at the opening.
    if (promotion.is_level_up) {
        Widget(table.get("level_value_label")).set("text", std::to_string(records.current_level));
        // This only sets where the image will stand; show_celebration puts it into the popup and
        // takes it out.
        Widget(table.get("level_up_img")).set("pos_hint", centred_at(kLevelUpCentre));
    }
    if (promotion.is_title_level_up) {
        const std::string& title = shell.texts.title(records.current_title_level);
        Widget(table.get("title_value_label")).set("text", title);
        // The title is also shown outside the popup's widgets, in the human's entry of the player
        // title labels, and both must change together.
        table.get("player_title_label")[nb::int_(game::kHuman)].attr("text") = title;
        Widget(table.get("title_belt")).set("source", belt_of(shell, records.current_title_level));
        Widget(table.get("title_up_img")).set("pos_hint", centred_at(kTitleUpCentre));
    }
}

void show_celebration(const Widget& table, game::Celebration celebration, bool is_shown) {
    const Object popup = latest_popup();
    if (popup.is_none()) return;
    const Widget content = popup.get("content");
    const Widget animation =
        table.get(celebration == game::Celebration::LevelUp ? "level_up_img" : "title_up_img");
    const Object parent = animation.get("parent");
    if (is_shown) {
        // The image may still sit in an earlier popup's content, or in this one if it is shown
        // twice. Taking it out first lets Kivy accept it again, now on top of the other widgets.
        if (!parent.is_none()) parent.call("remove_widget", animation);
        content.add(animation);
    } else if (parent.is(content)) {
        // Hiding touches the image only if it stands in the latest popup. With no parent, or
        // another one, it stays as it is.
        content.call("remove_widget", animation);
    }
}

}  // namespace quenvalor::app
