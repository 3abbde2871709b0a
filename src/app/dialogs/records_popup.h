// The popup at the end of a round: whether the round was won, the level with its star and its
// experience bar, the title with its belt, and the four records. It opens with the records from
// before the round, takes the new ones a second later, and marks a rise in level or title with an
// animation. It closes by its button, by a touch outside or by itself after four seconds.
//
// The value widgets belong to the table, which makes them once; each popup places them in rows of
// its own, and its closing takes them out again for the next one.
#pragma once

#include "bridge/kivy.h"
#include "bridge/language.h"
#include "game/progression.h"
#include "game/table.h"

namespace quenvalor::app {

class Shell;

// `table` is the table's root, which holds the value widgets. The texts are in `language`, the
// application's unless given; the title's name is the application's either way.
void open_records_popup(const Shell& shell, const bridge::Widget& table, bool is_in_winning_team,
                        const game::PlayerRecords& records);
void open_records_popup(const Shell& shell, const bridge::Widget& table, bool is_in_winning_team,
                        const game::PlayerRecords& records, bridge::Language language);
// Writes into the value widgets whether the popup is still open or not.
void update_records_popup(const Shell& shell, const bridge::Widget& table,
                          game::Promotion promotion, const game::PlayerRecords& records);
// The popup's closing: frees the table's widgets for the next popup, then drops the rest.
void clear_popup_content(const bridge::Widget& popup, const bridge::Widget& content);
// Adds the animation to the latest popup, or takes it away again.
void show_celebration(const bridge::Widget& table, game::Celebration celebration, bool is_shown);

}  // namespace quenvalor::app
