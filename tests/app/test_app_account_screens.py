"""Every popup of the account as a player sees it, in both languages: the log-in form, the
log-out question, the dashboard with each of its tabs, the deletion's question, the feedback
form, the avatar picker and the notice that there is no network."""

import pytest

from support.account import Player
from support.driver import Display, GameSession
from support.home import save_settings
from support.server import PASSWORD, Server

TEXTS = {
    "ENG": {
        "register": "Register",
        "login": "Login",
        "no": "No",
        "stats": "Game Stats",
        "account": "Account",
        "friends": "Friends",
        "delete": "Delete",
        "feedback": "Feedback",
        "cancel": "Cancel",
        "upload": "Upload Avatar",
        "title": "Dashboard",
        "offline": "No Network Connection",
    },
    "CHN": {
        "register": "注册",
        "login": "登录",
        "no": "否",
        "stats": "游戏数据",
        "account": "账号管理",
        "friends": "好友管理",
        "delete": "删除账号",
        "feedback": "反馈意见",
        "cancel": "取消",
        "upload": "上传头像",
        "title": "会员中心",
        "offline": "没有连接网络",
    },
}


LOCALES = {"ENG": "en", "CHN": "zh-hans"}


@pytest.mark.parametrize("language", ["ENG", "CHN"])
def test_every_popup_of_the_account(tmp_path, language):
    text = TEXTS[language]
    save_settings(tmp_path, language=language)
    with (
        Server() as server,
        Display(1100, 800) as display,
        GameSession(display, tmp_path, **server.env) as game,
    ):
        server.world.add_account(
            "ann@example.com",
            nickname="安妮 Ann",
            language=LOCALES[language],
            current_level=12,
            current_title_level=2,
            total_winning_rounds=31,
            best_winning_score=185,
        )
        player = Player(game)
        player.open_table()
        shots = []

        def shot(name):
            shots.append(player.shot(tmp_path / f"{language}-{name}.png"))

        player.press_until("table().login_button", f"shows({text['register']!r})")
        player.fill("ann@example.com", PASSWORD)
        shot("login-form")
        player.press_text(text["login"])
        player.wait("not popups()")

        player.press_until("table().login_button", f"shows({text['no']!r})")
        shot("logout-question")
        player.press_text(text["no"])

        player.open_dashboard_in(text["title"])
        shot("dashboard")
        for tab in ("account", "friends"):
            player.press_text(text[tab])
            shot(f"dashboard-{tab}")
        player.press_text(text["account"])
        player.press_text(text["delete"])
        player.wait("len(popups()) == 2")
        shot("delete-question")
        player.press_text(text["no"])
        player.wait("len(popups()) == 1")

        player.press_text(text["upload"])
        player.wait("type(top()).__name__ == 'AvatarPicker'")
        shot("avatar-picker")
        player.press_text(text["cancel"])
        player.wait("len(popups()) == 1")

        player.press_text(text["feedback"])
        player.wait(f"not shows({text['title']!r})")
        shot("feedback")
        player.press_text(text["cancel"])
        player.wait("not popups()")

        server.unplug()
        player.press_until("table().dashboard_button", f"shows({text['offline']!r})")
        shot("no-network")
    assert len(shots) == 9


@pytest.mark.parametrize(("language", "hello"), [("ENG", "Hello, "), ("CHN", "你好, ")])
def test_a_long_nickname_is_greeted_from_its_start(tmp_path, language, hello):
    text = TEXTS[language]
    name = "Maximiliana Wiśniewska-Łukasiewicz von Konstantinopoulou-Çağlaya"  # 64 characters
    save_settings(tmp_path, language=language)
    with (
        Server() as server,
        Display(1100, 800) as display,
        GameSession(display, tmp_path, **server.env) as game,
    ):
        server.world.add_account("max@example.com", nickname=name, language=LOCALES[language])
        player = Player(game)
        player.open_table()
        player.press_until("table().login_button", f"shows({text['register']!r})")
        player.fill("max@example.com", PASSWORD)
        player.press_text(text["login"])
        player.wait("not popups()")
        player.open_dashboard_in(text["title"])
        player.shot(tmp_path / "dashboard.png")
        greeting = f"[w for w in top().walk() if getattr(w, 'text', '').startswith({hello!r})][0]"
        [line], fits = game.run(
            f"greeting = {greeting}; greeting.texture_update();"
            "[[''.join(w.text for w in line.words) for line in greeting._label._cached_lines],"
            " greeting.texture_size[0] <= greeting.width]"
        )
    assert fits
    assert line.endswith("...")
    assert (hello + name).startswith(line.removesuffix("...").rstrip())
    assert len(line) > len(hello) + 20
