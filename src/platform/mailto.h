// The mailto: addresses that hand a prepared e-mail to a mail program. A desktop's programs take a
// query that is encoded only where it must be, so that the text stays readable in the address; iOS
// takes one encoded in full. The recipient is encoded in full everywhere, keeping "@", so that an
// address such as "a@b.c?bcc=..." cannot add fields of its own.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace quenvalor::platform {

// Percent-encodes every byte except ASCII letters and digits, "-._~", the blank, the line feed,
// the punctuation in "!@#$^*()_-+{}[]|:;',./\"<>" and the characters of `safe`. Of the printable
// characters only "%&=?\`" are encoded.
std::string quote_relaxed(std::string_view bytes, std::string_view safe = "/");

// "mailto:" and the recipient alone.
std::string mailto(std::string_view to);

// The same with the subject and the body in the query. On a desktop "#" and the double quote are
// encoded as well: the first would end the address, the second the opener's argument.
std::string desktop_mailto(const Email& email);
std::string ios_mailto(const Email& email);

}  // namespace quenvalor::platform
