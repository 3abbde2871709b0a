"""The request road of ServerLink: the token gate, the headers, the address and the offline
replies that stand in for every failure of the network."""

import gzip
import json
import logging
import zlib

import pytest

from Quen5Code.services.serverlink import FakeResponse, ServerLink
from support.server import CUT_OFF, HANG, Answer, answer

pytest_plugins = ["support.clients"]


class Gatekeeper:
    """A token store that lets a test say what the gate answers, and counts what is asked."""

    def __init__(self, passes=True, access_token="token"):
        self.passes = passes
        self.access_token = access_token
        self.gate_calls = 0

    def refresh_if_needed(self):
        self.gate_calls += 1
        return self.passes


@pytest.fixture
def gate():
    return Gatekeeper()


@pytest.fixture
def road(server, gate):
    return ServerLink(base_url=server.api_url, token_manager=gate, timeout=0.5)


def test_an_authenticated_request_carries_the_token_and_the_language(server, gate, road):
    reply = road.request("GET", "/dataprofile/", headers=None)
    assert reply.status_code == 401  # The stand-in knows no such token, and says so.
    [call] = server.calls_to("/api/dataprofile/")
    assert call.headers["Authorization"] == "Bearer token"
    assert call.headers["Accept-Language"] == "en"
    assert gate.gate_calls == 1  # The gate alone: a token is refreshed once for a call at most.


def test_an_open_request_asks_the_store_only_on_the_way(server, gate, road):
    gate.passes = False  # Not asked before the request is sent.
    road.request("POST", "/ping/", require_auth=False, json={"install_id": "x"})
    [call] = server.calls_to("/api/ping/")
    assert "Authorization" not in call.headers
    assert call.json == {"install_id": "x"}
    assert gate.gate_calls == 1


def test_a_refused_gate_sends_nothing(server, gate, road, game_log):
    gate.passes = False
    reply = road.request("GET", "/dataprofile/")
    assert (reply.status_code, reply.json()) == (0, {"message": "Authentication required. "})
    assert server.calls == []
    assert game_log() == []


def test_an_empty_access_token_goes_out_without_authorization(server, gate, road):
    gate.access_token = ""
    road.request("GET", "/dataprofile/")
    assert "Authorization" not in server.calls_to("/api/dataprofile/")[0].headers


def test_the_callers_headers_are_overwritten_in_place(server, road):
    headers = {"Authorization": "Bearer mine", "Accept-Language": "fr", "X-Extra": "kept"}
    road.request("GET", "/dataprofile/", headers=headers)
    assert headers == {"Authorization": "Bearer token", "Accept-Language": "en", "X-Extra": "kept"}
    assert server.calls[0].headers["X-Extra"] == "kept"


def test_the_address_is_the_base_and_the_endpoint_unchanged(server, gate):
    ServerLink(base_url=server.api_url + "/", token_manager=gate).request("GET", "/gameparams/")
    assert server.calls[0].path == "/api//gameparams/"


def test_error_statuses_come_back_as_the_servers_reply(server, road):
    server.fail(answer({"detail": "boom"}, status=500))
    reply = road.request("GET", "/dataprofile/")
    assert (reply.status_code, reply.json()) == (500, {"detail": "boom"})


@pytest.mark.parametrize(
    ("language", "texts"),
    [
        ("en", ["Connection not available. ", "Request timed out. "]),
        ("zh-hans", ["无法连接到服务器。", "请求超时，请稍后再试。"]),
        ("fr", ["Connection not available. ", "Request timed out. "]),
    ],
)
def test_failures_become_offline_replies_in_the_players_language(server, road, language, texts):
    road.language = language
    server.fail(HANG)
    timed_out = road.request("GET", "/dataprofile/")
    assert server.calls[-1].headers["Accept-Language"] == language
    server.down()
    refused = road.request("GET", "/dataprofile/")
    assert [refused.status_code, timed_out.status_code] == [0, 0]
    assert [refused.json()["message"], timed_out.json()["message"]] == texts


def test_each_failure_is_logged_once_by_its_kind(server, road, game_log):
    server.fail(HANG, "/api/slow/")
    server.fail(CUT_OFF, "/api/cut/")
    road.request("GET", "/slow/")
    road.request("GET", "/cut/")
    road.request("GET", "/fine/", timeout=3)  # The road's own time-out cannot be changed.
    server.down()
    road.request("GET", "/gone/")
    assert [message.split(":")[0] for message in game_log(logging.ERROR)] == [
        "Request timed out.",
        "Unexpected error",
        "Unexpected error",
        "Connection error",
    ]
    assert game_log() == game_log(logging.ERROR)
    assert "multiple values for keyword argument 'timeout'" in game_log()[2]


@pytest.mark.parametrize(
    "option", [{"stream": False}, {"hooks": {"response": []}}], ids=["stream", "hooks"]
)
def test_a_call_keeps_its_bounds_whatever_its_caller_asks(server, road, game_log, option):
    reply = road.request("GET", "/fine/", **option)
    assert (reply.status_code, server.calls) == (0, [])
    assert f"fetch() takes no '{next(iter(option))}'" in game_log()[0]


PROFILE = json.dumps({"user": {"nickname": "Ann"}}).encode()


def _raw_deflate(data):
    packer = zlib.compressobj(wbits=-zlib.MAX_WBITS)
    return packer.compress(data) + packer.flush()


# Each way in which a server may pack a reply, as its Content-Encoding names it.
PACKINGS = {
    "gzip": ("gzip", gzip.compress(PROFILE)),
    "x-gzip": ("x-gzip", gzip.compress(PROFILE)),
    "gzip in two members": ("gzip", gzip.compress(PROFILE[:9]) + gzip.compress(PROFILE[9:])),
    "deflate in zlib's wrapping": ("deflate", zlib.compress(PROFILE)),
    "deflate bare": ("deflate", _raw_deflate(PROFILE)),
    "gzip, then deflate": ("GZIP, Deflate", zlib.compress(gzip.compress(PROFILE))),
    "no packing the client knows": ("identity", PROFILE),
}


@pytest.mark.parametrize("packing", PACKINGS, ids=PACKINGS)
def test_a_packed_reply_is_read_as_it_was_packed(server, road, packing):
    encoding, body = PACKINGS[packing]
    server.fail(Answer(200, body, headers=(("Content-Encoding", encoding),)), "/api/dataprofile/")
    assert road.request("GET", "/dataprofile/").json() == json.loads(PROFILE)
    assert server.calls[-1].headers["Accept-Encoding"] == "gzip, deflate"


def test_a_reply_that_does_not_unpack_is_a_failure(server, road, game_log):
    server.fail(Answer(200, b"not packed at all", headers=(("Content-Encoding", "gzip"),)))
    assert road.request("GET", "/dataprofile/").status_code == 0
    assert "does not unpack" in game_log()[0]


def test_the_localized_texts(road):
    assert road.get_localized_message("unexpected_error") == "An unexpected error occurred."
    road.language = "zh-hans"
    assert road.get_localized_message("auth_required") == "需要身份验证。"


def test_an_offline_reply_gives_the_same_body_each_time(road):
    reply = road._mock_offline_response()
    assert reply.json() is reply.json()
    assert (reply.status_code, reply.json()) == (0, {"message": "Offline"})
    assert isinstance(reply, FakeResponse)
