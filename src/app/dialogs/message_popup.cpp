/*
 * Shows a warning that closes by its OK button or by a timer, whichever comes first. Both ways end
 * in `on_warning_close`, which stops the timer and enables the newest OK button, held in the
 * Python module where other code can reach it too.
 */
#include "app/dialogs/message_popup.h"

#include "app/dialogs/ui.h"
#include "app/shell.h"
#include "bridge/record.h"

namespace quenvalor::app {
namespace {

using bridge::Object;

constexpr Text kOk{"OK", "确定"};
constexpr Text kContinue{"Now you can continue.", "您现在可以继续了。"};
constexpr bridge::Seconds kDismissPause = 1s;

// The module keeps the newest OK button, which the log-in popup enables again too.
constexpr bridge::Import kModule{"Quen5Code.quenvalor"};
constexpr const char* kNewestOk = "warning_popup_OK";

void on_warning_close(const Widget& popup) {
    // Its own timer would find it closed.
    popup.get("dismiss_timer").call("cancel");
    // Read from the module and not from the closing popup: when an older warning closes under a
    // newer one, it is the newer one's button that is enabled.
    const Object newest_ok = kModule.get().get(kNewestOk);
    if (newest_ok.is_none()) return;
    newest_ok.set("disabled", false);
    if (const auto table = shell().table.root()) {
        table->get("message_label").set("text", shell().text(kContinue));
    }
}

}  // namespace

void open_warning_popup(const std::string& title, const std::string& message, bool disable_button,
                        bridge::Seconds dismiss_timer) {
    const Shell& shell = app::shell();
    const Ui ui(shell);
    const Widget ok = ui.button(kOk, {1, 1});
    ok.set("disabled", disable_button);
    // Replaces the button of any earlier warning, so only the latest can be enabled through the
    // module.
    kModule.get().set(kNewestOk, ok);

    Popup popup = ui.popup(title, {0.5, 0.4});
    popup.set("pos_hint", bridge::record("center_x"_a = 0.5, "center_y"_a = 0.6));
    popup.content(ui.column({
        ui.label(message, {1, 0.6}),
        ui.row({0.4, 0.4}, {ok}),
    }));
    ok.on("on_release", [](const Widget& shown) { shown.call("dismiss"); }, popup);
    popup.open();
    popup.debounced("on_dismiss", kDismissPause, on_warning_close);
    // Kept on the popup so that `on_warning_close` can cancel it. The timer calls dismiss itself,
    // so it closes the popup even while OK is disabled.
    popup.set("dismiss_timer",
              bridge::schedule_once(
                  bridge::callback([](const Widget& shown) { shown.call("dismiss"); }, popup),
                  dismiss_timer));
}

void post_warning_popup(bridge::Seconds delay, const std::string& title,
                        const std::string& message) {
    bridge::post(
        delay,
        [](const std::string& title, const std::string& message) {
            open_warning_popup(title, message);
        },
        title, message);
}

}  // namespace quenvalor::app
