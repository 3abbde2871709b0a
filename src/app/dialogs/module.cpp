/*
 * Registers the functions that Python calls for the records popup, the toolbar's actions, the
 * theme and the score and level sums. The entries are thin: they convert the Python arguments,
 * fetch the application's shell at the moment of the call and hand over to the code that does the
 * work. Where an entry takes an instance argument, it ignores it, since the state lives in the
 * shell. Only the total score has checks of its own here.
 */
#include "app/dialogs/module.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "app/dialogs/records_popup.h"
#include "app/shell.h"
#include "app/table/switches.h"
#include "app/table/toolbar.h"
#include "game/progression.h"

namespace quenvalor::app {
namespace {

using bridge::Object;
using game::Score;

// 2 to this power still fits in a Score.
constexpr std::int64_t kMostDoublings = 62;

// Python's integers have no bound: what would not fit in a Score is refused before the sum.
Score total_score(Score table_score, Score bottom_score, std::int64_t last_trick_length) {
    // Tested before the shift, because shifting a 64-bit value by a negative count or by 64 and
    // more is undefined in C++, and 2 to the power 63 no longer fits in a signed 64-bit number.
    // nanobind turns this exception into Python's ValueError.
    if (last_trick_length < 0 || last_trick_length > kMostDoublings) {
        throw std::invalid_argument("last_trick_length must lie between 0 and 62");
    }
    using Limits = std::numeric_limits<Score>;
    const auto doubling =
        static_cast<Score>(std::uint64_t{1} << static_cast<unsigned>(last_trick_length));
    // Dividing the limits finds an overflow without causing one. With a length of 62 the quotients
    // are 1 and -2, so a bottom score of 1 or -2 passes while 2 or -3 is refused.
    const bool is_doubled_out =
        bottom_score > Limits::max() / doubling || bottom_score < Limits::min() / doubling;
    // The zero only stands in for a product that must not be computed; the flag, tested first
    // below, makes the function throw before the zero is used.
    const Score doubled = is_doubled_out ? 0 : bottom_score * doubling;
    // The limit is moved to the other side of the sum, so the test itself cannot overflow. Only a
    // positive product can pass the maximum and only a negative one the minimum.
    if (is_doubled_out || (doubled > 0 && table_score > Limits::max() - doubled) ||
        (doubled < 0 && table_score < Limits::min() - doubled)) {
        throw std::overflow_error("the total score does not fit in 64 bits");
    }
    return game::calculate_total_score({.table_score = table_score,
                                        .bottom_score = bottom_score,
                                        .last_trick_length = last_trick_length});
}

// The records as they stand, with the bar's maximum at the end of the current level, as a round
// hands them over.
void show_records(const Object& is_in_winning_team, const std::string& language) {
    const Shell& shell = app::shell();
    const auto table = shell.table.root();
    if (!table) return;
    // A copy, so that the maximum worked out on the next line goes to the popup without touching
    // the shell's own records.
    game::PlayerRecords records = shell.player_records;
    records.next_level_exp = game::calculate_next_level_exp(records.current_level, shell.tuning);
    open_records_popup(shell, *table, is_in_winning_team.as<bool>(), records,
                       bridge::language_of_setting(language));
}

// Passes the shell's records on as they stand, their next_level_exp included, where show_records
// works that maximum out anew. Without a table there are no widgets to write to, and the call does
// nothing.
void show_new_records(const Object& is_level_up, const Object& is_title_level_up) {
    const Shell& shell = app::shell();
    const auto table = shell.table.root();
    if (!table) return;
    update_records_popup(
        shell, *table,
        {.is_level_up = is_level_up.as<bool>(), .is_title_level_up = is_title_level_up.as<bool>()},
        shell.player_records);
}

}  // namespace

void define_dialog_operations(nb::module_& module) {
    module
        .def(
            "calculate_next_level_exp",
            [](std::int64_t current_level) {
                // The shell is asked for at each call and not captured at registration, so the
                // tuning used is the one in force when Python calls.
                return game::calculate_next_level_exp(current_level, shell().tuning);
            },
            "current_level"_a)
        .def("calculate_total_score", total_score, "table_score"_a, "bottom_score"_a,
             "last_trick_length"_a)
        .def("desired_levelup_rounds", game::desired_levelup_rounds, "level"_a)
        .def("open_records_popup", show_records, "is_in_winning_team"_a = false,
             "language"_a = "ENG")
        .def("update_records_popup", show_new_records, "is_level_up"_a, "is_title_level_up"_a)
        .def(
            "clear_popup_content",
            [](const Object&, const Object& popup, const Object& content) {
                clear_popup_content(popup, content);
            },
            "instance"_a, "popup"_a, "content"_a)
        .def(
            "save_game_state_local", [](const Object&) { toolbar::save_game_state_local(); },
            "instance"_a)
        .def(
            "auto_play_toggle", [](const Object&) { toolbar::auto_play_toggle(); }, "instance"_a)
        .def(
            "on_theme_selected",
            [](const Object&, const std::string& theme_name) {
                on_theme_selected(shell(), theme_name);
            },
            "instance"_a, "theme_name"_a)
        .def(
            "change_gui_language", [](const Object&) { toolbar::change_gui_language(); },
            "instance"_a)
        .def(
            "show_trick_history", [](const Object&) { toolbar::show_trick_history(); },
            "instance"_a)
        .def(
            "open_settings_popup", [](const Object&) { toolbar::open_settings_popup(); },
            "instance"_a);
}

}  // namespace quenvalor::app
