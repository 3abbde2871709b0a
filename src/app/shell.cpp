/*
 * Holds the one Shell behind a pointer that is null until make_shell sets it, so that call must
 * come before shell(). The pictures' paths are joined from `base` without a look at the disk.
 */
#include "app/shell.h"

#include "app/avatars.h"
#include "bridge/files.h"
#include "bridge/log.h"

namespace quenvalor::app {
namespace {

Shell* the_shell = nullptr;

// The digit of a suit in a picture's name.
char suit_digit(rules::Suit suit) {
    // Suit value 0 gives '1' and 3 gives '4', so reordering the enum would pick other pictures.
    return static_cast<char>('1' + static_cast<int>(suit));
}

}  // namespace

// Leaves is_logged_in, is_connected and install_id as they were.
void Session::begin() {
    ++login;
    records_from_account = false;
    has_profile = false;
    settings_for_account = {};
    changes = {};
}

Shell& make_shell() {
    the_shell = new Shell;  // NOLINT(cppcoreguidelines-owning-memory): never freed, on purpose.
    return *the_shell;
}

Shell& shell() {
    return *the_shell;
}

std::string Assets::find(std::string_view relative) {
    return bridge::Import{"Quen5Code.resfinder", "must_find"}(std::string(relative))
        .as<std::string>();
}

std::string Assets::image(std::string_view name) const {
    return base + "/images/" + std::string(name);
}

std::string Assets::avatar(const std::string& source) const {
    if (is_web_address(source)) return source;
    // Without a separator the search gives npos, and npos + 1 wraps to 0, so a bare name stays
    // whole.
    return base + "/avatars/" + source.substr(source.find_last_of("/\\") + 1);
}

std::string Assets::card(rules::Card card) const {
    std::string name(rules::rank_text(card.rank));
    if (!rules::is_joker(card)) name += suit_digit(card.suit);
    return base + "/cards/" + name + ".png";
}

std::string Assets::suit_icon(std::optional<rules::Suit> suit) const {
    // Indexed by suit, so the names must keep the enum's order.
    constexpr rules::BySuit<const char*, 6> kIcons{
        {"spade.png", "heart.png", "club.png", "diamond.png", "BJ2.png", "RJ2.png"}};
    return base + "/cards/" + (suit ? kIcons[*suit] : "empty.png");
}

}  // namespace quenvalor::app
