"""Fixtures for the server clients: a fresh data directory, the token store and a client, all
pointed at the stand-in server. A test module takes them with `pytest_plugins`.

The data directory is found through Kivy, which reads its settings once, when it is first
imported; the game settles them as it does, before that.
"""

import logging

import keyring
import pytest
from keyring.backends import fail

from Quen5Code import layoutprep, localvault
from Quen5Code.services.accountdesk import AccountDesk
from Quen5Code.services.credkeeper import CredKeeper
from Quen5Code.services.serverlink import ServerLink

layoutprep.apply()

# Long enough for any request on loopback, short enough that a hanging server costs little.
HASTY = 0.5


@pytest.fixture
def home(monkeypatch, tmp_path):
    """A HOME of its own, with no keyring, so that tokens go to a file of its data directory."""
    monkeypatch.setenv("HOME", str(tmp_path))
    monkeypatch.delenv("XDG_DATA_HOME", raising=False)
    monkeypatch.setattr(localvault, "_SAVEDIR", None)
    before = keyring.get_keyring()
    keyring.set_keyring(fail.Keyring())
    yield tmp_path
    keyring.set_keyring(before)


@pytest.fixture
def keeper(server, home):
    return CredKeeper(api_base_url=server.api_url, timeout=HASTY)


@pytest.fixture
def link(server, keeper):
    return ServerLink(
        base_url=server.api_url, token_manager=keeper, timeout=HASTY, upload_timeout=HASTY
    )


@pytest.fixture
def desk(server, keeper, logged_in):
    """The account-deletion client, as the dashboard makes it for a player who is logged in."""
    return AccountDesk(server.api_url, keeper.access_token, timeout=HASTY)


@pytest.fixture
def ann(server):
    return server.world.add_account("ann@example.com", nickname="Ann")


@pytest.fixture
def logged_in(server, keeper, ann):
    """Ann's tokens, as a log-in leaves them."""
    keeper.save_tokens(*server.world.issue_tokens(ann))
    return ann


@pytest.fixture
def game_log(caplog):
    """A call gives the messages that the game's modules have logged so far, at `level` or above.
    Kivy and urllib3 log at the same time, so their lines are left out."""
    caplog.set_level(logging.INFO, "quenvalor")

    def messages(level=logging.INFO):
        return [
            record.getMessage()
            for record in caplog.records
            if record.name == "quenvalor" and record.levelno >= level
        ]

    return messages
