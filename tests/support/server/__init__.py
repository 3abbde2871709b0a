"""An in-memory stand-in for the game server and its web site, reached over HTTP on loopback.

with Server() as server:
    ann = server.world.add_account("ann@example.com", current_level=7)
    server.fail(ERROR_PAGE, "/api/dataprofile/")
    ...                                    # Run a client with `server.env`.
    assert server.calls_to("/api/login/")[0].json["email"] == ann.email
"""

import socket
import threading
from dataclasses import dataclass

import flask
from werkzeug.serving import WSGIRequestHandler, make_server

from .endpoints import make_app
from .faults import (
    CUT_OFF,
    DRIP,
    DROP,
    DROP_SERVED,
    EMPTY,
    ERROR_PAGE,
    HANG,
    NOT_JSON,
    WRONG_SHAPE,
    Answer,
    Drip,
    Drop,
    answer,
    redirect,
)
from .world import PASSWORD, Account, World

__all__ = [
    "CUT_OFF",
    "DRIP",
    "DROP",
    "DROP_SERVED",
    "EMPTY",
    "ERROR_PAGE",
    "HANG",
    "NOT_JSON",
    "PASSWORD",
    "WRONG_SHAPE",
    "Account",
    "Answer",
    "Server",
    "World",
    "answer",
    "redirect",
]

LOOPBACK = "127.0.0.1"


@dataclass(frozen=True)
class Call:
    """A request as it arrived, whether or not it was served."""

    method: str
    path: str
    query: str
    headers: dict[str, str]
    json: object


class _QuietHandler(WSGIRequestHandler):
    def log(self, *_):
        pass


def _hang_up(connection, response):
    """Closes the connection, so that the reply that the server goes on to write reaches no one."""
    connection.shutdown(socket.SHUT_RDWR)
    return response


class Server:
    def __init__(self, port=0):
        self.world = World()
        self.calls: list[Call] = []
        self._port = port
        self._faults = {}
        self._recovered = threading.Event()
        self._http = None
        self._app = make_app(self.world)
        self._app.before_request(self._intercept)
        # The network is there even while the server is down, so the probe has a port of its own.
        self._probe = socket.create_server((LOOPBACK, 0), backlog=socket.SOMAXCONN)
        self._probe_port = self._probe.getsockname()[1]

    def __enter__(self):
        self.up()
        return self

    def __exit__(self, *_):
        self.recover()
        self.unplug()

    @property
    def url(self):
        return f"http://{LOOPBACK}:{self._port}"

    @property
    def api_url(self):
        return f"{self.url}/api"

    @property
    def env(self):
        """The environment variables that point the game at this server."""
        return {
            "QUENVALOR_SITE_URL": self.url,
            "QUENVALOR_PROBE_ADDRESS": f"{LOOPBACK}:{self._probe_port}",
        }

    def calls_to(self, path, method=None):
        return [call for call in self.calls if call.path == path and method in (None, call.method)]

    def fail(self, fault, path=None, method=None):
        """Meets requests for `path`, or all of them, and of `method` alone when it is given, with
        an `Answer`, `DRIP`, a `Drop` or `HANG` until `recover`."""
        self._faults[path, method] = fault

    def recover(self):
        """Ends every fault. Requests that were hanging are served now."""
        self._faults.clear()
        hanging, self._recovered = self._recovered, threading.Event()
        hanging.set()

    def up(self):
        if self._http:
            return
        self._http = make_server(
            LOOPBACK, self._port, self._app, threaded=True, request_handler=_QuietHandler
        )
        self._port = self._http.port
        threading.Thread(target=self._http.serve_forever, args=(0.01,), daemon=True).start()

    def down(self):
        """Refuses connections until `up`. The world is kept, and the probe still succeeds."""
        if self._http:
            self._http.shutdown()
            self._http.server_close()
            self._http = None

    def unplug(self):
        """Takes the whole network away for good: the probe fails too."""
        self.down()
        self._probe.close()

    def _intercept(self):
        request = flask.request
        recovered = self._recovered
        faults = self._faults
        fault = faults.get(
            (request.path, request.method),
            faults.get((request.path, None), faults.get((None, None))),
        )
        query = request.query_string.decode()
        body = request.get_json(silent=True)
        self.calls.append(Call(request.method, request.path, query, dict(request.headers), body))
        if fault is HANG:
            recovered.wait()
        if isinstance(fault, Drip):
            return fault.response(recovered)
        if isinstance(fault, Drop):
            connection = request.environ["werkzeug.socket"]
            if fault.served:
                flask.after_this_request(lambda response: _hang_up(connection, response))
                return None
            return _hang_up(connection, flask.Response())
        return fault.response() if isinstance(fault, Answer) else None
