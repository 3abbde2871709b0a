// How the engine's values look from Python: a rank or a suit is its text, a card is a (rank, suit)
// tuple, a play is a (player_id, cards) tuple and a table by suit is a dictionary keyed by suit.
// Anything malformed fails to convert: an argument raises TypeError, and nb::try_cast says false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nanobind/nanobind.h>
#include <nanobind/stl/map.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/string_view.h>
#include <nanobind/stl/vector.h>

#include "rules/card.h"
#include "rules/trick.h"

namespace quenvalor::cardrules {

// Specialised for each value: its plain `Type`, `write` to make that, and `read` to check it.
template <typename T>
struct PlainForm;

template <>
struct PlainForm<rules::Rank> {
    using Type = std::string_view;
    static Type write(rules::Rank rank) { return rules::rank_text(rank); }
    static std::optional<rules::Rank> read(Type text) { return rules::parse_rank(text); }
};

template <>
struct PlainForm<rules::Suit> {
    using Type = std::string_view;
    static Type write(rules::Suit suit) { return rules::suit_text(suit); }
    static std::optional<rules::Suit> read(Type text) { return rules::parse_suit(text); }
};

template <>
struct PlainForm<rules::Card> {
    using Type = std::pair<rules::Rank, rules::Suit>;
    static Type write(rules::Card card) { return {card.rank, card.suit}; }
    static std::optional<rules::Card> read(Type card) {
        return rules::parse_card(rules::rank_text(card.first), rules::suit_text(card.second));
    }
};

template <>
struct PlainForm<rules::Play> {
    using Type = std::pair<rules::PlayerId, rules::Cards>;
    static Type write(const rules::Play& play) { return {play.player_id, play.cards}; }
    static std::optional<rules::Play> read(Type play) {
        if (play.first < 0 || play.first >= rules::kSeats) return std::nullopt;
        return rules::Play{.player_id = play.first, .cards = std::move(play.second)};
    }
};

// A suit that the dictionary leaves out reads as empty.
template <typename T, std::size_t N>
struct PlainForm<rules::BySuit<T, N>> {
    using Type = std::map<rules::Suit, T>;

    static Type write(const rules::BySuit<T, N>& table) {
        Type entries;
        for (std::size_t suit = 0; suit < N; ++suit) {
            entries.emplace(static_cast<rules::Suit>(suit), table.values[suit]);
        }
        return entries;
    }

    static std::optional<rules::BySuit<T, N>> read(const Type& entries) {
        rules::BySuit<T, N> table;
        for (const auto& [suit, entry] : entries) {
            if (static_cast<std::size_t>(suit) >= N) return std::nullopt;
            table[suit] = entry;
        }
        return table;
    }
};

}  // namespace quenvalor::cardrules

namespace nanobind::detail {

// Converts a value by way of its plain form.
template <typename T>
struct plain_form_caster {
    using Form = quenvalor::cardrules::PlainForm<T>;
    using Plain = typename Form::Type;
    NB_TYPE_CASTER(T, make_caster<Plain>::Name)

    bool from_python(handle source, std::uint32_t flags, cleanup_list* cleanup) noexcept {
        // Text is a sequence too, and "7♠" must not pass for a pair.
        if (isinstance<str>(source) && !std::is_same_v<Plain, std::string_view>) return false;
        make_caster<Plain> plain;
        if (!plain.from_python(source, flags, cleanup)) return false;
        std::optional<T> checked = Form::read(plain.operator cast_t<Plain&&>());
        if (checked) value = std::move(*checked);
        return checked.has_value();
    }

    static handle from_cpp(const T& source, rv_policy policy, cleanup_list* cleanup) noexcept {
        return make_caster<Plain>::from_cpp(Form::write(source), policy, cleanup);
    }
};

template <>
struct type_caster<quenvalor::rules::Rank> : plain_form_caster<quenvalor::rules::Rank> {};

template <>
struct type_caster<quenvalor::rules::Suit> : plain_form_caster<quenvalor::rules::Suit> {};

template <>
struct type_caster<quenvalor::rules::Card> : plain_form_caster<quenvalor::rules::Card> {};

template <>
struct type_caster<quenvalor::rules::Play> : plain_form_caster<quenvalor::rules::Play> {};

template <typename T, std::size_t N>
struct type_caster<quenvalor::rules::BySuit<T, N>>
    : plain_form_caster<quenvalor::rules::BySuit<T, N>> {};

}  // namespace nanobind::detail
