// The avatar chooser of the settings popup: every avatar picture of the assets in a grid. A
// picture pressed becomes the seat's at once, on the table too, and stays in the settings until
// they are next saved; the last one pressed before the chooser closes is the one kept.

#include <algorithm>
#include <array>

#include "app/account/session.h"
#include "app/avatars.h"
#include "app/dialogs/settings_form.h"
#include "app/shell.h"
#include "bridge/files.h"
#include "widgets/widgetry.h"

namespace quenvalor::app {
namespace {

using bridge::Object;

constexpr Text kTitle{"Select Avatar", "选择头像"};
constexpr Text kConfirm{"Confirm", "确定"};
constexpr int kColumns = 11;
constexpr std::string_view kPrefix = "avatar_";
constexpr std::array<std::string_view, 4> kExtensions{".png", ".jpg", ".jpeg", ".gif"};

// Takes the name by value, so lowering its case leaves the caller's copy as the folder spells it.
// "Avatar_3.PNG" passes; "avatar.png" fails for want of the underscore.
bool is_avatar_picture(std::string name) {
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.starts_with(kPrefix) && std::ranges::any_of(kExtensions, [&](std::string_view ext) {
               return name.ends_with(ext);
           });
}

void select_avatar(const std::string& path, rules::PlayerId player_id) {
    Shell& shell = app::shell();
    // Only the last part of the path is stored, so "avatars/avatar_3.png" becomes "avatar_3.png".
    // The change comes first because `show_avatar` reads the name back from the settings.
    change_avatar(shell, player_id, bridge::Path(path).get<std::string>("name"));
    show_avatar(shell, player_id);
}

void on_avatar_close(const SettingsForm& form) {
    // Kivy reports a property only when its value changes, so with the prompt back in place the
    // same player can be picked again and noticed.
    form.avatar_spinner.set("text", form.avatar_spinner_text);
}

}  // namespace

void change_avatar(Shell& shell, rules::PlayerId seat, std::string name) {
    std::string& avatar = shell.settings.avatar_files.at(static_cast<std::size_t>(seat));
    // Picking the avatar already in use must not count as a change: for seat 0 that would mark it
    // for the account and make a profile on its way lose its avatar.
    if (name == avatar) return;
    avatar = std::move(name);
    // Seat 0 is the human's, the one seat whose avatar the account keeps; the others change in the
    // local settings alone.
    if (seat == 0) account::note_change(shell, AccountSetting::Avatar);
}

void show_avatar(const Shell& shell, rules::PlayerId seat) {
    const auto table = shell.table.root();
    if (!table) return;
    const Widget picture = table->get("player_img")[nb::int_(seat)];
    show_avatar_in(picture, shell.settings.avatar_files.at(static_cast<std::size_t>(seat)));
    // A web picture fetched earlier is posted by `show_avatar_in` for the next frame, so it goes
    // in after this reload.
    picture.call("reload");
}

void select_avatar_popup(const SettingsForm& form, const std::string& player_name) {
    const auto seat = std::ranges::find(form.player_name_list, player_name);
    if (seat == form.player_name_list.end()) return;
    // The position in the form's list is the seat, so the third name gives seat 2. A text that is
    // nobody's name, such as the spinner's prompt, has already returned above.
    const auto player_id = static_cast<rules::PlayerId>(seat - form.player_name_list.begin());

    const Shell& shell = app::shell();
    const Ui ui(shell);
    const double s = ui.spacing();
    const Widget avatar_grid =
        kivy::GridLayout("cols"_a = kColumns, "spacing"_a = s / 2, "padding"_a = s);
    const std::string folder = Assets::find("avatars");
    // In the order of the folder's listing.
    for (const nb::handle entry : bridge::Import{"os", "listdir"}(folder)) {
        const std::string name = nb::cast<std::string>(entry);
        if (!is_avatar_picture(name)) continue;
        const std::string path = folder + "/" + name;
        avatar_grid.add(widgets::ImageButton("source"_a = path, "size_hint"_a = Hint{0.1, 0.14},
                                             "fit_mode"_a = "contain")
                            .debounced("on_press", 1s, select_avatar, path, player_id));
    }
    Popup avatar_popup = ui.popup(kTitle, {0.9, 0.9});
    const Widget confirm = ui.button(kConfirm, {0.2, 0.1});
    confirm.set("pos_hint", bridge::record("center_x"_a = 0.5, "center_y"_a = 0.5));
    // Confirm only closes the popup. Each press has been applied by then, so closing in another
    // way does not undo the choice either.
    avatar_popup.content(ui.column({avatar_grid, confirm.closes(avatar_popup, 0s)}));
    avatar_popup.debounced("on_dismiss", 1s, on_avatar_close, form);
    avatar_popup.open();
}

}  // namespace quenvalor::app
