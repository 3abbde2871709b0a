"""The friends and presence client, over the road of a real ServerLink, with its heartbeat on
Kivy's clock."""

import time

import pytest
from kivy.clock import Clock

from Quen5Code.services.socialsync import SocialSync
from support.server import ERROR_PAGE, HANG, Answer, answer

pytest_plugins = ["support.clients"]


@pytest.fixture
def bo(server, logged_in):
    """A second player, already Ann's friend."""
    bo = server.world.add_account("bo@example.com", nickname="Bo", current_level=4)
    server.world.befriend(logged_in, bo)
    return bo


@pytest.fixture
def sync(link, logged_in):
    sync = SocialSync(link, heartbeat_interval=0.05)
    yield sync
    sync.stop_heartbeat()


def tick_until(condition, patience=5.0):
    deadline = time.monotonic() + patience
    while not condition():
        assert time.monotonic() < deadline, "the clock never got there"
        Clock.tick()


def heartbeats(server):
    return len(server.calls_to("/api/heartbeat/"))


class TestLists:
    def test_friends_and_requests_are_listed(self, server, sync, logged_in, bo):
        cy = server.world.add_account("cy@example.com")
        asked = server.world.add_friend_request(cy, logged_in)
        declined = server.world.add_friend_request(logged_in, server.world.add_account("di@x.org"))
        declined.status = "declined"

        ok, error, [friend] = sync.list_friends()
        assert (ok, error) == (True, None)
        assert friend | {"last_seen": ""} == {
            "id": bo.id,
            "email": bo.email,
            "nickname": "Bo",
            "current_level": 4,
            "online": False,
            "last_seen": "",
        }
        assert sync.list_inbox() == (
            True,
            None,
            [
                {
                    "id": asked.id,
                    "from_user": {
                        "id": cy.id,
                        "email": cy.email,
                        "nickname": "cy",
                        "current_level": 1,
                    },
                }
            ],
        )
        assert sync.list_outbox() == (True, None, [])
        assert len(sync.list_outbox(include_all=True)[2]) == 1
        assert [call.query for call in server.calls if "box" in call.path] == ["", "", "status=all"]

    @pytest.mark.parametrize(
        ("reply", "result"),
        [
            (answer({}), (True, None, [])),
            (answer({"friends": "many"}), (True, None, "many")),
            (answer({"detail": "Slow down."}, 201), (False, {"detail": "Slow down."}, [])),
            (
                Answer(502, "<h1>Bad gateway</h1>", "text/html"),
                (False, {"message": "Error 502", "errors": "<h1>Bad gateway</h1>"}, []),
            ),
            (
                answer(["a", "b"]),
                (False, {"message": "Exception: the reply is list, not a JSON object"}, []),
            ),
        ],
    )
    def test_a_list_takes_only_a_200_with_an_object(self, server, sync, reply, result):
        server.fail(reply)
        assert sync.list_friends() == result


class TestActions:
    def test_a_request_by_email_carries_a_message_only_when_there_is_one(self, server, sync, bo):
        assert sync.send_friend_request("nobody@example.com") == (
            True,
            {"exists": False, "message": "No such player."},
        )
        server.world.add_account("cy@example.com")
        assert sync.send_friend_request("cy@example.com", "Play with me?")[0]
        assert [call.json for call in server.calls] == [
            {"email": "nobody@example.com"},
            {"email": "cy@example.com", "message": "Play with me?"},
        ]

    def test_requests_are_answered_and_friends_removed(self, server, sync, logged_in, bo):
        cy, di = server.world.add_account("cy@x.org"), server.world.add_account("di@x.org")
        from_cy = server.world.add_friend_request(cy, logged_in)
        from_di = server.world.add_friend_request(di, logged_in)
        to_cy = server.world.add_friend_request(logged_in, cy)

        assert sync.accept_request(from_cy.id) == (True, {"message": "Request accepted."})
        assert sync.decline_request(from_di.id)[0]
        assert sync.cancel_request(to_cy.id)[0]
        assert sync.unfriend(bo.id) == (True, {"message": "Friend removed."})
        assert logged_in.friends == [cy]
        assert [r.status for r in (from_cy, from_di, to_cy)] == [
            "accepted",
            "declined",
            "cancelled",
        ]
        assert sync.accept_request(from_cy.id) == (False, {"message": "No such request."})

    @pytest.mark.parametrize(
        ("reply", "result"),
        [
            (answer({"message": "Sent."}, 201), (True, {"message": "Sent."})),
            (
                Answer(204, ""),
                (False, {"message": "Exception: Expecting value: line 1 column 1 (char 0)"}),
            ),
            (answer({"errors": ["no"]}, 400), (False, {"errors": ["no"]})),
        ],
    )
    def test_an_action_takes_any_2xx_with_json(self, server, sync, reply, result):
        server.fail(reply)
        assert sync.unfriend(7) == result

    def test_offline_every_call_says_so_and_logs_nothing(self, server, sync, game_log):
        server.down()
        offline = {"message": "Connection not available. "}
        assert sync.list_friends() == sync.list_inbox() == (False, offline, [])
        assert sync.send_friend_request("a@b.c") == sync.unfriend(1) == (False, offline)
        assert sync.send_heartbeat() is False
        assert set(game_log()) == {"Connection error: Server is not reachable."}


class TestHeartbeat:
    def test_a_heartbeat_keeps_the_player_online(self, server, sync, logged_in):
        assert sync.send_heartbeat() is True
        assert logged_in.online
        assert logged_in.last_seen
        server.fail(answer({"ok": True}, 201))
        assert sync.send_heartbeat() is False

    def test_starting_again_leaves_one_beat(self, server, sync):
        sync.start_heartbeat()
        first = sync._hb_event
        sync.start_heartbeat()
        assert not first.is_triggered
        assert sync._hb_event.is_triggered
        tick_until(lambda: heartbeats(server) >= 4)

    def test_a_beat_that_the_server_holds_holds_neither_the_caller_nor_another_beat(
        self, server, sync, logged_in
    ):
        server.fail(HANG, "/api/heartbeat/")
        started = time.monotonic()
        sync.start_heartbeat()
        assert time.monotonic() - started < 0.2
        # Eight turns of the beat, within the first one's time-out of 0.5 s.
        tick_until(lambda: time.monotonic() - started > 0.4)
        assert heartbeats(server) == 1
        server.recover()
        tick_until(lambda: heartbeats(server) >= 3)

    def test_a_failed_heartbeat_does_not_end_the_beat(self, server, sync, logged_in):
        sync.start_heartbeat()
        server.fail(ERROR_PAGE, "/api/heartbeat/")
        failed = heartbeats(server)
        tick_until(lambda: heartbeats(server) >= failed + 2)
        server.recover()
        logged_in.online = False
        tick_until(lambda: logged_in.online)

    def test_stopping_cancels_the_beat_and_may_be_repeated(self, sync):
        sync.stop_heartbeat()
        sync.start_heartbeat()
        event = sync._hb_event
        sync.stop_heartbeat()
        sync.stop_heartbeat()
        assert (event.is_triggered, sync._hb_event) == (False, None)

    def test_a_heartbeat_that_raises_is_logged(self, game_log):
        assert SocialSync(None).send_heartbeat() is False
        assert game_log()[0].startswith("Heartbeat error: ")
