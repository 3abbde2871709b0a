#include "services/http.h"

#include "bridge/text.h"

namespace quenvalor::services {
namespace {

bool is(const std::exception& error, const char* kind) {
    const auto* python_error = dynamic_cast<const nb::python_error*>(&error);
    return python_error && python_error->matches(requests.get().get("exceptions").get(kind));
}

}  // namespace

Failure failure_of(const std::exception& error) {
    if (is(error, "ConnectionError")) return Failure::NoConnection;
    return is(error, "Timeout") ? Failure::TimedOut : Failure::Other;
}

bool is_client_failure(const std::exception& error) {
    return is(error, "RequestException");
}

int status_of(const bridge::Object& reply) {
    return reply.get<int>("status_code");
}

bridge::Object body_of(const bridge::Object& reply) {
    return reply.call("json");
}

nb::dict object_of(const bridge::Object& body) {
    if (!nb::isinstance<nb::dict>(body)) {
        throw nb::type_error(
            bridge::fill("the reply is {}, not a JSON object", nb::type_name(body.type())).c_str());
    }
    return nb::borrow<nb::dict>(body);
}

bridge::Object member(const bridge::Object& body, const char* key, const bridge::Object& fallback) {
    return object_of(body).get(key, fallback);
}

bridge::Object member_or(const bridge::Object& body, const char* key,
                         const bridge::Object& fallback) {
    const bridge::Object value = member(body, key, fallback);
    return value.is_none() ? fallback : value;
}

std::string text_of(const bridge::Object& reply) {
    return reply.get<std::string>("text");
}

}  // namespace quenvalor::services
