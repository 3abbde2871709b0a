"""The game in its real window against a server whose texts and lists are out of all measure: the
window answers at once, what it shows and keeps is within its length, and it closes as it should.
"""

import json
import time

import pytest

from support.account import Player
from support.driver import GameSession, run_python
from support.home import stored_settings
from support.server import PASSWORD, Answer, answer

EMAIL = "ann@example.com"
FRIENDS = 10_000
NAME, MESSAGE = 64, 300

HELPERS = """
def panel():
    return next((w for w in table().children if type(w).__name__ == "FriendsPanel"), None)

def on_screen():
    return sorted(panel().grid.children, key=lambda row: -row.y)

def loaded(records):
    return panel() and panel().info_label.text == f"Loaded {records} records" and on_screen()
"""

# What a server may say: the characters that UTF-8 has no form for, NUL, and a megabyte of text
# with and without spaces.
SERVER_TEXTS = {
    "lone surrogate": "a\ud800b",
    "NUL": "a\x00b",
    "1 MB unbroken": "x" * 1_000_000,
    "1 MB of words": "word " * 200_000,
}


def cut(text, length):
    """The text as the game shows it: "?" for what UTF-8 cannot hold, and a longer one ends in
    "…" within the length."""
    text = text.encode("utf-8", "replace").decode()
    return text if len(text) <= length else text[: length - 1] + "…"


@pytest.fixture
def ann(server):
    return server.world.add_account(EMAIL, nickname="Ann")


def at_the_friends_tab(game):
    """Ann, logged in, at the dashboard's Friends tab, one press away from the panel."""
    player = Player(game)
    player.open_table()
    player.log_in_through_form(EMAIL, PASSWORD)
    player.run(HELPERS)
    player.open_dashboard()
    player.press_text("Friends")
    player.wait("shows('Open Friends Panel')")
    return player


def test_ten_thousand_friends_open_at_once_and_the_last_can_be_unfriended(
    display, tmp_path, server, ann
):
    # Short records, so that the list fits into the megabyte that the game reads of a reply.
    for number in range(FRIENDS):
        server.world.befriend(
            ann, server.world.add_account(f"{number}@x.io", nickname=f"F{number}")
        )
    last = ann.friends[-1]
    with GameSession(display, tmp_path, **server.env) as game:
        player = at_the_friends_tab(game)
        game.frames(3)
        before = game.memory() / 2**20
        player.press_text("Open Friends Panel")
        opened = time.monotonic()
        player.wait(f"loaded({FRIENDS})")
        took = time.monotonic() - opened
        grown = game.memory() / 2**20 - before
        assert (took < 3, grown < 200) == (True, True), (took, grown)

        # Dragged to the end, as far as a player may scroll.
        player.run("panel().scroll.scroll_y = 0")
        player.wait(f"on_screen() and on_screen()[-1].nickname == {last.profile['nickname']!r}")
        game.frames(3)
        unfriended = len(server.calls_to("/api/friends/unfriend/"))
        game.point_at("on_screen()[-1].btn_unfriend")
        game.display.xdotool("click", "--repeat", 2, "--delay", 100, 1)
        player.wait(f"loaded({FRIENDS - 1})")
        game.frames(30)
        calls = server.calls_to("/api/friends/unfriend/")[unfriended:]
        assert [call.json["friend_user_id"] for call in calls] == [last.id]
        assert len(ann.friends) == FRIENDS - 1
        assert last not in ann.friends
        assert player.run("len(panel().scroll.data)") == FRIENDS - 1
        game.close_at_once()


def test_as_many_records_as_a_reply_can_hold_open_the_panel(display, tmp_path, server, ann):
    # Records of an id alone: 75,000 of them still fit into the megabyte that the game reads.
    records = json.dumps(
        {"friends": [{"id": number} for number in range(75_000)]}, separators=(",", ":")
    )
    with GameSession(display, tmp_path, **server.env) as game:
        player = at_the_friends_tab(game)
        server.fail(Answer(200, records), "/api/friends/")
        before = game.memory() / 2**20
        player.press_text("Open Friends Panel")
        opened = time.monotonic()
        player.wait("loaded(75000)")
        took, grown = time.monotonic() - opened, game.memory() / 2**20 - before
        # Alone on this machine it took 2.3 s and 114 MiB.
        assert (took < 10, grown < 400) == (True, True), (took, grown)
        player.run("panel().scroll.scroll_y = 0")
        player.wait("on_screen() and on_screen()[-1].user_id == 74999")
        game.close_at_once()


def answers_at_once(game):
    """The window draws two frames within a second."""
    game.run("await_frames(2)", patience=1)


@pytest.mark.parametrize("text", SERVER_TEXTS.values(), ids=SERVER_TEXTS)
def test_the_log_in_forms_messages_show_within_their_length(display, tmp_path, server, ann, text):
    refusals = [
        ("/api/login/", answer({"message": text}, 401), "Login", cut(text, MESSAGE)),
        ("/api/register/", answer({"message": text}, 400), "Register", cut(text, MESSAGE)),
        (
            "/api/register/",
            answer({"message": "No.", "errors": {"email": [text], "password": "Short."}}, 400),
            "Register",
            cut(text, MESSAGE) + "Short.",
        ),
    ]
    with GameSession(display, tmp_path, **server.env) as game:
        player = Player(game)
        player.open_table()
        shown = []
        for path, refusal, button, _ in refusals:
            server.fail(refusal, path)
            # A form of its own each time, whose buttons take a press at once.
            player.press_until("table().login_button", "shows('Register')")
            player.fill("bo@example.com", PASSWORD)
            player.run("form_label = showing('If not a member yet, please register first.')")
            player.press_text(button)
            player.wait("not form_label.text.endswith('please wait...')")
            answers_at_once(game)
            shown.append(player.run("form_label.text"))
            player.press_text("Close")
            player.wait("not popups()")
            server.recover()
        assert shown == [expected for *_, expected in refusals]
        assert player.run("table().login_button.text") == "Log In"
        game.close_at_once()


def seat_and_settings(game, home):
    seat = game.run("GameScreen.game_app.root.player0_nickname_label.text")
    return [seat, stored_settings(home)["nickname"]]


def test_a_profiles_nickname_is_kept_and_shown_within_its_length(display, tmp_path, server, ann):
    with GameSession(display, tmp_path, **server.env) as game:
        player = Player(game)
        player.open_table()
        player.log_in_through_form(EMAIL, PASSWORD)
        kept = {}
        for name, text in SERVER_TEXTS.items():
            ann.profile["nickname"] = text
            game.run("quenvalor.check_user_info(quenvalor.token_manager, quenvalor.api_client)")
            game.run("GameScreen.update_player_local_display(player_id=0)")
            answers_at_once(game)
            kept[name] = seat_and_settings(game, tmp_path)
        assert kept == {name: [cut(text, NAME)] * 2 for name, text in SERVER_TEXTS.items()}
        game.close_at_once()


def test_a_kept_log_in_with_a_nickname_of_a_million_characters_starts_as_quickly(
    display, tmp_path, server, ann
):
    with GameSession(display, tmp_path, **server.env) as game:
        player = Player(game)
        player.open_table()
        player.log_in_through_form(EMAIL, PASSWORD)
    huge = "x" * 1_000_000
    took = {}
    for start, nickname in [("normal", "Ann"), ("huge", huge), ("offline", huge)]:
        ann.profile["nickname"] = nickname
        if start == "offline":
            server.down()
        began = time.monotonic()
        with GameSession(display, tmp_path, **server.env) as game:
            game.wait_for_table()
            took[start] = time.monotonic() - began
            answers_at_once(game)
            assert seat_and_settings(game, tmp_path) == [cut(nickname, NAME)] * 2
            if start == "huge":
                player = Player(game)
                player.open_table()
                player.open_dashboard()
                assert player.run(f"shows({'Hello, ' + cut(huge, NAME) + '!'!r})")
                answers_at_once(game)
            game.close_at_once()
    assert (took["huge"] < took["normal"] + 1, took["offline"] < took["normal"] + 1) == (
        True,
        True,
    ), took


def test_a_settings_file_with_a_nickname_of_a_million_characters_starts(display, tmp_path, server):
    # As an older build kept the profile's nickname, whole.
    code = "from Quen5Code import localvault; localvault.save_params({'nickname': 'x' * 1_000_000})"
    assert run_python(code, tmp_path).returncode == 0
    server.unplug()
    with GameSession(display, tmp_path, **server.env) as game:
        game.wait_for_table()
        answers_at_once(game)
        assert seat_and_settings(game, tmp_path)[0] == cut("x" * 1_000_000, NAME)
        game.close_at_once()
