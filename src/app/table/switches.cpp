/*
 * Both switches first change state held by the shell and then, if the table's root exists, write
 * into widgets that are already there, so either can run before the table is up. A language switch
 * copies the old texts before loading the new ones, because the labels that follow the game are
 * translated by looking up what they show at that moment. `change_gui_language` wraps
 * `apply_language` with the steps that belong to the player's own choice: noting the change,
 * keeping the settings and pushing to the account. A switch that fails stops before those steps.
 */
#include "app/table/switches.h"

#include <algorithm>
#include <map>

#include "app/account/profile_sync.h"
#include "app/account/session.h"
#include "app/dialogs/settings_popup.h"
#include "app/shell.h"
#include "app/startup/network.h"
#include "bridge/files.h"
#include "bridge/log.h"
#include "bridge/record.h"

namespace quenvalor::app {
namespace {

using bridge::Object;
using bridge::root_log;
using bridge::Widget;

// `list` names an attribute of the table that is indexed by seat, so the seat has to be within
// range already.
Widget seat_label(const Widget& table, const char* list, rules::PlayerId seat) {
    return table.get(list)[nb::int_(seat)];
}

// Each text of one language's files beside the same text of the other's, for what the table shows
// outside its captions: the marks beside the seats and the round's message.
std::map<std::string, std::string> counterparts(const LanguageTexts& from,
                                                const LanguageTexts& to) {
    std::map<std::string, std::string> texts;
    const auto add = [&](const std::string LanguageTexts::* member) {
        // Cleared labels hold an empty string, so an empty key would make `translate` fill them
        // with a message. When two members share one text in `from`, `emplace` keeps the first,
        // and the order of the list below decides the translation.
        if (!(from.*member).empty()) texts.emplace(from.*member, to.*member);
    };
    for (const auto member : {&LanguageTexts::player_host_text,
                              &LanguageTexts::player_partner_text_1,
                              &LanguageTexts::player_partner_text_2,
                              &LanguageTexts::baguo_message,
                              &LanguageTexts::assign_message,
                              &LanguageTexts::play_message_0,
                              &LanguageTexts::play_message_1,
                              &LanguageTexts::play_message_2,
                              &LanguageTexts::play_message_3,
                              &LanguageTexts::play_message_4,
                              &LanguageTexts::play_message_5,
                              &LanguageTexts::play_message_6,
                              &LanguageTexts::flush_message_1,
                              &LanguageTexts::flush_message_2,
                              &LanguageTexts::flush_message_3,
                              &LanguageTexts::flush_message_S,
                              &LanguageTexts::protect_host_message_s,
                              &LanguageTexts::protect_host_message_f,
                              &LanguageTexts::no_call_message,
                              &LanguageTexts::wait_anti_call_message,
                              &LanguageTexts::wait_assign_bottom_message,
                              &LanguageTexts::no_anti_call_message,
                              &LanguageTexts::partner_revealed_message,
                              &LanguageTexts::show_trick_history_message,
                              &LanguageTexts::complete_trick_history_message}) {
        add(member);
    }
    return texts;
}

// Only an exact match of the whole text is replaced, so a label that shows a score, such as "35",
// normally finds no entry and stays as it is.
void translate(const Widget& widget, const std::map<std::string, std::string>& texts) {
    if (const auto found = texts.find(widget.text()); found != texts.end()) {
        widget.set("text", found->second);
    }
}

// Expects the new language to be in `shell.texts` already, with `before` holding the texts the
// table was showing until now.
void relabel_table(const Shell& shell, const LanguageTexts& before) {
    const auto table = shell.table.root();
    if (!table) return;
    const Object translations =
        bridge::read_json(nb::str(Assets::find("locales/language.json").c_str()));
    for (const Widget& widget : table->get<std::vector<Widget>>("translatable_widgets")) {
        // The current text is both the key and the fallback, so a caption with no entry in the
        // file keeps its wording.
        widget.set("text", translations.call("get", widget.get("text"), widget.get("text")));
    }

    const LanguageTexts& texts = shell.texts;
    const std::string& title = texts.title(shell.player_records.current_title_level);
    table->get("player0_title_label").set("text", title);
    table->get("title_value_label").set("text", title);
    // Seat 0 is skipped and keeps the name it shows. The others are named anew from their number:
    // seat 2 gets the language's name text followed by "2".
    for (rules::PlayerId seat = 1; seat < rules::kSeats; ++seat) {
        seat_label(*table, "player_name_label", seat)
            .set("text", texts.player_name_text + std::to_string(seat));
    }
    // These labels change with the round, so their meaning is recovered from the old text alone. A
    // seat's label can hold a mark or a score, and only the marks have counterparts.
    const auto others = counterparts(before, texts);
    for (rules::PlayerId seat = 0; seat < rules::kSeats; ++seat) {
        translate(seat_label(*table, "player_host_label", seat), others);
    }
    translate(table->get("message_label"), others);
}

}  // namespace

void on_theme_selected(Shell& shell, std::string_view theme_name) {
    const auto found = std::ranges::find(THEMES, theme_name, &Theme::name);
    const bool is_theme = found != THEMES.end();
    // Stays None for an unknown name, so the log line below records the failed choice too before
    // the function returns.
    Object record = nb::none();
    if (is_theme) {
        record = bridge::record(
            "window_bg"_a = found->window_bg, "window_text_color"_a = found->window_text_color,
            "button_bg"_a = found->button_bg, "bn_text_color"_a = found->bn_text_color);
    }
    root_log.info("Theme selected: {}, theme={}", std::string(theme_name), record);
    if (!is_theme) return;

    const Theme& theme = *found;
    // The name and the window's background are set before the table is looked up, so a theme
    // chosen without a table still takes effect there.
    shell.background_theme = std::string(theme.name);
    bridge::window().set("clearcolor", theme.window_bg);
    const auto table = shell.table.root();
    if (!table) return;
    for (const nb::handle each : table->call("walk")) {
        const Widget widget = nb::borrow(each);
        // The walk covers the table itself and its descendants of every kind, so each one is asked
        // whether it has a setter before it is called.
        if (widget.has("set_text_color")) widget.call("set_text_color", theme.bn_text_color);
        if (widget.has("set_bg_color")) widget.call("set_bg_color", theme.button_bg);
    }
    // Labels that stand directly on the window take its text colour, not the buttons'. They come
    // after the walk so that this colour is the last one written.
    for (const char* name : {"score_label_2", "message_label"}) {
        table->get(name).set("color", theme.window_text_color);
    }
    for (rules::PlayerId seat = 0; seat < rules::kSeats; ++seat) {
        for (const char* list : {"player_name_label", "player_title_label", "player_host_label"}) {
            seat_label(*table, list, seat).set("color", theme.window_text_color);
        }
    }
}

void apply_language(Shell& shell, bridge::Language language) {
    // This has to be a copy taken now, since the next call overwrites `shell.texts` and
    // `counterparts` needs both languages side by side.
    const LanguageTexts before = shell.texts;
    set_gui_language(shell.texts, language, true);
    // The settings and the server client each have their own code table for the same language, so
    // the two strings are not interchangeable.
    shell.settings.language = std::string(bridge::kLanguageCode.in(language));
    shell.api_client.set("language", std::string(bridge::kServerLanguageCode.in(language)));
    const Object app = kivy::App.call("get_running_app");
    if (!app.is_none()) app.set("title", shell.texts.window_title);
    relabel_table(shell, before);
}

void change_gui_language(Shell& shell) {
    const bridge::Language language = shell.language() == bridge::Language::English
                                          ? bridge::Language::Chinese
                                          : bridge::Language::English;
    // Logged before the switch, while the settings still hold the old language's code.
    root_log.info("Changing GUI language from {} to {}", shell.settings.language,
                  bridge::kLanguageCode.in(language));
    try {
        apply_language(shell, language);
    } catch (const std::exception& error) {
        // The language files are assets: only a broken installation gets here.
        root_log.exception(error, "Could not switch the language: {}", error);
        return;
    }
    // The player's own choice, which may go up over the account's from now on.
    account::note_change(shell, AccountSetting::Language);
    // Saved locally before the push, so the choice is kept even when `push_language` returns
    // early.
    keep_settings(shell);
    push_language(shell, language);
}

void push_language(Shell& shell, bridge::Language language) {
    // The login is tested first, so a player without an account never waits for the network probe.
    // With no connection the push is skipped without a message.
    if (!shell.session.is_logged_in ||
        !is_connected(shell.config.probe_host, shell.config.probe_port)) {
        return;
    }
    report_settings_push(
        shell, account::push_settings(shell, std::string(bridge::kServerLanguageCode.in(language)),
                                      {.language = true}));
}

}  // namespace quenvalor::app
