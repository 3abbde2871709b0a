#include "bridge/pictures.h"

#include <array>
#include <string_view>
#include <utility>

#include <nanobind/stl/pair.h>

#include "bridge/files.h"

namespace quenvalor::bridge {
namespace {

constexpr int kShownSide = 512;
// A JPEG's decoder goes over every block of the picture once a scan. A real picture has a few: one
// when it is baseline, 10 in a progressive JPEG of Pillow's (6 in grey). Measured at 2048 by 2048:
// 3,000 scans of 12 bytes took 0.4 s of processor time to decode, and the 341,192 of 4 MiB 38 s.
constexpr std::size_t kMostScans = 32;
// What the game opens. Pillow opens many more, and some by other programs, as it hands PostScript
// to Ghostscript; others unpack whatever size their contents say, whatever their header said.
constexpr std::array kFormats{"PNG", "JPEG", "GIF", "WEBP"};

// The scans of a JPEG's first picture, found as its decoder finds them: marker by marker, each
// segment skipped by its length, and the coded data after a scan's header read to the next marker,
// past stuffed bytes and restarts. Bytes before a marker are skipped, as the decoder skips them.
// The decoder stops at the first end of image, where a camera's file of several pictures, each of
// its own scans, goes on with the next.
std::size_t scans_of(std::string_view jpeg) {
    constexpr unsigned char kMarker = 0xFF;
    constexpr unsigned char kStartOfScan = 0xDA;
    constexpr unsigned char kEndOfImage = 0xD9;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(jpeg[at]); };
    // What follows 0xFF without a length: a stuffed zero, a fill byte, TEM, and the restarts RST0
    // to RST7 and SOI.
    const auto stands_alone = [](unsigned char next) {
        constexpr unsigned char kTemporary = 0x01, kFirstRestart = 0xD0;
        return next <= kTemporary || (next >= kFirstRestart && next < kEndOfImage) ||
               next == kMarker;
    };
    std::size_t scans = 0;
    std::size_t at = 0;
    while (at + 1 < jpeg.size()) {
        if (byte(at) == kMarker && byte(at + 1) == kEndOfImage) break;
        if (byte(at) != kMarker || stands_alone(byte(at + 1))) {
            ++at;
            continue;
        }
        if (byte(at + 1) == kStartOfScan) ++scans;
        if (at + 3 >= jpeg.size()) break;
        at += 2 + ((std::size_t{byte(at + 2)} << 8U) | byte(at + 3));
    }
    return scans;
}

}  // namespace

Picture decode_picture(const nb::bytes& content, std::size_t most_pixels) {
    const std::string_view data(content.c_str(), content.size());
    if (data.starts_with("\xFF\xD8")) {
        const std::size_t scans = scans_of(data);
        if (scans > kMostScans) {
            throw nb::value_error(fill("the JPEG has {} scans", scans).c_str());
        }
    }
    nb::list formats;
    for (const char* format : kFormats)
        formats.append(format);
    Object image =
        Import{"PIL.Image", "open"}(Import{"io", "BytesIO"}(content), "formats"_a = formats);
    const auto [width, height] = image.get<std::pair<std::size_t, std::size_t>>("size");
    if (width * height > most_pixels) {
        throw nb::value_error(fill("the picture has {} by {} pixels", width, height).c_str());
    }
    // Which drafts a JPEG first, to the least scale that leaves it twice the size shown.
    image.call("thumbnail", nb::make_tuple(kShownSide, kShownSide));
    image = image.call("convert", "RGBA");
    const auto [shown_width, shown_height] = image.get<std::pair<int, int>>("size");
    return {image.call<nb::bytes>("tobytes"), shown_width, shown_height, static_cast<int>(width),
            static_cast<int>(height)};
}

// Read through Python, which takes any name that the file system gave.
Picture read_picture(nb::handle path) {
    const Object file = Path(path).call("open", "rb");
    nb::bytes content;
    try {
        content = file.call<nb::bytes>("read", kMostFileBytes + 1);
    } catch (...) {
        file.call("close");
        throw;
    }
    file.call("close");
    if (content.size() > kMostFileBytes) {
        throw nb::value_error(fill("the file holds more than {} bytes", kMostFileBytes).c_str());
    }
    return decode_picture(content, kMostFilePixels);
}

Object texture_of(const Picture& picture) {
    const Object texture = Import{"kivy.graphics.texture", "Texture"}.call(
        "create", "size"_a = nb::make_tuple(picture.width, picture.height), "colorfmt"_a = "rgba");
    texture.call("blit_buffer", picture.pixels, "colorfmt"_a = "rgba", "bufferfmt"_a = "ubyte");
    texture.call("flip_vertical");
    return texture;
}

}  // namespace quenvalor::bridge
