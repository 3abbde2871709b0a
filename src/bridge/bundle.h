// A bundle is a small struct that lists its members:
//
//   struct Size {
//       double width, height;
//       auto members() const { return std::tie(width, height); }
//   };
//
// It crosses into Python as a tuple, comes back from any sequence of the right length, and shows
// the Python objects in it to the cycle collector when a callback holds it.
#pragma once

#include <tuple>

#include <nanobind/stl/tuple.h>

#include "bridge/python.h"

namespace quenvalor::bridge {

template <typename T>
concept Bundle = requires(const T& value) { value.members(); };

template <typename... Members>
std::tuple<Members...> copy_members(const std::tuple<const Members&...>& members) {
    return members;
}

}  // namespace quenvalor::bridge

template <quenvalor::bridge::Bundle T>
struct nanobind::detail::type_caster<T> {
    using Tuple = decltype(quenvalor::bridge::copy_members(std::declval<T>().members()));
    NB_TYPE_CASTER(T, make_caster<Tuple>::Name)

    bool from_python(handle source, uint32_t flags, cleanup_list* cleanup) noexcept {
        make_caster<Tuple> caster;
        if (!caster.from_python(source, flags, cleanup)) return false;
        value = std::apply([](auto... members) { return T{std::move(members)...}; },
                           caster.operator cast_t<Tuple>());
        return true;
    }

    static handle from_cpp(const T& bundle, rv_policy policy, cleanup_list* cleanup) noexcept {
        return make_caster<Tuple>::from_cpp(Tuple(bundle.members()), policy, cleanup);
    }
};
