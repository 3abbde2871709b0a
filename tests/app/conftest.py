import pytest

from support.driver import Display, Session
from support.server import Server


@pytest.fixture
def server():
    """The stand-in game server, up and empty."""
    with Server() as server:
        yield server


@pytest.fixture(scope="module")
def display():
    """A virtual screen of its own for the module's tests."""
    with Display() as display:
        yield display


@pytest.fixture(scope="module")
def window(request, display, tmp_path_factory):
    """One Kivy window for the module's tests, with the module's HELPERS run in it first. It writes
    nothing to the terminal unless the module says that it may (PRINTS)."""
    with Session(display, tmp_path_factory.mktemp("home")) as session:
        session.run(request.module.HELPERS)
        yield session
    assert session.returncode == 0
    if not getattr(request.module, "PRINTS", False):
        assert session.stderr == ""
