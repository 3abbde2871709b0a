"""Every call of every client against every way in which the server can fail: none raises, and
each gives its own failure result."""

from types import SimpleNamespace

import pytest
from PIL import Image

from Quen5Code.services.socialsync import SocialSync
from support.server import CUT_OFF, EMPTY, ERROR_PAGE, HANG, NOT_JSON, PASSWORD, WRONG_SHAPE

pytest_plugins = ["support.clients"]

REFUSED = "refused"
FAULTS = {
    "refused connection": REFUSED,
    "time-out": HANG,
    "cut-off reply": CUT_OFF,
    "500 with an HTML body": ERROR_PAGE,
    "empty 200": EMPTY,
    "200 not JSON": NOT_JSON,
    "200 of the wrong shape": WRONG_SHAPE,
}
# A 200 is all that these three read of a reply.
JUDGED_BY_STATUS = {EMPTY, NOT_JSON, WRONG_SHAPE}


def offline(reply):
    return reply.status_code == 0 and isinstance(reply.json()["message"], str)


def message_error(result):
    return result["message"] == "" and result["error"] != ""


def listing_failed(result):
    ok, error, items = result
    return not ok and isinstance(error["message"], str) and items == []


def action_failed(result):
    ok, error = result
    return not ok and isinstance(error, dict)


# Each call, and what its failure gives.
CALLS = {
    "login": (lambda c: c.link.login(c.ann.email, PASSWORD), offline),
    "register": (lambda c: c.link.register("cy@example.com", "pw", nickname="Cy"), offline),
    "logout": (lambda c: c.link.logout(), lambda r: r is None or offline(r)),
    "get_game_params": (lambda c: c.link.get_game_params(), lambda r: r is None),
    "get_data_profile": (lambda c: c.link.get_data_profile(), lambda r: r is None),
    "update_profile_settings": (
        lambda c: c.link.update_profile_settings("en"),
        lambda r: r is None,
    ),
    "update_game_progress": (lambda c: c.link.update_game_progress({}), lambda r: r is None),
    "get_game_state": (lambda c: c.link.get_game_state(), lambda r: r is None),
    "update_game_state": (lambda c: c.link.update_game_state("id", 0, 0), lambda r: r is None),
    "upload_avatar": (lambda c: c.link.upload_avatar(c.picture), message_error),
    "send_feedback": (
        lambda c: c.link.send_feedback("en", "Hi", "Hello"),
        lambda r: r == {"message": "", "error": "Submission failed."},
    ),
    "list_friends": (lambda c: c.sync.list_friends(), listing_failed),
    "list_inbox": (lambda c: c.sync.list_inbox(), listing_failed),
    "list_outbox": (lambda c: c.sync.list_outbox(True), listing_failed),
    "send_friend_request": (lambda c: c.sync.send_friend_request("bo@x.org"), action_failed),
    "accept_request": (lambda c: c.sync.accept_request(1), action_failed),
    "decline_request": (lambda c: c.sync.decline_request(1), action_failed),
    "cancel_request": (lambda c: c.sync.cancel_request(1), action_failed),
    "unfriend": (lambda c: c.sync.unfriend(1), action_failed),
    "send_heartbeat": (lambda c: c.sync.send_heartbeat(), lambda r: r is False),
    "cancel_account": (lambda c: c.desk.cancel_account(), lambda r: r.startswith("Error cancel")),
    "refresh_access_token": (lambda c: c.keeper.refresh_access_token(), lambda r: r is False),
}
SUCCESSES = {
    "upload_avatar": lambda r: r["error"] == "",
    "send_heartbeat": lambda r: r is True,
    "cancel_account": lambda r: r == "Account deleted.",
}


@pytest.fixture
def clients(tmp_path, link, keeper, desk, logged_in):
    picture = tmp_path / "me.png"
    Image.new("RGB", (16, 16), "plum").save(picture)
    return SimpleNamespace(
        link=link,
        keeper=keeper,
        ann=logged_in,
        sync=SocialSync(link),
        desk=desk,
        picture=str(picture),
    )


@pytest.mark.parametrize("fault", FAULTS.values(), ids=FAULTS.keys())
@pytest.mark.parametrize("call", CALLS)
def test_a_failing_server_gives_each_call_its_failure_result(server, clients, call, fault):
    tokens = (clients.keeper.access_token, clients.keeper.refresh_token)
    server.down() if fault is REFUSED else server.fail(fault)

    make, failed = CALLS[call]
    result = make(clients)

    if call in SUCCESSES and fault in JUDGED_BY_STATUS:
        assert SUCCESSES[call](result), result
    else:
        assert failed(result), result
    if call == "logout":
        assert clients.keeper.refresh_token == ""
    elif call != "login":
        assert (clients.keeper.access_token, clients.keeper.refresh_token) == tokens
