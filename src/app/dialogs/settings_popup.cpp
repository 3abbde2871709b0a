/*
 * Builds the settings popup and handles its buttons, switches and choosers. The widgets are
 * gathered in one form, which the handlers receive and read when pressed, while the settings
 * themselves live in the shell. Apply and Default follow the same order: change the shell's
 * settings, save them, then bring the table up to date and close the popup. Apply also pushes the
 * settings to the account of a logged-in player, after saving and before closing, and reports the
 * outcome last.
 */
#include "app/dialogs/settings_popup.h"

#include <algorithm>

#include "app/account/profile_sync.h"
#include "app/account/session.h"
#include "app/dialogs/message_popup.h"
#include "app/dialogs/settings_form.h"
#include "app/shell.h"
#include "app/table/switches.h"
#include "bridge/files.h"
#include "bridge/log.h"
#include "services/http.h"

namespace quenvalor::app {
namespace {

using account::push_settings;
using bridge::Object;
using bridge::root_log;

constexpr Text kTitle{"Game Settings", "游戏设置"};
constexpr Text kNameLabel{"Nick Name", "玩家昵称"};
constexpr Text kThemeLabel{"Color Theme", "颜色主题"};
constexpr Text kMusicLabel{"Game Music", "背景音乐"};
constexpr Text kSoundLabel{"Sound Effects", "游戏音效"};
constexpr Text kAvatarLabel{"Avatar", "选择头像"};
constexpr Text kSeatPrompt{"Player ", "玩家"};
constexpr std::array<Text, rules::kSeats> kSeatNames{{
    {"Yourself", "你自己"},
    {"Player 1", "玩家 1"},
    {"Player 2", "玩家 2"},
    {"Player 3", "玩家 3"},
}};
constexpr Text kMusicButton{"Music", "选择音乐"};
constexpr Text kDefault{"Default", "默认设置"};
constexpr Text kApply{"Apply", "保存设置"};
constexpr Text kClose{"Close", "关闭"};

constexpr Text kNotSavedTitle{"Settings Not Saved", "设置未保存"};
constexpr Text kNotSaved{"Unable to save the settings.", "无法保存设置。"};
// report_settings_push recognises this message and the next on the table by their exact words in
// either language, so no other message should share their text.
constexpr Text kNotOnAccount{"Settings kept on this device, but not on your account.",
                             "设置已保存在本机，但未保存到账户。"};
constexpr Text kMaybeNotOnAccount{"Settings kept on this device, maybe not on your account.",
                                  "设置已保存在本机，但可能未送达账户。"};

constexpr bridge::Import SoundLoader{"kivy.core.audio", "SoundLoader"};

// Six rows and the Close button, which has the same height, make seven lines: 7 times 0.14 fills
// 0.98 of the column.
constexpr Hint kRow{1, 0.14};
constexpr Gaps kRowGaps{.spacing = 0.5, .padding = 0};
constexpr Hint kPhoneSize{0.4, 1.0};
constexpr Hint kSize{0.3, 0.7};
constexpr double kMusicVolume = 0.8;

// The application's loaded sound of that name, or None: none are loaded without a sound device,
// nor before the start has loaded them.
Object sound(const char* name) {
    const Object app = kivy::App.call("get_running_app");
    // No running application and a missing attribute both give None, which play_music and stop
    // pass over, so callers need no check of their own.
    if (app.is_none() || !app.has(name)) return nb::none();
    return app.get(name);
}

void play_music(const Object& music) {
    if (music.is_none()) return;
    music.set("loop", true);
    music.set("volume", kMusicVolume);
    music.call("play");
}

void stop(const Object& sound) {
    if (!sound.is_none()) sound.call("stop");
}

// The last part of the path, without its folders.
std::string file_name(const std::string& path) {
    return bridge::Path(path).get<std::string>("name");
}

// A label on a plate in the button colours.
Widget plate(const Ui& ui, const Shell& shell, const Text& text, Hint size) {
    const Widget label = ui.label(text, size);
    label.call("set_bg_color", shell.theme().button_bg);
    return label;
}

Widget spacer(Hint size) {
    return kivy::Label("text"_a = "", "size_hint"_a = size);
}

// Reads the switch and sets the opposite. The settings do not change here; follow_switches
// compares them with the switch on Apply.
void flip(const Widget& toggle) {
    toggle.set("active", !toggle.get<bool>("active"));
}

void on_theme_chosen(const Widget&, const std::string& theme_name) {
    on_theme_selected(shell(), theme_name);
}

void on_seat_chosen(const SettingsForm& form, const Widget&, const std::string& player_name) {
    select_avatar_popup(form, player_name);
}

void show_nickname(const Shell& shell) {
    if (const auto table = shell.table.root()) {
        table->get("player0_nickname_label").set("text", shell.settings.shown_nickname());
    }
}

// The field shows the nickname as the table does. Left as it was, or emptied, it keeps the
// nickname whole, as the server gave it; what the player typed replaces it.
bridge::KeptText nickname_in(const SettingsForm& form) {
    // Works with two forms of the nickname: the shown one, which the field starts with, and the
    // stored one, which is returned.
    const Shell& shell = app::shell();
    const std::string shown = shell.settings.shown_nickname();
    const Object typed = form.name_input.get("text");
    // An emptied field gets its old text back, so the popup does not go on showing an empty
    // nickname that was not accepted.
    if (nb::len(typed) == 0) form.name_input.set("text", shown);
    // The comparison is with the shown text, not the stored one. Where the two differ, an
    // untouched field would otherwise count as typed and replace the full nickname with its shown
    // form.
    if (nb::len(typed) == 0 || typed.equal(nb::str(shown.c_str()))) return shell.settings.nickname;
    // If no KeptText can be made of what was typed, the present nickname stays.
    return bridge::KeptText::of(typed, bridge::kStoredNameLength).value_or(shell.settings.nickname);
}

// The player's own change, which may go up over the account's nickname from now on.
void change_nickname(Shell& shell, bridge::KeptText nickname) {
    // Stops here when nothing differs, so that pressing Apply with an untouched field is not noted
    // as the player's own change.
    if (nickname == shell.settings.nickname) return;
    shell.settings.nickname = std::move(nickname);
    account::note_change(shell, AccountSetting::Nickname);
}

void default_settings(const SettingsForm& form) {
    Shell& shell = app::shell();
    on_theme_selected(shell, kDefaultTheme);
    Settings& settings = shell.settings;
    const Settings defaults;
    settings.background_theme = kDefaultTheme;
    for (rules::PlayerId seat = 0; seat < rules::kSeats; ++seat) {
        // The at call throws if there are fewer default avatars than seats, instead of reading
        // past the end.
        change_avatar(shell, seat, avatar_files_default.at(static_cast<std::size_t>(seat)));
    }
    settings.music_file = defaults.music_file;
    // Music and effects go off whatever a fresh Settings holds; only the music file is taken from
    // it.
    settings.music_on = false;
    settings.sound_effect_on = false;
    // The nickname has no default to go back to: what stands in the field is taken over, just as
    // on Apply.
    change_nickname(shell, nickname_in(form));
    // The result is not needed here. A failed save has already told the player, and the new
    // settings still hold in memory.
    keep_settings(shell);
    stop(sound("bg_music"));
    for (rules::PlayerId seat = 0; seat < rules::kSeats; ++seat) {
        show_avatar(shell, seat);
    }
    show_nickname(shell);
    form.settings_popup.dismiss();
}

// A music file of another name replaces the music, which plays on if it was playing.
void change_music(Shell& shell, const Object& selected_music) {
    Settings& settings = shell.settings;
    // None means that no file was picked while this popup was open.
    if (selected_music.is_none()) return;
    const std::string picked = bridge::to_text(selected_music);
    // Only the names count, not the folders: picking /music/a.ogg while bgmusic/a.ogg is set
    // changes nothing.
    if (file_name(picked) == file_name(settings.music_file)) return;
    settings.music_file = picked;
    // The old music must stop before the new one takes its place as bg_music; afterwards sound
    // would find only the new one, and the old would play on.
    stop(sound("bg_music"));
    const Object music = SoundLoader.call("load", Assets::find(picked));
    // Kivy's loader gives None for a file that it cannot handle. That None is stored as well, and
    // later plays and stops pass over it.
    kivy::App.call("get_running_app").set("bg_music", music);
    if (settings.music_on) play_music(music);
}

// Without a sound device the switches show off, which says nothing of the settings, and no music
// file can have been picked.
void follow_switches(Shell& shell, const SettingsForm& form) {
    if (shell.machine.no_audio_driver) return;
    Settings& settings = shell.settings;
    const bool effects = form.sound_effect_toggle_switch.get<bool>("active");
    if (effects != settings.sound_effect_on) {
        settings.sound_effect_on = effects;
        const Object deal = sound("sound_deal_cards");
        // Turning the effects on plays the dealing sound at once, so the player hears the change;
        // turning them off cuts it short.
        if (!deal.is_none()) deal.call(effects ? "play" : "stop");
    }
    // Comes before the music switch is read, so change_music still sees the old music_on. From off
    // to on, the new file is loaded silently and started below; from on to off, it starts and is
    // stopped again below.
    change_music(shell, form.settings_popup.get(kSelectedMusic));
    const bool music = form.music_toggle_switch.get<bool>("active");
    if (music != settings.music_on) {
        settings.music_on = music;
        if (music) {
            play_music(sound("bg_music"));
        } else {
            stop(sound("bg_music"));
        }
    }
}

void apply_settings(const SettingsForm& form) {
    // All that this press sends shares one time-out.
    const services::ActionScope action;
    Shell& shell = app::shell();
    Settings& settings = shell.settings;
    // Choosing a theme changes the shell's current one; it is copied into the settings to be saved
    // here.
    settings.background_theme = shell.background_theme;
    change_nickname(shell, nickname_in(form));
    follow_switches(shell, form);
    // Saved before anything is sent, and a failed save does not hold back the push.
    keep_settings(shell);
    // Stays empty when the player is not logged in, and report_settings_push then leaves the
    // table's message alone.
    std::optional<services::Word> word;
    if (shell.session.is_logged_in) {
        word = push_settings(shell, std::string(bridge::kServerLanguageCode.in(shell.language())));
    }
    show_nickname(shell);
    form.settings_popup.dismiss();
    report_settings_push(shell, word);
}

std::vector<std::string> theme_names() {
    std::vector<std::string> names;
    names.reserve(THEMES.size());
    for (const Theme& theme : THEMES) {
        names.emplace_back(theme.name);
    }
    return names;
}

}  // namespace

bool keep_settings(const Shell& shell) {
    // Only Python errors are caught, logged and shown to the player; any other C++ exception goes
    // on to the caller.
    try {
        save_settings(shell.settings);
        return true;
    } catch (const nb::python_error& error) {
        root_log.error("Could not save the settings: {}", error);
        open_warning_popup(shell.text(kNotSavedTitle), shell.text(kNotSaved));
        return false;
    }
}

void report_settings_push(const Shell& shell, std::optional<services::Word> word) {
    if (!word) return;
    switch (*word) {
        // The next log-in would bring the account's back without a word.
        case services::Word::Refused: shell.table.show_text(shell.text(kNotOnAccount)); return;
        // The server may or may not have taken them, and the player is told just that.
        case services::Word::NoAnswer:
            shell.table.show_text(shell.text(kMaybeNotOnAccount));
            return;
        case services::Word::Taken: break;
    }
    const auto table = shell.table.root();
    if (!table) return;
    // The line is cleared only if it still holds one of the two account messages, so other text on
    // the table survives. Both languages are compared because the player may have switched since
    // it was written.
    const std::string shown = table->get("message_label").get<std::string>("text");
    for (const Text* said : {&kNotOnAccount, &kMaybeNotOnAccount}) {
        if (shown == said->english || shown == said->chinese) shell.table.show_text("");
    }
}

void open_settings_popup(Shell& shell) {
    const Ui ui(shell);
    const Settings& settings = shell.settings;
    const bool no_audio = shell.machine.no_audio_driver;
    const double s = ui.spacing();

    // The spinner and the form get the same list, so a picked name matches an entry of
    // player_name_list. The resting prompt is not among them.
    std::vector<std::string> seats;
    seats.reserve(kSeatNames.size());
    for (const Text& name : kSeatNames) {
        seats.push_back(ui.text(name));
    }
    const bool is_phone = shell.machine.device_type == platform::DeviceType::Phone;
    const SettingsForm form{
        .name_input = ui.input(settings.shown_nickname(), {0.6, 1}),
        .music_toggle_switch = ui.toggle(settings.music_on && !no_audio, {0.35, 1}),
        .sound_effect_toggle_switch = ui.toggle(settings.sound_effect_on && !no_audio, {0.35, 1}),
        .avatar_spinner = ui.spinner(ui.text(kSeatPrompt), seats, {0.3, 1}, 3 * s),
        .avatar_spinner_text = ui.text(kSeatPrompt),
        .player_name_list = seats,
        .settings_popup = ui.popup(kTitle, is_phone ? kPhoneSize : kSize),
    };
    // Set before any handler can run, because follow_switches reads the attribute without asking
    // whether it exists.
    form.settings_popup.set(kSelectedMusic, nb::none());
    for (const Widget& toggle : {form.music_toggle_switch, form.sound_effect_toggle_switch}) {
        toggle.set("disabled", no_audio);
        toggle.debounced(1s, flip);
    }
    const Widget theme_spinner =
        ui.spinner(shell.background_theme, theme_names(), {0.35, 1}, 3 * s);
    // Bound after the spinner has its first text, so filling it in does not count as a choice.
    theme_spinner.debounced("text", 2s, on_theme_chosen);
    form.avatar_spinner.debounced("text", 1s, on_seat_chosen, form);
    const Widget music_button = ui.button(kMusicButton, {0.3, 1}).debounced(1s, choose_music, form);
    music_button.set("disabled", no_audio);

    form.settings_popup.content(ui.column({
        ui.row(kRow, kRowGaps, {plate(ui, shell, kNameLabel, {0.4, 1}), form.name_input}),
        ui.row(kRow, kRowGaps,
               {plate(ui, shell, kThemeLabel, {0.55, 1}), spacer({0.1, 1}), theme_spinner}),
        ui.row(
            kRow, kRowGaps,
            {plate(ui, shell, kMusicLabel, {0.55, 1}), spacer({0.1, 1}), form.music_toggle_switch}),
        ui.row(kRow, kRowGaps,
               {plate(ui, shell, kSoundLabel, {0.55, 1}), spacer({0.1, 1}),
                form.sound_effect_toggle_switch}),
        ui.row(kRow, kRowGaps,
               {plate(ui, shell, kAvatarLabel, {0.3, 1}), form.avatar_spinner, music_button}),
        ui.row(kRow, kRowGaps,
               {ui.button(kDefault, {0.5, 1}).debounced(1s, default_settings, form),
                ui.button(kApply, {0.5, 1}).debounced(1s, apply_settings, form)}),
        ui.button(kClose, {0.3, 0.14}).closes(form.settings_popup, 0s),
    }));
    form.settings_popup.open();
}

}  // namespace quenvalor::app
