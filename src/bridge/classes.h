// True Python classes, defined from C++. Their instances keep their state in attributes, so Kivy's
// properties, events and subclassing all work as they do for its own widgets.
//
//   Class(module, "Divider", {kivy::Widget})
//       .property("thickness", kivy::NumericProperty(1))
//       .method("__init__", init)       // void init(const Widget& self, const nb::kwargs&)
//       .slot("update_rect", redraw)    // void redraw(const Widget& self)
//       .define();
#pragma once

#include <initializer_list>
#include <type_traits>

#include "bridge/callback.h"
#include "bridge/python.h"

namespace quenvalor::bridge {

class Class {
public:
    Class(nb::module_ module, const char* name, std::initializer_list<Import> bases = {});

    // A Kivy property or a plain class value.
    template <typename T>
    Class& property(const char* name, T&& value) {
        members_[name] = std::forward<T>(value);
        return *this;
    }

    // `extra` takes nanobind's annotations, such as the names of the arguments after `self`.
    template <typename F, typename... Extra>
    Class& method(const char* name, F function, const Extra&... extra) {
        // Kivy holds a bound method weakly and finds it again by its name.
        return property(name,
                        nb::cpp_function(function, nb::name(name), nb::is_method(), extra...));
    }

    // A method for bindings and the clock to call: it ignores the arguments it does not take.
    template <typename F>
    Class& slot(const char* name, F function) {
        using Self = std::decay_t<std::tuple_element_t<0, typename detail::Parameters<F>::Tuple>>;
        return method(name, [function](Self self, const nb::args& args) {
            return detail::call_with(function, args, self);
        });
    }

    // Makes the class and puts it into the module.
    Object define();

private:
    nb::module_ module_;
    const char* name_;
    nb::list bases_;
    nb::dict members_;
};

}  // namespace quenvalor::bridge
