// The module's e-mail functions. `send_email` picks the platform's way to its mail program by
// `PLAT_FORM`, the platform's name as it was when the module was loaded.

#include <array>

#include "bridge/log.h"
#include "bridge/text.h"
#include "platform/mailto.h"
#include "social/panel.h"

namespace quenvalor::social {
namespace {

using platform::System;

constexpr Import kPlatformName = own("PLAT_FORM");

// Both entry points convert their arguments here, so all three are text before the platform code
// is called. The fields are filled by position: recipient, subject, body.
platform::Email email_of(const Object& to, const Object& subject, const Object& body) {
    return {bridge::to_text(to), bridge::to_text(subject), bridge::to_text(body)};
}

// There is no default case: a value of `System` without a case of its own would pass through and
// log nothing.
void log_route(System system) {
    switch (system) {
        case System::Android:
            bridge::package_log.info("Detected Android platform for sending email");
            return;
        case System::Ios:
            bridge::package_log.info("Detected iOS platform for sending email");
            return;
        case System::Desktop:
            bridge::package_log.info("Detected Desktop platform for sending email");
            return;
    }
}

// The recipient and the route are logged before the platform is called, so the log names both even
// if that call fails. The result is the platform call's own.
bool send_email(const Object& to_email, const Object& subject, const Object& body) {
    const platform::Email email = email_of(to_email, subject, body);
    bridge::package_log.info("send_email() to {} ", email.to);
    const System system = platform::system_of(bridge::to_text(kPlatformName.get()));
    log_route(system);
    return platform::send_email(system, email);
}

// Takes the desktop route whatever `PLAT_FORM` says, and logs nothing itself.
bool open_mail_client(const Object& to_email, const Object& subject, const Object& body) {
    return platform::send_email(System::Desktop, email_of(to_email, subject, body));
}

// Text is encoded first, bytes are taken as they are. Only the ASCII characters of `safe` count.
nb::str quote_relaxed(const Object& string, const Object& safe, const Object& encoding,
                      const Object& errors) {
    nb::bytes bytes;
    // None stands for UTF-8 and for strict handling, under which a character that the encoding
    // cannot hold raises. With UTF-8, "é" goes on as the two bytes C3 A9.
    if (nb::isinstance<nb::str>(string)) {
        bytes = string.call<nb::bytes>("encode", encoding.is_none() ? nb::str("utf-8") : encoding,
                                       errors.is_none() ? nb::str("strict") : errors);
    } else if (nb::isinstance<nb::bytes>(string) || PyByteArray_Check(string.ptr())) {
        // A bytearray is copied into immutable bytes here; `encoding` and `errors` play no part on
        // this path.
        bytes = nb::bytes(nb::handle(&PyBytes_Type)(string));
    } else {
        throw nb::type_error("quote_relaxed() takes text or bytes");
    }
    // With "ignore", a text such as "/é" yields just "/" instead of raising.
    const auto kept = nb::isinstance<nb::str>(safe)
                          ? safe.call<nb::bytes>("encode", "ascii", "ignore")
                          : nb::bytes(nb::handle(&PyBytes_Type)(safe));
    // Sizes go along with the pointers, so a zero byte does not end the data early. The pointers
    // belong to `bytes` and `kept`, which must outlive this call.
    const std::string quoted =
        platform::quote_relaxed({bytes.c_str(), bytes.size()}, {kept.c_str(), kept.size()});
    return nb::str(quoted.c_str(), quoted.size());
}

}  // namespace

void define_mail(nb::module_& module) {
    module.def("quote_relaxed", quote_relaxed, "string"_a, "safe"_a = "/",
               "encoding"_a = nb::none(), "errors"_a = nb::none());
    module.def("open_mail_client", open_mail_client, "to_email"_a, "subject"_a, "body"_a);
    // The popup's Confirm passes its arguments by position, so their order here must stay
    // recipient, subject, body.
    module.def("send_email", send_email, "to_email"_a, "subject"_a, "body"_a);
}

}  // namespace quenvalor::social
