/*
 * Binds the account's operations to a Python module. The wrappers look up the shell when they are
 * called, so Python passes only its own arguments. The two operations that take a raw profile go
 * through one filter first, which drops an unusable value without an error.
 */
#include "app/account/module.h"

#include "app/account/dashboard.h"
#include "app/account/login_popup.h"
#include "app/account/profile_sync.h"
#include "app/account/session.h"
#include "app/shell.h"

namespace quenvalor::app::account {
namespace {

using bridge::Object;

// A profile that is not a dictionary, or is empty, changes nothing.
template <typename Update>
void with_profile(const Object& profile_data, Update update) {
    // For None or {} the optional is empty, so update does not run and the shell is not even
    // looked up.
    if (const auto profile = profile_of(profile_data)) update(shell(), *profile);
}

}  // namespace

void define_account_operations(nb::module_& module) {
    // The instance argument is accepted and ignored, so a caller may pass an object or leave it
    // out.
    module
        .def(
            "open_login_popup", [](const Object&) { open_login_popup(shell()); },
            "instance"_a = nb::none())
        .def(
            "initialize_dashboard", [](const Object&) { initialize_dashboard(shell()); },
            "instance"_a = nb::none())
        .def(
            "open_dashboard_popup",
            [](const std::string& language) { open_dashboard_popup(shell(), language); },
            "language"_a = "ENG")
        .def(
            "check_user_info",
            [](const Object& token_manager, const Object& api_client) {
                // The client given here fetches the profile and the game parameters; what goes
                // back to the server uses the shell's own client.
                check_user_info(shell(), token_manager, api_client);
            },
            "token_manager"_a, "api_client"_a)
        .def(
            "update_local_params",
            [](const Object& profile_data) {
                // A profile handed over here counts as one asked for now.
                with_profile(profile_data, [](Shell& shell, const nb::dict& profile) {
                    update_local_params(shell, profile, ask_profile(shell));
                });
            },
            "profile_data"_a)
        .def(
            "update_local_records",
            [](const Object& profile_data) { with_profile(profile_data, update_local_records); },
            "profile_data"_a)
        .def(
            "set_game_parameters",
            [](const Object& apiclient) { set_game_parameters(shell(), apiclient); }, "apiclient"_a)
        .def("_set_today", set_today, "date"_a.none());
}

}  // namespace quenvalor::app::account
