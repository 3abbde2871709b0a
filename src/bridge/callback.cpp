#include "bridge/callback.h"

#include <array>

namespace quenvalor::bridge::detail {

// Every extension module carries its own copy of this file. They share one Python type, made by
// whichever needs it first, so the struct must have the same name in all of them.
struct Callback {
    std::unique_ptr<Closure> closure;
};

namespace {

int traverse(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(Py_TYPE(self));
    if (!nb::inst_ready(self)) return 0;

    std::vector<nb::handle> objects;
    if (const auto& closure = nb::inst_ptr<Callback>(self)->closure) closure->collect(objects);
    for (const nb::handle object : objects) {
        Py_VISIT(object.ptr());
    }
    return 0;
}

int clear(PyObject* self) {
    nb::inst_ptr<Callback>(self)->closure.reset();
    return 0;
}

nb::object call(const Callback& callback, const nb::args& args, const nb::kwargs&) {
    return callback.closure ? callback.closure->call(args) : nb::none();
}

void define_type() {
    static std::array slots{
        PyType_Slot{Py_tp_traverse, reinterpret_cast<void*>(traverse)},
        PyType_Slot{Py_tp_clear, reinterpret_cast<void*>(clear)},
        PyType_Slot{},
    };
    // Kivy keeps its widgets, and with them their callbacks, beyond the end of the interpreter.
    nb::set_leak_warnings(false);
    // No module holds the type, but Python warns of a type without a module's name, and that
    // warning, made an error by `-W error`, would end the process.
    auto type =
        nb::class_<Callback>(nb::handle(), "Quen5Code.Callback", nb::type_slots(slots.data()))
            .def("__call__", call);
    type.attr("__qualname__") = "Callback";
    type.inc_ref();
}

}  // namespace

Object to_callable(std::unique_ptr<Closure> closure) {
    if (!nb::type<Callback>().is_valid()) define_type();
    return nb::cast(Callback{std::move(closure)});
}

}  // namespace quenvalor::bridge::detail
