"""Every call of every client against a server that attacks it: it drips, stalls its connects,
sends the client on to another host or round in circles, answers with more than any client should
read, with cookies, with an error that would fill the log or forge lines in it, or finds a token
that would break a header. No call raises, none outlasts its time-out by more than a second, none
counts as a success, nothing reaches the other host, no cookie goes back, no call costs its size in
memory, and no line of the log runs long or was written by the server."""

import contextlib
import json
import logging
import socket
import threading
import time
from pathlib import Path
from types import SimpleNamespace

import pytest
from PIL import Image

from Quen5Code import localvault
from Quen5Code.services.accountdesk import AccountDesk
from Quen5Code.services.credkeeper import CredKeeper
from Quen5Code.services.serverlink import ServerLink
from Quen5Code.services.socialsync import SocialSync
from support.calls import CALLS, SUCCEEDED
from support.hostile import (
    FORGED,
    Bystander,
    Hostile,
    bomb,
    cookie_loop,
    drip_from_the_first_byte,
    drip_the_body,
    drip_without_a_length,
    empty_deflate_blocks,
    endless_chunk_extensions,
    extended_chunks,
    fat_lines,
    fat_redirect_loop,
    forge_log_lines,
    gzip_bomb,
    line_without_a_colon,
    many_encodings,
    oversize,
    redirect_away,
    refuse,
    refuse_at_length,
    small_cookie_loop,
    stalling_address,
)

pytest_plugins = ["support.clients"]

TIMEOUT = 0.5
SECRET = "s3cret-access"
BROKEN_TOKEN = f"{SECRET}\r\nX-Leak: 1"
MEMORY_ALLOWED = 64 * 1024 * 1024

STALLING_HOST = "stalling.test"
# Long enough that a second wait for a connect would pass the time-out and the second beyond it.
STALLING_TIMEOUT = 2

# Each fault: how the server behaves, given the bystander, and what the log says of it.
FAULTS = {
    "dripped from its first byte": (lambda _: drip_from_the_first_byte, "timed out"),
    "body dripped": (lambda _: drip_the_body, "timed out"),
    "body without a length dripped": (lambda _: drip_without_a_length, "timed out"),
    "two addresses that stall": (None, ""),
    "307 to another host": (lambda bystander: redirect_away(307, bystander), "another site"),
    "308 to another host": (lambda bystander: redirect_away(308, bystander), "another site"),
    "302 to another host": (lambda bystander: redirect_away(302, bystander), "another site"),
    "256 MiB": (lambda _: oversize, "longer than"),
    "gzip bomb": (lambda _: gzip_bomb, "longer than"),
    "token with a line break": (lambda _: refuse, ""),
    "error of 100,000 characters": (lambda _: refuse_at_length, ""),
    "cookie loop": (lambda _: cookie_loop, "longer than"),
    "redirect loop": (lambda _: small_cookie_loop, "Exceeded 5 redirects"),
    "fat redirect loop": (lambda _: fat_redirect_loop, "longer than"),
    "endless empty deflate blocks": (lambda _: empty_deflate_blocks, "longer than"),
    "header line without a colon": (lambda _: line_without_a_colon, "longer than"),
    "10,000 content encodings": (lambda _: many_encodings, "encodings, more than 5"),
    "endless chunk extensions": (lambda _: endless_chunk_extensions, "timed out"),
    "forged log lines": (lambda _: forge_log_lines, ""),
}
# Each request and the few redirects that a call follows.
MOST_REQUESTS = 6
LONGEST_LINE = 4100


def resident():
    """The bytes of memory that this process has in use now."""
    pages = int(Path("/proc/self/statm").read_text().split()[1])
    return pages * 4096


class PeakMemory:
    """The most that the process had resident while the block ran, above what it had before."""

    def __enter__(self):
        self.before = self.peak = resident()
        self._done = threading.Event()
        self._watch = threading.Thread(target=self._sample, daemon=True)
        self._watch.start()
        return self

    def __exit__(self, *_):
        self._done.set()
        self._watch.join()
        self.rise = self.peak - self.before

    def _sample(self):
        while not self._done.wait(0.005):
            self.peak = max(self.peak, resident())


@pytest.fixture
def bystander():
    with Bystander() as bystander:
        yield bystander


@pytest.fixture(params=FAULTS, ids=FAULTS)
def fault(request):
    return request.param


@pytest.fixture
def hostile(fault, bystander):
    # Made before the call, which would otherwise wait for them and count their memory.
    bomb()
    fat_lines("Set-Cookie")
    fat_lines("X-Padding")
    extended_chunks()
    behaviour, _ = FAULTS[fault]
    with Hostile(behaviour(bystander) if behaviour else refuse) as hostile:
        yield hostile


@pytest.fixture
def timeout(fault):
    return STALLING_TIMEOUT if fault == "two addresses that stall" else TIMEOUT


@pytest.fixture
def api(fault, hostile, monkeypatch):
    """Where the clients send their calls: the hostile server, or a host name of two addresses
    whose connects both stall, as a dual-stack host does with one route black-holed."""
    if fault != "two addresses that stall":
        yield hostile.api_url
        return
    resolve = socket.getaddrinfo
    with stalling_address("127.0.0.3") as first, stalling_address("127.0.0.4") as second:

        def resolver(host, *args, **kwargs):
            if host != STALLING_HOST:
                return resolve(host, *args, **kwargs)
            return [
                (socket.AF_INET, socket.SOCK_STREAM, 6, "", address) for address in (first, second)
            ]

        monkeypatch.setattr(socket, "getaddrinfo", resolver)
        yield f"http://{STALLING_HOST}:{first[1]}/api"


@contextlib.contextmanager
def logged_by_the_game_alone():
    """The game's own log file, with every record that its handler takes; for as long as the block
    runs no other handler sees a record, since pytest's would keep a copy of each and so hide what
    the game costs. Pytest adds its own at each phase of a test, so this is no fixture."""
    root = logging.getLogger()
    handlers, level = root.handlers[:], root.level
    root.handlers.clear()
    localvault.setup_file_logging()
    root.setLevel(logging.DEBUG)
    try:
        yield Path(localvault.log_file_path())
    finally:
        for handler in root.handlers:
            handler.close()
        root.handlers[:] = handlers
        root.setLevel(level)


@pytest.fixture
def clients(home, tmp_path, api, fault, timeout):
    if fault == "token with a line break":
        # A damaged file, as a crash or another program may leave it.
        stored = {api: {"access": BROKEN_TOKEN, "refresh": "r3fresh"}}
        (Path(localvault.ensure_dir()) / "tokens.json").write_text(json.dumps(stored))
    keeper = CredKeeper(api_base_url=api, timeout=timeout)
    if fault != "token with a line break":
        keeper.save_tokens("a-token-without-expiry", "r3fresh")
    link = ServerLink(base_url=api, token_manager=keeper, timeout=timeout, upload_timeout=timeout)
    picture = tmp_path / "me.png"
    Image.new("RGB", (16, 16), "plum").save(picture)
    return SimpleNamespace(
        link=link,
        keeper=keeper,
        ann=SimpleNamespace(email="ann@example.com"),
        sync=SocialSync(link),
        desk=AccountDesk(api, keeper.access_token, timeout=timeout),
        picture=str(picture),
    )


@pytest.mark.parametrize("call", CALLS)
def test_a_hostile_server_neither_holds_nor_fools_nor_robs_a_call(
    clients, hostile, bystander, fault, timeout, call
):
    with logged_by_the_game_alone() as log_file, PeakMemory() as memory:
        started = time.monotonic()
        result = CALLS[call](clients)
        took = time.monotonic() - started

    log = log_file.read_text(encoding="utf-8")
    assert took < timeout + 1
    assert FAULTS[fault][1] in log
    if call in SUCCEEDED:
        assert not SUCCEEDED[call](result), result
    assert bystander.requests == []
    assert "stolen" not in (clients.keeper.access_token, clients.keeper.refresh_token)
    assert memory.rise < MEMORY_ALLOWED
    assert len(hostile.requests) <= MOST_REQUESTS
    assert not any(b"\r\ncookie:" in request.lower() for request in hostile.requests)
    lines = log.splitlines()
    assert max(map(len, lines)) < LONGEST_LINE
    assert not any(line.startswith(FORGED[:10]) for line in lines)
    if fault == "token with a line break":
        assert not any(SECRET.encode() in request for request in hostile.requests)
        assert SECRET not in log
