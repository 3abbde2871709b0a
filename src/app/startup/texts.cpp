/*
 * Loads the texts of the interface in one language from a JSON file into LanguageTexts. Tables
 * pair each JSON key with a pointer to the member it fills, so one loop reads many fields.
 * set_gui_language picks the file, reads it through Reader, which throws on a missing or mistyped
 * entry, and replaces the caller's texts in a single step at the end. The title functions then
 * pick a player's title from the loaded list and keep any level within its bounds.
 */
#include "app/startup/texts.h"

#include <algorithm>
#include <utility>

#include "bridge/files.h"
#include "bridge/record.h"

namespace quenvalor::app {
namespace {

using bridge::Object;

using Field = std::pair<const char*, std::string LanguageTexts::*>;
using CaptionField = std::pair<const char*, std::string Captions::*>;

// In the order of the file.
constexpr std::array<Field, 33> kTexts{{
    {"window_title", &LanguageTexts::window_title},
    {"player_host_text", &LanguageTexts::player_host_text},
    {"player_name_text", &LanguageTexts::player_name_text},
    {"player_partner_text_1", &LanguageTexts::player_partner_text_1},
    {"player_partner_text_2", &LanguageTexts::player_partner_text_2},
    {"baguo_message", &LanguageTexts::baguo_message},
    {"assign_message", &LanguageTexts::assign_message},
    {"play_message_0", &LanguageTexts::play_message_0},
    {"play_message_1", &LanguageTexts::play_message_1},
    {"play_message_2", &LanguageTexts::play_message_2},
    {"play_message_3", &LanguageTexts::play_message_3},
    {"play_message_4", &LanguageTexts::play_message_4},
    {"play_message_5", &LanguageTexts::play_message_5},
    {"play_message_6", &LanguageTexts::play_message_6},
    {"flush_message_1", &LanguageTexts::flush_message_1},
    {"flush_message_2", &LanguageTexts::flush_message_2},
    {"flush_message_3", &LanguageTexts::flush_message_3},
    {"flush_message_S", &LanguageTexts::flush_message_S},
    {"protect_host_message_s", &LanguageTexts::protect_host_message_s},
    {"protect_host_message_f", &LanguageTexts::protect_host_message_f},
    {"no_call_message", &LanguageTexts::no_call_message},
    {"wait_anti_call_message", &LanguageTexts::wait_anti_call_message},
    {"ask_anti_call_message", &LanguageTexts::ask_anti_call_message},
    {"wait_assign_bottom_message", &LanguageTexts::wait_assign_bottom_message},
    {"no_anti_call_message", &LanguageTexts::no_anti_call_message},
    {"reveal_called_card_message", &LanguageTexts::reveal_called_card_message},
    {"partner_revealed_message", &LanguageTexts::partner_revealed_message},
    {"show_trick_history_message", &LanguageTexts::show_trick_history_message},
    {"complete_trick_history_message", &LanguageTexts::complete_trick_history_message},
    {"history_button_text", &LanguageTexts::history_button_text},
    {"auto_button_text", &LanguageTexts::auto_button_text},
    {"manual_button_text", &LanguageTexts::manual_button_text},
    {"login_button_text", &LanguageTexts::login_button_text},
}};

// Kept apart from kTexts because these are read only when the caller asks for captions. An entry
// added here becomes required in both language files for such a call.
constexpr std::array<CaptionField, 12> kCaptions{{
    {"call_label_text", &Captions::call_label_text},
    {"trump_label_text", &Captions::trump_label_text},
    {"score_label_text", &Captions::score_label_text},
    {"new_button_text", &Captions::new_button_text},
    {"save_button_text", &Captions::save_button_text},
    {"load_button_text", &Captions::load_button_text},
    {"settings_button_text", &Captions::settings_button_text},
    {"dashboard_button_text", &Captions::dashboard_button_text},
    {"language_button_text", &Captions::language_button_text},
    {"reselect_button_text", &Captions::reselect_button_text},
    {"assign_button_text", &Captions::assign_button_text},
    {"play_button_text", &Captions::play_button_text},
}};

// Holds references only, so the file and the path must outlive it. The path serves just for the
// error message.
struct Reader {
    const Object& file;
    const Object& path;

    template <typename T>
    T read(const char* key) const {
        // A key that is absent and one whose value has the wrong type end the same way, in the
        // exception below, which names the file and the key.
        if (auto value = bridge::field<T>(file, key)) return std::move(*value);
        throw std::runtime_error(
            bridge::fill("The language file {} lacks a usable \"{}\"", path, key));
    }
};

}  // namespace

// Returns a reference into player_level_titles, so it must not be kept across a change of
// language, which replaces the list.
const std::string& LanguageTexts::title(std::int64_t current_title_level) const {
    // Static, because the function returns a reference and an empty list offers no element to
    // refer to.
    static const std::string kNone;
    if (player_level_titles.empty()) return kNone;
    const auto level = title_level_in_range(current_title_level, player_level_titles.size());
    return player_level_titles[static_cast<std::size_t>(level)];
}

// Limits a level to the valid indexes of a list of that many titles. With 10 titles, level 12
// gives 9 and level -3 gives 0.
std::int64_t title_level_in_range(std::int64_t current_title_level, std::size_t titles) {
    const auto last = static_cast<std::int64_t>(titles) - 1;
    // For zero titles, last is -1, and std::clamp is undefined when its upper bound lies below the
    // lower one; the inner max raises the bound to 0. The result is then 0, which is no valid
    // index, so title() checks for an empty list first.
    return std::clamp<std::int64_t>(current_title_level, 0, std::max<std::int64_t>(last, 0));
}

// A language other than Chinese gets the English file. Throws when an entry that Reader asks for
// is unusable.
void set_gui_language(LanguageTexts& texts, bridge::Language to_language, bool with_captions) {
    const char* name = to_language == bridge::Language::Chinese ? "locales/language_chn.json"
                                                                : "locales/language_eng.json";
    const Object path = bridge::Import{"Quen5Code.resfinder", "must_find"}(name);
    const Object file = bridge::read_json(path);
    const Reader reader{file, path};

    // Read whole first, so that a broken file changes nothing.
    LanguageTexts read = texts;
    // Each member pointer selects the field of the copy that its key fills. Captions are not in
    // this table, so without with_captions the copy keeps those it was given, possibly in the
    // previous language.
    for (const auto& [key, member] : kTexts)
        read.*member = reader.read<std::string>(key);
    read.logout_button_text = reader.read<std::string>("logout_button_text");
    // The list may be empty, which passes here and makes title() return an empty text.
    read.player_level_titles = reader.read<std::vector<std::string>>("player_level_titles");
    const auto names = reader.read<nb::dict>("suit_names");
    for (const rules::Suit suit :
         {rules::Suit::Spades, rules::Suit::Hearts, rules::Suit::Clubs, rules::Suit::Diamonds,
          rules::Suit::BlackJoker, rules::Suit::RedJoker}) {
        const std::string symbol(rules::suit_text(suit));
        // More lenient than Reader: a suit without a usable name gets an empty text instead of an
        // exception. The key in the file is the text that suit_text gives for the suit. Assigning
        // the empty text also clears the name copied from the previous language.
        read.suit_names[suit] = bridge::field<std::string>(names, symbol.c_str()).value_or("");
    }
    if (with_captions) {
        for (const auto& [key, member] : kCaptions) {
            read.captions.*member = reader.read<std::string>(key);
        }
    }
    // The only write to the caller's object, reached after every read that can throw.
    texts = std::move(read);
}

}  // namespace quenvalor::app
