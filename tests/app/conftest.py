import pytest

from support.server import Server


@pytest.fixture
def server():
    """The stand-in game server, up and empty."""
    with Server() as server:
        yield server
