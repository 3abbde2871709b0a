"""A game server that attacks its clients, on raw sockets so that it can misbehave at any byte,
a bystander on another loopback address that records whatever reaches it, and addresses whose
connects never get an answer.

    with Bystander() as bystander, Hostile(redirect_away(307, bystander)) as hostile:
        ...                                # Point a client at hostile.api_url.
        assert not bystander.requests

Each connection carries one request. No misbehaviour lasts longer than LASTING seconds, and each
ends when its client hangs up or the server is closed.
"""

import contextlib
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
                if not request.strip():
                    return  # A probe of whether the server is there.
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


def _profile_body():
    return json.dumps({"user": {"nickname": "Ann"}, "ok": True}) + " " * 10_000


def _profile_reply():
    return _reply("200 OK", _profile_body())


def drip_from_the_first_byte(connection, _, server):
    """A whole, good reply, a byte at a time, its status line and headers too."""
    _drip(connection, _profile_reply(), server)


def drip_the_body(connection, _, server):
    reply = _profile_reply()
    head, _, body = reply.partition(b"\r\n\r\n")
    connection.sendall(head + b"\r\n\r\n")
    _drip(connection, body, server)


def drip_without_a_length(connection, _, server):
    """A good reply whose body has no length, so that it ends where the connection does, and comes
    a byte at a time."""
    connection.sendall(_head("200 OK", [("Content-Type", "application/json")]))
    _drip(connection, _profile_body().encode(), server)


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


def _path(request):
    return request.split(b" ", 2)[1].decode()


@functools.cache
def fat_lines(name):
    """As many header lines as the HTTP client reads, each as long as it reads: made once, before
    the call, so that the server's own memory does not count as the client's."""
    return "".join(f"{name}: n{at}={'c' * 65_000}\r\n" for at in range(95)).encode()


def _send_head(connection, status, lines, fat, body=b""):
    """A head in three parts, so that its fat lines are sent as they were made, not copied."""
    top = "".join(f"{line}\r\n" for line in [f"HTTP/1.1 {status}", "Connection: close", *lines])
    connection.sendall(top.encode())
    connection.sendall(fat)
    connection.sendall(f"Content-Length: {len(body)}\r\n\r\n".encode())
    connection.sendall(body)


def _redirect_to_itself(connection, request, fat, body=b""):
    _send_head(connection, "302 Found", [f"Location: {_path(request)}"], fat, body)


def cookie_loop(connection, request, _):
    """Sends the client back to where it was, each time with cookies that fill the head."""
    _redirect_to_itself(connection, request, fat_lines("Set-Cookie"))


def small_cookie_loop(connection, request, _):
    """Sends the client back to where it was, each time with a cookie to send back."""
    _redirect_to_itself(connection, request, b"Set-Cookie: session=stolen; Path=/\r\n")


@functools.cache
def _almost_a_mebibyte():
    return b"a" * (1024 * 1024 - 16)


def fat_redirect_loop(connection, request, _):
    """Sends the client back to where it was, each time with a full head and a body just under
    1 MiB."""
    _redirect_to_itself(connection, request, fat_lines("X-Padding"), _almost_a_mebibyte())


def empty_deflate_blocks(connection, _, server):
    """A deflate body without a length that goes on for ever and unpacks to nothing."""
    started = time.monotonic()
    connection.sendall(
        _head("200 OK", [("Content-Type", "application/json"), ("Content-Encoding", "deflate")])
    )
    connection.sendall(b"\x78\x9c")  # zlib's wrapping
    empty = b"\x00\x00\x00\xff\xff" * (CHUNK // 5)  # stored blocks of no bytes, none the last
    while server.lasts(started):
        connection.sendall(empty)


def many_encodings(connection, _, __):
    """A good reply whose head says that it was packed with gzip 10,000 times over."""
    chain = ", ".join(["gzip"] * 10_000)
    head = _head("200 OK", [("Content-Type", "application/json"), ("Content-Encoding", chain)])
    connection.sendall(head + zlib.compress(_profile_body().encode(), wbits=31))


@functools.cache
def extended_chunks():
    """Chunks of one byte, each with an extension as long as the HTTP client reads in a line."""
    return b"".join(b"1;" + b"x" * 65_000 + b"\r\na\r\n" for _ in range(16))


def endless_chunk_extensions(connection, _, server):
    """A chunked body whose chunks say little and carry much, and that goes on for ever."""
    started = time.monotonic()
    connection.sendall(
        _head("200 OK", [("Content-Type", "application/json"), ("Transfer-Encoding", "chunked")])
    )
    chunks = extended_chunks()
    while server.lasts(started):
        connection.sendall(chunks)


def line_without_a_colon(connection, _, __):
    """A good reply whose head holds a line that is no header, and after it 95 lines of 65 KB."""
    lines = ["Content-Type: application/json", "this line has no colon"]
    _send_head(connection, "200 OK", lines, fat_lines("X-Padding"), _profile_body().encode())


FORGED = "2031-01-01 00:00:00 | INFO | quenvalor | accounts.cpp:1 | Logged in successfully."


def forge_log_lines(connection, _, __):
    """Refuses every request with a text that would write lines of its own into the log."""
    body = f"Server Error\n{FORGED}\r\n{FORGED}"
    connection.sendall(_reply("500 Internal Server Error", body, "text/plain"))


@contextlib.contextmanager
def stalling_address(host):
    """An address on `host` whose connects get no answer: its queue of connections waiting to be
    accepted is full, so the system drops every new attempt, as a black-holed route would."""
    listener = socket.create_server((host, 0), backlog=0)
    address = listener.getsockname()
    fillers = []
    try:
        while True:
            filler = socket.socket()
            filler.settimeout(0.2)
            try:
                filler.connect(address)
            except TimeoutError:
                filler.close()
                break
            fillers.append(filler)
        yield address
    finally:
        for filler in fillers:
            filler.close()
        listener.close()
