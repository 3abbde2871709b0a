"""The restore of a kept log-in, measured on the game's own operations in a running game: the
daily streak and its bonus on a date that the test sets, and what a profile's language, avatar
and nickname make of the settings."""

import pytest

from support.account import Player
from support.driver import Display, GameSession
from support.home import stored_settings
from support.server import ERROR_PAGE, Server

TODAY = "2025-03-10"
CHECK = "quenvalor.check_user_info(quenvalor.token_manager, quenvalor.api_client)"
DATE_KEYS = ("last_login_date", "consecutive_login_days")


@pytest.fixture(scope="module")
def session(tmp_path_factory):
    """A game whose player is Ann, with her tokens kept as a log-in leaves them."""
    home = tmp_path_factory.mktemp("home")
    with Server() as server, Display() as display, GameSession(display, home, **server.env) as game:
        Player(game).open_table()
        ann = server.world.add_account("ann@example.com", nickname="Ann")
        game.run(f"quenvalor.token_manager.save_tokens(*{server.world.issue_tokens(ann)!r})")
        game.run(f"quenvalor._set_today({TODAY!r})")
        yield server, game, ann


# The stored date and streak, and what the log-in pushes, adds and says.
STREAKS = [
    ("2025-03-10", 5, None, 0, ""),
    ("2025-03-09", 0, ("2025-03-10", 1), 100, "Consecutive login 1 days, bonus 100 exp awarded!"),
    ("2025-03-09T23:59:59Z", 2, ("2025-03-10", 3), 300, "Consecutive login 3 days"),
    ("2025-03-09", 49, ("2025-03-10", 50), 5000, "Consecutive login 50 days, bonus 5000"),
    ("2025-03-09", 60, ("2025-03-10", 61), 5000, "Consecutive login 61 days, bonus 5000"),
    ("2025-03-09", "7", ("2025-03-10", 1), 100, "Consecutive login 1 days"),
    ("2025-03-07", 8, ("2025-03-10", 0), 0, ""),
    ("", 8, ("2025-03-10", 0), 0, ""),
    ("the ides of March", 8, ("2025-03-10", 0), 0, ""),
    ("2025-03-12", 8, None, 0, ""),
]


@pytest.mark.parametrize(("last", "streak", "pushed", "bonus", "notice"), STREAKS)
def test_the_daily_streak_and_its_bonus(session, last, streak, pushed, bonus, notice):
    server, game, ann = session
    ann.profile.update(last_login_date=last, consecutive_login_days=streak, current_exp=40)
    notices = game.log().count("exp awarded!")
    server.calls.clear()
    game.run(CHECK)
    dates = [
        {key: call.json[key] for key in ("last_login_date", "consecutive_login_days")}
        for call in server.calls_to("/api/profile/update/")
        if "last_login_date" in call.json
    ]
    assert dates == ([] if pushed is None else [dict(zip(DATE_KEYS, pushed, strict=True))])
    # The bonus goes up at once, so that the next read of the profile keeps it.
    assert ann.profile["current_exp"] == 40 + bonus
    assert bool(server.calls_to("/api/profile/progress/")) == bool(bonus)
    log = game.log()
    assert log.count("exp awarded!") == notices + bool(notice)
    assert notice in log


def test_a_day_that_the_server_does_not_take_awards_no_bonus_and_the_one_that_it_takes_once(
    session,
):
    server, game, ann = session
    ann.profile.update(last_login_date="2025-03-09", consecutive_login_days=4, current_exp=40)
    notices = game.log().count("exp awarded!")
    server.calls.clear()
    server.fail(ERROR_PAGE, "/api/profile/update/")
    for _ in range(2):
        game.run(CHECK)
    refused = (ann.profile["last_login_date"], ann.profile["current_exp"])
    assert (refused, game.log().count("exp awarded!")) == (("2025-03-09", 40), notices)
    assert not server.calls_to("/api/profile/progress/")
    server.recover()
    for _ in range(2):
        game.run(CHECK)
    assert (ann.profile["last_login_date"], ann.profile["current_exp"]) == (TODAY, 540)
    assert len(server.calls_to("/api/profile/progress/")) == 1
    assert game.log().count("Consecutive login 5 days, bonus 500 exp awarded!") == 1


AVATARS = [
    ("C:\\Users\\ann\\Pictures\\me.png", "me.png", "me.png"),
    ("/home/ann/me.png", "me.png", "me.png"),
    ("https://cdn.example/media/7/me.png", "https://cdn.example/media/7/me.png", None),
    # Paths that would lead out of the game's pictures, the first dressed as a web address.
    ("http/../../../../etc/passwd", "passwd", "passwd"),
    ("a\\b/../../../etc/passwd", "passwd", "passwd"),
    ("", "avatar_47.png", "avatar_47.png"),
    (None, "avatar_47.png", "avatar_47.png"),
]


@pytest.mark.parametrize(("given", "kept", "pushed"), AVATARS)
def test_a_profiles_avatar_becomes_a_plain_name_or_stays_an_address(session, given, kept, pushed):
    server, game, _ = session
    game.run("quenvalor.update_local_params({'avatar': 'avatar_47.png', 'language': 'en'})")
    server.calls.clear()
    game.run(f"quenvalor.update_local_params({{'avatar': {given!r}, 'language': 'en'}})")
    assert game.run("GameScreen.update_player_local_display(player_id=0)") is None
    assert stored_settings(game.home)["avatar_files"][0] == kept
    if kept.startswith("https://"):
        # Fetched by the game itself, and shown once it has come.
        assert game.run("table().player0_img.avatar_address") == kept
    else:
        assert game.run("table().player0_img.source").endswith(f"/avatars/{kept}")
    sent = [call.json["avatar"] for call in server.calls_to("/api/profile/update/")]
    assert sent == ([] if pushed is None else [pushed])


def test_a_profiles_language_switches_the_texts_and_the_client_and_keeps_the_nickname(session):
    _, game, _ = session
    game.run("quenvalor.update_local_params({'avatar': 'a.png', 'nickname': 'Annie'})")
    game.run("GameScreen.update_player_local_display(player_id=0)")
    game.run("quenvalor.update_local_params({'avatar': 'a.png', 'language': 'zh-hans'})")
    assert game.run("quenvalor.api_client.language") == "zh-hans"
    assert game.run("[table().new_button.text, table().history_button.text]") == [
        "新局",
        "出牌记录",
    ]
    assert game.run("app.title") == game.run(
        "import json; json.load(open('Quen5Code/assets/locales/language_chn.json'))['window_title']"
    )
    game.run("GameScreen.update_player_local_display(player_id=0)")
    assert game.run("table().player0_nickname_label.text") == "Annie"
    game.run("quenvalor.update_local_params({'avatar': 'a.png', 'language': 'en'})")
    assert game.run("[table().new_button.text, table().history_button.text]") == ["New", "History"]
    assert game.run("quenvalor.api_client.language") == "en"


# The dashboard's own language, the profile's, and the dashboard's title and title line.
DASHBOARDS = [
    ("ENG", "zh-hans", "Dashboard", "Current Title: Regular"),
    ("CHN", "en", "会员中心", "当前称号: 牌友"),
    ("zh-hans", "en", "Dashboard", "Current Title: Regular"),
]


@pytest.mark.parametrize(("language", "profile_language", "title", "title_line"), DASHBOARDS)
def test_the_dashboard_speaks_its_own_language_whatever_the_profile_switches_to(
    session, language, profile_language, title, title_line
):
    _, game, ann = session
    ann.profile.update(current_title_level=2)
    game.run(CHECK)
    ann.profile["language"] = profile_language
    game.run(f"quenvalor.open_dashboard_popup({language!r})")
    try:
        assert game.run(f"shows({title!r})")
        assert title_line in game.run("'\\n'.join(texts())").splitlines()
    finally:
        game.run("[popup.dismiss() for popup in popups()]")
        game.wait_until("not popups()")
        game.run("quenvalor.update_local_params({'avatar': 'a.png', 'language': 'en'})")
