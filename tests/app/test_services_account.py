"""Log-in, log-out and registration, and the calls that keep the profile and the saved round on
the server, all through ServerLink against the stand-in server."""

import pytest

from support.server import EMPTY, ERROR_PAGE, PASSWORD, answer

pytest_plugins = ["support.clients"]

# A token that could not go back into a header: it would end the header and begin another.
BROKEN = "tok\r\nX-Evil: 1"


class TestLogin:
    def test_a_log_in_keeps_the_tokens(self, server, link, keeper, ann):
        reply = link.login(ann.email, PASSWORD, language="zh-hans", install_id="install-1")
        assert reply.status_code == 200
        assert keeper.refresh_token == reply.json()["refresh_token"]
        assert server.world.bearer_of(keeper.access_token) is ann
        [call] = server.calls_to("/api/login/")
        assert list(call.json.items()) == [
            ("email", ann.email),
            ("password", PASSWORD),
            ("language", "zh-hans"),
            ("install_id", "install-1"),
        ]
        assert "Authorization" not in call.headers

    @pytest.mark.parametrize(
        ("refusal", "message"),
        [
            (answer({"message": "Invalid email or password."}, 401), "Invalid email or password."),
            (answer({"detail": "no"}, 403), "Login failed"),
            (answer({"access_token": "a"}), "An unexpected error occurred."),  # No refresh token.
            *(
                (
                    answer(
                        {"message": "Login successful.", "access_token": no, "refresh_token": "r"}
                    ),
                    "An unexpected error occurred.",
                )
                for no in ("", None, 7, BROKEN, "tok\x00")
            ),
            (
                answer({"access_token": "a", "refresh_token": BROKEN}),
                "An unexpected error occurred.",
            ),
            (ERROR_PAGE, "An unexpected error occurred."),
        ],
    )
    def test_a_refused_log_in_is_an_offline_reply(
        self, server, link, keeper, ann, refusal, message
    ):
        server.fail(refusal)
        reply = link.login(ann.email, PASSWORD)
        assert (reply.status_code, reply.json()) == (0, {"message": message})
        assert (keeper.access_token, keeper.refresh_token) == ("", "")

    def test_a_log_in_that_reaches_no_server_says_so_twice_in_the_log(
        self, server, link, ann, game_log
    ):
        server.down()
        assert link.login(ann.email, PASSWORD).json() == {"message": "Connection not available. "}
        assert game_log() == [
            "Connection error: Server is not reachable.",
            " Login failed: {'message': 'Connection not available. '}",
        ]


class TestRegistration:
    def test_a_registration_logs_the_new_player_in(self, server, link, keeper):
        reply = link.register("bo@example.com", "pw", nickname="Bo", language="en", install_id="i")
        assert reply.status_code == 201
        assert server.world.bearer_of(keeper.access_token).profile["nickname"] == "Bo"
        assert list(server.calls[0].json) == [
            "email",
            "password",
            "nickname",
            "language",
            "install_id",
        ]

    @pytest.mark.parametrize(
        "tokens",
        [
            {},
            {"access_token": "", "refresh_token": "r"},
            {"access_token": BROKEN, "refresh_token": "r"},
            {"access_token": "a", "refresh_token": BROKEN},
        ],
        ids=["none", "empty access", "access with a line break", "refresh with a line break"],
    )
    def test_a_registration_without_tokens_keeps_none(self, server, link, keeper, tokens):
        server.fail(answer({"message": "Check your mail.", **tokens}, 201))
        assert link.register("bo@example.com", "pw").json()["message"] == "Check your mail."
        assert (keeper.access_token, keeper.refresh_token) == ("", "")

    def test_a_refused_registration_is_the_servers_own_reply(self, link, ann):
        reply = link.register(ann.email, "pw")
        assert reply.status_code == 400
        assert reply.json()["errors"] == {"email": ["This email is already in use."]}


class TestLogout:
    def test_a_log_out_ends_the_session_on_both_sides(self, server, link, keeper, logged_in):
        refresh = keeper.refresh_token
        assert link.logout() is None
        assert server.calls_to("/api/logout/")[0].json == {"refresh": refresh}
        assert refresh not in server.world.refresh_tokens
        assert (keeper.access_token, keeper.refresh_token) == ("", "")

    def test_without_a_log_in_nothing_is_sent_and_the_tokens_go(self, server, link, keeper):
        assert link.logout().json() == {"message": "Authentication required. "}
        assert server.calls == []

    @pytest.mark.parametrize(
        ("reply", "result"),
        [
            (answer({"message": "Bye."}), {"message": "Bye."}),  # Only 205 is a success.
            (answer({}, 400), {"message": "Logout failed"}),
            (answer([1], 400), {"message": "Logout failed"}),
            (ERROR_PAGE, None),
            (EMPTY, None),
        ],
    )
    def test_a_refused_log_out_still_forgets_the_tokens(
        self, server, link, keeper, logged_in, reply, result, game_log
    ):
        server.fail(reply)
        outcome = link.logout()
        assert (outcome if outcome is None else outcome.json()) == result
        assert keeper.refresh_token == ""
        assert game_log()[0].startswith("Server logout failed: ")
        assert game_log()[-1] == "Local tokens cleared. User logged out."


class TestProfile:
    def test_the_reads_give_their_member(self, server, link, logged_in):
        assert link.get_data_profile() == logged_in.profile
        assert link.get_game_params()["game"] == server.world.game_params["game"]
        assert link.get_game_state() == logged_in.game_state

    @pytest.mark.parametrize(
        ("settings", "body"),
        [
            ({"nickname": ""}, {}),
            ({"consecutive_login_days": 0}, {"consecutive_login_days": 0}),
            (
                {"language": "en", "avatar": "", "nickname": "Ann"},
                {"language": "en", "nickname": "Ann"},
            ),
            (
                {"last_login_date": "2026-01-02", "nickname": "A", "language": "zh-hans"},
                {"language": "zh-hans", "nickname": "A", "last_login_date": "2026-01-02"},
            ),
        ],
    )
    def test_settings_send_only_what_has_a_value(self, server, link, logged_in, settings, body):
        answer = link.update_profile_settings(**settings)
        call = server.calls_to("/api/profile/update/")[0]
        assert (call.method, list(call.json.items())) == ("PATCH", list(body.items()))
        assert (answer.word, answer.profile) == ("taken", logged_in.profile)
        assert link.profile is answer.profile

    @pytest.mark.parametrize(
        ("fields", "body"),
        [
            (
                ("id-1", 0, 0),
                {"game_state_id": "id-1", "game_state_load_count": 0, "game_state_total_score": 0},
            ),
            (("", 1, None), {"game_state_load_count": 1}),
        ],
    )
    def test_a_save_sends_only_what_has_a_value(self, server, link, logged_in, fields, body):
        link.update_game_state(*fields)
        assert server.calls_to("/api/profile/gamestate/", "PATCH")[0].json == body

    def test_the_saved_round_comes_back_with_its_score(self, link, logged_in):
        link.update_game_state(game_state_id="round-7", load_count=0, game_state_total_score=45)
        link.update_game_state(load_count=1)
        assert link.get_game_state() == {
            "game_state_id": "round-7",
            "game_state_load_count": 1,
            "game_state_total_scores": 45,
        }

    def test_progress_is_kept_and_returned(self, server, link, logged_in):
        scores = {"table_score": 120, "bottom_score": 40, "last_trick_length": 2}
        returned = link.update_game_progress(scores).profile
        assert returned is link.dataprofile
        assert returned["table_score"] == logged_in.profile["table_score"] == 120
        link.update_game_progress()
        assert server.calls_to("/api/profile/progress/")[1].json is None

    @pytest.mark.parametrize(
        ("reply", "result"),
        [(answer({"user": {"a": 1}}), {"a": 1}), (answer({}), {}), (answer({"user": None}), None)],
    )
    def test_a_read_takes_its_member_or_an_empty_one(self, server, link, logged_in, reply, result):
        server.fail(reply)
        assert link.get_data_profile() == result

    def test_a_change_is_taken_by_any_2xx_and_refused_by_a_4xx_that_changes_nothing(
        self, server, link, logged_in, game_log
    ):
        server.fail(answer({"profile": {"x": 1}}, 201))
        assert link.update_game_state(load_count=0).profile == link.profile == {"x": 1}
        kept = link.profile
        server.fail(answer({"profile": {"y": 2}}, 404))
        refused = [link.update_game_state(load_count=3), link.update_game_progress({})]
        assert [(each.word, each.profile) for each in refused] == [("refused", None)] * 2
        assert link.profile is kept
        assert link.dataprofile is None
        assert game_log() == [
            "Failed to update game state: {'profile': {'y': 2}}",
            "Failed to update game progress: {'profile': {'y': 2}}",
        ]

    def test_offline_reads_log_the_offline_message(self, server, link, logged_in, game_log):
        server.down()
        assert link.get_data_profile() is None
        assert game_log()[-1] == "Failed to load profile: {'message': 'Connection not available. '}"
