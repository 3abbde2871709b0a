// The music chooser of the settings popup: a file browser on the music folder, listing the kinds of
// sound file that the game plays. The file picked waits in the settings popup for its Apply.

#include "app/dialogs/settings_form.h"
#include "app/shell.h"

namespace quenvalor::app {
namespace {

constexpr Text kTitle{"Music", "选择音乐"};

struct MusicChooser {
    Popup popup;
    Popup settings_popup;

    [[nodiscard]] auto members() const { return std::tie(popup, settings_popup); }
};

void select_file(const MusicChooser& chooser, const Widget&,
                 const std::vector<std::string>& selection) {
    if (selection.empty()) return;
    chooser.settings_popup.set(kSelectedMusic, selection.front());
    chooser.popup.dismiss();
}

}  // namespace

void choose_music(const SettingsForm& form) {
    const Widget filechooser = kivy::FileChooserListView(
        "path"_a = Assets::find("bgmusic"),
        "filters"_a = std::vector<std::string>{"*.ogg", "*.wav", "*.mp3"});
    // Kivy's own popup: the file list draws its names in white, for its dark background.
    const MusicChooser chooser{
        .popup = kivy::Popup("title"_a = shell().text(kTitle), "size_hint"_a = Hint{0.9, 0.9}),
        .settings_popup = form.settings_popup};
    chooser.popup.content(filechooser);
    filechooser.debounced("on_submit", 1s, select_file, chooser);
    chooser.popup.open();
}

}  // namespace quenvalor::app
