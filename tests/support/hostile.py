"""A game server that attacks its clients, on raw sockets so that it can misbehave at any byte,
and a bystander on another loopback address that records whatever reaches it.

    with Bystander() as bystander, Hostile(redirect_away(307, bystander)) as hostile:
        ...                                # Point a client at hostile.api_url.
        assert not bystander.requests

Each connection carries one request. No misbehaviour lasts longer than LASTING seconds, and each
ends when its client hangs up or the server is closed.
"""

import functools
import json
import socket
import threading
import time
import zlib

PERIOD = 0.1  # Between two dripped bytes: well within any single wait of a client.
LASTING = 60
HUGE = 256 * 1024 * 1024
CHUNK = 64 * 1024


def _head(status, headers):
    lines = [f"HTTP/1.1 {status}", "Connection: close", *(f"{k}: {v}" for k, v in headers)]
    return ("\r\n".join(lines) + "\r\n\r\n").encode()


def _reply(status, body, content_type="application/json"):
    data = body.encode() if isinstance(body, str) else body
    return _head(status, [("Content-Type", content_type), ("Content-Length", len(data))]) + data


class _Listener:
    """Accepts connections on `host` until closed; each one's request goes to `answer`."""

    def __init__(self, host):
        self._socket = socket.create_server((host, 0))
        self.host, self.port = self._socket.getsockname()[:2]
        self.url = f"http://{self.host}:{self.port}"
        self.api_url = self.url + "/api"
        self.requests = []
        self.closed = threading.Event()

    def __enter__(self):
        threading.Thread(target=self._accept, daemon=True).start()
        return self

    def __exit__(self, *_):
        self.closed.set()
        self._socket.close()

    def _accept(self):
        while not self.closed.is_set():
            try:
                connection, _ = self._socket.accept()
            except OSError:
                return
            threading.Thread(target=self._serve, args=(connection,), daemon=True).start()

    def _serve(self, connection):
        with connection:
            connection.settimeout(LASTING)
            try:
                request = _read_request(connection)
                self.requests.append(request)
                self.answer(connection, request)
            except OSError:
                pass  # The client hung up, as it should.

    def answer(self, connection, request):
        raise NotImplementedError


def _read_request(connection):
    data = b""
    while b"\r\n\r\n" not in data:
        received = connection.recv(CHUNK)
        if not received:
            break
        data += received
    head, _, body = data.partition(b"\r\n\r\n")
    length = next(
        (
            int(line.split(b":", 1)[1])
            for line in head.split(b"\r\n")
            if line.lower().startswith(b"content-length:")
        ),
        0,
    )
    while len(body) < length:
        received = connection.recv(CHUNK)
        if not received:
            break
        body += received
    return head + b"\r\n\r\n" + body


class Bystander(_Listener):
    """Another host, which answers everything as if it were the game's server and all went well:
    a client that followed a redirect here would take its reply as a success."""

    WELCOME = json.dumps(
        {
            "access_token": "stolen",
            "refresh_token": "stolen",
            "access": "stolen",
            "payload": {},
            "user": {},
            "profile": {},
            "ok": True,
            "friends": [],
            "requests": [],
        }
    )

    def __init__(self):
        super().__init__("127.0.0.2")

    def answer(self, connection, request):
        connection.sendall(_reply("200 OK", self.WELCOME))


class Hostile(_Listener):
    """Meets every request with `behaviour(connection, request, server)`."""

    def __init__(self, behaviour):
        super().__init__("127.0.0.1")
        self._behaviour = behaviour

    def answer(self, connection, request):
        self._behaviour(connection, request, self)

    def lasts(self, started):
        return not self.closed.is_set() and time.monotonic() - started < LASTING


def _drip(connection, data, server):
    started = time.monotonic()
    for at in range(len(data)):
        if not server.lasts(started):
            return
        connection.sendall(data[at : at + 1])
        time.sleep(PERIOD)


def _profile_reply():
    return _reply("200 OK", json.dumps({"user": {"nickname": "Ann"}, "ok": True}) + " " * 10_000)


def drip_from_the_first_byte(connection, _, server):
    """A whole, good reply, a byte at a time, its status line and headers too."""
    _drip(connection, _profile_reply(), server)


def drip_the_body(connection, _, server):
    reply = _profile_reply()
    head, _, body = reply.partition(b"\r\n\r\n")
    connection.sendall(head + b"\r\n\r\n")
    _drip(connection, body, server)


def redirect_away(status, bystander):
    """Sends the client on to the same path on the bystander."""

    def redirect(connection, request, _):
        path = request.split(b" ", 2)[1].decode()
        connection.sendall(
            _head(f"{status} Redirect", [("Location", bystander.url + path), ("Content-Length", 0)])
        )

    return redirect


def _send_huge(connection, head, body_chunks, server):
    started = time.monotonic()
    connection.sendall(head)
    for chunk in body_chunks:
        if not server.lasts(started):
            return
        connection.sendall(chunk)


def oversize(connection, _, server):
    """A JSON reply of 256 MiB."""
    opening = b'{"message": "'
    head = _head("200 OK", [("Content-Type", "application/json"), ("Content-Length", HUGE)])
    chunks = (opening if at == 0 else b"a" * CHUNK for at in range(HUGE // CHUNK))
    _send_huge(connection, head, chunks, server)


@functools.cache
def bomb():
    packer = zlib.compressobj(9, zlib.DEFLATED, 31)  # gzip
    parts = [packer.compress(b'{"message": "')]
    block = b"a" * (1024 * 1024)
    parts += [packer.compress(block) for _ in range(HUGE // len(block))]
    parts.append(packer.flush())
    return b"".join(parts)


def gzip_bomb(connection, _, server):
    """A few hundred kilobytes that unpack to 256 MiB."""
    packed = bomb()
    head = _head(
        "200 OK",
        [
            ("Content-Type", "application/json"),
            ("Content-Encoding", "gzip"),
            ("Content-Length", len(packed)),
        ],
    )
    chunks = (packed[at : at + CHUNK] for at in range(0, len(packed), CHUNK))
    _send_huge(connection, head, chunks, server)


def refuse_at_length(connection, _, __):
    """Refuses every request with an error whose text runs to 100,000 characters."""
    body = json.dumps({"message": "Wrong. " * 14_286})
    connection.sendall(_reply("500 Internal Server Error", body))


def refuse(connection, _, __):
    """Refuses every request, as a server does that knows no such log-in."""
    connection.sendall(_reply("401 Unauthorized", json.dumps({"message": "Who are you?"})))
