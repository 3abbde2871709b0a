// Python objects with typed access, and names to import them by. Unless it says otherwise,
// everything in bridge/ must be called with the GIL held.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/string_view.h>
#include <nanobind/stl/vector.h>

namespace quenvalor {
namespace nb = nanobind;
using nb::literals::operator""_a;
}  // namespace quenvalor

namespace quenvalor::bridge {

// Any Python value, None included, or nothing at all when default-constructed. Like a pointer, a
// const Object still lets its target be changed.
class Object : public nb::object {
    static bool is_anything(PyObject*) { return true; }
    NB_OBJECT_DEFAULT(Object, object, "object", is_anything)

    Object(nb::object value) : object(std::move(value)) {}

    // `get<bool>` asks for the value's truth, as Python's `if` does.
    template <typename T = Object>
    [[nodiscard]] T get(const char* name) const {
        return convert<T>(attr(name));
    }

    template <typename T>
    void set(const char* name, T&& value) const {
        attr(name) = std::forward<T>(value);
    }

    template <typename Result = Object, typename... Args>
    Result call(const char* method, Args&&... args) const {
        return convert<Result>(attr(method)(std::forward<Args>(args)...));
    }

    template <typename T>
    [[nodiscard]] T as() const {
        return convert<T>(*this);
    }

    [[nodiscard]] bool has(const char* name) const { return nb::hasattr(*this, name); }

    // The inherited conversion only tells whether there is a value, so False would pass for true.
    // NOLINTNEXTLINE(bugprone-derived-method-shadowing-base-method): hiding it is the point.
    explicit operator bool() const = delete;

private:
    template <typename T>
    static T convert(const nb::object& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return static_cast<bool>(nb::bool_(value));
        } else {
            return nb::cast<T>(value);
        }
    }
};

// A module, or a name in one. It is looked up at each use, so it can be a constant: a Python object
// kept in a static would be released after the interpreter has gone.
//
//   constexpr Import Path{"pathlib", "Path"};
//   const Object home = Path("~").call("expanduser");
struct Import {
    const char* module;
    const char* name = nullptr;

    [[nodiscard]] Object get() const {
        const Object imported = nb::module_::import_(module);
        return name ? imported.get(name) : imported;
    }

    template <typename Result = Object, typename... Args>
    Result call(const char* member, Args&&... args) const {
        return get().call<Result>(member, std::forward<Args>(args)...);
    }

    template <typename... Args>
    Object operator()(Args&&... args) const {
        return get()(std::forward<Args>(args)...);
    }

    // Python's `super()`, inside a method of this class.
    [[nodiscard]] Object super(nb::handle self) const {
        return nb::handle(&PySuper_Type)(get(), self);
    }
};

}  // namespace quenvalor::bridge

// Lets a bound function take None for an Object.
template <>
struct nanobind::detail::has_arg_defaults<quenvalor::bridge::Object> : std::true_type {};
