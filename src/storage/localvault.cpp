// The save directory and its files: the settings, the saved round with the rounds that the server
// may still name, the install record and the log.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/classes.h"
#include "bridge/files.h"
#include "bridge/log.h"
#include "platform/platform.h"
#include "storage/pickles.h"

namespace quenvalor::storage {
namespace {

using bridge::Import;
using bridge::Object;
using bridge::Path;

constexpr Import kModule{"Quen5Code.localvault"};

constexpr int kMaxLogBytes = 1'000'000;
// The most that the saved-round file is read to: a round's record took 1.6 KB at the deal and
// 2.1 KB after 15 tricks, so a file of more is damaged, and reads as none.
constexpr std::size_t kMostSavedRoundBytes = 65'536;
// The rounds that the server may still name are a few such records.
constexpr std::size_t kMostUnsettledBytes = 8 * kMostSavedRoundBytes;
constexpr const char* kLogFormat =
    "%(asctime)s | %(levelname)s | %(name)s | %(filename)s:%(lineno)d | %(message)s";
constexpr const char* kLogDateFormat = "%Y-%m-%d %H:%M:%S";
// The most of one record, traceback included, that reaches the log, in characters: enough for
// the game's own, and far from the size at which one record alone would roll the file over and
// push out the lines before it, whoever wrote it.
constexpr std::size_t kLongestRecord = 4000;
constexpr Import Formatter{"logging", "Formatter"};

// The first call fixes the directory for the rest of the process, even if it cannot be made.
Object ensure_dir() {
    const Object module = kModule.get();
    if (module.get("_SAVEDIR").is_none()) {
        module.set("_SAVEDIR", platform::user_base_dir());
        bridge::make_folder(module.get("_SAVEDIR"));
    }
    return module.get("_SAVEDIR");
}

Object params_path() {
    return Path(ensure_dir(), "params.pkl");
}

Object game_state_path() {
    return Path(ensure_dir(), "game_state_save.pkl");
}

Object unsettled_states_path() {
    return Path(ensure_dir(), "game_state_unsettled.pkl");
}

Object log_file_path() {
    return Path(ensure_dir(), "quenvalor.log");
}

Object meta_data_path() {
    return Path(ensure_dir(), "install_meta.json");
}

void save_params(const Object& params) {
    save_pickle(params, params_path());
}

Object load_params(const Object& fallback) {
    return load_pickle(params_path(), fallback);
}

void save_game_state(const Object& state) {
    save_pickle(state, game_state_path());
}

Object load_game_state(const Object& fallback) {
    return load_pickle(game_state_path(), fallback, kMostSavedRoundBytes);
}

// The file's bytes as they stand, to put back; None when there is none, or one too long to be a
// saved round.
Object read_game_state_file() {
    const std::optional<nb::bytes> data = read_within(game_state_path(), kMostSavedRoundBytes);
    return data ? Object(*data) : Object(nb::none());
}

void save_unsettled_states(const Object& states) {
    save_pickle(states, unsettled_states_path());
}

Object load_unsettled_states(const Object& fallback) {
    return load_pickle(unsettled_states_path(), fallback, kMostUnsettledBytes);
}

// Web addresses and relative paths are keys already.
nb::str to_relative_key(const nb::str& given_path, const Object& root) {
    const Object path = Path(given_path);
    if (!path.call<bool>("is_absolute")) return given_path;
    return nb::str(path.call("resolve").call("relative_to", root));
}

Object cut(const Object& text) {
    if (nb::len(text) <= kLongestRecord) return text;
    return text[nb::slice(kLongestRecord)] + nb::str("…");
}

// What a line reader or a terminal that shows the log could take for a break of its own, an
// erase, a move or a turn of the writing's direction: the C0 controls but the tab, DEL, the C1
// controls, the line and paragraph separators, the bidi marks, embeddings, overrides and isolates,
// and lone surrogates, which the file's UTF-8 has no form for.
bool is_escaped_in_log(Py_UCS4 c) {
    return (c < 0x20 && c != '\t') || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E ||
           c == 0x200F || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           (c >= 0xD800 && c <= 0xDFFF);
}

void append_escape(std::u32string& text, Py_UCS4 c) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    text.push_back('\\');
    if (c == '\n' || c == '\r') {
        text.push_back(c == '\n' ? 'n' : 'r');
        return;
    }
    const bool is_byte = c < 0x100;
    text.push_back(is_byte ? 'x' : 'u');
    for (unsigned digits = is_byte ? 2 : 4; digits > 0; --digits)
        text.push_back(kDigits[(c >> (4 * (digits - 1))) & 0xFU]);
}

// The message with each such character as "\n", "\r", "\xNN" or "\uNNNN".
Object escaped(const Object& message) {
    const Py_ssize_t size = PyUnicode_GetLength(message.ptr());
    std::u32string text;
    text.reserve(static_cast<std::size_t>(size));
    for (Py_ssize_t at = 0; at < size; ++at) {
        const Py_UCS4 c = PyUnicode_ReadChar(message.ptr(), at);
        if (is_escaped_in_log(c)) {
            append_escape(text, c);
        } else {
            text.push_back(c);
        }
    }
    Object result = nb::steal(PyUnicode_FromKindAndData(PyUnicode_4BYTE_KIND, text.data(),
                                                        static_cast<Py_ssize_t>(text.size())));
    if (!result.is_valid()) throw nb::python_error();
    return result;
}

// A record's message goes on one line, whatever it holds, so that a text that it carries cannot
// pass for a record of its own nor change the lines around it; its tabs stay. A traceback keeps
// its lines.
Object format_message(const Object& self, const Object& record) {
    const Object message = record.get("message");
    record.set("message", escaped(cut(message)));
    const Object line = Formatter.get().call("formatMessage", self, record);
    record.set("message", message);
    return line;
}

Object format_record(const Object& self, const Object& record) {
    return cut(Formatter.get().call("format", self, record));
}

void define_log_formatter(nb::module_& module) {
    bridge::Class(module, "LogFormatter", {Formatter})
        .method("formatMessage", format_message, "record"_a)
        .method("format", format_record, "record"_a)
        .define();
}

void setup_file_logging() {
    const Import logging{"logging"};
    const Object handler = Import{"logging.handlers", "RotatingFileHandler"}(
        log_file_path(), "maxBytes"_a = kMaxLogBytes, "backupCount"_a = 1, "encoding"_a = "utf-8");
    handler.call("setFormatter", kModule.call("LogFormatter", kLogFormat, kLogDateFormat));

    const Object root = logging.call("getLogger");
    root.call("setLevel", "INFO");
    root.call("addHandler", handler);
    bridge::root_log.info("Quenvalor: logging initialized -> {}", log_file_path());
}

}  // namespace

NB_MODULE(localvault, module) {
    module.attr("APP_NAME") = platform::APP_NAME;
    module.attr("APP_AUTHOR") = platform::APP_AUTHOR;
    module.attr("_BASE") = Import{"Quen5Code.resfinder", "_BASE"}.get();
    module.attr("_SAVEDIR") = nb::none();
    define_unpickler(module);
    define_log_formatter(module);

    module.def("user_base_dir", platform::user_base_dir)
        .def("ensure_dir", ensure_dir)
        .def("params_path", params_path)
        .def("game_state_path", game_state_path)
        .def("unsettled_states_path", unsettled_states_path)
        .def("log_file_path", log_file_path)
        .def("meta_data_path", meta_data_path)
        .def("_atomic_write_bytes", bridge::write_atomically, "dst"_a, "data"_a)
        .def("save_pickle", save_pickle, "obj"_a, "path"_a)
        .def("load_pickle", load_pickle, "path"_a, "default"_a = nb::none(),
             "most_bytes"_a = nb::none())
        .def("to_relative_key", to_relative_key, "given_path"_a, "root"_a)
        .def("save_params", save_params, "params"_a)
        .def("load_params", load_params, "default"_a = nb::none())
        .def("save_game_state", save_game_state, "state"_a)
        .def("load_game_state", load_game_state, "default"_a = nb::none())
        .def("read_game_state_file", read_game_state_file)
        .def("save_unsettled_states", save_unsettled_states, "states"_a)
        .def("load_unsettled_states", load_unsettled_states, "default"_a = nb::none())
        .def("setup_file_logging", setup_file_logging);
}

}  // namespace quenvalor::storage
