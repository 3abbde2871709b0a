"""Every call of every client against a server that attacks it: it drips, sends the client on to
another host, answers with more than any client should read or with an error that would fill the
log, or finds a token that would break a header. No call raises, none outlasts its time-out by
more than a second, none counts as a success, nothing reaches the other host, no reply costs its
size in memory, and no log line runs long."""

import json
import logging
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
    Bystander,
    Hostile,
    bomb,
    drip_from_the_first_byte,
    drip_the_body,
    gzip_bomb,
    oversize,
    redirect_away,
    refuse,
    refuse_at_length,
)

pytest_plugins = ["support.clients"]

TIMEOUT = 0.5
SECRET = "s3cret-access"
BROKEN_TOKEN = f"{SECRET}\r\nX-Leak: 1"
MEMORY_ALLOWED = 64 * 1024 * 1024

# Each fault: how the server behaves, given the bystander, and what the log says of it.
FAULTS = {
    "dripped from its first byte": (lambda _: drip_from_the_first_byte, "timed out"),
    "body dripped": (lambda _: drip_the_body, "timed out"),
    "307 to another host": (lambda bystander: redirect_away(307, bystander), "another site"),
    "308 to another host": (lambda bystander: redirect_away(308, bystander), "another site"),
    "302 to another host": (lambda bystander: redirect_away(302, bystander), "another site"),
    "256 MiB": (lambda _: oversize, "longer than"),
    "gzip bomb": (lambda _: gzip_bomb, "longer than"),
    "token with a line break": (lambda _: refuse, ""),
    "error of 100,000 characters": (lambda _: refuse_at_length, ""),
}
LONGEST_LINE = 1000
HUGE = {"256 MiB", "gzip bomb"}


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
    bomb()  # Packed before the call, which would otherwise wait for it.
    behaviour, _ = FAULTS[fault]
    with Hostile(behaviour(bystander)) as hostile:
        yield hostile


@pytest.fixture
def clients(home, tmp_path, hostile, fault):
    api = hostile.api_url
    if fault == "token with a line break":
        # A damaged file, as a crash or another program may leave it.
        stored = {api: {"access": BROKEN_TOKEN, "refresh": "r3fresh"}}
        (Path(localvault.ensure_dir()) / "tokens.json").write_text(json.dumps(stored))
    keeper = CredKeeper(api_base_url=api, timeout=TIMEOUT)
    if fault != "token with a line break":
        keeper.save_tokens("a-token-without-expiry", "r3fresh")
    link = ServerLink(base_url=api, token_manager=keeper, timeout=TIMEOUT, upload_timeout=TIMEOUT)
    picture = tmp_path / "me.png"
    Image.new("RGB", (16, 16), "plum").save(picture)
    return SimpleNamespace(
        link=link,
        keeper=keeper,
        ann=SimpleNamespace(email="ann@example.com"),
        sync=SocialSync(link),
        desk=AccountDesk(api, keeper.access_token, timeout=TIMEOUT),
        picture=str(picture),
    )


@pytest.mark.parametrize("call", CALLS)
def test_a_hostile_server_neither_holds_nor_fools_nor_robs_a_call(
    clients, hostile, bystander, fault, call, caplog
):
    caplog.set_level(logging.DEBUG)

    with PeakMemory() as memory:
        started = time.monotonic()
        result = CALLS[call](clients)
        took = time.monotonic() - started

    assert took < TIMEOUT + 1
    assert FAULTS[fault][1] in caplog.text
    assert max((len(record.getMessage()) for record in caplog.records), default=0) < LONGEST_LINE
    if call in SUCCEEDED:
        assert not SUCCEEDED[call](result), result
    assert bystander.requests == []
    assert "stolen" not in (clients.keeper.access_token, clients.keeper.refresh_token)
    if fault in HUGE:
        assert memory.rise < MEMORY_ALLOWED
    if fault == "token with a line break":
        assert not any(SECRET.encode() in request for request in hostile.requests)
        assert SECRET not in caplog.text
