// Files of one pickled value. Saving replaces the file whole. Loading builds only plain data and
// paths, so a damaged or hostile file runs nothing and reads as the default.
#pragma once

#include "bridge/python.h"

namespace quenvalor::storage {

void save_pickle(const bridge::Object& obj, const bridge::Object& path);
bridge::Object load_pickle(const bridge::Object& path, const bridge::Object& fallback);

// Puts the class that `load_pickle` reads with into the storage module.
void define_unpickler(const nb::module_& module);

}  // namespace quenvalor::storage
