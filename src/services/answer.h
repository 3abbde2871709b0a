// What the server said to a call that changes the account or the saved round, in the one word that
// every caller reads: whether the server has done what was asked can be known only from what came
// back, and one reply that looks like a yes may be nobody's. No caller reads a status for it.
#pragma once

#include <exception>

#include "bridge/python.h"

namespace quenvalor::services {

enum class Word {
    // A 2xx whose body is a JSON object: the server's own yes.
    Taken,
    // A status that the server itself sent (4xx, 500), or a call of which nothing reached it: no
    // connection could be opened, or none in the time left, or the token gate stopped it. The
    // server has not done what was asked.
    Refused,
    // Anything else: a time-out, a connection lost after the request went out, a gateway's 502,
    // 503 or 504, a network's sign-in page, whether as 511 or as a 2xx whose body is not the
    // server's JSON. The server may or may not have done it, so the caller keeps what lets either
    // be right.
    NoAnswer,
};

struct Answer {
    Word word = Word::NoAnswer;
    // The reply's JSON object when the call was taken; None otherwise.
    bridge::Object body = nb::none();

    [[nodiscard]] bool is_taken() const { return word == Word::Taken; }
};

// The word of a reply that came, whatever its status.
Answer answer_of(const bridge::Object& reply);

// The word of a call that failed: a refusal only when nothing of it can have reached the server.
Word word_of(const std::exception& failure);

// "taken", "refused" or "no answer", as the link's Python answers name the word.
const char* name_of(Word word);

}  // namespace quenvalor::services
