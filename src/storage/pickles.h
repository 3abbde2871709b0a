// Files of one pickled value. Saving replaces the file whole. Loading builds only plain data and
// paths, so a damaged or hostile file runs nothing and reads as the default.
#pragma once

#include <cstddef>
#include <optional>

#include "bridge/python.h"

namespace quenvalor::storage {

void save_pickle(const bridge::Object& obj, const bridge::Object& path);
// A file of more than `most_bytes`, when given, reads as the default without being read whole.
bridge::Object load_pickle(const bridge::Object& path, const bridge::Object& fallback,
                           std::optional<std::size_t> most_bytes = std::nullopt);

// The file's bytes; none when there is no file or it holds more than `most_bytes`, of which no
// more is read. Throws when it cannot be read.
std::optional<nb::bytes> read_within(const bridge::Object& path, std::size_t most_bytes);

// Puts the class that `load_pickle` reads with into the storage module.
void define_unpickler(const nb::module_& module);

}  // namespace quenvalor::storage
