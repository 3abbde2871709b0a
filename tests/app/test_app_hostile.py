"""The game in its real window against a server that drips its replies, a byte a second: each
call that the window waits for gives it back within its time-out, a round still reaches its
result, the start still reaches the table, and closing the window then ends the game at once.
So does an avatar on a site that drips or sends too much, and a site whose version comes without a
length and never ends."""

import re
import time

import pytest

from support.account import Player
from support.driver import GameSession, wait_for
from support.hostile import Hostile, drip_from_the_first_byte, drip_without_a_length, oversize
from support.server import DRIP, PASSWORD, Server
from support.table import computer_host_deck

EMAIL = "ann@example.com"
TIMEOUT = 10  # The game's own, for a request to the server.
# What the window may take beyond it to show the failure, the save putting its file back included.
SHOWING = 2


@pytest.fixture
def server():
    with Server() as server:
        server.world.add_account(EMAIL, nickname="Ann")
        yield server


def logged_in(game):
    """Ann at the table, logged in through the form."""
    player = Player(game)
    player.open_table()
    player.log_in_through_form(EMAIL, PASSWORD)
    return player


def log_in_through_the_form(player):
    player.press_until("table().login_button", "shows('Register')")
    player.fill(EMAIL, PASSWORD)
    player.press_text("Login")


def reset_the_password(player):
    player.press_until("table().login_button", "shows('Register')")
    player.fill(EMAIL)
    player.press_text("Forgot/Change password")


def save_in_play(player):
    player.log_in_through_form(EMAIL, PASSWORD)
    player.run(f"quenvalor._set_time_scale(0.05); quenvalor._stack_deck({computer_host_deck()!r})")
    player.press_until("table().new_button", "table().hand_layout.children")
    player.press_until_logged("table().save_button", "Saving game state locally")


def open_the_friends_panel(player):
    player.log_in_through_form(EMAIL, PASSWORD)
    player.open_dashboard()
    player.press_text("Friends")
    player.press_text("Open Friends Panel")


# What the player does, and the request that the window then waits for.
WAITS = {
    "log-in through the form": (log_in_through_the_form, "/api/login/"),
    "password reset": (reset_the_password, "/auth/password-reset/"),
    "save": (save_in_play, "/api/profile/gamestate/"),
    "friends panel": (open_the_friends_panel, "/api/friends/"),
}


@pytest.mark.parametrize("action", WAITS, ids=WAITS)
def test_a_dripping_reply_gives_the_window_back_within_the_time_out(
    display, tmp_path, server, action
):
    act, path = WAITS[action]
    with GameSession(display, tmp_path, **server.env) as game:
        player = Player(game)
        player.open_table()
        server.fail(DRIP, path)
        act(player)
        wait_for(lambda: server.calls_to(path), path)
        arrived = time.monotonic()
        game.run("None", patience=3 * TIMEOUT)
        assert time.monotonic() - arrived < TIMEOUT + SHOWING
        assert "timed out" in game.log()
        game.close_at_once()


def test_a_round_whose_progress_drips_still_ends_with_its_result(display, tmp_path, server):
    with GameSession(display, tmp_path, **server.env) as game:
        player = logged_in(game)
        server.fail(DRIP, "/api/profile/progress/")
        player.play_a_round()
        assert server.calls_to("/api/profile/progress/")
        assert "Request timed out." in game.log()
        game.close_at_once()


def test_a_start_whose_version_and_profile_drip_still_reaches_the_table(display, tmp_path, server):
    with GameSession(display, tmp_path, **server.env) as game:
        logged_in(game)
        assert game.stop() == 0

    server.fail(DRIP, "/version/")
    server.fail(DRIP, "/api/dataprofile/")
    with GameSession(display, tmp_path, **server.env) as game:
        game.wait_for_table()
        assert server.calls_to("/version/")
        wait_for(lambda: server.calls_to("/api/dataprofile/"), "the kept log-in's profile")
        wait_for(lambda: game.log().count("Failed to load profile"), "the profile's time-out")
        game.close_at_once()


PANEL = "[w for w in table().children if type(w).__name__ == 'FriendsPanel']"
# A pause between two frames far below the 10 s for which a beat that waited on the UI thread held
# each frame, and above what a machine busy with other tests gives.
SMOOTH = 1


def test_a_heartbeat_that_drips_holds_neither_the_window_nor_its_end(display, tmp_path, server):
    server.world.game_params["game"]["heartbeat_interval"] = 1
    with GameSession(display, tmp_path, **server.env) as game:
        player = logged_in(game)
        server.fail(DRIP, "/api/heartbeat/")
        player.open_dashboard()
        player.press_text("Friends")
        pressed = time.monotonic()
        player.press_text("Open Friends Panel")
        player.wait(f"{PANEL} and {PANEL}[0].info_label.text == 'Loaded 0 records'")
        assert time.monotonic() - pressed < SHOWING
        wait_for(lambda: server.calls_to("/api/heartbeat/"), "the first beat")

        game.run(
            "gaps = []; last = [Clock.get_boottime()]\n"
            "def tick(dt):\n"
            "    gaps.append(Clock.get_boottime() - last[0]); last[0] = Clock.get_boottime()\n"
            "ticking = Clock.schedule_interval(tick, 0)"
        )
        # Three of the heartbeat's turns, which find the first beat still waiting.
        start = game.run("Clock.get_boottime()")
        game.wait_until(f"Clock.get_boottime() > {start} + 3")
        assert game.run("ticking.cancel(); max(gaps)") < SMOOTH
        assert len(server.calls_to("/api/heartbeat/")) == 1

        pressed = time.monotonic()
        player.press(f"{PANEL}[0].btn_close")
        player.wait(f"not {PANEL}")
        assert time.monotonic() - pressed < SHOWING
        # The beat still waits for its answer.
        game.close_at_once()


AVATARS = {"256 MiB": oversize, "dripped": drip_from_the_first_byte}
MEMORY_ALLOWED = 64 * 1024 * 1024


def hostile_site(hostile):
    """The environment that makes the hostile server the game's site, and its probe."""
    return {
        "QUENVALOR_SITE_URL": hostile.url,
        "QUENVALOR_PROBE_ADDRESS": f"{hostile.host}:{hostile.port}",
    }


@pytest.mark.parametrize("fault", AVATARS, ids=AVATARS)
def test_an_avatar_at_a_hostile_site_costs_no_memory_and_holds_nothing_up(
    display, tmp_path, server, fault
):
    with GameSession(display, tmp_path, **server.env) as game:
        logged_in(game).open_dashboard()
        normal = game.memory(peak=True)
        assert game.stop() == 0

    with (
        Hostile(AVATARS[fault]) as hostile,
        GameSession(display, tmp_path, **hostile_site(hostile)) as game,
    ):
        player = Player(game)
        game.wait_for_table()
        avatar = f"{hostile.url}/media/1/me.png"
        player.run(f"quenvalor.update_local_params({{'avatar': {avatar!r}, 'language': 'en'}})")
        player.run("GameScreen.update_player_local_display(player_id=0)")
        wait_for(lambda: any(b"/media/1/me.png" in r for r in hostile.requests), "its request")
        if fault == "256 MiB":
            wait_for(lambda: "Could not show the avatar" in game.log(), "the avatar's failure")
        assert player.run("table().player0_img.source").endswith("/avatars/avatar_47.png")
        assert game.memory(peak=True) - normal < MEMORY_ALLOWED
        game.close_at_once()
    assert all(b"authorization" not in request.lower() for request in hostile.requests)


def test_a_version_that_comes_without_a_length_and_never_ends_is_no_version(display, tmp_path):
    with (
        Hostile(drip_without_a_length) as hostile,
        GameSession(display, tmp_path, **hostile_site(hostile)) as game,
    ):
        player = Player(game)
        game.wait_for_table()
        log = game.log()
        assert re.search(r"Version check failed: .*timed out", log)
        assert "new version" not in log
        assert "new version" not in player.run("table().message_label.text")
        game.close_at_once()
