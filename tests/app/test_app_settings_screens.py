"""The popups of the settings, the trick history and the saved rounds as a player sees them, in
both languages, and the table and its settings popup in each of the five themes."""

import pytest

from support.account import Player
from support.driver import Display, GameSession, wait_for
from support.home import with_sound
from support.server import ERROR_PAGE, PASSWORD, Server
from support.table import HELPERS, computer_host_deck

THEMES = ["Morning", "Noon", "Afternoon", "Evening", "Night"]
TEXTS = {
    "ENG": {
        "settings": "Game Settings",
        "seat": "Player ",
        "player_2": "Player 2",
        "avatar": "Select Avatar",
        "confirm": "Confirm",
        "music": "Music",
        "close": "Close",
        "cancel": "Cancel",
        "history": "History",
        "cannot_save": "Cannot Save Game",
        "cannot_load": "Cannot Load Saved Game",
        "offline": "No Network Connection",
        "not_saved": "Settings Not Saved",
        "apply": "Apply",
    },
    "CHN": {
        "settings": "游戏设置",
        "seat": "玩家",
        "player_2": "玩家 2",
        "avatar": "选择头像",
        "confirm": "确定",
        "music": "选择音乐",
        "close": "关闭",
        "cancel": "取消",
        "history": "出牌记录",
        "cannot_save": "无法保存存档",
        "cannot_load": "无法读档",
        "offline": "没有连接网络",
        "not_saved": "设置未保存",
        "apply": "保存设置",
    },
}


def turns_played(game, turns):
    """Waits until the human has played to this many tricks of the round, once it is dealt."""
    game.wait_until("len(hand()) == 25")
    sizes = set()

    def played():
        sizes.add(game.run("len(hand())"))
        return len(sizes - {25}) >= turns

    wait_for(played, f"{turns} turns")


@pytest.mark.parametrize("language", ["ENG", "CHN"])
def test_every_popup_of_the_settings_the_history_and_the_saves(tmp_path, language):
    text = TEXTS[language]
    home = tmp_path / "home"
    home.mkdir()
    with Server() as server:
        server.world.add_account("ann@example.com", nickname="安妮 Ann")
        server.world.game_params["game"]["max_load_count_premium"] = 1
        with (
            Display() as display,
            GameSession(display, home, **server.env, **with_sound(home)) as game,
        ):
            player = Player(game)
            player.open_table()
            game.run(HELPERS)
            shots = []

            def shot(name):
                shots.append(player.shot(tmp_path / f"{language}-{name}.png"))

            player.log_in_through_form("ann@example.com", PASSWORD)
            if language == "CHN":
                player.press_until("root.language_button", "root.language_button.text == 'English'")

            player.press_until("root.settings_button", f"shows({text['settings']!r})")
            shot("settings")
            player.run(f"showing({text['seat']!r}).text = {text['player_2']!r}")
            player.wait(f"shows({text['avatar']!r})")
            shot("avatar-chooser")
            player.press_text(text["confirm"])
            player.wait(f"shows({text['settings']!r})")
            player.press_text(text["music"])
            player.wait(f"not shows({text['settings']!r})")
            shot("music-chooser")
            player.run("[popup.dismiss() for popup in popups()]")
            player.wait("not popups()")

            player.press_until("root.history_button", f"shows({text['history']!r})")
            shot("history-empty")
            player.press_text(text["cancel"])
            player.wait("not popups()")

            game.run(
                f"quenvalor._set_time_scale(0.1); quenvalor._stack_deck({computer_host_deck()!r})"
            )
            player.press_until("root.new_button", "len(hand()) > 0")
            turns_played(game, 3)
            player.press_until("root.history_button", f"shows({text['history']!r})")
            shot("history-chooser")
            player.press_text(text["cancel"])
            player.wait("not popups()")

            ann = server.world.accounts["ann@example.com"]
            player.press("root.save_button")
            wait_for(lambda: ann.game_state["game_state_id"], "the save")
            server.fail(ERROR_PAGE, "/api/profile/gamestate/")
            player.press_until("root.save_button", f"shows({text['cannot_save']!r})")
            shot("save-failed")
            server.recover()
            player.run("[popup.dismiss() for popup in popups()]")

            ann.game_state["game_state_load_count"] = 2
            player.press_until("root.load_button", f"shows({text['cannot_load']!r})")
            shot("load-limit")
            player.run("[popup.dismiss() for popup in popups()]")
            player.wait("not popups()")

            stored = next(home.glob("**/params.pkl"))
            stored.unlink()
            stored.mkdir()
            player.press_until("root.settings_button", f"shows({text['settings']!r})")
            player.press_text(text["apply"])
            player.wait(f"shows({text['not_saved']!r})")
            shot("settings-not-saved")
            player.run("[popup.dismiss() for popup in popups()]")

            # Load stopped the round, and Save needs one.
            game.run(f"quenvalor._stack_deck({computer_host_deck()!r})")
            player.press_until_logged("root.new_button", "==== Starting a new game... ====")
            turns_played(game, 1)
            server.unplug()
            player.press_until("root.save_button", f"shows({text['offline']!r})")
            shot("save-offline")
            assert game.stop() == 0
        assert len(shots) == 9


def test_the_table_and_its_settings_in_every_theme(tmp_path):
    with Display() as display, GameSession(display, tmp_path) as game:
        player = Player(game)
        player.open_table()
        game.run(HELPERS)
        game.run(f"quenvalor._set_time_scale(0.3); quenvalor._stack_deck({computer_host_deck()!r})")
        player.press_until("root.new_button", "len(hand()) > 0")
        game.wait_until("len(hand()) == 25 and root.trump_img.source.endswith('heart.png')", 60)
        for theme in THEMES:
            player.press_until("root.settings_button", "shows('Game Settings')")
            current = game.run(
                f"next(w.text for w in top().walk() if getattr(w, 'text', None) in {THEMES!r})"
            )
            if current != theme:
                before = game.run("list(Window.clearcolor)")
                game.run(f"showing({current!r}).text = {theme!r}")
                game.wait_until(f"list(Window.clearcolor) != {before!r}")
            game.run("[popup.dismiss() for popup in popups()]")
            player.wait("not popups()")
            player.shot(tmp_path / f"table-{theme}.png")
            # A popup takes the theme that is in force when it opens.
            player.press_until("root.settings_button", "shows('Game Settings')")
            player.shot(tmp_path / f"settings-{theme}.png")
            game.run("[popup.dismiss() for popup in popups()]")
            player.wait("not popups()")
        assert game.stop() == 0
    assert len(list(tmp_path.glob("table-*.png"))) == 5
