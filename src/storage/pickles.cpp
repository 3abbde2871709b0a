#include "storage/pickles.h"

#include <string_view>

#include "bridge/classes.h"
#include "bridge/files.h"

namespace quenvalor::storage {
namespace {

using bridge::Import;
using bridge::Object;

constexpr Import pickle{"pickle"};
constexpr Import BytesIO{"io", "BytesIO"};
constexpr Import PlainUnpickler{"Quen5Code.localvault", "_PlainUnpickler"};

Object make_path(const nb::args& parts) {
    return bridge::Path(*parts);
}

// A path is made by a function, not by its class, which a pickle could go on to alter.
Object find_class(const Object&, std::string_view module, std::string_view name) {
    if (module != "pathlib" || (name != "PosixPath" && name != "WindowsPath")) {
        throw nb::value_error("a saved file may hold only plain data and paths");
    }
    return bridge::callback(make_path);
}

// The unpickler sizes its memo by the largest index that it meets, so one damaged byte can make it
// fill gigabytes. A sound index never exceeds its own position in the file.
void check_memo_indices(const Object& data) {
    for (const nb::handle step : Import{"pickletools", "genops"}(data)) {
        const bool is_put = nb::cast<std::string>(step[0].attr("name")).ends_with("PUT");
        if (is_put && step[1] > step[2]) throw nb::value_error("memo index out of range");
    }
}

}  // namespace

void save_pickle(const Object& obj, const Object& path) {
    const Object protocol = pickle.get().get("HIGHEST_PROTOCOL");
    bridge::write_atomically(path, pickle.call<nb::bytes>("dumps", obj, "protocol"_a = protocol));
}

std::optional<nb::bytes> read_within(const Object& path, std::size_t most_bytes) {
    Object file;
    try {
        file = path.call("open", "rb");
    } catch (const nb::python_error& error) {
        if (error.matches(PyExc_FileNotFoundError)) return std::nullopt;
        throw;
    }
    Object data;
    try {
        data = file.call("read", most_bytes + 1);
    } catch (const nb::python_error&) {
        file.call("close");
        throw;
    }
    file.call("close");
    if (nb::len(data) > most_bytes) return std::nullopt;
    return nb::borrow<nb::bytes>(data);
}

Object load_pickle(const Object& path, const Object& fallback,
                   std::optional<std::size_t> most_bytes) {
    try {
        Object data;
        if (most_bytes) {
            const std::optional<nb::bytes> within = read_within(path, *most_bytes);
            if (!within) return fallback;
            data = *within;
        } else {
            data = path.call("read_bytes");
        }
        check_memo_indices(data);
        return PlainUnpickler(BytesIO(data)).call("load");
    } catch (const nb::python_error& error) {
        // An interrupt says nothing about the file.
        if (!error.matches(PyExc_Exception)) throw;
        return fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

void define_unpickler(const nb::module_& module) {
    bridge::Class(module, PlainUnpickler.name, {{"pickle", "Unpickler"}})
        .method("find_class", find_class)
        .define();
}

}  // namespace quenvalor::storage
