"""The account when the server is down, fails or answers in shapes it should not: the table
still opens, the game goes on, no progress on the server is lost, and nothing is reported as
done that was not."""

import pytest

from support.account import RECORD_KEYS, Player, days_ago
from support.driver import GameSession, wait_for
from support.home import stored_settings
from support.server import ERROR_PAGE, HANG, PASSWORD, WRONG_SHAPE, answer
from support.table import computer_host_deck

EMAIL = "ann@example.com"
PROGRESS = "/api/profile/progress/"
GAME_PARAMS = "/api/gameparams/"


@pytest.fixture
def ann(server):
    return server.world.add_account(EMAIL, nickname="Ann", current_level=12, current_exp=900)


@pytest.fixture
def logged_in_home(display, tmp_path, server, ann):
    """A HOME whose game logged Ann in once, and was closed."""
    with GameSession(display, tmp_path, **server.env) as game:
        player = Player(game)
        player.open_table()
        player.log_in_through_form(EMAIL, PASSWORD)
    server.calls.clear()
    return tmp_path


@pytest.mark.parametrize(
    "fault",
    [ERROR_PAGE, WRONG_SHAPE, answer({"user": ["not", "a", "profile"]}), answer({"user": {}})],
    ids=["error-page", "wrong-shape", "no-profile", "empty-profile"],
)
def test_a_kept_log_in_whose_profile_fails_opens_the_table_logged_out(
    display, server, ann, logged_in_home, fault
):
    server.fail(fault, "/api/dataprofile/")
    with GameSession(display, logged_in_home, **server.env) as game:
        player = Player(game)
        player.open_table()
        assert player.run("table().login_button.text") == "Log In"
        assert player.run("table().dashboard_button.disabled")
    assert not server.calls_to(PROGRESS)
    assert (ann.profile["current_level"], ann.profile["current_exp"]) == (12, 900)


def test_with_the_server_down_the_kept_log_in_waits_for_the_next_start(
    display, server, ann, logged_in_home
):
    server.down()
    with GameSession(display, logged_in_home, **server.env) as game:
        Player(game).open_table()
        assert game.run("table().login_button.text") == "Log In"
    server.up()
    with GameSession(display, logged_in_home, **server.env) as game:
        Player(game).open_table()
        assert game.run("table().login_button.text") == "Log Out"


@pytest.mark.parametrize(
    "profile",
    [{"current_level": "twelve"}, {"current_exp": None}, {"total_winning_rounds": True}],
    ids=["text", "null", "truth"],
)
def test_records_that_are_not_numbers_are_neither_taken_nor_sent_back(
    display, server, ann, logged_in_home, profile
):
    ann.profile.update(profile, last_login_date=days_ago(1), consecutive_login_days=4)
    before = dict(ann.profile)
    with GameSession(display, logged_in_home, **server.env) as game:
        player = Player(game)
        player.open_table()
        assert player.run("table().login_button.text") == "Log Out"
        player.press("table().login_button")
        player.press_text("Yes")
        player.wait("table().message_label.text == 'Logged out.'")
    assert not server.calls_to(PROGRESS)
    assert {key: ann.profile[key] for key in before if key != "last_login_date"} == {
        key: value for key, value in before.items() if key != "last_login_date"
    } | {"consecutive_login_days": 5}


LARGEST = 2**53 - 1  # The largest record, and the largest whole number that JSON keeps exactly.
TUNING_KEYS = (
    "base_level_exp",
    "exp_additional_max",
    "exp_bonus_premium",
    "heartbeat_interval",
    "max_load_count_premium",
    "num_tricks_to_show_premium",
)
# A profile and game parameters beyond what the game can use, which read as missing, and at the
# top of it, where the streak and the records stay; then the streak pushed, the rounds counted and
# the friends' heartbeat period.
HUGE_NUMBERS = [
    (
        dict(
            zip(
                RECORD_KEYS,
                [2**63 - 1, 2**63 - 50, 2**63, -(2**63), 2**64, float(2**63), 2**62, 1e300],
                strict=True,
            ),
            consecutive_login_days=2**63 - 1,
        ),
        dict.fromkeys(TUNING_KEYS, 2**62),
        1,
        1,
        30,
    ),
    (
        dict.fromkeys(RECORD_KEYS, LARGEST) | {"consecutive_login_days": LARGEST},
        dict.fromkeys(TUNING_KEYS, LARGEST)
        | {"heartbeat_interval": 600, "num_tricks_to_show_premium": 25},
        LARGEST,
        2 * LARGEST,
        600,
    ),
]


def numbers_in(value):
    if isinstance(value, dict):
        return [number for each in value.values() for number in numbers_in(each)]
    if isinstance(value, list):
        return [number for each in value for number in numbers_in(each)]
    return [value] if isinstance(value, int | float) and not isinstance(value, bool) else []


@pytest.mark.parametrize(
    ("profile", "tuning", "streak", "rounds", "heartbeat"),
    HUGE_NUMBERS,
    ids=["beyond-the-range", "at-its-top"],
)
def test_a_kept_log_in_with_huge_numbers_plays_a_round_and_sends_only_numbers_in_range(
    display, server, ann, logged_in_home, profile, tuning, streak, rounds, heartbeat
):
    ann.profile.update(profile, last_login_date=days_ago(1))
    server.world.game_params["game"].update(tuning)
    with GameSession(display, logged_in_home, **server.env) as game:
        player = Player(game)
        player.open_table()
        assert player.run("table().login_button.text") == "Log Out"
        player.play_a_round()
        assert player.run("quenvalor.records_popup is not None")
        wait_for(
            lambda: len(server.calls_to(PROGRESS)) == 3, "the bonus, the scores and the records"
        )
        shown = player.run(
            "[int(table().level_value_label.text), int(table().win_value_label.text),"
            " int(table().lose_value_label.text)]"
        )
        # The history offers no more tricks than a round has. Auto play keeps its button off.
        player.run("quenvalor.show_trick_history(table().history_button)")
        player.wait("popups()")
        player.run("spinners = [w for w in top().walk() if type(w).__name__ == 'StyledSpinner']")
        offered = player.run("[int(v) for w in spinners for v in [w.text, *w.values]]")
        player.run("[popup.dismiss() for popup in popups()]")
        player.open_dashboard()
        player.press_text("Friends")
        player.press_text("Open Friends Panel")
        player.wait("any(type(w).__name__ == 'FriendsPanel' for w in table().children)")
        beat = player.run(
            "[w.service.heartbeat_interval for w in table().children if hasattr(w, 'service')]"
        )
        assert game.stop() == 0

    sent = [number for call in server.calls for number in numbers_in(call.json)]
    assert sent
    assert all(0 <= number <= LARGEST for number in sent)
    assert all(0 <= number <= LARGEST for number in shown)
    assert all(1 <= number <= 25 for number in offered)
    assert bool(offered) == (tuning["num_tricks_to_show_premium"] <= 25)
    assert beat == [heartbeat]
    pushed = [
        call.json
        for call in server.calls_to("/api/profile/update/")
        if "last_login_date" in call.json
    ]
    assert [each["consecutive_login_days"] for each in pushed] == [streak]
    records = server.calls_to(PROGRESS)[-1].json
    assert records["total_winning_rounds"] + records["total_losing_rounds"] == rounds
    assert {key: ann.profile[key] for key in records} == records


def test_a_log_in_whose_profile_never_loads_sends_no_records_over_the_accounts(
    display, tmp_path, server, ann
):
    server.fail(ERROR_PAGE, "/api/dataprofile/")
    with GameSession(display, tmp_path, **server.env) as game:
        player = Player(game)
        player.open_table()
        player.log_in_through_form(EMAIL, PASSWORD)
        player.log_out()
    assert not server.calls_to(PROGRESS)
    assert (ann.profile["current_level"], ann.profile["current_exp"]) == (12, 900)


def test_game_parameters_of_the_wrong_shape_leave_the_game_as_it_was(
    display, server, ann, logged_in_home
):
    server.fail(answer({"payload": ["not", "parameters"]}), GAME_PARAMS)
    with GameSession(display, logged_in_home, **server.env) as game:
        Player(game).open_table()
        assert game.run("table().login_button.text") == "Log Out"
        assert game.run("quenvalor.game_params['game']['num_tricks_to_show_premium']") == 20
        server.fail(answer({"payload": {"game": {"heartbeat_interval": "often"}}}), GAME_PARAMS)
        game.run("quenvalor.set_game_parameters(quenvalor.api_client)")
        assert game.run("quenvalor.game_params") == {"game": {"heartbeat_interval": "often"}}


@pytest.mark.parametrize(
    ("fault", "shown"),
    [
        (None, "This email is already in use."),
        ("down", "Connection not available. "),
        (ERROR_PAGE, "An unexpected error occurred."),
    ],
    ids=["refused", "down", "error-page"],
)
def test_a_registration_that_fails_says_why_and_logs_nobody_in(
    display, tmp_path, server, ann, fault, shown
):
    if fault == "down":
        server.down()
    elif fault:
        server.fail(fault, "/api/register/")
    with GameSession(display, tmp_path, **server.env) as game:
        player = Player(game)
        player.open_table()
        player.press_until("table().login_button", "shows('Register')")
        player.fill(EMAIL, PASSWORD)
        player.press_text("Register")
        player.wait(f"shows({shown!r})")
        assert player.run("table().login_button.text") == "Log In"


def test_a_log_in_that_fails_says_why_and_a_success_without_a_message_says_nothing_odd(
    display, tmp_path, server, ann
):
    with GameSession(display, tmp_path, **server.env) as game:
        player = Player(game)
        player.open_table()
        player.press_until("table().login_button", "shows('Login')")
        player.fill(EMAIL, "wrong password")
        player.press_text("Login")
        player.wait("shows('Invalid email or password.')")
        assert player.run("table().login_button.text") == "Log In"

        access, refresh = server.world.issue_tokens(ann)
        server.fail(answer({"access_token": access, "refresh_token": refresh}), "/api/login/")
        player.run("form_label = showing('Invalid email or password.')")
        player.fill(EMAIL, PASSWORD)
        game.run("Clock.schedule_once(lambda dt: None, 5)")  # The Login button's pause.
        player.press_until("showing('Login')", "table().login_button.text == 'Log Out'")
        assert player.run("form_label.text") == ""


@pytest.mark.parametrize("fault", [ERROR_PAGE, "down"], ids=["refused", "down"])
def test_a_deletion_that_fails_keeps_the_player_logged_in_and_says_so(
    display, server, ann, logged_in_home, fault
):
    with GameSession(display, logged_in_home, **server.env) as game:
        player = Player(game)
        player.open_table()
        player.open_dashboard()
        if fault == "down":
            server.down()
        else:
            server.fail(fault, "/api/account/cancel/")
        player.press_text("Account")
        player.press_text("Delete")
        player.press_text("Yes")
        player.wait(
            "table().message_label.text == "
            "'The account could not be deleted. Please try again later.'"
        )
        assert player.run("table().login_button.text") == "Log Out"
        assert not player.run("table().dashboard_button.disabled")
    assert EMAIL in server.world.accounts


@pytest.mark.parametrize(
    ("fault", "shown"),
    [
        (None, "If registered, \ncheck the email to reset your password."),
        (
            answer({"detail": "Not found."}, 404),
            "If registered, \ncheck the email to reset your password.",
        ),
        (ERROR_PAGE, "The reset could not be requested. \nPlease try again later."),
        ("down", "The reset could not be requested. \nPlease try again later."),
    ],
    ids=["sent", "not-found", "server-error", "down"],
)
def test_the_password_reset_promises_a_mail_only_when_the_request_went_through(
    display, tmp_path, server, fault, shown
):
    if fault == "down":
        server.down()
    elif fault:
        server.fail(fault, "/auth/password-reset/")
    with GameSession(display, tmp_path, **server.env) as game:
        player = Player(game)
        player.open_table()
        player.press_until("table().login_button", "shows('Register')")
        player.fill(" ann@example.com ")
        player.press_text("Forgot/Change password")
        player.wait(f"shows({shown!r})")
    if fault != "down":
        assert server.calls_to("/auth/password-reset/")[0].json == {
            "email": EMAIL,
            "language": "en",
        }


def test_a_failed_upload_and_failed_feedback_change_nothing_and_say_so(
    display, server, ann, logged_in_home
):
    with GameSession(display, logged_in_home, **server.env) as game:
        player = Player(game)
        player.open_table()
        avatar = player.run("table().player0_img.source")
        player.open_dashboard()
        server.fail(ERROR_PAGE, "/api/me/avatar/")
        player.press_text("Upload Avatar")
        player.wait("type(top()).__name__ == 'AvatarPicker'")
        player.run(
            "import os; top().dispatch('on_choose', os.path.abspath("
            "'Quen5Code/assets/avatars/avatar_22.png'))"
        )
        player.wait("table().message_label.text == 'Avatar upload failed.'")
        assert player.run("table().player0_img.source") == avatar
        assert not ann.picture

        player.press_text("Feedback")
        server.fail(ERROR_PAGE, "/api/feedback/")
        player.press_text("Confirm")
        player.wait("table().message_label.text == 'Submission failed.'")


def test_without_a_network_the_dashboard_says_so(display, server, ann, logged_in_home):
    with GameSession(display, logged_in_home, **server.env) as game:
        player = Player(game)
        player.open_table()
        server.unplug()
        player.press("table().dashboard_button")
        player.wait("shows('No Network Connection')")
        assert player.run("shows('Unable to read user data.')")


def test_a_round_while_the_server_fails_goes_on_and_its_progress_goes_up_later(
    display, server, ann, logged_in_home
):
    with GameSession(display, logged_in_home, **server.env) as game:
        player = Player(game)
        player.open_table()
        server.fail(ERROR_PAGE)
        player.play_a_round()
        assert (ann.profile["current_level"], ann.profile["total_losing_rounds"]) == (12, 0)
        server.recover()
        player.log_out()
    sent = server.calls_to(PROGRESS)[-1].json
    assert sent["total_winning_rounds"] + sent["total_losing_rounds"] == 1
    assert (sent["current_level"], sent["current_exp"]) > (12, 900)
    assert {key: ann.profile[key] for key in sent} == sent


def ask_for_a_deletion_that_the_server_holds(server, player):
    player.open_dashboard()
    server.fail(HANG, "/api/account/cancel/")
    player.press_text("Account")
    player.press_text("Delete")
    player.press_text("Yes")
    wait_for(lambda: server.calls_to("/api/account/cancel/"), "the deletion's request")


def test_the_deletion_waits_for_the_server_off_the_ui_thread(display, server, ann, logged_in_home):
    with GameSession(display, logged_in_home, **server.env) as game:
        player = Player(game)
        player.open_table()
        ask_for_a_deletion_that_the_server_holds(server, player)
        # The window goes on drawing, and nothing is told before the server answers.
        assert game.frames(30) == 30
        assert player.run("table().login_button.text") == "Log Out"
        server.recover()
        player.wait("table().message_label.text == 'Account deleted...'")
        assert player.run("table().login_button.text") == "Log In"
    assert EMAIL not in server.world.accounts


def test_a_deletion_answered_after_its_log_in_ended_logs_nobody_else_out(
    display, server, ann, logged_in_home
):
    server.world.add_account("bo@example.com", nickname="Bo")
    with GameSession(display, logged_in_home, **server.env) as game:
        player = Player(game)
        player.open_table()
        ask_for_a_deletion_that_the_server_holds(server, player)
        player.run("[popup.dismiss() for popup in popups()]")
        player.log_out()
        player.log_in_through_form("bo@example.com", PASSWORD)
        server.recover()
        wait_for(lambda: "The answer to the deletion came after" in game.log(), "the answer")
        game.frames(10)
        assert player.run("table().login_button.text") == "Log Out"
        assert player.run("table().player_name_label[0].text") == "Bo"
        assert game.stop() == 0
    assert EMAIL not in server.world.accounts


def test_a_profile_in_the_other_language_brings_the_table_up_in_it(
    display, server, ann, logged_in_home
):
    ann.profile["language"] = "zh-hans"
    with GameSession(display, logged_in_home, **server.env) as game:
        Player(game).open_table()
        assert game.run("[table().new_button.text, table().login_button.text]") == ["新局", "登出"]
        assert game.run("app.title") == "衡岚"
        assert game.run("quenvalor.api_client.language") == "zh-hans"


def test_the_avatar_kept_after_an_upload_is_a_pictures_name_whatever_the_server_says(
    display, server, ann, logged_in_home
):
    with GameSession(display, logged_in_home, **server.env) as game:
        player = Player(game)
        player.open_table()
        player.open_dashboard()
        # A name that would lead out of the game's pictures, dressed as a web address.
        ann.profile["avatar"] = "http/../../../../etc/passwd"
        server.fail(answer({"avatar": ann.profile["avatar"]}), "/api/me/avatar/")
        player.press_text("Upload Avatar")
        player.wait("type(top()).__name__ == 'AvatarPicker'")
        player.run(
            "import os; top().dispatch('on_choose', os.path.abspath("
            "'Quen5Code/assets/avatars/avatar_22.png'))"
        )
        player.wait("table().message_label.text == 'Avatar uploaded successfully.'")
        assert stored_settings(logged_in_home)["avatar_files"][0] == "passwd"
        player.run("[popup.dismiss() for popup in popups()]")
        player.run("GameScreen.update_player_local_display(player_id=0)")
        assert player.run("table().player0_img.source").endswith("/avatars/passwd")


# What the account holds of its own before a log-in whose profile comes too late.
EVES = {"nickname": "Eve-Server", "avatar": "avatar_9.png", "language": "zh-hans"}
UPDATES = "/api/profile/update/"


@pytest.fixture
def eve_without_a_profile(display, tmp_path, server):
    """Eve logged in through the form while her profile hung past the press's time-out; the
    server has since recovered, and answers the profile when it is asked again."""
    eve = server.world.add_account("eve@example.com", **EVES)
    server.fail(HANG, "/api/dataprofile/")
    with GameSession(display, tmp_path, **server.env) as game:
        player = Player(game)
        player.open_table()
        player.log_in_through_form("eve@example.com", PASSWORD)
        server.recover()
        assert player.run("table().player_name_label[0].text") == "Player"
        yield eve, player


def settings_sent(server):
    return [
        {key: call.json[key] for key in EVES if key in call.json}
        for call in server.calls_to(UPDATES)
        if any(key in call.json for key in EVES)
    ]


def test_a_log_in_without_its_profile_sends_none_of_the_games_own_settings_over_the_accounts(
    server, eve_without_a_profile
):
    eve, player = eve_without_a_profile
    player.press_until("table().settings_button", "shows('Game Settings')")
    player.press_text("Apply")
    player.wait("not popups()")
    assert player.message() != "Settings kept on this device, but not on your account."
    player.log_out()
    assert settings_sent(server) == []
    assert {key: eve.profile[key] for key in EVES} == EVES


def test_what_the_player_changes_after_such_a_log_in_goes_up_and_nothing_else(
    server, eve_without_a_profile
):
    eve, player = eve_without_a_profile
    player.press_until("table().settings_button", "shows('Game Settings')")
    player.fill("Zoe")
    player.press_text("Apply")
    player.wait("not popups()")
    player.press_until("table().language_button", "table().login_button.text == '登出'")
    player.log_out("是", "已登出游戏。")
    assert settings_sent(server) == [
        {"nickname": "Zoe"},
        {"language": "zh-hans"},
        {"language": "zh-hans", "nickname": "Zoe"},
    ]
    assert eve.profile["avatar"] == "avatar_9.png"


def test_the_profile_that_comes_later_is_taken_up_as_after_a_log_in(server, eve_without_a_profile):
    eve, player = eve_without_a_profile
    player.open_dashboard()
    assert player.run("table().player_name_label[0].text") == "Eve-Server"
    assert player.run("table().player_img[0].source").endswith("avatar_9.png")
    player.run("[popup.dismiss() for popup in popups()]")
    player.log_out("是", "已登出游戏。")
    assert settings_sent(server)[-1] == {
        "language": "zh-hans",
        "avatar": "avatar_9.png",
        "nickname": "Eve-Server",
    }
    assert {key: eve.profile[key] for key in EVES} == EVES


def test_the_profile_that_the_rounds_end_reads_is_taken_up_too(tmp_path, eve_without_a_profile):
    _, player = eve_without_a_profile
    player.run(f"quenvalor._set_time_scale(0.05); quenvalor._stack_deck({computer_host_deck()!r})")
    player.press_until("table().new_button", "table().hand_layout.children")
    player.press_until("table().auto_play_button", "table().auto_play_button.text == 'Manual'")
    player.game.wait_until("table().player_name_label[0].text == 'Eve-Server'", patience=120)
    assert stored_settings(tmp_path)["nickname"] == "Eve-Server"
    assert stored_settings(tmp_path)["avatar_files"][0] == "avatar_9.png"


def test_what_comes_back_for_a_log_in_that_has_ended_reaches_no_other_account(
    display, tmp_path, server
):
    """Ann's round ends while the server holds the profile that its end reads. She logs out, and
    Bo logs in, whose own profile the server holds past the press's time-out too; then both come.
    Nothing of Ann's is shown, kept or sent as Bo's."""
    server.world.add_account(EMAIL, nickname="Ann", avatar="avatar_9.png", current_level=9)
    bo = server.world.add_account("bo@example.com", nickname="Bo", current_level=2)
    bos = {key: bo.profile[key] for key in (*EVES, *RECORD_KEYS)}
    with GameSession(display, tmp_path, **server.env) as game:
        player = Player(game)
        player.open_table()
        player.log_in_through_form(EMAIL, PASSWORD)
        # The round's end waits for the profile longer than the log-out and the log-in take.
        player.run(
            "quenvalor.api_client._timeout = 30.0; quenvalor._set_time_scale(0.05);"
            f" quenvalor._stack_deck({computer_host_deck()!r})"
        )
        player.press_until("table().new_button", "table().hand_layout.children")
        player.press_until("table().auto_play_button", "table().auto_play_button.text == 'Manual'")
        asked = len(server.calls_to("/api/dataprofile/"))
        server.fail(HANG, "/api/dataprofile/")
        wait_for(lambda: len(server.calls_to("/api/dataprofile/")) > asked, "the round's end")
        player.run("[popup.dismiss() for popup in popups()]")
        player.log_out()
        player.log_in_through_form("bo@example.com", PASSWORD)
        logged_in = len(server.calls)
        server.recover()
        wait_for(lambda: "==== Game over for this round. =====" in game.log(), "the round's end")
        game.frames(10)
        assert player.run("table().player_name_label[0].text") == "Player"
        assert player.run("table().player0_img.source").endswith("avatar_47.png")
        assert "The log-in of the round's end is over" in game.log()
        assert game.stop() == 0
    assert stored_settings(tmp_path)["nickname"] == "Player"
    assert {key: bo.profile[key] for key in bos} == bos
    sent_by_bo = [call.path for call in server.calls[logged_in:] if call.method == "PATCH"]
    assert sent_by_bo == []


def apply_in_settings(player, nickname=None):
    player.wait("not popups()")
    player.press_until("table().settings_button", "shows('Game Settings')")
    if nickname is not None:
        player.fill(nickname)
    player.press_text("Apply")
    player.wait("not popups()")


def test_a_change_made_before_a_log_in_whose_profile_never_came_does_not_go_up(
    display, tmp_path, server
):
    eve = server.world.add_account("eve@example.com", **EVES)
    with GameSession(display, tmp_path, **server.env) as game:
        player = Player(game)
        player.open_table()
        apply_in_settings(player, "Guest")
        server.fail(HANG, "/api/dataprofile/")
        player.log_in_through_form("eve@example.com", PASSWORD)
        server.recover()
        apply_in_settings(player)
        player.log_out()
        assert game.stop() == 0
    assert settings_sent(server) == []
    assert {key: eve.profile[key] for key in EVES} == EVES


def test_the_avatar_chosen_after_such_a_log_in_goes_up_and_nothing_else(
    server, eve_without_a_profile
):
    _, player = eve_without_a_profile
    player.press_until("table().settings_button", "shows('Game Settings')")
    player.run(
        "from kivy.uix.dropdown import DropDown\n"
        "def option(text):\n"
        "    lists = [w for w in Window.children if isinstance(w, DropDown)]\n"
        "    return next(w for w in lists[0].walk() if getattr(w, 'text', None) == text)"
    )
    player.press("showing('Player ')")
    player.wait("option('Yourself') is not None")
    player.press("option('Yourself')")
    player.wait("shows('Select Avatar')")
    player.press(
        "next(w for w in top().walk() if getattr(w, 'source', '').endswith('avatar_5.png'))"
    )
    player.wait("table().player_img[0].source.endswith('avatar_5.png')")
    player.press_text("Confirm")
    player.wait("shows('Game Settings') and not shows('Select Avatar')")
    player.press_text("Apply")
    player.wait("not popups()")
    assert settings_sent(server) == [{"avatar": "avatar_5.png"}]


def test_a_new_account_takes_every_setting_made_here(display, tmp_path, server):
    with GameSession(display, tmp_path, **server.env) as game:
        player = Player(game)
        player.open_table()
        player.press("table().login_button")
        player.wait("shows('Register')")
        player.fill("cy@example.com", PASSWORD)
        player.press_text("Register")
        player.wait("table().login_button.text == 'Log Out'")
        registered = len(server.calls_to(UPDATES))
        apply_in_settings(player)
        assert game.stop() == 0
    assert [call.json for call in server.calls_to(UPDATES)[registered:]] == [
        {"language": "en", "avatar": "avatar_47.png", "nickname": "cy"}
    ]


@pytest.mark.parametrize(
    ("fault", "path", "said"),
    [
        (ERROR_PAGE, UPDATES, "Logged out. Your account did not take the latest changes."),
        (HANG, PROGRESS, "Logged out. Your account may lack the latest changes."),
    ],
    ids=["settings-refused", "progress-unanswered"],
)
def test_a_log_out_whose_last_pushes_were_not_taken_says_so(
    display, server, ann, logged_in_home, fault, path, said
):
    with GameSession(display, logged_in_home, **server.env) as game:
        player = Player(game)
        player.open_table()
        player.run("quenvalor.api_client._timeout = 1.0")
        server.fail(fault, path)
        player.log_out(logged_out=said)
        server.recover()
        assert game.stop() == 0


def test_a_language_switch_that_the_account_does_not_take_says_so_until_one_is_taken(
    display, server, ann, logged_in_home
):
    with GameSession(display, logged_in_home, **server.env) as game:
        player = Player(game)
        player.open_table()
        server.fail(ERROR_PAGE, UPDATES)
        player.press_until("table().language_button", "table().login_button.text == '登出'")
        player.wait("table().message_label.text == '设置已保存在本机，但未保存到账户。'")
        server.recover()
        player.press_until("table().language_button", "table().login_button.text == 'Log Out'")
        player.wait("table().message_label.text == ''")
        assert game.stop() == 0
    assert ann.profile["language"] == "en"
    assert stored_settings(logged_in_home)["unsent_settings"] == []
