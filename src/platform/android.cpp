/*
 * Reaches Android's Java classes through Python's jnius to judge the screen size, find the app's
 * private folder and hand an e-mail to a mail program. The first two answer at once. Sending is
 * split: send_email() looks up the bridge and passes the work to the UI thread, where
 * start_mail_program() picks an intent and opens a chooser. Its caller therefore learns of a
 * failed lookup, but not of a failed launch.
 */
#include "bridge/callback.h"
#include "bridge/files.h"
#include "bridge/log.h"
#include "platform/mailto.h"
#include "platform/systems.h"

namespace quenvalor::platform::android {
namespace {

using bridge::Object;

constexpr bridge::Import autoclass{"jnius", "autoclass"};
constexpr bridge::Import cast{"jnius", "cast"};
constexpr bridge::Import run_on_ui_thread{"android.runnable", "run_on_ui_thread"};
constexpr int kSmallestTabletWidthDp = 500;
constexpr const char* kChooserTitle = "Send email with";
constexpr const char* kMailType = "message/rfc822";

Object activity() {
    return autoclass("org.kivy.android.PythonActivity").get("mActivity");
}

// The intent of a mail program that takes a mailto: address, or else of one that takes a
// message; empty when neither is installed.
std::optional<Object> mail_intent(const Object& find_class, const Email& email,
                                  const Object& packages) {
    const Object Intent = find_class("android.content.Intent");
    const Object Uri = find_class("android.net.Uri");
    const Object String = find_class("java.lang.String");

    Object intent = Intent(Intent.get("ACTION_SENDTO"));
    intent.call("setData", Uri.call("parse", mailto(email.to)));
    intent.call("putExtra", Intent.get("EXTRA_SUBJECT"), String(email.subject));
    intent.call("putExtra", Intent.get("EXTRA_TEXT"), String(email.body));
    // Nothing resolves the mailto: intent, so a plain send is tried. Its data holds no address,
    // which is why the recipient goes in as an extra, and the type narrows the choice to programs
    // that take messages.
    if (intent.call("resolveActivity", packages).is_none()) {
        intent = Intent(Intent.get("ACTION_SEND"));
        intent.call("setType", kMailType);
        nb::list recipients;
        recipients.append(String(email.to));
        intent.call("putExtra", Intent.get("EXTRA_EMAIL"), recipients);
        intent.call("putExtra", Intent.get("EXTRA_SUBJECT"), String(email.subject));
        intent.call("putExtra", Intent.get("EXTRA_TEXT"), String(email.body));
    }
    // Tests whichever intent was kept, so the fallback has to resolve as well before it is
    // returned.
    if (intent.call("resolveActivity", packages).is_none()) return std::nullopt;
    return intent;
}

// On Android's UI thread, after `send_email` has returned, so a failure can only be logged.
void start_mail_program(const Object& find_class, const Object& cast_to, const Email& email) {
    // No caller is waiting for this posted work, so an exception is caught and logged here and
    // does not escape into the UI thread.
    try {
        const Object activity_class = find_class("org.kivy.android.PythonActivity");
        const Object running = activity_class.get("mActivity");
        const Object current = cast_to("android.app.Activity", running);
        const auto intent = mail_intent(find_class, email, current.call("getPackageManager"));
        if (!intent) {
            bridge::package_log.info("No email app found on Android device");
            return;
        }
        const Object Intent = find_class("android.content.Intent");
        const Object chooser =
            Intent.call("createChooser", *intent, find_class("java.lang.String")(kChooserTitle));
        current.call("startActivity", chooser);
    } catch (const std::exception& error) {
        bridge::package_log.info("Android send failed: {}", error);
    }
}

}  // namespace

bool is_tablet() {
    const Object configuration = activity().call("getResources").call("getConfiguration");
    // The smallest width stays the same when the device is turned, so the answer does not depend
    // on orientation. A width of 500 dp counts as a tablet and 499 does not.
    return configuration.get<int>("smallestScreenWidthDp") >= kSmallestTabletWidthDp;
}

std::optional<std::string> private_dir() {
    const auto folder = bridge::environment_variable("ANDROID_PRIVATE");
    return folder == "" ? std::nullopt : folder;
}

void send_email(const Email& email) {
    // Looked up here, so that a missing bridge fails the call and not the posted work.
    const Object work = bridge::callback(start_mail_program, autoclass.get(), cast.get(), email);
    // The first call wraps the work for the UI thread and the second sets it going.
    run_on_ui_thread(work)();
}

}  // namespace quenvalor::platform::android
