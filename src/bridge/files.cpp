/*
 * Writes new content to a temporary file, forces it to disk, and only then renames it over the
 * target.
 */
#include "bridge/files.h"

namespace quenvalor::bridge {

void write_atomically(nb::handle path, const nb::bytes& data) {
    const Object folder = Path(path).get("parent");
    make_folder(folder);
    const Import NamedTemporaryFile{"tempfile", "NamedTemporaryFile"};
    // It shares the target's folder because a rename cannot cross file systems; with deletion on,
    // closing it would remove it.
    write_through(NamedTemporaryFile("dir"_a = nb::str(folder), "delete"_a = false), path, data);
}

void write_through(const Object& temporary, nb::handle path, const nb::bytes& data) {
    const Import os{"os"};
    try {
        temporary.call("write", data);
        temporary.call("flush");
        os.call("fsync", temporary.call("fileno"));
    } catch (const nb::python_error&) {
        temporary.call("close");
        throw;
    }
    // Windows will not rename an open file.
    temporary.call("close");
    os.call("replace", temporary.get("name"), path);
}

void make_folder(const Object& path) {
    path.call("mkdir", "parents"_a = true, "exist_ok"_a = true);
}

}  // namespace quenvalor::bridge
