"""Fixtures for the server clients: a fresh data directory, the token store and a client, all
pointed at the stand-in server. A test module takes them with `pytest_plugins`.

Kivy reads its settings once, when it is first imported, so they are set here, before that.
"""

import os
import tempfile

import keyring
import pytest
from keyring.backends import fail

os.environ.setdefault("KIVY_HOME", tempfile.mkdtemp(prefix="kivy-home-"))
for variable in ("KIVY_NO_ARGS", "KIVY_NO_CONSOLELOG", "KIVY_NO_FILELOG"):
    os.environ.setdefault(variable, "1")
os.environ.setdefault("KIVY_LOG_MODE", "PYTHON")

from Quen5Code import localvault  # noqa: E402
from Quen5Code.services.credkeeper import CredKeeper  # noqa: E402
from Quen5Code.services.serverlink import ServerLink  # noqa: E402

# Long enough for any request on loopback, short enough that a hanging server costs little.
HASTY = 0.5

# No test may reach the keyring of the machine that runs it.
NO_KEYRING = {"PYTHON_KEYRING_BACKEND": "keyring.backends.fail.Keyring"}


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
def ann(server):
    return server.world.add_account("ann@example.com", nickname="Ann")


@pytest.fixture
def logged_in(server, keeper, ann):
    """Ann's tokens, as a log-in leaves them."""
    keeper.save_tokens(*server.world.issue_tokens(ann))
    return ann
