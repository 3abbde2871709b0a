// The unpacking of a reply's body, as its Content-Encoding names it, never to more than a bound.
// The HTTP client's own unpacking reads on until it has as much as was asked for, so a stream that
// unpacks to nothing, such as endless empty deflate blocks, would be read without end; here every
// packed piece is unpacked on its own, and each piece's output is bounded as it is made.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "bridge/python.h"

namespace quenvalor::services {

class Unpacking {
public:
    // `encodings` as the header gives them, in the order they were applied: "gzip", "deflate",
    // both with a comma between, or any other, which is left as it is, as the HTTP client does.
    // Raises the HTTP client's `ContentDecodingError` for more than five, its own limit.
    explicit Unpacking(std::string_view encodings);

    // What `piece`, the next part of the body, unpacks to, or nothing when that is more than
    // `room` bytes. Raises the HTTP client's `ContentDecodingError` for a body that is not packed
    // as its header says.
    std::optional<nb::bytes> unpack(nb::bytes piece, std::size_t room);

private:
    enum class Format { Gzip, Zlib, RawDeflate };
    struct Stage {
        Format format;
        bridge::Object decompressor;
        nb::bytes pending{"", 0};  // A deflate body's start, until it is known to be zlib's.
        bool has_output = false;
        bool is_done = false;
    };

    std::optional<nb::bytes> run(Stage& stage, nb::bytes piece, std::size_t room);

    std::vector<Stage> stages_;  // In the order that undoes the packing.
};

}  // namespace quenvalor::services
