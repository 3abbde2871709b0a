"""Every call of every client against every way in which the server can fail: none raises, and
each gives its own failure result. And none takes credentials from the user's own files, while
each still takes its proxy from the environment."""

from types import SimpleNamespace

import pytest
from PIL import Image

from Quen5Code.services.socialsync import SocialSync
from support.calls import CALLS, SUCCEEDED
from support.hostile import Hostile, refuse
from support.server import (
    CUT_OFF,
    DROP,
    DROP_SERVED,
    EMPTY,
    ERROR_PAGE,
    HANG,
    NOT_JSON,
    WRONG_SHAPE,
    Answer,
    answer,
    redirect,
)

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
# A 200 with a body that says nothing.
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


# What each call's failure gives.
FAILED = {
    "login": offline,
    "register": offline,
    "logout": lambda r: r is None or offline(r),
    "get_game_params": lambda r: r is None,
    "get_data_profile": lambda r: r is None,
    "get_game_state": lambda r: r is None,
    "upload_avatar": message_error,
    "send_feedback": lambda r: r == {"message": "", "error": "Submission failed."},
    "list_friends": listing_failed,
    "list_inbox": listing_failed,
    "list_outbox": listing_failed,
    "send_friend_request": action_failed,
    "accept_request": action_failed,
    "decline_request": action_failed,
    "cancel_request": action_failed,
    "unfriend": action_failed,
    "send_heartbeat": lambda r: r is False,
    "cancel_account": lambda r: r.startswith("Error cancel"),
    "refresh_access_token": lambda r: r is False,
}
# These read nothing of a reply but its status.
STATUS_ALONE = {"upload_avatar", "send_heartbeat", "cancel_account"}
# The calls that change the account or the saved round answer in the server's word: nothing of a
# refused connection reached it, and a 500 is its own refusal; of the rest it may have done what
# was asked.
CHANGES = {"update_profile_settings", "update_game_progress", "update_game_state"}
WORDS = {
    REFUSED: "refused",
    HANG: "no answer",
    CUT_OFF: "no answer",
    ERROR_PAGE: "refused",
    EMPTY: "no answer",
    NOT_JSON: "no answer",
    WRONG_SHAPE: "no answer",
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

    result = CALLS[call](clients)

    if call in CHANGES:
        assert (result.word, result.profile) == (WORDS[fault], None)
    elif call in STATUS_ALONE and fault in JUDGED_BY_STATUS:
        assert SUCCEEDED[call](result), result
    else:
        assert FAILED[call](result), result
    if call == "logout":
        assert clients.keeper.refresh_token == ""
    elif call != "login":
        assert (clients.keeper.access_token, clients.keeper.refresh_token) == tokens


SIGN_IN = "<html>Please sign in to this network.</html>"


@pytest.mark.parametrize(
    ("reply", "word"),
    [
        (answer({"profile": {"nickname": "Zoe"}}, 201), "taken"),
        (Answer(204, ""), "no answer"),
        (answer({"detail": "Not valid."}, 400), "refused"),
        (answer({"detail": "Not found."}, 404), "refused"),
        (Answer(501, "Not Implemented", "text/plain"), "refused"),
        (Answer(502, "<html>Bad Gateway</html>", "text/html"), "no answer"),
        (answer({"detail": "Service unavailable."}, 503), "no answer"),
        (Answer(504, "<html>Gateway Timeout</html>", "text/html"), "no answer"),
        (Answer(511, SIGN_IN, "text/html"), "no answer"),
        (redirect("http://portal.invalid/sign-in"), "no answer"),
        (DROP, "no answer"),
        (DROP_SERVED, "no answer"),
    ],
    ids=lambda value: value if isinstance(value, str) else None,
)
def test_a_change_answers_in_the_servers_word_alone(server, clients, reply, word):
    server.fail(reply)
    for change in CHANGES:
        result = CALLS[change](clients)
        expected = {"nickname": "Zoe"} if word == "taken" else None
        assert (result.word, result.profile) == (word, expected), change


def test_a_change_that_the_token_gate_stops_is_refused_and_never_sent(server, clients):
    clients.keeper.clear_tokens()
    server.calls.clear()
    assert {CALLS[change](clients).word for change in CHANGES} == {"refused"}
    assert server.calls == []


@pytest.mark.parametrize("call", CALLS)
def test_no_call_takes_a_password_from_the_users_netrc(server, clients, home, call):
    (home / ".netrc").write_text("machine 127.0.0.1 login ann password from-netrc\n")
    server.calls.clear()

    CALLS[call](clients)

    assert server.calls
    sent = [call.headers.get("Authorization", "") for call in server.calls]
    assert not any(header.startswith("Basic") for header in sent), sent


def test_a_proxy_named_by_the_environment_still_carries_the_calls(server, clients, monkeypatch):
    for name in ("NO_PROXY", "no_proxy", "http_proxy"):
        monkeypatch.delenv(name, raising=False)
    with Hostile(refuse) as proxy:
        monkeypatch.setenv("HTTP_PROXY", proxy.url)
        assert clients.link.get_data_profile() is None
        assert proxy.requests[0].startswith(f"GET {server.api_url}/dataprofile/ ".encode())
