// Pictures that the game did not make: an avatar that a server keeps, and a file that the player
// picked. Each is decoded one way, by Pillow within the bounds below, and shown from a texture of
// its pixels. None goes to Kivy's own loader, which unpacks every frame of whatever a file holds:
// as the game has it try Pillow first, it failed on a camera's file of four pictures in one, whose
// later pictures Pillow could not find, and showed nothing.
#pragma once

#include <cstddef>
#include <tuple>

#include "bridge/bundle.h"
#include "bridge/language.h"

namespace quenvalor::bridge {

// What the player reads of a file of theirs that cannot be shown.
inline constexpr Text kNotShowable{
    "This file cannot be used: an avatar is a PNG, JPEG, GIF or WebP picture of at most 8192 by "
    "8192 pixels.",
    "无法使用这个文件：头像须为 PNG、JPEG、GIF 或 WebP 图片，不超过 8192×8192 像素。"};

// The most pixels of a picture that a server gives.
inline constexpr std::size_t kMostServedPixels = std::size_t{2048} * 2048;
// The most of a file that the player picked, which a camera's photo of 48 million pixels fits. A
// JPEG is unpacked at the scale that its preview needs, down to an eighth of its side (Pillow's
// draft), so that a photo of 8064 by 6048 pixels unpacks as one of 2016 by 1512.
inline constexpr std::size_t kMostFilePixels = std::size_t{8192} * 8192;
// A file of a picture that the player picked: a camera's JPEG of 48 million pixels takes 8 to
// 15 MB.
inline constexpr std::size_t kMostFileBytes = std::size_t{16} * 1024 * 1024;

struct Picture {
    nb::bytes pixels;  // RGBA, row by row from the top.
    int width = 0;
    int height = 0;
    // The picture's own size, before it was shrunk to be shown.
    int full_width = 0;
    int full_height = 0;

    [[nodiscard]] auto members() const {
        return std::tie(pixels, width, height, full_width, full_height);
    }
};

// Decodes a picture with Pillow, as PNG, JPEG, GIF or WebP alone, and shrinks it to fit 512 by
// 512 pixels, its first frame alone. Before any pixel is unpacked it refuses a picture of more than
// `most_pixels`, and a JPEG of more than 32 scans. Raises, saying why, when it cannot.
Picture decode_picture(const nb::bytes& content, std::size_t most_pixels = kMostServedPixels);

// The same for a file that the player picked, of at most `kMostFileBytes` and `kMostFilePixels`.
// Raises too when the file cannot be read.
Picture read_picture(nb::handle path);

// The picture as a Kivy texture, on the UI thread.
Object texture_of(const Picture& picture);

}  // namespace quenvalor::bridge
