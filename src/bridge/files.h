// Files and the environment, through Python, which knows each platform's encodings and is where
// Kivy looks.
#pragma once

#include <optional>
#include <string>

#include "bridge/python.h"

namespace quenvalor::bridge {

inline constexpr Import Path{"pathlib", "Path"};
inline constexpr Import kEnvironment{"os", "environ"};

inline std::optional<std::string> environment_variable(const char* name) {
    return kEnvironment.call<std::optional<std::string>>("get", name);
}

// `path` is a text or a Path. Throws when the file cannot be read or holds no JSON.
inline Object read_json(nb::handle path) {
    return Import{"json", "loads"}(Path(path).call("read_text", "encoding"_a = "utf-8"));
}

// Replaces the file in one step, so that a reader, or the next start after a crash, finds either
// the old content or the new. Missing folders are made, and only its owner can read the new file.
void write_atomically(nb::handle path, const nb::bytes& data);

// The same through a temporary file that the caller has opened beside it for writing bytes.
void write_through(const Object& temporary, nb::handle path, const nb::bytes& data);

void make_folder(const Object& path);

}  // namespace quenvalor::bridge
