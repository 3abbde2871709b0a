"""The token store: where the tokens wait between runs, when they count as expired, and how a
refresh goes, also with several threads at once and across a restart."""

import base64
import json
import logging
import stat
import threading
import time
from pathlib import Path

import keyring
import pytest
from keyring.backend import KeyringBackend
from keyring.errors import PasswordSetError

from Quen5Code import localvault
from Quen5Code.services.credkeeper import CredKeeper
from support.driver import run_python
from support.server import ERROR_PAGE, HANG, PASSWORD, answer

pytest_plugins = ["support.clients"]

# A process of its own would otherwise find the keyring of the machine that runs the tests.
NO_KEYRING = {"PYTHON_KEYRING_BACKEND": "keyring.backends.fail.Keyring"}


def jwt(**claims):
    def encode(part):
        return base64.urlsafe_b64encode(json.dumps(part).encode()).decode().rstrip("=")

    return f"{encode({'typ': 'JWT'})}.{encode(claims)}.signature"


def tokens_file():
    return Path(localvault.ensure_dir()) / "tokens.json"


class MemoryKeyring(KeyringBackend):
    """A system keyring, as keyring's own backend interface has one."""

    priority = 1

    def __init__(self, refuses=False):
        super().__init__()
        self.secrets = {}
        self.refuses = refuses

    def get_password(self, service, username):
        return self.secrets.get((service, username))

    def set_password(self, service, username, password):
        if self.refuses:
            raise PasswordSetError("the keyring is locked")
        self.secrets[service, username] = password

    def delete_password(self, service, username):
        del self.secrets[service, username]


class TestStorage:
    def test_without_tokens_nothing_is_usable_and_nothing_is_sent(self, server, keeper):
        assert (keeper.access_token, keeper.refresh_token) == ("", "")
        assert keeper.get_refresh_token() is None
        assert keeper.is_expired()
        assert not keeper.refresh_if_needed()
        assert not keeper.refresh_access_token()
        assert server.calls == []

    def test_tokens_outlive_the_keeper_in_a_file_for_the_owner_alone(self, server, keeper):
        keeper.save_tokens("access-1", "refresh-1")
        assert stat.S_IMODE(tokens_file().stat().st_mode) == 0o600
        again = CredKeeper(api_base_url=server.api_url)
        assert (again.access_token, again.get_refresh_token()) == ("access-1", "refresh-1")

    def test_each_server_has_its_own_tokens(self, server, keeper):
        other = CredKeeper(api_base_url="https://elsewhere.example/api")
        other.save_tokens("theirs", "theirs-too")
        keeper.save_tokens("ours", "ours-too")
        keeper.clear_tokens()
        assert CredKeeper(api_base_url=server.api_url).refresh_token == ""
        assert CredKeeper(api_base_url="https://elsewhere.example/api").access_token == "theirs"
        other.clear_tokens()
        assert not tokens_file().exists()

    @pytest.mark.parametrize("damage", ["{", "[1, 2]", '{"%s": 5}'])
    def test_a_damaged_file_reads_as_no_log_in_and_is_mended(self, server, home, damage):
        tokens_file().write_text(damage.replace("%s", server.api_url))
        keeper = CredKeeper(api_base_url=server.api_url)
        assert keeper.refresh_token == ""
        keeper.save_tokens("a", "r")
        assert CredKeeper(api_base_url=server.api_url).refresh_token == "r"

    def test_the_system_keyring_keeps_them_when_there_is_one(self, server, home, monkeypatch):
        keeper = CredKeeper(api_base_url=server.api_url)
        keeper.save_tokens("from-a-file", "run")  # A run without a keyring.
        memory = MemoryKeyring()
        keyring.set_keyring(memory)

        assert CredKeeper(api_base_url=server.api_url).access_token == "from-a-file"
        keeper.save_tokens("access-2", "refresh-2")
        assert json.loads(memory.secrets["quenvalor", server.api_url]) == {
            "access": "access-2",
            "refresh": "refresh-2",
        }
        assert not tokens_file().exists()
        assert CredKeeper(api_base_url=server.api_url).refresh_token == "refresh-2"
        keeper.clear_tokens()
        assert memory.secrets == {}

    def test_a_keyring_that_fails_leaves_the_file(self, server, home, game_log):
        keyring.set_keyring(MemoryKeyring(refuses=True))
        CredKeeper(api_base_url=server.api_url).save_tokens("access-3", "refresh-3")
        assert json.loads(tokens_file().read_text())[server.api_url]["refresh"] == "refresh-3"
        assert "the keyring is locked" in game_log()[0]

    @pytest.mark.parametrize(
        ("lifetime", "expired"),
        [
            (-5, True),
            (5, True),  # Too near its end to last the way to the server.
            (600, False),
            ({"user_id": 1}, False),
            ("not a token at all", False),
            ({"exp": "soon"}, False),
        ],
    )
    def test_expiry_is_the_tokens_own(self, keeper, lifetime, expired):
        if isinstance(lifetime, int):
            token = jwt(exp=time.time() + lifetime)
        else:
            token = jwt(**lifetime) if isinstance(lifetime, dict) else lifetime
        keeper.save_tokens(token, "refresh")
        assert keeper.is_expired() is expired


class TestRefresh:
    @pytest.fixture
    def expired(self, server, keeper, ann):
        keeper.save_tokens(*server.world.issue_tokens(ann, lifetime=-60))
        return keeper.refresh_token

    def test_an_expired_token_is_refreshed_before_use(self, server, keeper, ann, expired):
        assert keeper.refresh_if_needed()
        assert server.calls_to("/api/token/refresh/")[0].json == {"refresh": expired}
        assert server.world.bearer_of(keeper.access_token) is ann
        assert keeper.refresh_token not in ("", expired)
        stored = CredKeeper(api_base_url=server.api_url)
        assert (stored.access_token, stored.refresh_token) == (
            keeper.access_token,
            keeper.refresh_token,
        )
        assert keeper.refresh_if_needed()
        assert len(server.calls) == 1

    def test_a_refusal_forgets_the_log_in(self, server, keeper, expired, game_log):
        server.world.refresh_tokens.clear()
        assert not keeper.refresh_access_token()
        assert (keeper.access_token, keeper.refresh_token) == ("", "")
        assert not tokens_file().exists()
        assert "refused" in game_log()[0]

    @pytest.mark.parametrize(
        "fault",
        [
            "down",
            HANG,
            ERROR_PAGE,
            # Tokens that could not go back into a header.
            answer({"access": "tok\r\nX-Evil: 1", "refresh": "r"}),
            answer({"access": "tok", "refresh": "r\x00"}),
        ],
        ids=["down", "hang", "error page", "access with a line break", "refresh with a NUL"],
    )
    def test_a_failure_on_the_way_keeps_it(self, server, keeper, expired, fault):
        server.down() if fault == "down" else server.fail(fault)
        assert not keeper.refresh_if_needed()
        assert keeper.refresh_token == expired
        assert CredKeeper(api_base_url=server.api_url).refresh_token == expired

    def test_threads_share_one_refresh(self, server, home, ann):
        keeper = CredKeeper(api_base_url=server.api_url, timeout=10)
        keeper.save_tokens(*server.world.issue_tokens(ann, lifetime=-60))
        server.fail(HANG, "/api/token/refresh/")
        results = []
        threads = [
            threading.Thread(target=lambda: results.append(keeper.refresh_if_needed()))
            for _ in range(8)
        ]
        for thread in threads:
            thread.start()
        deadline = time.monotonic() + 5
        while not server.calls_to("/api/token/refresh/") and time.monotonic() < deadline:
            time.sleep(0.01)
        server.recover()
        for thread in threads:
            thread.join(10)
        assert results == [True] * 8
        assert len(server.calls_to("/api/token/refresh/")) == 1  # The stand-in takes each once.

    def test_no_token_reaches_the_log(self, server, link, keeper, ann, caplog):
        caplog.set_level(logging.DEBUG)
        server.world.token_lifetime = -60
        link.login(ann.email, PASSWORD)
        seen = [keeper.access_token, keeper.refresh_token]
        link.get_data_profile()
        seen += [keeper.access_token, keeper.refresh_token]
        server.world.refresh_tokens.clear()
        server.world.token_lifetime = 3600
        link.get_data_profile()
        link.login(ann.email, PASSWORD)
        seen += [keeper.access_token, keeper.refresh_token]
        link.logout()
        assert caplog.records
        for token in seen:
            assert token not in caplog.text
        assert PASSWORD not in caplog.text


RUN = """
import json, sys
from Quen5Code import layoutprep
layoutprep.apply()
from Quen5Code.services.credkeeper import CredKeeper
from Quen5Code.services.serverlink import ServerLink

keeper = CredKeeper(api_base_url=sys.argv[1])
link = ServerLink(base_url=sys.argv[1], token_manager=keeper)
if sys.argv[2] == "login":
    print(json.dumps(link.login("ann@example.com", sys.argv[3]).status_code))
else:
    print(json.dumps([bool(keeper.refresh_token), keeper.is_expired(), link.get_data_profile()]))
"""


def test_a_log_in_survives_a_restart_and_an_expired_token(server, ann, tmp_path):
    def run(*arguments):
        done = run_python(RUN, tmp_path, server.api_url, *arguments, **server.env, **NO_KEYRING)
        assert done.returncode == 0, done.stderr
        return json.loads(done.stdout)

    server.world.token_lifetime = -60
    assert run("login", PASSWORD) == 200
    server.world.token_lifetime = 3600
    assert run("profile") == [True, True, ann.profile]
    assert len(server.calls_to("/api/token/refresh/")) == 1
    assert run("profile") == [True, False, ann.profile]
    assert len(server.calls_to("/api/token/refresh/")) == 1
