// The table restyled while it is shown: a colour theme applied to the window and to every widget
// of the table, and the interface switched between English and Chinese with every caption, seat
// name, title and mark that the table shows. Popups that are open keep their looks until they are
// made again.
#pragma once

#include <string_view>

#include "bridge/language.h"

namespace quenvalor::app {

class Shell;

// A name that is no theme's changes nothing.
void on_theme_selected(Shell& shell, std::string_view theme_name);

// The language button: the other language, kept in the settings and told to the server.
void change_gui_language(Shell& shell);

// The texts and the table in the language, and the server client speaking it; nothing is saved.
void apply_language(Shell& shell, bridge::Language language);

// The player's switch to the language goes up to the account of a player who is logged in, with
// nothing else, and the table's message line says when the account did not take it.
void push_language(Shell& shell, bridge::Language language);

}  // namespace quenvalor::app
