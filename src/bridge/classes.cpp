#include "bridge/classes.h"

namespace quenvalor::bridge {

Class::Class(nb::module_ module, const char* name, std::initializer_list<Import> bases)
    : module_(std::move(module)), name_(name) {
    for (const Import& base : bases) {
        bases_.append(base.get());
    }
    members_["__module__"] = module_.attr("__name__");
}

Object Class::define() {
    // A class's methods live as long as Kivy's caches do, which is beyond the interpreter's end.
    nb::set_leak_warnings(false);
    // `type` hands over to the bases' own metaclass.
    Object type = nb::handle(&PyType_Type)(name_, nb::tuple(bases_), members_);
    module_.attr(name_) = type;
    return type;
}

}  // namespace quenvalor::bridge
