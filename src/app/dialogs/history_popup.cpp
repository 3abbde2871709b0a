/*
 * Builds the popup that asks how many finished tricks to replay and hands the chosen number to the
 * round. `show_trick_history` fills the first row with either a message or a count chooser, and
 * only the chooser sets the spinner in `HistoryPopup`. `on_confirm` relies on that: a spinner that
 * is still none means there is nothing to replay.
 */
#include "app/dialogs/history_popup.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "app/dialogs/ui.h"
#include "app/shell.h"

namespace quenvalor::app {
namespace {

constexpr std::size_t kCountStep = 3;

constexpr Text kNoTricks{"No tricks in history yet.", "没有记录可以显示。"};
constexpr Text kActivateFirst{"Please activate your account then logging in.",
                              "请先激活账号再登录。"};
constexpr Text kShowRecent{"You chose to show recent", "你选择显示最近"};
constexpr Text kTricks{" tricks.", " 条出牌记录。"};
constexpr Text kConfirm{"Confirm", "确定"};
constexpr Text kCancel{"Cancel", "取消"};

// The shares of the chooser row's two texts: Chinese says more after the number.
constexpr Hint kEnglishWidths{0.65, 0.15};
constexpr Hint kChineseWidths{0.45, 0.35};

struct HistoryPopup {
    Popup popup;
    Widget num_tricks_spinner;  // None when nothing can be shown.

    [[nodiscard]] auto members() const { return std::tie(popup, num_tricks_spinner); }
};

// The counts offered when `num_tricks` may be shown at most: 1, 4, 7 and on, then `num_tricks`.
std::vector<std::size_t> offered_counts(std::size_t num_tricks) {
    std::vector<std::size_t> counts;
    for (std::size_t count = 1; count <= num_tricks; count += kCountStep) {
        counts.push_back(count);
    }
    // The limit itself is offered even when the steps miss it: 8 gives 1, 4, 7, 8, while 7 gives
    // 1, 4, 7 without a repeat. The test for zero comes first because `back()` on an empty vector
    // is undefined.
    if (num_tricks > 0 && counts.back() != num_tricks) counts.push_back(num_tricks);
    return counts;
}

void on_confirm(const HistoryPopup& history) {
    // Closed before the request, since after a round the replay starts at once.
    history.popup.dismiss();
    if (history.num_tricks_spinner.is_none()) return;
    // The text is one of the numbers that `chooser_row` wrote, so it parses.
    const auto num_tricks_chosen = std::stoul(history.num_tricks_spinner.text());
    // The round is looked up again here, because the one that was there when the popup opened may
    // be gone; without one, the choice is dropped.
    if (game::Controls* round = shell().table.controls()) round->request_replay(num_tricks_chosen);
}

Widget chooser_row(const Shell& shell, const Ui& ui, std::size_t num_tricks, Widget& spinner) {
    std::vector<std::string> values;
    for (const std::size_t count : offered_counts(num_tricks)) {
        values.push_back(std::to_string(count));
    }
    const double s = ui.spacing();
    // Starts at the largest count, so confirming without a choice replays as many tricks as may be
    // shown.
    spinner = ui.spinner(std::to_string(num_tricks), values, {1, bridge::kFixed}, 2 * s);
    spinner.set("height", 2 * s);
    // With the spinner's 0.1, both languages fill 0.9 of the row: 0.65 + 0.1 + 0.15 and 0.45 + 0.1
    // + 0.35. A change to one share needs the other adjusted.
    const Hint widths =
        shell.language() == bridge::Language::Chinese ? kChineseWidths : kEnglishWidths;
    const Widget wrap = kivy::AnchorLayout("anchor_x"_a = "center", "anchor_y"_a = "center",
                                           "size_hint"_a = Hint{0.1, 1});
    return ui.row({1, 0.5}, {.spacing = 0, .padding = 0},
                  {ui.plain(kShowRecent, {widths.x, 1}), wrap.add(spinner),
                   ui.plain(kTricks, {widths.y, 1})});
}

}  // namespace

void show_trick_history(const Shell& shell) {
    const Ui ui(shell, Look::Kivy);
    const game::Controls* round = shell.table.controls();
    const std::size_t played = round ? round->tricks_played() : 0;
    // A negative setting has to become 0 before the cast; as an unsigned number it would be huge
    // and lift the limit.
    const auto most = static_cast<std::size_t>(std::max(shell.tuning.num_tricks_to_show, 0));

    HistoryPopup history{.popup = ui.popup(shell.texts.history_button_text, {0.34, 0.3}),
                         .num_tricks_spinner = nb::none()};
    Widget first_row;
    if (played == 0) {
        first_row = ui.plain(kNoTricks, {1, 0.5});
    } else if (most == 0) {
        first_row = ui.plain(kActivateFirst, {1, 0.5});
    } else {
        // With 10 tricks played and a limit of 5, the chooser offers 1, 4 and 5. This must run
        // before `history` is given to the Confirm button below, as it fills in the spinner.
        first_row = chooser_row(shell, ui, std::min(played, most), history.num_tricks_spinner);
    }
    history.popup.content(ui.column({
        first_row,
        ui.row({0.6, 0.5}, {.spacing = 0.5, .padding = 0},
               {ui.button(kConfirm, {0.45, 1}).debounced(2s, on_confirm, history),
                ui.button(kCancel, {0.45, 1}).closes(history.popup, 2s)}),
    }));
    history.popup.open();
}

}  // namespace quenvalor::app
