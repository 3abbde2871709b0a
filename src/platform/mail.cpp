/*
 * Routes a prepared e-mail to the mail handover of the given system and turns the outcome into a
 * bool.
 */
#include "bridge/log.h"
#include "platform/mailto.h"
#include "platform/systems.h"

namespace quenvalor::platform {
namespace {

bool send_on_android(const Email& email) {
    try {
        android::send_email(email);
        return true;
    } catch (const std::exception& error) {
        // Catching std::exception covers C++ errors as well as Python ones, since nb::python_error
        // derives from it.
        bridge::package_log.info("Android send failed: {}", error);
        return false;
    }
}

bool send_on_ios(const Email& email) {
    try {
        ios::open_url(ios_mailto(email));
        return true;
    } catch (const nb::python_error& error) {
        bridge::Import{"traceback", "print_exception"}(error.value());
        return false;
    }
}

}  // namespace

bool send_email(System system, const Email& email) {
    switch (system) {
        case System::Android: return send_on_android(email);
        case System::Ios: return send_on_ios(email);
        case System::Desktop: break;
    }
    // Only Desktop reaches this line, because the other two cases return inside the switch.
    return desktop::open_mail(desktop_mailto(email));
}

}  // namespace quenvalor::platform
