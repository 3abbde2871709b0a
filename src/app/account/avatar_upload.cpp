// The dashboard's Upload Avatar: the player picks a picture, the server takes it, and the chosen
// file shows at once on the dashboard and at the human's seat. The settings then name the copy on
// the server, so that a later push of the settings keeps the new avatar. The file is decoded as a
// picture from the server is, before anything is sent: one that does not decode is not uploaded,
// and the pictures shown before stay.

#include "app/account/dashboard.h"
#include "app/account/profile_sync.h"
#include "app/avatars.h"
#include "app/dialogs/settings_popup.h"
#include "app/shell.h"
#include "bridge/log.h"
#include "bridge/pictures.h"
#include "bridge/record.h"
#include "bridge/text.h"
#include "services/http.h"
#include "widgets/widgetry.h"

namespace quenvalor::app::account {
namespace {

using bridge::Object;
using bridge::root_log;

constexpr Text kPickerTitle{"Select Image File", "选择图片文件"};

// The avatar that the settings name now, or nothing when the profile named none.
std::string keep_server_avatar(Shell& shell) {
    const auto profile = profile_of(shell.api_client.call("get_data_profile"));
    const auto address = profile ? bridge::field<std::string>(*profile, "avatar") : std::nullopt;
    if (!address || address->empty()) return "";
    shell.settings.avatar_files[0] = avatar_from_server(*address);
    // The account has the picture that the settings name now.
    shell.settings.unsent.avatar = false;
    (void)keep_settings(shell);
    return shell.settings.avatar_files[0];
}

void on_avatar_chosen(const Dashboard& dashboard, const Widget& picker, const Object&,
                      const Object& path) {
    Shell& shell = app::shell();
    const auto picture =
        services::guarded([&] { return std::optional(bridge::read_picture(path)); },
                          [&](const std::exception& error) {
                              root_log.warning("Could not show the picture {}: {}", path, error);
                              return std::optional<bridge::Picture>();
                          });
    // It showed in the preview, and has changed since: the picker says so now.
    if (!picture) {
        picker.call("preview", path);
        return;
    }
    const nb::dict response = shell.api_client.call<nb::dict>("upload_avatar", path);
    const std::string msg =
        bridge::shown_field(response, "message", bridge::kLineLength).value_or("");
    const std::string err =
        bridge::shown_field(response, "error", bridge::kLineLength).value_or("");
    if (!msg.empty()) {
        shell.table.show_text(msg);
        root_log.info("{}", msg);
        const std::string avatar = keep_server_avatar(shell);
        const Object texture = bridge::texture_of(*picture);
        show_decoded_in(dashboard.avatar_img, texture, avatar);
        if (const auto table = shell.table.root()) {
            show_decoded_in(table->get("player0_img"), texture, avatar);
        }
    }
    if (!err.empty()) {
        shell.table.show_text(err);
        root_log.warning("{}", err);
    }
    picker.call("dismiss");
}

}  // namespace

void upload_avatar(const Dashboard& dashboard) {
    const Shell& shell = app::shell();
    const double font = shell.metrics.font_size;
    const Widget picker = widgets::AvatarPicker(
        "start_path"_a = Assets::find("avatars"), "title"_a = kPickerTitle.in(dashboard.shown()),
        "language"_a = dashboard.language, "title_color"_a = shell.theme().window_text_color,
        "title_align"_a = "center", "title_font"_a = shell.assets.font_bold, "title_size"_a = font,
        "font_size"_a = font, "size_hint"_a = Hint{0.6, 0.8});
    picker.debounced("on_choose", 2s, on_avatar_chosen, dashboard, picker);
    picker.call("open");
}

}  // namespace quenvalor::app::account
