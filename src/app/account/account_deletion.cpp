// The dashboard's Delete: a question, and on Yes the deletion request on a thread of its own.
// Only once the server has deleted the account is the player logged out and told so; when it
// refuses or cannot be reached, the player stays logged in and is told that too. An answer that
// comes after the player has logged out changes nothing.

#include <cstdint>

#include "app/account/dashboard.h"
#include "app/account/session.h"
#include "app/shell.h"
#include "bridge/log.h"

namespace quenvalor::app::account {
namespace {

using bridge::root_log;

constexpr Text kTitle{"Delete account", "删除账号"};
constexpr Text kQuestion{
    "Do you really want to delete your account? \nYou will lose all your data.",
    "你确定要删除账号吗？\n删除后将丢失所有数据。"};
constexpr Text kYes{"Yes", "是"};
constexpr Text kNo{"No", "否"};
constexpr Text kDeleted{"Account deleted...", "账号已删除..."};
constexpr Text kNotDeleted{"The account could not be deleted. Please try again later.",
                           "账号未能删除，请稍后再试。"};
// What the deletion client answers when the server has deleted the account.
constexpr const char* kDeletedStatus = "Account deleted.";

void on_deletion_answered(const Dashboard& dashboard, const std::string& status,
                          std::uint64_t login) {
    Shell& shell = app::shell();
    // The player has logged out since, and perhaps in as another, whom the answer is not for.
    if (login != shell.session.login) {
        root_log.info("The answer to the deletion came after its log-in ended: {}", status);
        return;
    }
    if (status != kDeletedStatus) {
        root_log.warning("The account was not deleted: {}", status);
        shell.table.show_text(kNotDeleted.in(dashboard.shown()));
        dashboard.dashboard_popup.dismiss();
        return;
    }
    log_out_locally(shell);
    shell.table.show_text(kDeleted.in(dashboard.shown()));
    shell.api_client.call("logout");
    dashboard.dashboard_popup.dismiss();
}

// On the deletion's own thread.
void request_deletion(const Dashboard& dashboard, std::uint64_t login) {
    const auto status = dashboard.account_desk.call<std::string>("cancel_account");
    bridge::post(0s, on_deletion_answered, dashboard, status, login);
}

void on_delete(const Dashboard& dashboard, const Popup& delete_popup) {
    shell().threads.spawn("account deletion", request_deletion, dashboard, shell().session.login);
    delete_popup.dismiss();
}

}  // namespace

void delete_account(const Dashboard& dashboard) {
    const Ui ui(shell());
    const auto text = [&](const Text& text) { return text.in(dashboard.shown()); };
    Popup delete_popup = ui.popup(text(kTitle), {0.4, 0.3});
    delete_popup.content(ui.column({
        ui.label(text(kQuestion), {1, 0.06}),
        ui.row({0.6, 0.1}, {.spacing = 1, .padding = 1},
               {ui.button(text(kYes), {0.4, 1}).debounced(2s, on_delete, dashboard, delete_popup),
                ui.button(text(kNo), {0.4, 1}).closes(delete_popup, 0s)}),
    }));
    delete_popup.open();
}

}  // namespace quenvalor::app::account
