// The dashboard's opening and its tree, from the top: the greeting; the avatar with its upload
// button beside the language line; a divider; the tabs; and the bar with Close and Feedback. The
// way into the friends panel is here too: the panel is made a tenth of a second after the
// dashboard closes, and lies over the table until it removes itself.

#include "app/account/dashboard.h"

#include "app/account/login_popup.h"
#include "app/account/profile_sync.h"
#include "app/account/session.h"
#include "app/avatars.h"
#include "app/dialogs/message_popup.h"
#include "app/shell.h"
#include "app/startup/network.h"
#include "bridge/log.h"
#include "bridge/record.h"
#include "bridge/text.h"
#include "services/http.h"
#include "widgets/widgetry.h"

namespace quenvalor::app::account {
namespace {

using bridge::dp;
using bridge::Import;
using bridge::Language;
using bridge::Object;
using bridge::root_log;

constexpr Import kAccountDesk{"Quen5Code.services.accountdesk", "AccountDesk"};
constexpr Import kSocialSync{"Quen5Code.services.socialsync", "SocialSync"};
constexpr Import kFriendsPanel{"Quen5Code.socialview", "FriendsPanel"};
// One pause for three uses: before the dashboard is built, before the friends panel is made, and
// before a network warning pops up.
constexpr bridge::Seconds kDelay = 0.1s;

constexpr Text kLoading{"Loading dashboard...", "正在加载用户面板..."};
constexpr Text kNoNetworkTitle{"No Network Connection", "没有连接网络"};
constexpr Text kNoNetwork{"Unable to read user data.", "无法读取用户数据。"};
constexpr Text kTitle{"Dashboard", "会员中心"};
constexpr Text kWelcome{"Hello, {}!", "你好, {}!"};
// The six places are filled in this order by tabs(), in both languages alike, so a line moved in
// one text has to move in the other and in the arguments there.
constexpr Text kStatistics{
    "Current Level: {}\nCurrent Title: {}\nTotal Winning Rounds: {}\nTotal Losing Rounds: {}\n"
    "Best Winning Score: {}\nWorst Losing Score: {}",
    "当前等级: {}\n当前称号: {}\n总胜局数: {}\n总负局数: {}\n最佳胜分: {}\n最差负分: {}"};
constexpr Text kUploadAvatar{"Upload Avatar", "上传头像"};
constexpr Text kLanguageLine{"Language: English", "当前语言: 简体中文"};
constexpr Text kGameStats{"Game Stats", "游戏数据"};
constexpr Text kAccountTab{"Account", "账号管理"};
constexpr Text kFriendsTab{"Friends", "好友管理"};
constexpr Text kDelete{"Delete", "删除账号"};
constexpr Text kOpenFriends{"Open Friends Panel", "打开好友面板"};
constexpr Text kClose{"Close", "关闭"};
constexpr Text kFeedback{"Feedback", "反馈意见"};
// The trailing space stays in the greeting: "Hello, {}!" becomes "Hello, Player !".
constexpr const char* kNoNickname = "Player ";

constexpr bridge::Colour kPanelBackground{0.06, 0.07, 0.09, 1};
// Taken with the red, green and blue of the theme's button background, so the tabs' content area
// is a see-through shade of the buttons.
constexpr double kTabBackgroundAlpha = 0.4;

nb::dict centred() {
    return bridge::record("center_x"_a = 0.5, "center_y"_a = 0.5);
}

// Everything is built in the dashboard's own language, which may not be the application's.
struct Builder {
    // Held by reference, so a Builder serves only while the tree is being put together. Handlers
    // that run later are given the Dashboard and fetch the shell anew.
    const Shell& shell;
    Language language;

    [[nodiscard]] std::string text(const Text& text) const { return text.in(language); }
    [[nodiscard]] double font() const { return shell.metrics.font_size; }
    [[nodiscard]] double gap() const { return Ui(shell).spacing(); }

    [[nodiscard]] Widget box(const char* orientation, Hint size, double spacing) const {
        return kivy::BoxLayout("orientation"_a = orientation, "size_hint"_a = size,
                               "spacing"_a = spacing, "padding"_a = dp(0));
    }
    [[nodiscard]] Widget button(const Text& caption, Hint size) const {
        return Ui(shell).button(text(caption), size);
    }
    // Room left empty, so that a widget alone in its box keeps its share of it.
    [[nodiscard]] static Widget filler(Hint size) { return kivy::Widget("size_hint"_a = size); }
};

// Runs from the posted callback, after the dashboard has been dismissed. The panel's properties
// are set first, then apply_theme is called, and the finished panel is added to the table last.
void open_friend_panel(const std::string& language, const Object& service) {
    const Shell& shell = app::shell();
    const auto table = shell.table.root();
    // The table may be gone by the time the callback runs; then no panel is made.
    if (!table) return;
    const Widget panel = kFriendsPanel("service"_a = service, "language"_a = language,
                                       "my_nickname"_a = shell.settings.shown_nickname());
    panel.with("pos_hint"_a = centred(), "size_hint"_a = Hint{0.96, 0.9},
               "bg_color"_a = bridge::to_list(kPanelBackground),
               "font_name"_a = shell.assets.font_regular, "font_sp"_a = shell.metrics.font_size,
               "top_bar_ratio"_a = 0.06, "info_bar_ratio"_a = 0.06, "list_ratio"_a = 0.85);
    panel.call("apply_theme");
    table->add(panel);
}

// The service is made while the dashboard is still open, and the posted call carries it to the
// panel, where close_friend_panel later finds it to stop its heartbeat. The panel gets the
// dashboard's language setting, not the application's current one.
void initialize_friend_panel(const Dashboard& dashboard) {
    const Object service =
        kSocialSync(shell().api_client, "heartbeat_interval"_a = heartbeat_interval());
    dashboard.dashboard_popup.dismiss();
    bridge::post(kDelay, open_friend_panel, dashboard.language, service);
}

// The profile's language may have replaced the table's texts by now.
std::string title_name(const Builder& b, std::int64_t current_title_level) {
    // With the same language on both sides, the shell's loaded texts already hold the right name
    // for the level.
    if (b.language == b.shell.language()) return b.shell.texts.title(current_title_level);
    // A copy is switched to the dashboard's language, so the shell's own texts stay as they are.
    // With a Chinese dashboard over an application now in English, the title comes out in Chinese
    // while the table keeps its English.
    LanguageTexts texts = b.shell.texts;
    set_gui_language(texts, b.language, false);
    return texts.title(current_title_level);
}

// One line: a greeting wider than the popup ends in "...", where wrapping it showed only its end.
Widget welcome_label(const Builder& b, const Dashboard& dashboard) {
    const Widget welcome =
        kivy::Label("text"_a = kWelcome.in(b.language, dashboard.nick_name),
                    "font_size"_a = b.font(), "size_hint"_a = Hint{1, 0.07}, "halign"_a = "left",
                    "color"_a = b.shell.theme().bn_text_color, "pos_hint"_a = centred(),
                    "shorten"_a = true, "shorten_from"_a = "right");
    // Kivy aligns and shortens a label's text against its text_size, so the label needs those
    // bounds for both the left alignment and the "..." to show.
    return welcome.text_within_size();
}

// The avatar with its upload button, beside the language line.
Widget player_card(const Builder& b, const Dashboard& dashboard) {
    const Shell& shell = b.shell;
    const Theme& theme = shell.theme();
    const Widget lang_label = widgets::RoundedLabel(
        "text"_a = b.text(kLanguageLine), "font_size"_a = b.font(), "halign"_a = "left",
        "size_hint"_a = Hint{1, 0.25}, "color"_a = theme.bn_text_color);
    lang_label.text_within_size();
    lang_label.call("set_bg_color", theme.button_bg);

    const Widget info_box = kivy::GridLayout("cols"_a = 2, "size_hint"_a = Hint{1, 0.4},
                                             "spacing"_a = 0.5 * b.gap(), "padding"_a = dp(0));
    // The columns share the width 0.35 to 0.65. At the left the avatar, made with a height of
    // 0.75, stands over a button of 0.25; at the right the language line takes 0.25 and the filler
    // the other 0.75, which keeps the line at the top.
    info_box.add({
        b.box("vertical", {0.35, 1}, 0.5 * b.gap())
            .add({dashboard.avatar_img,
                  b.button(kUploadAvatar, {1, 0.25}).debounced(5s, upload_avatar, dashboard)}),
        b.box("vertical", {0.65, 1}, b.gap())
            .with("pos_hint"_a = centred())
            .add({lang_label, Builder::filler({1, 0.75})}),
    });
    return info_box;
}

Widget tabs(const Builder& b, const Dashboard& dashboard) {
    const Shell& shell = b.shell;
    const Theme& theme = shell.theme();
    // A missing account desk is the one sign that deletion is not on offer. The tab's name and its
    // content both hang on this flag, so the tab numbers below stay in step with the names.
    const bool has_deletion = !dashboard.account_desk.is_none();
    nb::list names;
    names.append(b.text(kGameStats));
    if (has_deletion) names.append(b.text(kAccountTab));
    names.append(b.text(kFriendsTab));
    const Widget custom_tabs =
        widgets::CustomTabbedPanel("tab_names"_a = names, "font_size"_a = b.font(),
                                   "tab_height"_a = b.font() * 1.5, "size_hint"_a = Hint{1, 0.5});
    const bridge::Colour tab_background{theme.button_bg.red, theme.button_bg.green,
                                        theme.button_bg.blue, kTabBackgroundAlpha};
    custom_tabs.call("set_content_background_color", tab_background);

    const game::PlayerRecords& records = shell.player_records;
    // The figures are put into plain text once, so an open dashboard does not follow later changes
    // to the records. The title is stored as a level and turned into a name here.
    const std::string statistics = kStatistics.in(
        b.language, records.current_level, title_name(b, records.current_title_level),
        records.total_winning_rounds, records.total_losing_rounds, records.best_winning_score,
        records.worst_losing_score);
    custom_tabs.call("set_tab_content", 0,
                     widgets::RoundedLabel("text"_a = statistics, "font_size"_a = b.font(),
                                           "size_hint"_a = Hint{1, 0.1}, "halign"_a = "left",
                                           "color"_a = theme.bn_text_color));
    // The fillers of 0.375 above and below the button's 0.25 add up to 1 and hold it at
    // mid-height; the 0.7 filler beside them keeps the button in the left 0.3 of the tab.
    if (has_deletion) {
        const Widget account_tab =
            kivy::GridLayout("cols"_a = 2, "size_hint"_a = Hint{1, 1}, "spacing"_a = b.gap(),
                             "padding"_a = b.gap(), "pos_hint"_a = centred());
        account_tab.add({
            b.box("vertical", {0.3, 1}, b.gap())
                .with("pos_hint"_a = centred())
                .add({Builder::filler({1, 0.375}),
                      b.button(kDelete, {1, 0.25}).debounced(2s, delete_account, dashboard),
                      Builder::filler({1, 0.375})}),
            Builder::filler({0.7, 1}),
        });
        // Tab 1 is the account's because its name was appended second, under the same condition.
        custom_tabs.call("set_tab_content", 1, account_tab);
    }
    // Kivy's BoxLayout shares its room by the proportion of the hints, not their sum: 0.1, 0.2 and
    // 0.1 give the button half of the height left after spacing, and each filler a quarter.
    const Widget friend_panel_box =
        b.box("vertical", {1, 0.5}, b.gap())
            .with("pos_hint"_a = centred())
            .add({Builder::filler({1, 0.1}),
                  b.button(kOpenFriends, {0.5, 0.2})
                      .debounced(5s, initialize_friend_panel, dashboard),
                  Builder::filler({1, 0.1})});
    // Friends is the last tab, whatever its number: 2 when the account tab is there, 1 when it is
    // not.
    custom_tabs.call("set_tab_content", nb::len(names) - 1, friend_panel_box);
    return custom_tabs;
}

}  // namespace

// The panel stops its heartbeat a moment after it closes; here the tokens go right after.
void close_friend_panel(const Widget& table) {
    // The panel is known by its class, as no handle to it is kept when it is added to the table.
    // The loop does not stop at the first match, and with no panel open it does nothing.
    const Object panel_class = kFriendsPanel.get();
    for (const Widget& child : table.children()) {
        if (!nb::isinstance(child, panel_class)) continue;
        child.call("close_panel");
        const Object service = child.get("service");
        // The method is looked for first, so a service without a heartbeat to stop raises no error
        // here.
        if (service.has("stop_heartbeat")) service.call("stop_heartbeat");
    }
}

// The text is set now and the work posted, which gives Kivy the chance to draw the text before the
// server is asked. The language setting is read when the callback runs, not when the button is
// pressed.
void initialize_dashboard(Shell& shell) {
    shell.table.show_text(shell.text(kLoading));
    bridge::post(kDelay, [] {
        Shell& shell = app::shell();
        open_dashboard_popup(shell, shell.settings.language);
    });
}

// The checks run in order: network, log-in, access token, profile. The first that fails ends the
// call before any part of the dashboard is made. The network comes first, so a player who is both
// offline and logged out sees the network warning, not the log-in form.
void open_dashboard_popup(Shell& shell, const std::string& language) {
    // All that this press sends shares one time-out.
    const services::ActionScope action;
    // Worked out before the profile is taken up, which may change the application's language, so
    // the texts built through b are in one language throughout.
    const Builder b{shell, bridge::language_of_setting(language)};
    // The loading text goes on every road: the screen shows it until this returns, as Kivy draws
    // between callbacks, so it stays up while the server is asked.
    shell.table.show_text("");
    if (!is_connected(shell.config.probe_host, shell.config.probe_port)) {
        post_warning_popup(kDelay, b.text(kNoNetworkTitle), b.text(kNoNetwork));
        return;
    }
    // As nobody is logged in on this road, open_login_popup shows its form and not the log-out
    // question.
    if (!shell.session.is_logged_in) {
        root_log.warning("You need to log in first to access the dashboard.");
        open_login_popup(shell);
        return;
    }
    const Object access_token = shell.token_manager.get("access_token");
    // Python counts both None and an empty string as false, so one test covers a token that is
    // missing and one that is blank.
    if (!access_token.as<bool>()) {
        root_log.warning("No access token.");
        return;
    }
    const bool is_ios = shell.machine.system == platform::System::Ios;
    // The None goes into the Dashboard, where tabs() reads it to leave out the account tab.
    const Object account_desk =
        is_ios ? Object(nb::none()) : kAccountDesk(shell.addresses.api_base_url, access_token);
    // Made before the request goes out and handed to take_up_profile together with the reply, so
    // these calls have to keep their order.
    const ProfileAsk ask = ask_profile(shell);
    const auto profile = profile_of(shell.api_client.call("get_data_profile"));
    if (!profile) {
        root_log.warning("Failed to load user profile for dashboard.");
        // The network warning appears only if the action reports a failure. A reply that simply
        // held no profile goes to the log alone.
        if (action.has_failed()) {
            post_warning_popup(kDelay, b.text(kNoNetworkTitle), b.text(kNoNetwork));
        }
        return;
    }
    // Has to come before the widgets are made: the avatar is read from the settings further down,
    // and these are what the profile is copied into.
    take_up_profile(shell, *profile, ask);
    // A nickname that the account has not taken yet is the player's, here as at the seat.
    const std::string nick_name =
        shell.settings.unsent.nickname
            ? shell.settings.shown_nickname()
            : bridge::shown_field(*profile, "nickname", bridge::kNameLength).value_or(kNoNickname);

    const Ui ui(shell);
    // The popup and the avatar widget are made ahead of the tree because the buttons' handlers
    // take this Dashboard as an argument. With nocache, Kivy does not add the picture to its image
    // cache.
    const Dashboard dashboard{
        .dashboard_popup = ui.popup(b.text(kTitle), {0.5, 0.95}),
        .avatar_img = kivy::AsyncImage("size_hint"_a = Hint{1, 0.75}, "fit_mode"_a = "contain",
                                       "nocache"_a = true),
        .account_desk = account_desk,
        .language = language,
        .nick_name = nick_name,
    };
    show_avatar_in(dashboard.avatar_img, shell.settings.avatar_files[0]);
    // Kivy heeds a fixed height only when size_hint_y is None. At a scale of 1.5 the line is dp(3)
    // high.
    const Widget divider = widgets::CustomDivider("size_hint_y"_a = nb::none(),
                                                  "height"_a = dp(2 * shell.metrics.scale));
    // The list runs from top to bottom. In the last bar the hints 0.4 and 0.5 are proportions too,
    // so Close gets four ninths of the room and Feedback five ninths.
    dashboard.dashboard_popup.content(ui.column({
        welcome_label(b, dashboard),
        player_card(b, dashboard),
        divider,
        tabs(b, dashboard),
        b.box("horizontal", {0.5, 0.1}, b.gap())
            .with("pos_hint"_a = centred())
            .add({b.button(kClose, {0.4, 1}).closes(dashboard.dashboard_popup, 0s),
                  b.button(kFeedback, {0.5, 1}).debounced(2s, send_feedback, dashboard)}),
    }));
    dashboard.dashboard_popup.open();
}

}  // namespace quenvalor::app::account
