// C++ functions as Python callables that leak nothing.
//
// A handler usually refers to its own widget. A lambda that captured the widget would hide that
// cycle from Python's collector, and neither would ever be freed. So a callback takes what it needs
// as bound arguments, where the collector sees every Python object, alone or inside a bundle, a
// container or an optional:
//
//   callback(on_logout, app, popup)   calls   on_logout(app, popup)
//
// An argument that cannot be copied is held by reference. Parameters left over after the bound
// arguments take the caller's arguments, and any more of those are ignored; an nb::args takes them
// all.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <ranges>
#include <tuple>
#include <type_traits>
#include <utility>

#include "bridge/bundle.h"
#include "bridge/python.h"

namespace quenvalor::bridge {
namespace detail {

class Closure {
public:
    virtual ~Closure() = default;
    virtual nb::object call(const nb::args& args) = 0;
    virtual void collect(std::vector<nb::handle>& objects) const = 0;
};

Object to_callable(std::unique_ptr<Closure> closure);

template <typename T>
T argument(const nb::args& args, std::size_t index) {
    if constexpr (std::is_same_v<T, nb::args>) {
        return args;
    } else {
        if (index >= args.size()) throw nb::type_error("a callback was given too few arguments");
        return nb::cast<T>(args[index]);
    }
}

template <typename T>
void collect_objects(const T& value, std::vector<nb::handle>& objects) {
    if constexpr (std::is_base_of_v<nb::object, T>) {
        objects.push_back(value);
    } else if constexpr (Bundle<T>) {
        collect_objects(value.members(), objects);
    } else if constexpr (std::is_trivially_copyable_v<T> && !requires { std::tuple_size<T>{}; }) {
        // Owns nothing.
    } else if constexpr (std::ranges::range<T>) {
        for (const auto& element : value) {
            collect_objects(element, objects);
        }
    } else if constexpr (requires { std::tuple_size<T>{}; }) {
        std::apply([&](const auto&... parts) { (collect_objects(parts, objects), ...); }, value);
    } else if constexpr (requires { value.has_value(); }) {
        if (value) collect_objects(*value, objects);
    }
}

// The parameter types of a function, with a member function's object first.
template <typename F>
struct Parameters : Parameters<decltype(std::function(std::declval<F>()))> {};
template <typename R, typename... Args>
struct Parameters<std::function<R(Args...)>> {
    using Tuple = std::tuple<Args...>;
};
template <typename F, typename Owner>
struct Parameters<F Owner::*> {
    template <typename R, typename... Args>
    static std::tuple<Owner&, Args...> of(R (Owner::*)(Args...));
    template <typename R, typename... Args>
    static std::tuple<Owner&, Args...> of(R (Owner::*)(Args...) const);
    using Tuple = decltype(of(std::declval<F Owner::*>()));
};

// Calls `function` with the leading arguments, then with as many of `args` as it still takes.
template <typename F, typename... Leading>
nb::object call_with(const F& function, const nb::args& args, Leading&... leading) {
    using Types = typename Parameters<F>::Tuple;
    constexpr std::size_t kLeading = sizeof...(Leading);
    static_assert(kLeading <= std::tuple_size_v<Types>, "more arguments than parameters");

    const auto call = [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::invoke(
            function, leading...,
            argument<std::decay_t<std::tuple_element_t<kLeading + I, Types>>>(args, I)...);
    };
    constexpr std::make_index_sequence<std::tuple_size_v<Types> - kLeading> kRest;
    if constexpr (std::is_void_v<decltype(call(kRest))>) {
        call(kRest);
        return nb::none();
    } else {
        return nb::cast(call(kRest));
    }
}

template <typename T>
using Held = std::conditional_t<std::is_copy_constructible_v<std::decay_t<T>>, std::decay_t<T>,
                                std::reference_wrapper<std::remove_reference_t<T>>>;

template <typename F, typename... Bound>
class BoundClosure final : public Closure {
public:
    BoundClosure(F function, Bound... bound) : function_(function), bound_(std::move(bound)...) {}

    nb::object call(const nb::args& args) override {
        return std::apply([&](auto&... bound) { return call_with(function_, args, bound...); },
                          bound_);
    }
    void collect(std::vector<nb::handle>& objects) const override {
        collect_objects(bound_, objects);
    }

private:
    F function_;
    std::tuple<Bound...> bound_;
};

}  // namespace detail

template <typename F, typename... Bound>
Object callback(F function, Bound&&... bound) {
    if constexpr (std::is_base_of_v<nb::object, F>) {
        static_assert(sizeof...(Bound) == 0, "a Python callable takes no bound arguments");
        return function;
    } else {
        static_assert(std::is_trivially_copy_constructible_v<F>,
                      "pass what the function must own as bound arguments, not as captures");
        return detail::to_callable(
            std::make_unique<detail::BoundClosure<F, detail::Held<Bound>...>>(
                function, std::forward<Bound>(bound)...));
    }
}

}  // namespace quenvalor::bridge
