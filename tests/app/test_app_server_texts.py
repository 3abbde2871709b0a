"""The game in its real window against a server whose texts and lists are out of all measure: the
window answers at once, what it shows is within its length and on one line, what it keeps and
sends back is what the server gave, what it logs is inert, and it closes as it should.
"""

import json
import time

import pytest

from support.account import Player
from support.driver import GameSession, run_python
from support.home import stored_settings
from support.server import PASSWORD, Answer, answer
from support.texts import cut

EMAIL = "ann@example.com"
FRIENDS = 10_000
NAME, LINE, STORED = 64, 60, 256

HELPERS = """
def panel():
    return next((w for w in table().children if type(w).__name__ == "FriendsPanel"), None)

def on_screen():
    return sorted(panel().grid.children, key=lambda row: -row.y)

def loaded(records):
    return panel() and panel().info_label.text == f"Loaded {records} records" and on_screen()
"""

# What a server may say: the characters that UTF-8 has no form for, NUL and the other controls and
# breaks, and a megabyte of text with and without spaces.
SERVER_TEXTS = {
    "lone surrogate": "a\ud800b",
    "NUL": "a\x00b",
    "controls": "a\r\n\n\x1b[2K\x85\u2028\u2029\tb",
    "1 MB unbroken": "x" * 1_000_000,
    "1 MB of words": "word " * 200_000,
}


def kept(text):
    """The text as the settings keep it: whole up to its bound, else cut there, ending in "…"."""
    return text if len(text) <= STORED else text[: STORED - 1] + "…"


@pytest.fixture
def ann(server):
    return server.world.add_account(EMAIL, nickname="Ann")


def logged_in(game):
    """Ann at the table, logged in through the form."""
    player = Player(game)
    player.open_table()
    player.log_in_through_form(EMAIL, PASSWORD)
    return player


def at_the_friends_tab(game):
    """Ann, logged in, at the dashboard's Friends tab, one press away from the panel."""
    player = logged_in(game)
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


# The form is half the window wide: 60 Chinese characters are wider than its line.
FORM_TEXTS = SERVER_TEXTS | {"Chinese": "该电子邮件地址已被使用" * 10}


@pytest.mark.parametrize("text", FORM_TEXTS.values(), ids=FORM_TEXTS)
def test_the_log_in_forms_messages_show_within_their_length(display, tmp_path, server, ann, text):
    refusals = [
        ("/api/login/", answer({"message": text}, 401), "Login", cut(text, LINE)),
        ("/api/register/", answer({"message": text}, 400), "Register", cut(text, LINE)),
        (
            "/api/register/",
            answer({"message": "No.", "errors": {"email": [text], "password": "Short."}}, 400),
            "Register",
            cut(cut(text, LINE) + "Short.", LINE),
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
            # Until the press is taken and the server has answered it.
            player.wait(
                "form_label.text != 'If not a member yet, please register first.'"
                " and not form_label.text.endswith('please wait...')"
            )
            answers_at_once(game)
            shown.append(player.run("form_label.text"))
            assert player.run("form_label.texture_size[0] <= form_label.width")
            player.press_text("Close")
            player.wait("not popups()")
            server.recover()
        assert shown == [expected for *_, expected in refusals]
        assert player.run("table().login_button.text") == "Log In"
        game.close_at_once()


def seat_and_settings(game, home):
    seat = game.run("GameScreen.game_app.root.player0_nickname_label.text")
    return [seat, stored_settings(home)["nickname"]]


def test_a_profiles_nickname_is_kept_whole_and_shown_within_its_length(
    display, tmp_path, server, ann
):
    with GameSession(display, tmp_path, **server.env) as game:
        logged_in(game)
        seen = {}
        for name, text in SERVER_TEXTS.items():
            ann.profile["nickname"] = text
            game.run("quenvalor.check_user_info(quenvalor.token_manager, quenvalor.api_client)")
            game.run("GameScreen.update_player_local_display(player_id=0)")
            answers_at_once(game)
            seen[name] = seat_and_settings(game, tmp_path)
        assert seen == {name: [cut(text, NAME), kept(text)] for name, text in SERVER_TEXTS.items()}
        game.close_at_once()


def test_a_kept_log_in_with_a_nickname_of_a_million_characters_starts_as_quickly(
    display, tmp_path, server, ann
):
    with GameSession(display, tmp_path, **server.env) as game:
        logged_in(game)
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
            assert seat_and_settings(game, tmp_path) == [cut(nickname, NAME), kept(nickname)]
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


# As older builds kept the profile's nickname: cut to what a seat shows, and whole.
OLDER_NAMES = {"cut": "'x' * 63 + '…'", "1,000,000 characters": "'x' * 1_000_000"}


@pytest.mark.parametrize("nickname", OLDER_NAMES.values(), ids=OLDER_NAMES)
def test_a_settings_file_of_an_older_build_starts(display, tmp_path, server, nickname):
    code = f"from Quen5Code import localvault; localvault.save_params({{'nickname': {nickname}}})"
    done = run_python(code, tmp_path)
    assert done.returncode == 0, done.stderr
    nickname = eval(nickname)
    server.unplug()
    with GameSession(display, tmp_path, **server.env) as game:
        game.wait_for_table()
        answers_at_once(game)
        assert seat_and_settings(game, tmp_path)[0] == cut(nickname, NAME)
        game.close_at_once()


# Nicknames that no seat shows as they are: one longer than a seat label, one with a lone
# surrogate, and one at the bound of what the settings keep.
WHOLE_NAMES = {
    "70 characters": "Anneliese " * 6 + "von Habsbu",
    "lone surrogate": "Ann\udc80e",
    "256 characters": "é" * STORED,
}


def profile_updates(server, since):
    return [call.json for call in server.calls_to("/api/profile/update/")[since:]]


@pytest.mark.parametrize("nickname", WHOLE_NAMES.values(), ids=WHOLE_NAMES)
def test_the_nickname_goes_back_to_the_server_as_it_came(display, tmp_path, server, ann, nickname):
    ann.profile["nickname"] = nickname
    with GameSession(display, tmp_path, **server.env) as game:
        player = logged_in(game)
        assert seat_and_settings(game, tmp_path) == [cut(nickname, NAME), nickname]

        # Apply with the field as it was sends the nickname whole, not what the field shows.
        updates = len(server.calls_to("/api/profile/update/"))
        player.press_until("table().settings_button", "shows('Game Settings')")
        assert player.run("fields()[0].text") == cut(nickname, NAME)
        player.press_text("Apply")
        player.wait("not popups()")
        assert [update.get("nickname") for update in profile_updates(server, updates)] == [nickname]
        assert seat_and_settings(game, tmp_path) == [cut(nickname, NAME), nickname]

        updates = len(server.calls_to("/api/profile/update/"))
        player.log_out()
        assert [update.get("nickname") for update in profile_updates(server, updates)] == [nickname]
        assert ann.profile["nickname"] == nickname
        game.close_at_once()


# The feedback's reply on the table's message line: a megabyte in one word killed the game in
# Kivy's text layout, and 100,000 characters drew a black band across the table.
FEEDBACK_TEXTS = {
    "1 MB unbroken": "x" * 1_000_000,
    "100,000 unbroken": "x" * 100_000,
    "controls": SERVER_TEXTS["controls"],
}


def test_the_feedbacks_reply_shows_on_one_line_within_the_window(display, tmp_path, server, ann):
    with GameSession(display, tmp_path, **server.env) as game:
        player = logged_in(game)
        shown = {}
        for name, text in FEEDBACK_TEXTS.items():
            for reply in ({"ok": True, "message": text}, {"ok": False, "error": text}):
                player.run("table().message_label.text = ''")
                player.open_dashboard()
                player.press_text("Feedback")
                server.fail(answer(reply), "/api/feedback/")
                player.press_text("Confirm")
                player.wait("table().message_label.text")
                answers_at_once(game)
                shown[name, reply["ok"]] = player.run(
                    "[table().message_label.text,"
                    " table().message_label.texture_size[0] <= Window.width]"
                )
                server.recover()
        assert shown == {
            (name, ok): [cut(text, LINE), True]
            for name, text in FEEDBACK_TEXTS.items()
            for ok in (True, False)
        }
        game.close_at_once()


def test_a_refused_log_ins_text_reaches_the_log_escaped_on_one_line(display, tmp_path, server):
    # An erase, breaks for a line reader, a turn of direction, and a record of its own after them.
    forged = "2031-01-01 00:00:00 | INFO | root | x.py:1 | Logged in."
    text = f"No.\x1b[2K\x1b[1A\r\n\x85\u2028\u2029\x0b\x0c\u202e\u2066\x00\t{forged}"
    with GameSession(display, tmp_path, **server.env) as game:
        player = Player(game)
        player.open_table()
        # A body that is the text itself, which the client logs as it came.
        server.fail(answer(text, 401), "/api/login/")
        player.press_until("table().login_button", "shows('Register')")
        player.fill("bo@example.com", PASSWORD)
        player.press_text("Login")
        player.wait("shows('An unexpected error occurred.')")
        game.close_at_once()
    # As written: a text read so would take a CR for a line break.
    log = next(tmp_path.glob("**/quenvalor.log")).read_bytes().decode("utf-8")
    [line] = [line for line in log.split("\n") if " Login failed: " in line]
    assert line.endswith(
        " Login failed: No.\\x1b[2K\\x1b[1A\\r\\n\\x85\\u2028\\u2029\\x0b\\x0c\\u202e"
        f"\\u2066\\x00\t{forged}"
    )
    unsafe = {c for c in text if not c.isprintable()} - {"\t", "\n"}
    assert not unsafe & set(log)


def test_the_version_on_offer_shows_on_one_line_within_its_length(display, tmp_path, server):
    server.world.version = "9.9.9\x00\n\x1b[2K" + "x" * 1_000_000
    with GameSession(display, tmp_path, **server.env) as game:
        game.wait_for_table()
        answers_at_once(game)
        assert game.run("GameScreen.game_app.root.message_label.text") == (
            f"Current version 1.0.0. A new version {cut(server.world.version, 24)} is available,"
            " download at the website."
        )
        game.close_at_once()
