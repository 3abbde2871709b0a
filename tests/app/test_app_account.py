"""A player's account in the real window against the stand-in server: registration, a log-in
kept across restarts, the daily bonus, the avatar, log-out, log-in and the account's deletion."""

import pytest

from support.account import RECORD_KEYS, Player, days_ago, today
from support.driver import GameSession, wait_for
from support.home import stored_settings
from support.server import PASSWORD, Server

AVATAR = "Quen5Code/assets/avatars/avatar_22.png"
EMAIL = "ann@example.com"
PROGRESS = "/api/profile/progress/"


def records_of(account):
    return {key: account.profile[key] for key in RECORD_KEYS}


def statistics(records):
    titles = ["Novice", "Student", "Regular", "Adept", "Expert", "Master", "Champion", "Legend"]
    return (
        f"Current Level: {records['current_level']}\n"
        f"Current Title: {titles[records['current_title_level']]}\n"
        f"Total Winning Rounds: {records['total_winning_rounds']}\n"
        f"Total Losing Rounds: {records['total_losing_rounds']}\n"
        f"Best Winning Score: {records['best_winning_score']}\n"
        f"Worst Losing Score: {records['worst_losing_score']}"
    )


def secrets_of(server):
    return [PASSWORD, *server.world.access_tokens, *server.world.refresh_tokens]


def test_one_players_life(display, tmp_path):
    with Server() as server:
        with GameSession(display, tmp_path, **server.env) as game:
            player = Player(game)
            player.open_table()
            player.press("table().login_button")
            player.wait("shows('Register')")
            player.fill(EMAIL, f"  {PASSWORD}  ")
            player.press_text("Register")
            player.wait("table().login_button.text == 'Log Out'")
            assert player.message() == (
                "Registration successful, an activation link has been sent to your email."
            )
            assert player.run("table().player0_nickname_label.text") == "ann"
            assert not player.run("table().dashboard_button.disabled")
            player.play_a_round()
            wait_for(lambda: len(server.calls_to(PROGRESS)) == 2, "the round's records")
            log = game.log()
        ann = server.world.accounts[EMAIL]
        assert ann.password == PASSWORD
        assert ann.profile["nickname"] == "ann"
        assert ann.profile["last_login_date"] == today().isoformat()
        assert ann.profile["avatar"] == "avatar_47.png"
        after_one = records_of(ann)
        assert after_one["total_winning_rounds"] + after_one["total_losing_rounds"] == 1
        assert after_one["current_exp"] > 0 or after_one["current_level"] > 1

        with GameSession(display, tmp_path, **server.env) as game:
            player = Player(game)
            player.open_table()
            assert player.run("table().login_button.text") == "Log Out"
            assert player.run("table().player0_nickname_label.text") == "ann"
            player.open_dashboard()
            assert player.run("shows('Hello, ann!')")
            assert player.run(f"shows({statistics(after_one)!r})")
            log += game.log()

        # The next day.
        ann.profile.update(last_login_date=days_ago(1), consecutive_login_days=2)
        with GameSession(display, tmp_path, **server.env) as game:
            player = Player(game)
            assert player.open_table() == "Consecutive login 3 days, bonus 300 exp awarded!"
            assert ann.profile["consecutive_login_days"] == 3
            # Up at once, so that the round's read of the profile keeps it.
            assert ann.profile["current_exp"] == after_one["current_exp"] + 300
            with_bonus = records_of(ann)
            player.play_a_round()
            wait_for(lambda: len(server.calls_to(PROGRESS)) == 5, "the round's records")
            after_two = records_of(ann)
            assert after_two["total_winning_rounds"] + after_two["total_losing_rounds"] == 2
            assert (after_two["current_level"], after_two["current_exp"]) > (
                with_bonus["current_level"],
                with_bonus["current_exp"],
            )

            player.open_dashboard()
            player.press_text("Upload Avatar")
            player.wait("type(top()).__name__ == 'AvatarPicker'")
            player.run(f"import os; top().dispatch('on_choose', os.path.abspath({AVATAR!r}))")
            player.wait("table().message_label.text == 'Avatar uploaded successfully.'")
            assert ann.picture.startswith(b"\x89PNG")
            assert stored_settings(tmp_path)["avatar_files"][0] == ann.profile["avatar"]
            # The file's own picture, decoded by the game, as the picture of the copy uploaded.
            assert player.run(
                "[table().player0_img.source, table().player0_img.avatar_address,"
                " list(table().player0_img.texture.size)]"
            ) == ["", ann.profile["avatar"], [128, 128]]

            player.run("[popup.dismiss() for popup in popups()]")
            player.wait("not popups()")
            player.press("table().login_button")
            player.press_text("Yes")
            player.wait("table().message_label.text == 'Logged out.'")
            assert server.calls_to(PROGRESS)[-1].json == after_two
            assert ann.profile["avatar"].startswith("http://")  # Not pushed over by the log-out.
            assert stored_settings(tmp_path)["avatar_files"][0] == "avatar_47.png"
            assert stored_settings(tmp_path)["nickname"] == "Player"
            assert player.run("table().player0_nickname_label.text") == "Player"
            assert player.run("table().player0_img.source").endswith("avatar_47.png")
            assert player.run("table().dashboard_button.disabled")

            player.log_in_through_form(EMAIL, PASSWORD)
            assert player.run("table().player0_nickname_label.text") == "ann"
            # Fetched from the server by the game itself, and shown once it has come.
            player.wait(
                f"table().player0_img.avatar_address == {ann.profile['avatar']!r}"
                " and table().player0_img.source == '' and table().player0_img.texture"
            )

            player.open_dashboard()
            player.press_text("Friends")
            player.press_text("Open Friends Panel")
            player.wait("any(type(w).__name__ == 'FriendsPanel' for w in table().children)")
            wait_for(lambda: server.calls_to("/api/heartbeat/"), "the panel's heartbeat")
            assert player.run(
                "[w.my_nickname for w in table().children if hasattr(w, 'my_nickname')]"
            ) == ["ann"]
            player.run("[w.close_panel() for w in table().children if hasattr(w, 'close_panel')]")

            player.open_dashboard()
            player.press_text("Account")
            player.press_text("Delete")
            player.wait("shows('Delete account')")
            player.press_text("Yes")
            player.wait("table().message_label.text == 'Account deleted...'")
            assert EMAIL not in server.world.accounts
            assert player.run("table().login_button.text") == "Log In"
            player.wait("not popups()")
            log += game.log()
    assert not [secret for secret in secrets_of(server) if secret in log]


PANELS = "[w for w in table().children if type(w).__name__ == 'FriendsPanel']"


def with_friends_panel(game):
    """The player, logged in through the form, with the friends panel open and its list loaded."""
    player = Player(game)
    player.open_table()
    player.log_in_through_form(EMAIL, PASSWORD)
    player.open_dashboard()
    player.press_text("Friends")
    player.press_text("Open Friends Panel")
    player.wait(f"{PANELS} and {PANELS}[0].grid.children")
    return player


@pytest.mark.parametrize("leaving", ["log-out", "deletion"])
def test_leaving_the_account_closes_the_friends_panel_and_its_heartbeat(display, tmp_path, leaving):
    with Server() as server:
        server.world.game_params["game"]["heartbeat_interval"] = 1
        bo = server.world.add_account("bo@example.com", nickname="Bo")
        ann = server.world.add_account(EMAIL, nickname="Ann")
        server.world.befriend(ann, bo)
        with GameSession(display, tmp_path, **server.env) as game:
            player = with_friends_panel(game)
            panel = PANELS
            wait_for(lambda: len(server.calls_to("/api/heartbeat/")) >= 2, "a second heartbeat")
            player.run(f"service = {panel}[0].service")
            if leaving == "log-out":
                player.log_out()
            else:
                # The panel lies over the Account button, which takes a release again once the
                # pause after the first opening has passed.
                def opened():
                    player.run("table().dashboard_button.dispatch('on_release')")
                    try:
                        return wait_for(lambda: player.run("shows('Dashboard')"), "it", patience=1)
                    except TimeoutError:
                        return False

                wait_for(opened, "the dashboard")
                player.press_text("Account")
                player.press_text("Delete")
                player.press_text("Yes")
                player.wait("table().message_label.text == 'Account deleted...'")
            assert player.run(panel) == []
            player.wait("service._hb_event is None")
            beats = len(server.calls_to("/api/heartbeat/"))
            # Longer than two of the heartbeat's periods.
            start = game.run("Clock.get_boottime()")
            game.wait_until(f"Clock.get_boottime() > {start} + 2.5")
            assert len(server.calls_to("/api/heartbeat/")) == beats
            paths = [call.path for call in server.calls]
            last_beat = len(paths) - 1 - paths[::-1].index("/api/heartbeat/")
            assert last_beat < paths.index("/api/logout/")
            player.shot(tmp_path / f"{leaving}.png")


def overlap(one, other):
    """The middle of the part that two rectangles (x, y, width, height) share, or None."""
    low = [max(one[axis], other[axis]) for axis in (0, 1)]
    high = [min(one[axis] + one[axis + 2], other[axis] + other[axis + 2]) for axis in (0, 1)]
    if all(low[axis] < high[axis] for axis in (0, 1)):
        return [(low[axis] + high[axis]) / 2 for axis in (0, 1)]
    return None


def test_clicks_on_the_friends_panel_never_reach_the_table_beneath(display, tmp_path):
    with Server() as server:
        ann = server.world.add_account(EMAIL, nickname="Ann")
        server.world.befriend(ann, server.world.add_account("bo@example.com", nickname="Bo"))
        with GameSession(display, tmp_path, **server.env) as game:
            player = with_friends_panel(game)
            game.frames(3)
            buttons = player.run(
                f"panel = {PANELS}[0]\n"
                "from kivy.uix.behaviors import ButtonBehavior\n"
                "rect = lambda w: [*w.to_window(*w.pos), *w.size]\n"
                "beneath = [w for w in table().walk(restrict=True)\n"
                "           if isinstance(w, ButtonBehavior) and panel not in w.walk_reverse()]\n"
                "pressed = []\n"
                "for w in beneath:\n"
                "    w.bind(on_press=lambda w: pressed.append(getattr(w, 'text', '')))\n"
                "[rect(w) for w in beneath]"
            )
            panel, *areas = player.run("[rect(panel), rect(panel.info_label), rect(panel.scroll)]")
            # Where the info line and the empty list lie over a button of the table: over Load,
            # Setup, the language and the account's buttons, and over Play and Auto Play.
            points = [p for area in areas for button in buttons if (p := overlap(area, button))]
            assert len(points) >= 8
            for x, y in points:
                at = ((x - panel[0]) / panel[2], (y - panel[1]) / panel[3])
                game.click("panel", at=at)
            game.frames(10)
            assert player.run("[pressed, popups(), panel.parent is table()]") == [[], [], True]
