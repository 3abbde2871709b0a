#include "services/unpacking.h"

#include <algorithm>
#include <string>
#include <utility>

#include "bridge/text.h"

namespace quenvalor::services {
namespace {

using bridge::Import;
using bridge::Object;

constexpr Import zlib{"zlib"};
constexpr int kWindowBits = 15;
constexpr int kGzipBits = 16 + kWindowBits;
// The HTTP client's own limit on a chain of encodings.
constexpr std::size_t kMostEncodings = 5;

Object decompressor_for(int window_bits) {
    return zlib.get().call("decompressobj", window_bits);
}

bool is_zlib_error(const nb::python_error& error) {
    return error.matches(zlib.get().get("error"));
}

[[noreturn]] void refuse_packing(const std::string& why) {
    const Object kind = Import{"requests.exceptions", "ContentDecodingError"}.get();
    const std::string message = "The reply does not unpack: " + why;
    PyErr_SetString(kind.ptr(), message.c_str());
    throw nb::python_error();
}

nb::bytes joined(nb::handle parts) {
    return nb::borrow<nb::bytes>(nb::bytes("", 0).attr("join")(parts));
}

}  // namespace

Unpacking::Unpacking(std::string_view encodings) {
    // Every name counts, known or not, as in the HTTP client's own limit, and before a single
    // decoder is made: each costs its window, and a header may name thousands.
    const auto named = static_cast<std::size_t>(std::ranges::count(encodings, ',')) + 1;
    if (named > kMostEncodings) {
        refuse_packing(bridge::fill("{} content encodings, more than {}", named, kMostEncodings));
    }
    const Object names = Object(nb::cast(encodings)).call("lower").call("split", ",");
    for (const nb::handle each : names) {
        const auto name = nb::cast<std::string>(each.attr("strip")());
        if (name == "gzip" || name == "x-gzip") {
            stages_.push_back({Format::Gzip, decompressor_for(kGzipBits)});
        } else if (name == "deflate") {
            stages_.push_back({Format::Zlib, decompressor_for(kWindowBits)});
        }
    }
    std::ranges::reverse(stages_);
}

std::optional<nb::bytes> Unpacking::unpack(nb::bytes piece, std::size_t room) {
    for (Stage& stage : stages_) {
        auto unpacked = run(stage, std::move(piece), room);
        if (!unpacked) return std::nullopt;
        piece = std::move(*unpacked);
    }
    return piece;
}

// A deflate body comes with zlib's wrapping or, from some servers, without it: a body that does
// not begin as zlib's is taken up again from its start as bare deflate. A gzip body may be several
// members one after the other; what follows the last is ignored, as the HTTP client does.
std::optional<nb::bytes> Unpacking::run(Stage& stage, nb::bytes piece, std::size_t room) {
    nb::list parts;
    std::size_t made = 0;
    if (stage.format == Format::Zlib && !stage.has_output) {
        stage.pending = joined(nb::make_tuple(stage.pending, piece));
    }
    Object left = piece;
    while (nb::len(left) > 0 && !stage.is_done) {
        Object output;
        try {
            // Never more than one byte beyond the room, so that a bomb costs nothing.
            output = stage.decompressor.call("decompress", left, room - made + 1);
        } catch (const nb::python_error& error) {
            if (!is_zlib_error(error)) throw;
            if (stage.format == Format::Zlib && !stage.has_output) {
                stage.format = Format::RawDeflate;
                stage.decompressor = decompressor_for(-kWindowBits);
                left = std::exchange(stage.pending, nb::bytes("", 0));
                continue;
            }
            if (stage.format == Format::Gzip && stage.has_output) break;
            refuse_packing(bridge::to_text(error.value()));
        }
        made += nb::len(output);
        if (made > room) return std::nullopt;
        if (nb::len(output) > 0) {
            stage.has_output = true;
            parts.append(output);
        }
        left = stage.decompressor.get("unconsumed_tail");
        if (stage.decompressor.get<bool>("eof")) {
            left = stage.decompressor.get("unused_data");
            if (stage.format == Format::Gzip) {
                stage.decompressor = decompressor_for(kGzipBits);
            } else {
                stage.is_done = true;
            }
        }
    }
    return joined(parts);
}

}  // namespace quenvalor::services
