"""The settings popup in the real window, pressed as a player presses it: settings applied and
kept across a restart, with the music that they switch on; Default; the switches without a sound
device; and a settings file that cannot be written."""

import shutil

import pytest

from support.account import Player
from support.driver import ROOT, GameSession, wait_for
from support.home import loudest, save_settings, stored_settings, with_sound
from support.server import ERROR_PAGE, HANG, NOT_JSON, PASSWORD, Server

NIGHT = {
    "window_bg": [0.4] * 3,
    "window_text_color": [0.9, 0.9, 0.9, 1],
    "button_bg": [0.4, 0.4, 0.3, 1],
    "bn_text_color": [1, 1, 1, 1],
}
AFTERNOON_WINDOW = [0.55, 0.5, 0.45, 1]

HELPERS = """
from kivy.uix.dropdown import DropDown
root = GameScreen.game_app.root

def switches():
    return [w for w in top().walk() if type(w).__name__ == 'ColoredSwitch']

def option(text):
    '''The entry of the open list of a choice box.'''
    lists = [w for w in Window.children if isinstance(w, DropDown)]
    return next(w for w in lists[0].walk() if getattr(w, 'text', None) == text)

def colours(widget):
    return [round(value, 2) for value in widget.bg_color.rgba]

def themed():
    # The colours of every rounded button and label of the table, those that are dimmed for
    # being disabled aside, and of its plain labels.
    rounded = [w for w in root.walk() if hasattr(w, 'set_bg_color') and not w.disabled]
    labels = [root.score_label_2, root.message_label]
    for seat in range(4):
        labels += [root.player_name_label[seat], root.player_title_label[seat],
                   root.player_host_label[seat]]
    return (sorted({(tuple(colours(w)), tuple(w.color)) for w in rounded}),
            sorted({tuple(w.color) for w in labels}))
"""


class Settings:
    """The settings popup, opened from the table."""

    def __init__(self, game):
        self.game = game
        self.player = Player(game)

    def open(self):
        self.player.press_until("root.settings_button", "shows('Game Settings')")

    def choose(self, box, text):
        """Opens a choice box of the popup and picks an entry of its list."""
        self.player.press(box)
        self.game.wait_until(f"option({text!r}) is not None")
        self.player.press(f"option({text!r})")

    def press(self, text):
        self.player.press_text(text)


def open_table(game):
    player = Player(game)
    player.open_table()
    game.run(HELPERS)
    return Settings(game)


def test_applied_settings_are_kept_across_a_restart(display, tmp_path):
    music = tmp_path / "other.ogg"
    shutil.copy(ROOT / "Quen5Code/assets/bgmusic/bg_music.ogg", music)
    with GameSession(display, tmp_path, **with_sound(tmp_path)) as game:
        settings = open_table(game)
        settings.open()
        settings.player.fill("Zoe")
        settings.choose("showing('Afternoon')", "Night")
        game.wait_until(f"list(Window.clearcolor[:3]) == {NIGHT['window_bg']!r}")
        assert game.run("themed()") == [
            [[NIGHT["button_bg"], NIGHT["bn_text_color"]]],
            [NIGHT["window_text_color"]],
        ]
        settings.player.press("switches()[0]")
        game.wait_until("switches()[0].active")
        settings.player.press("switches()[1]")
        game.wait_until("not switches()[1].active")

        settings.choose("showing('Player ')", "Player 2")
        settings.player.wait("shows('Select Avatar')")
        picture = (
            "next(w for w in top().walk() if getattr(w, 'source', '').endswith('avatar_5.png'))"
        )
        settings.player.press(picture)
        game.wait_until("root.player_img[2].source.endswith('avatar_5.png')")
        settings.press("Confirm")
        settings.player.wait("shows('Game Settings') and showing('Player ').text == 'Player '")
        assert not game.run("shows('Select Avatar')")
        settings.press("Music")
        settings.player.wait("not shows('Game Settings')")
        chooser = "next(w for w in top().walk() if type(w).__name__ == 'FileChooserListView')"
        game.run(f"{chooser}.dispatch('on_submit', [{str(music)!r}], None)")
        settings.player.wait("shows('Game Settings')")
        settings.press("Apply")
        settings.player.wait("not popups()")
        assert game.run("root.player0_nickname_label.text") == "Zoe"
        # The picked music plays, since the music was switched on too.
        game.wait_until(
            "app.bg_music.source.endswith('other.ogg') and app.bg_music.state == 'play'"
        )
        assert game.stop() == 0

    stored = stored_settings(tmp_path)
    assert stored["music_file"] == str(music)
    assert stored["nickname"] == "Zoe"
    assert stored["background_theme"] == "Night"
    assert stored["avatar_files"][2] == "avatar_5.png"
    assert (stored["music_on"], stored["sound_effect_on"]) == (True, False)

    (tmp_path / "audio.raw").unlink()
    with GameSession(display, tmp_path, **with_sound(tmp_path)) as game:
        settings = open_table(game)
        assert game.run("root.player0_nickname_label.text") == "Zoe"
        assert game.run("root.player_img[2].source").endswith("avatar_5.png")
        assert game.run("colours(root.settings_button)") == NIGHT["button_bg"]
        # The music that the settings switched on plays from the start.
        game.wait_until("app.bg_music is not None and app.bg_music.state == 'play'")
        settings.open()
        assert game.run("[s.active for s in switches()]") == [True, False]
        assert game.run("showing('Night') is not None")
        assert game.stop() == 0
    assert loudest(tmp_path) > 1000


def test_a_theme_only_tried_is_saved_by_neither_the_log_in_nor_the_language_but_by_apply(
    display, tmp_path
):
    with Server() as server:
        server.world.add_account("ann@example.com", nickname="Ann")
        with GameSession(display, tmp_path, **server.env) as game:
            settings = open_table(game)
            settings.open()
            settings.choose("showing('Afternoon')", "Night")
            game.wait_until(f"list(Window.clearcolor[:3]) == {NIGHT['window_bg']!r}")
            settings.press("Close")
            settings.player.wait("not popups()")

            # The log-in keeps the profile's nickname in the settings file.
            settings.player.log_in_through_form("ann@example.com", PASSWORD)
            wait_for(lambda: stored_settings(tmp_path)["nickname"] == "Ann", "the profile's save")
            assert stored_settings(tmp_path)["background_theme"] == "Afternoon"
            settings.player.wait("not popups()")
            settings.player.press_until(
                "root.language_button", "root.language_button.text == 'English'"
            )
            wait_for(lambda: stored_settings(tmp_path)["language"] == "CHN", "the language's save")
            assert stored_settings(tmp_path)["background_theme"] == "Afternoon"
            # The theme is still the one shown, and Apply keeps it.
            assert game.run("colours(root.settings_button)") == NIGHT["button_bg"]
            settings.player.press_until("root.settings_button", "shows('游戏设置')")
            assert game.run("shows('Night')")
            settings.press("保存设置")
            settings.player.wait("not popups()")
            assert stored_settings(tmp_path)["background_theme"] == "Night"
            assert game.stop() == 0


def test_default_puts_back_the_default_theme_avatars_and_sounds_and_keeps_the_nickname(
    display, tmp_path
):
    save_settings(
        tmp_path,
        nickname="Zoe",
        background_theme="Night",
        avatar_files=["avatar_1.png", "avatar_2.png", "avatar_3.png", "avatar_4.png"],
        music_on=True,
        sound_effect_on=True,
    )
    with GameSession(display, tmp_path, **with_sound(tmp_path)) as game:
        settings = open_table(game)
        game.wait_until("app.bg_music is not None and app.bg_music.state == 'play'")
        settings.open()
        settings.player.fill("")
        settings.press("Default")
        settings.player.wait("not popups()")
        # Every colour of the default theme at once, and the default avatars.
        assert game.run("list(Window.clearcolor)") == AFTERNOON_WINDOW
        assert game.run("colours(root.new_button)") == [0.45, 0.35, 0.25, 1]
        assert game.run("[img.source.rsplit('/', 1)[-1] for img in root.player_img]") == [
            "avatar_47.png",
            "avatar_22.png",
            "avatar_48.png",
            "avatar_26.png",
        ]
        assert game.run("[label.text for label in root.player_name_label]") == [
            "Zoe",
            "Player 1",
            "Player 2",
            "Player 3",
        ]
        assert game.run("app.bg_music.state") == "stop"
        settings.open()
        assert game.run("[s.active for s in switches()]") == [False, False]
        assert game.run("showing('Afternoon') is not None")
        assert game.stop() == 0
    stored = stored_settings(tmp_path)
    assert stored["nickname"] == "Zoe"
    assert stored["background_theme"] == "Afternoon"
    assert stored["avatar_files"] == [
        "avatar_47.png",
        "avatar_22.png",
        "avatar_48.png",
        "avatar_26.png",
    ]
    assert (stored["music_on"], stored["sound_effect_on"]) == (False, False)


def test_without_a_sound_device_the_switches_show_off_and_apply_keeps_the_sounds(display, tmp_path):
    save_settings(tmp_path, music_on=True, sound_effect_on=True)
    with GameSession(display, tmp_path) as game:
        settings = open_table(game)
        settings.open()
        assert game.run("[(s.active, s.disabled) for s in switches()]") == [[False, True]] * 2
        assert game.run("showing('Music').disabled")
        settings.player.fill("Zoe")
        settings.press("Apply")
        settings.player.wait("not popups()")
        assert game.stop() == 0
    stored = stored_settings(tmp_path)
    assert (stored["nickname"], stored["music_on"], stored["sound_effect_on"]) == (
        "Zoe",
        True,
        True,
    )


def test_settings_that_cannot_be_written_are_reported(display, tmp_path):
    with GameSession(display, tmp_path) as game:
        settings = open_table(game)
        stored = next(tmp_path.glob("**/params.pkl"))
        # A folder where the file was: nothing can be moved over it.
        stored.unlink()
        stored.mkdir()
        settings.open()
        settings.player.fill("Zoe")
        settings.press("Apply")
        settings.player.wait("shows('Settings Not Saved')")
        assert game.run("shows('Unable to save the settings.')")
        # The game goes on with what was applied.
        assert game.run("root.player0_nickname_label.text") == "Zoe"
        assert "Could not save the settings" in game.log()
        assert game.stop() == 0
    assert stored.is_dir()


def test_apply_tells_the_server_of_a_logged_in_players_settings_once(display, tmp_path):
    with Server() as server:
        server.world.add_account("ann@example.com")
        with GameSession(display, tmp_path, **server.env) as game:
            settings = open_table(game)
            settings.player.log_in_through_form("ann@example.com", PASSWORD)
            updates = len(server.calls_to("/api/profile/update/"))
            settings.open()
            settings.player.fill("Zoe")
            settings.press("Apply")
            settings.player.wait("not popups()")
            wait_for(lambda: len(server.calls_to("/api/profile/update/")) > updates, "the update")
            game.frames(3)
            assert game.run("root.message_label.text") != NOT_ON_ACCOUNT["ENG"]
            assert game.stop() == 0
        sent = [call.json for call in server.calls_to("/api/profile/update/")[updates:]]
    assert sent == [{"language": "en", "avatar": "avatar_47.png", "nickname": "Zoe"}]


TITLE = {"ENG": "Game Settings", "CHN": "游戏设置"}
DASHBOARD = {"ENG": "Dashboard", "CHN": "会员中心"}
APPLY = {"ENG": "Apply", "CHN": "保存设置"}
NOT_ON_ACCOUNT = {
    "ENG": "Settings kept on this device, but not on your account.",
    "CHN": "设置已保存在本机，但未保存到账户。",
}


MAYBE_NOT_ON_ACCOUNT = {
    "ENG": "Settings kept on this device, maybe not on your account.",
    "CHN": "设置已保存在本机，但可能未送达账户。",
}
NOT_TAKEN = {
    "refused": NOT_ON_ACCOUNT,
    "server down": NOT_ON_ACCOUNT,
    "hanging": MAYBE_NOT_ON_ACCOUNT,
    "sign-in page": MAYBE_NOT_ON_ACCOUNT,
}


def apply_nickname(settings, language, nickname):
    settings.player.wait("not popups()")
    settings.player.press_until("root.settings_button", f"shows({TITLE[language]!r})")
    settings.player.fill(nickname)
    settings.press(APPLY[language])


@pytest.mark.parametrize(
    ("fault", "language"),
    [("refused", "ENG"), ("hanging", "ENG"), ("server down", "CHN"), ("sign-in page", "CHN")],
    ids=["refused", "hanging", "server down", "sign-in page"],
)
def test_apply_that_the_account_does_not_take_says_so_and_keeps_the_settings_here(
    display, tmp_path, fault, language
):
    """Until a push of the change is taken, no profile undoes it: not the dashboard's, nor the one
    that the next start reads; and a push taken after it clears what the table said."""
    with Server() as server:
        ann = server.world.add_account("ann@example.com", nickname="Ann")
        with GameSession(display, tmp_path, **server.env) as game:
            settings = open_table(game)
            settings.player.log_in_through_form("ann@example.com", PASSWORD)
            if language == "CHN":
                settings.player.press_until(
                    "root.language_button", "root.login_button.text == '登出'"
                )
            if fault == "refused":
                server.fail(ERROR_PAGE, "/api/profile/update/")
            elif fault == "hanging":
                server.fail(HANG, "/api/profile/update/")
                game.run("quenvalor.api_client._timeout = 1.0")
            elif fault == "sign-in page":
                server.fail(NOT_JSON, "/api/profile/update/")
            else:
                server.down()
            apply_nickname(settings, language, "Zoe")
            game.wait_until(f"root.message_label.text == {NOT_TAKEN[fault][language]!r}")
            assert game.run("root.player_name_label[0].text") == "Zoe"
            # A hanging update is served now, as a lost answer may have been.
            server.recover()
            server.up()
            settings.player.open_dashboard_in(DASHBOARD[language])
            settings.player.run("[popup.dismiss() for popup in popups()]")
            assert game.run("root.player_name_label[0].text") == "Zoe"
            assert stored_settings(tmp_path)["nickname"] == "Zoe"
            assert game.stop() == 0

        assert ann.profile["nickname"] == ("Zoe" if fault == "hanging" else "Ann")
        with GameSession(display, tmp_path, **server.env) as game:
            settings = open_table(game)
            assert game.run("root.player_name_label[0].text") == "Zoe"
            server.fail(ERROR_PAGE, "/api/profile/update/")
            apply_nickname(settings, language, "Zoe")
            game.wait_until(f"root.message_label.text == {NOT_ON_ACCOUNT[language]!r}")
            server.recover()
            apply_nickname(settings, language, "Zoe")
            game.wait_until("root.message_label.text == ''")
            assert game.stop() == 0
        assert ann.profile["nickname"] == "Zoe"
        assert stored_settings(tmp_path)["unsent_settings"] == []
