"""The ways in which the stand-in server can be told to fail."""

import json
from dataclasses import dataclass

import flask


@dataclass(frozen=True)
class Answer:
    """A reply given in place of the endpoint's own; the endpoint is not run."""

    status: int
    body: str
    content_type: str = "application/json"
    bytes_withheld: int = 0
    headers: tuple[tuple[str, str], ...] = ()

    def response(self):
        response = flask.Response(self.body, self.status, content_type=self.content_type)
        response.content_length += self.bytes_withheld
        response.headers.extend(self.headers)
        return response


def answer(value, status=200):
    """A reply whose body is `value` as JSON."""
    return Answer(status, json.dumps(value))


def redirect(location, status=302):
    """A reply that sends the client on to `location`, a path of this server."""
    return Answer(status, "", "text/plain", headers=(("Location", location),))


@dataclass(frozen=True)
class Drip:
    """A reply of status 200 whose body comes a byte each `period` seconds, for at most a minute
    or until the server recovers."""

    period: float = 1.0
    lasting: float = 60.0

    def response(self, recovered):
        def drip():
            for _ in range(int(self.lasting / self.period)):
                yield b" "
                if recovered.wait(self.period):
                    return

        length = int(self.lasting / self.period) + 1
        return flask.Response(
            drip(), 200, content_type="application/json", headers={"Content-Length": str(length)}
        )


@dataclass(frozen=True)
class Drop:
    """The connection closed with no reply: before the endpoint is run, or once it has been when
    `served`, so that what it did stands though the client never hears of it."""

    served: bool = False


DRIP = Drip()
DROP = Drop()
DROP_SERVED = Drop(served=True)
HANG = object()
CUT_OFF = Answer(200, '{"user": {"nick', bytes_withheld=100)
ERROR_PAGE = Answer(500, "<html><h1>Server Error</h1></html>", "text/html")
EMPTY = Answer(200, "")
NOT_JSON = Answer(200, "<html>Please sign in to this network.</html>", "text/html")
WRONG_SHAPE = answer(["not", "an", "object"])
