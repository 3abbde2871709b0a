// The Setup button's popup, where the player edits the settings: the nickname, the colour theme,
// music and sound effects on or off, each seat's avatar and the music file. A theme shows at once
// and an avatar too; the rest waits for Apply, which also starts or stops the sounds, saves and
// tells the game server. Default puts a fixed set back and saves; Close forgets the edits.
#pragma once

namespace quenvalor::app {

class Shell;

void open_settings_popup(Shell& shell);

// Saves the settings, or tells the player that they could not be saved. False then.
bool keep_settings(const Shell& shell);

}  // namespace quenvalor::app
