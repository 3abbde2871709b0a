"""The game in its real window against a server that stops answering once the player is logged
in: all that one press sends shares one time-out, so the window waits no longer than that in all,
the press then tells the player as it does offline, and a wait never costs the person a turn."""

import pytest

from support.account import Player
from support.driver import GameSession, wait_for
from support.server import HANG, PASSWORD, Server
from support.table import computer_host_deck

EMAIL = "ann@example.com"
TIMEOUT = 10  # The game's own, for a request to the server, and for all that one press sends.
# What the window may take beyond it to show what came of the press.
SHOWING = 2
# Every call that the game makes once it is logged in.
AFTER_THE_LOG_IN = (
    "/api/dataprofile/",
    "/api/profile/update/",
    "/api/profile/progress/",
    "/api/profile/gamestate/",
    "/api/gameparams/",
    "/api/token/refresh/",
    "/api/logout/",
)
TURN = "Your turn. Select your cards and press Play."

# Runs once in the game's window: every gap of a second or more between two of its frames.
WAITS = """
import time

class Waits:
    def __init__(self):
        self.last = time.monotonic()
        self.gaps = []
        Clock.schedule_interval(self.frame, 0)

    def frame(self, _):
        now = time.monotonic()
        if now - self.last >= 1:
            self.gaps.append(now - self.last)
        self.last = now

    def take(self):
        gaps, self.gaps = self.gaps, []
        return gaps

waits = Waits()
"""


@pytest.fixture
def server():
    with Server() as server:
        server.world.add_account(EMAIL, nickname="Ann")
        yield server


@pytest.fixture
def game(display, tmp_path, server):
    with GameSession(display, tmp_path, **server.env) as game:
        Player(game).open_table()
        game.run(WAITS)
        yield game
        # Whatever still hangs is answered, so that the server can stop.
        server.recover()
        game.close_at_once()


def stall(server, *paths):
    for path in paths:
        server.fail(HANG, path)


def waits_of(game):
    """The window's waits since the last look: the longest one and all of them together."""
    gaps = game.run("waits.take()")
    return max(gaps, default=0), sum(gaps)


def test_a_log_in_whose_following_calls_stall_holds_the_window_for_one_time_out(game, server):
    player = Player(game)
    stall(server, *AFTER_THE_LOG_IN)
    player.press_until("table().login_button", "shows('Register')")
    player.fill(EMAIL, PASSWORD)
    waits_of(game)
    player.press_text("Login")
    player.wait("table().login_button.text == 'Log Out' and not popups()")

    longest, in_all = waits_of(game)
    assert longest < TIMEOUT + SHOWING
    assert in_all < TIMEOUT + SHOWING
    # The profile was asked for and timed out; what came after it was not sent at all.
    assert len(server.calls_to("/api/dataprofile/")) == 1
    assert not server.calls_to("/api/gameparams/")
    assert "Request timed out." in game.log()


@pytest.mark.parametrize("expired", [False, True], ids=["a stalling profile", "a stalling refresh"])
def test_account_with_a_stalling_server_tells_the_player_within_one_time_out(game, server, expired):
    player = Player(game)
    if expired:
        # Every access token is expired as it is given, so each call refreshes it first.
        server.world.token_lifetime = -60
    player.log_in_through_form(EMAIL, PASSWORD)
    asked = "/api/token/refresh/" if expired else "/api/dataprofile/"
    before = len(server.calls_to(asked))
    stall(server, *AFTER_THE_LOG_IN)
    player.wait("not popups()")
    waits_of(game)
    player.press("table().dashboard_button")
    game.wait_until("shows('No Network Connection')", patience=TIMEOUT + SHOWING)

    longest, in_all = waits_of(game)
    assert longest < TIMEOUT + SHOWING
    assert in_all < TIMEOUT + SHOWING
    assert player.message() != "Loading dashboard..."
    assert len(server.calls_to(asked)) - before == 1


def test_save_and_load_with_a_stalling_server_each_hold_the_window_for_one_time_out(game, server):
    player = Player(game)
    player.log_in_through_form(EMAIL, PASSWORD)
    game.run(f"quenvalor._set_time_scale(0.05); quenvalor._stack_deck({computer_host_deck()!r})")
    player.press_until("table().new_button", "table().hand_layout.children")
    # A save that the server takes, for the load to find.
    player.press_until_logged("table().save_button", "Saving game state locally")
    wait_for(lambda: server.calls_to("/api/profile/gamestate/", "PATCH"), "the first save")

    stall(server, *AFTER_THE_LOG_IN)
    waits_of(game)
    player.press_until_logged("table().save_button", "Saving game state locally")
    # A save whose answer never came may still have reached the server.
    player.wait("shows('Save Not Confirmed')")
    game.run("[popup.dismiss() for popup in popups()]")
    assert all(wait < TIMEOUT + SHOWING for wait in waits_of(game))

    player.press_until_logged("table().load_button", "Loading saved game state...")
    player.wait("table().message_label.text == 'Cannot retrieve saved game state.'")
    assert all(wait < TIMEOUT + SHOWING for wait in waits_of(game))


def test_a_window_held_in_the_persons_turn_costs_no_thinking_time(game, server):
    """At a tenth of the pace the person has 6 s to play; a press of Save holds the window for
    the 10 s of the time-out in the middle of it, and the turn is still theirs after it."""
    player = Player(game)
    player.log_in_through_form(EMAIL, PASSWORD)
    game.run(f"quenvalor._set_time_scale(0.1); quenvalor._stack_deck({computer_host_deck()!r})")
    player.press_until("table().new_button", "table().hand_layout.children")
    game.wait_until(f"table().message_label.text == {TURN!r}", patience=60)
    stall(server, "/api/profile/gamestate/")
    waits_of(game)
    player.press_until_logged("table().save_button", "Saving game state locally")
    wait_for(lambda: waits_of(game)[0] > TIMEOUT - 1, "the held window")

    assert "Thinking time is up" not in game.log()
    assert player.message() == TURN
    assert player.run("table().auto_play_button.text") == "Auto Play"
    # Without a play, the rest of the person's time runs out as it should.
    wait_for(lambda: "Thinking time is up" in game.log(), "the end of the turn", patience=15)


def test_the_friends_panels_refresh_and_actions_with_a_stalling_server_hold_it_once(game, server):
    ann = server.world.accounts[EMAIL]
    server.world.befriend(ann, server.world.add_account("bo@example.com", nickname="Bo"))
    player = Player(game)
    player.log_in_through_form(EMAIL, PASSWORD)
    player.open_dashboard()
    player.press_text("Friends")
    player.press_text("Open Friends Panel")
    panels = "[w for w in table().children if type(w).__name__ == 'FriendsPanel']"
    player.wait(f"{panels} and {panels}[0].grid.children")
    game.run(f"panel = {panels}[0]")
    paths = (
        "/api/friends/",
        "/api/friends/inbox/",
        "/api/friends/outbox/",
        "/api/friends/unfriend/",
    )
    stall(server, *paths)

    # The three lists, and an unfriend with the refresh after it.
    for press in ("panel.refresh_all()", "panel._rows_rest_until = 0; panel.unfriend(bo)"):
        game.run(f"bo = {ann.friends[0].id}")
        waits_of(game)
        calls = sum(len(server.calls_to(path)) for path in paths)
        game.run(press, patience=3 * TIMEOUT)
        game.frames(3)
        longest, in_all = waits_of(game)
        assert longest < TIMEOUT + SHOWING, press
        assert in_all < TIMEOUT + SHOWING, press
        # The first call waited; none of the others went out.
        assert sum(len(server.calls_to(path)) for path in paths) - calls == 1, press
