#include "app/avatars.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

#include "app/shell.h"
#include "bridge/log.h"
#include "bridge/pictures.h"
#include "services/http.h"
#include "services/site.h"

namespace quenvalor::app {
namespace {

using bridge::Object;
using bridge::Picture;
using bridge::Widget;

constexpr bridge::Seconds kPictureTimeout = 10s;
// Far more than any avatar: the game uploads them as PNG of at most 512 by 512 pixels.
constexpr std::size_t kPictureLimit = std::size_t{4} * 1024 * 1024;
// How many web addresses a run keeps, with their pictures of at most 1 MiB each. The player has
// one avatar; a server that gave a new one at every sync would see the oldest fetched again.
constexpr std::size_t kKeptAddresses = 16;
// Where an image widget keeps the web address that it waits for.
constexpr const char* kAwaited = "avatar_address";

// Over https from anywhere, or from the game's own site, which may be plain http on loopback: an
// avatar at any other address would have the game send requests where a server chose, from the
// player's own network, at every start.
bool may_fetch(const std::string& address) {
    const Object origin = services::origin_of(nb::str(address.c_str()));
    return origin[0].equal(nb::str("https")) ||
           origin.equal(services::origin_of(nb::str(services::site_url().c_str())));
}

void log_failure(const std::string& address, const std::string& why) {
    bridge::root_log.warning("Could not show the avatar {}: {}", services::loggable(address), why);
}

// No source, so that the default picture, which may still be loading, cannot replace it.
void show_texture(const Widget& image, const Object& texture) {
    image.set("source", "");
    image.set("texture", texture);
}

// On the UI thread.
void show_picture(const Widget& image, const std::string& address, const Picture& picture) {
    if (!nb::getattr(image, kAwaited, nb::none()).equal(nb::str(address.c_str()))) return;
    show_texture(image, bridge::texture_of(picture));
}

// Whether the widget shows the picture of the address already: it has no source then.
bool is_showing(const Widget& image, const std::string& address) {
    return nb::getattr(image, kAwaited, nb::none()).equal(nb::str(address.c_str())) &&
           image.get<std::string>("source").empty();
}

// The web addresses that the run was asked to show, oldest first, and what came of each: a
// picture, or none to be had. Each is fetched once, and one at a time. The UI thread alone reaches
// them.
class WebPictures {
public:
    void show_in(const Widget& image, const std::string& address);
    void settle(const std::string& address, const std::optional<Picture>& picture);

private:
    struct Wanted {
        std::string address;
        bool is_settled = false;
        std::optional<Picture> picture;
        std::vector<Widget> waiting;  // To show it once it has come.
    };

    Wanted& wanted(const std::string& address);
    void fetch_next();

    std::vector<Wanted> wanted_;
    bool is_fetching_ = false;
};

// Never freed, since it holds Python objects, which may not be released after the interpreter.
WebPictures& web_pictures() {
    static auto* const pictures = new WebPictures;
    return *pictures;
}

// On the UI thread.
void settle_picture(const std::string& address, const std::optional<Picture>& picture) {
    web_pictures().settle(address, picture);
}

// On a thread of its own, for one address after the other.
void fetch_picture(const std::string& address) {
    const auto picture = services::guarded(
        [&] {
            const Object reply =
                services::fetch("GET", address, kPictureTimeout, nb::dict(), kPictureLimit);
            reply.call("raise_for_status");
            return std::optional(bridge::decode_picture(reply.get<nb::bytes>("content")));
        },
        [&](const std::exception& error) {
            log_failure(address, services::loggable(error));
            return std::optional<Picture>();
        });
    bridge::post(0s, settle_picture, address, picture);
}

WebPictures::Wanted& WebPictures::wanted(const std::string& address) {
    const auto found = std::ranges::find(wanted_, address, &Wanted::address);
    if (found != wanted_.end()) return *found;
    if (wanted_.size() >= kKeptAddresses) {
        const auto oldest = std::ranges::find_if(wanted_, &Wanted::is_settled);
        if (oldest != wanted_.end()) wanted_.erase(oldest);
    }
    Wanted& added = wanted_.emplace_back(Wanted{.address = address});
    const bool may = services::guarded([&] { return may_fetch(address); },
                                       [](const std::exception&) { return false; });
    if (!may) {
        log_failure(address, "it is neither https nor on the game's site");
        added.is_settled = true;
    }
    return added;
}

void WebPictures::show_in(const Widget& image, const std::string& address) {
    Wanted& wanted = this->wanted(address);
    if (!wanted.is_settled) {
        const auto is_this = [&](const Widget& each) { return each.is(image); };
        if (std::ranges::none_of(wanted.waiting, is_this)) wanted.waiting.push_back(image);
        fetch_next();
    } else if (wanted.picture) {
        // On the next frame, after whatever the caller does to the widget in this one.
        bridge::post(0s, show_picture, image, address, *wanted.picture);
    }
}

void WebPictures::settle(const std::string& address, const std::optional<Picture>& picture) {
    is_fetching_ = false;
    Wanted& wanted = this->wanted(address);
    wanted.is_settled = true;
    wanted.picture = picture;
    if (picture) {
        for (const Widget& image : wanted.waiting)
            show_picture(image, address, *picture);
    }
    wanted.waiting.clear();
    fetch_next();
}

void WebPictures::fetch_next() {
    if (is_fetching_) return;
    const auto next = std::ranges::find_if(
        wanted_, [](const Wanted& each) { return !each.is_settled && !each.waiting.empty(); });
    if (next == wanted_.end()) return;
    is_fetching_ = true;
    app::shell().threads.spawn("avatar", fetch_picture, next->address);
}

}  // namespace

bool is_web_address(std::string_view avatar) {
    std::string start(avatar.substr(0, std::string_view("https://").size()));
    std::ranges::transform(start, start.begin(), [](unsigned char c) { return std::tolower(c); });
    return start.starts_with("http://") || start.starts_with("https://");
}

void show_avatar_in(const Widget& image, const std::string& avatar) {
    Shell& shell = app::shell();
    if (!is_web_address(avatar)) {
        image.set(kAwaited, "");
        image.set("source", shell.assets.avatar(avatar));
        return;
    }
    // A refresh that changes nothing leaves the picture up.
    if (is_showing(image, avatar)) return;
    image.set(kAwaited, avatar);
    image.set("source", shell.assets.avatar(avatar_files_default[0]));
    web_pictures().show_in(image, avatar);
}

void show_decoded_in(const Widget& image, const Object& texture, const std::string& avatar) {
    image.set(kAwaited, avatar);
    show_texture(image, texture);
}

}  // namespace quenvalor::app
