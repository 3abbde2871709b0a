// The Setup button's popup, where the player edits the settings: the nickname, the colour theme,
// music and sound effects on or off, each seat's avatar and the music file. A theme shows at once
// and an avatar too; the rest waits for Apply, which also starts or stops the sounds, saves and
// tells the game server. Default puts a fixed set back and saves; Close forgets the edits.
#pragma once

#include <optional>

#include "services/answer.h"

namespace quenvalor::app {

class Shell;

void open_settings_popup(Shell& shell);

// Saves the settings, or tells the player that they could not be saved. False then.
bool keep_settings(const Shell& shell);

// What the table's message line says of a push of the settings to the account: that it did not
// take them, or that they may not have reached it; a push that it took clears what an earlier one
// said there. Nothing sent says nothing.
void report_settings_push(const Shell& shell, std::optional<services::Word> word);

}  // namespace quenvalor::app
