/*
 * Turns a C++ message into a Python log record made by hand, so that it carries the file and line
 * of the C++ caller.
 */
#include "bridge/log.h"

namespace quenvalor::bridge {
namespace {

constexpr Import getLogger{"logging", "getLogger"};

nb::object exc_info(const std::exception* cause) {
    if (!cause) return nb::none();
    const auto* error = dynamic_cast<const nb::python_error*>(cause);
    // A plain C++ exception has no Python object, so its message goes into a RuntimeError, whose
    // traceback is None.
    const Object value =
        error ? nb::borrow(error->value()) : nb::handle(PyExc_RuntimeError)(cause->what());
    return nb::make_tuple(value.type(), value, value.get("__traceback__"));
}

}  // namespace

void Logger::write(Level level, const std::string& message, std::source_location where,
                   const std::exception* cause) const {
    const nb::gil_scoped_acquire gil;
    const Object logger = getLogger(name);
    const int number = static_cast<int>(level);
    if (!logger.call<bool>("isEnabledFor", number)) return;

    // Bytes that are not UTF-8 become replacement characters, so they do not raise here.
    const Object text =
        Object(nb::bytes(message.data(), message.size())).call("decode", "utf-8", "replace");
    logger.call("handle", logger.call("makeRecord", logger.get("name"), number, where.file_name(),
                                      where.line(), text, nb::tuple(), exc_info(cause)));
}

}  // namespace quenvalor::bridge
