#include "app/avatars.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <tuple>
#include <utility>

#include <nanobind/stl/pair.h>

#include "app/shell.h"
#include "bridge/log.h"
#include "services/http.h"

namespace quenvalor::app {
namespace {

using bridge::Import;
using bridge::Object;
using bridge::Widget;

constexpr bridge::Seconds kPictureTimeout = 10s;
// Far more than any avatar: the game uploads them as PNG of at most 512 by 512 pixels.
constexpr std::size_t kPictureLimit = std::size_t{4} * 1024 * 1024;
constexpr std::size_t kMostPixels = std::size_t{2048} * 2048;
constexpr int kShownSide = 512;
// Where an image widget keeps the web address that it waits for.
constexpr const char* kAwaited = "avatar_address";

struct Picture {
    nb::bytes pixels;  // RGBA, row by row from the top.
    int width = 0;
    int height = 0;

    [[nodiscard]] auto members() const { return std::tie(pixels, width, height); }
};

// Decodes the picture with Pillow, refusing one whose size alone would cost more than any avatar,
// before its pixels are unpacked.
Picture decode(const nb::bytes& content) {
    Object image = Import{"PIL.Image", "open"}(Import{"io", "BytesIO"}(content));
    const auto [width, height] = image.get<std::pair<std::size_t, std::size_t>>("size");
    if (width * height > kMostPixels) {
        throw nb::value_error(
            bridge::fill("the picture has {} by {} pixels", width, height).c_str());
    }
    image.call("thumbnail", nb::make_tuple(kShownSide, kShownSide));
    image = image.call("convert", "RGBA");
    const auto [shown_width, shown_height] = image.get<std::pair<int, int>>("size");
    return {image.call<nb::bytes>("tobytes"), shown_width, shown_height};
}

// On the UI thread.
void show_picture(const Widget& image, const std::string& address, const Picture& picture) {
    if (!nb::getattr(image, kAwaited, nb::none()).equal(nb::str(address.c_str()))) return;
    const Object texture = Import{"kivy.graphics.texture", "Texture"}.call(
        "create", "size"_a = nb::make_tuple(picture.width, picture.height), "colorfmt"_a = "rgba");
    texture.call("blit_buffer", picture.pixels, "colorfmt"_a = "rgba", "bufferfmt"_a = "ubyte");
    texture.call("flip_vertical");
    // No source, so that the default picture, which may still be loading, cannot replace it.
    image.set("source", "");
    image.set("texture", texture);
}

// On the avatar's own thread.
void fetch_picture(const Widget& image, const std::string& address) {
    const auto picture = services::guarded(
        [&] {
            const Object reply =
                services::fetch("GET", address, kPictureTimeout, nb::dict(), kPictureLimit);
            reply.call("raise_for_status");
            return std::optional(decode(reply.get<nb::bytes>("content")));
        },
        [&](const std::exception& error) {
            bridge::root_log.warning("Could not show the avatar {}: {}",
                                     services::loggable(address), services::loggable(error));
            return std::optional<Picture>();
        });
    if (picture) bridge::post(0s, show_picture, image, address, *picture);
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
    image.set(kAwaited, avatar);
    image.set("source", shell.assets.avatar(avatar_files_default[0]));
    shell.threads.spawn("avatar", fetch_picture, image, avatar);
}

}  // namespace quenvalor::app
