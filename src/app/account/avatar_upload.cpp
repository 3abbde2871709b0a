// The dashboard's Upload Avatar: the player picks a picture, the server takes it, and the chosen
// file shows at once on the dashboard and at the human's seat. The settings then name the copy on
// the server, so that a later push of the settings keeps the new avatar.

#include "app/account/dashboard.h"
#include "app/account/profile_sync.h"
#include "app/dialogs/settings_popup.h"
#include "app/shell.h"
#include "bridge/log.h"
#include "bridge/record.h"
#include "bridge/text.h"
#include "widgets/widgetry.h"

namespace quenvalor::app::account {
namespace {

using bridge::Object;
using bridge::root_log;

constexpr Text kPickerTitle{"Select Image File", "选择图片文件"};

void show_picture(const Widget& picture, const std::string& path) {
    picture.set("source", path);
    picture.call("reload");
}

void keep_server_avatar(Shell& shell) {
    const auto profile = profile_of(shell.api_client.call("get_data_profile"));
    const auto address = profile ? bridge::field<std::string>(*profile, "avatar") : std::nullopt;
    if (!address || address->empty()) return;
    shell.settings.avatar_files[0] = avatar_from_server(*address);
    (void)keep_settings(shell);
}

void on_avatar_chosen(const Dashboard& dashboard, const Widget& picker, const Object&,
                      const Object& path) {
    Shell& shell = app::shell();
    const nb::dict response = shell.api_client.call<nb::dict>("upload_avatar", path);
    const std::string msg =
        bridge::shown_field(response, "message", bridge::kLineLength).value_or("");
    const std::string err =
        bridge::shown_field(response, "error", bridge::kLineLength).value_or("");
    if (!msg.empty()) {
        show_picture(dashboard.avatar_img, bridge::to_text(path));
        if (const auto table = shell.table.root()) {
            show_picture(table->get("player0_img"), bridge::to_text(path));
        }
        shell.table.show_text(msg);
        root_log.info("{}", msg);
        keep_server_avatar(shell);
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
