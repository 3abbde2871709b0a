"""An avatar at a web address, in a running game: which pictures it shows and which it refuses
before they cost anything, where it may fetch them from, and that a run fetches each address once,
however often the avatar is shown."""

import functools
import io
import itertools
import os
import socket
import struct
import zlib
from types import SimpleNamespace

import pytest
from PIL import Image

from support.account import Player
from support.driver import Display, GameSession, wait_for
from support.hostile import Bystander, Hostile, refuse
from support.server import HANG, Server

MEMORY_ALLOWED = 64 * 1024 * 1024
DEFAULT = "/avatars/avatar_47.png"
SHOWN = "table().player0_img.source == '' and table().player0_img.texture is not None"


@pytest.fixture(scope="module")
def ghostscript(tmp_path_factory):
    """A `gs` first on the game's PATH, which leaves a file behind when anything runs it."""
    folder = tmp_path_factory.mktemp("bin")
    stand_in = folder / "gs"
    stand_in.write_text(f"#!/bin/sh\ntouch '{folder / 'ran'}'\nexit 1\n")
    stand_in.chmod(0o755)
    return SimpleNamespace(path=f"{folder}{os.pathsep}{os.environ['PATH']}", ran=folder / "ran")


@pytest.fixture(scope="module")
def site(tmp_path_factory, ghostscript):
    """The game at its table, and Ann, whose picture the site serves."""
    home = tmp_path_factory.mktemp("home")
    with (
        Server() as server,
        Display() as display,
        GameSession(display, home, PATH=ghostscript.path, **server.env) as game,
    ):
        Player(game).open_table()
        ann = server.world.add_account("ann@example.com")
        yield SimpleNamespace(server=server, game=game, ann=ann, names=itertools.count())


def show(game, address):
    """Makes the address the player's avatar, as a profile sync does, and shows it at seat 0."""
    game.run(f"quenvalor.update_local_params({{'avatar': {address!r}, 'language': 'en'}})")
    game.run("GameScreen.update_player_local_display(player_id=0)")


def on_the_site(site, picture):
    """Serves the picture as Ann's, at an address that this run has not shown before."""
    site.ann.picture = picture
    return f"{site.server.url}/media/{site.ann.id}/{next(site.names)}.png"


def refusals(game, address):
    return game.log().count(f"Could not show the avatar {address}:")


def wait_for_refusal(game, address):
    wait_for(lambda: refusals(game, address), f"the refusal of {address}")
    assert game.run("table().player0_img.source").endswith(DEFAULT)


def encoded(image, kind, **options):
    out = io.BytesIO()
    image.save(out, kind, **options)
    return out.getvalue()


def animated_gif():
    frames = [Image.new("RGB", (32, 32), colour) for colour in ("red", "blue")]
    return encoded(frames[0], "GIF", save_all=True, append_images=frames[1:])


def camera_pictures():
    """Four progressive pictures of ten scans each in one file, as some cameras write them."""
    frames = [Image.radial_gradient("L").convert("RGB").rotate(turn * 20) for turn in range(4)]
    return encoded(frames[0], "MPO", save_all=True, append_images=frames[1:], progressive=True)


def _segments(jpeg):
    """The segments of a JPEG after its start, each scan with its coded data."""
    at, segments = 2, []
    while jpeg[at + 1] != 0xD9:
        end = at + 2 + struct.unpack(">H", jpeg[at + 2 : at + 4])[0]
        if jpeg[at + 1] == 0xDA:
            while not (jpeg[end] == 0xFF and jpeg[end + 1] not in (0, *range(0xD0, 0xD8))):
                end += 1
        segments.append(jpeg[at:end])
        at = end
    return segments


@functools.cache
def jpeg_of_many_scans(count):
    """A progressive JPEG whose smallest scan comes again and again: each costs its decoder a pass
    over the whole picture."""
    picture = Image.radial_gradient("L").resize((2048, 2048)).convert("RGB")
    segments = _segments(encoded(picture, "JPEG", progressive=True))
    scans = [segment for segment in segments if segment[1] == 0xDA]
    again = min(scans, key=len) * (count - len(scans))
    return b"\xff\xd8" + b"".join(segments) + again + b"\xff\xd9"


def with_thumbnail(jpeg):
    """The JPEG with a small picture of its own in an APP1 segment after its start, as cameras keep
    a thumbnail in their Exif: a whole JPEG, with its scan and its end of image."""
    thumbnail = encoded(Image.new("RGB", (16, 16), "plum"), "JPEG")
    payload = b"Exif\x00\x00" + thumbnail
    return jpeg[:2] + b"\xff\xe1" + struct.pack(">H", 2 + len(payload)) + payload + jpeg[2:]


def _png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


@functools.cache
def ico_that_lies():
    """An icon whose directory says 256 by 256, holding a PNG of 13,300 by 13,300 pixels in half a
    megabyte, which would unpack to 676 MiB."""
    side = 13_300
    packer = zlib.compressobj(9)
    row = bytes(1 + 3 * side)
    rows = b"".join([packer.compress(row) for _ in range(side)] + [packer.flush()])
    head = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    png = b"".join(
        [b"\x89PNG\r\n\x1a\n", _png_chunk(b"IHDR", head), _png_chunk(b"IDAT", rows)]
        + [_png_chunk(b"IEND", b"")]
    )
    entry = struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(png), 22)
    return struct.pack("<HHH", 0, 1, 1) + entry + png


EPS = b"%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 16 16\nnewpath 0 0 moveto showpage\n%%EOF\n"

# Each picture that the game shows, and the size that it shows it at.
SHOWN_PICTURES = {
    "PNG": (lambda: encoded(Image.new("RGB", (64, 48), "plum"), "PNG"), [64, 48]),
    "PNG of 2048 by 2048": (lambda: encoded(Image.new("RGB", (2048, 2048)), "PNG"), [512, 512]),
    "progressive JPEG": (
        lambda: encoded(Image.new("RGB", (600, 300), "plum"), "JPEG", progressive=True),
        [512, 256],
    ),
    "progressive JPEG with restarts": (
        lambda: encoded(
            Image.radial_gradient("L"), "JPEG", progressive=True, restart_marker_blocks=4
        ),
        [256, 256],
    ),
    "JPEG of 32 scans": (lambda: jpeg_of_many_scans(32), [512, 512]),
    "camera's four pictures of 10 scans": (camera_pictures, [256, 256]),
    "WebP": (lambda: encoded(Image.new("RGB", (64, 64), "plum"), "WEBP"), [64, 64]),
}


@pytest.mark.parametrize("kind", SHOWN_PICTURES, ids=SHOWN_PICTURES)
def test_a_picture_of_the_formats_that_avatars_come_in_is_shown(site, kind):
    picture, size = SHOWN_PICTURES[kind]
    show(site.game, on_the_site(site, picture()))
    site.game.wait_until(SHOWN)
    assert site.game.run("list(table().player0_img.texture.size)") == size


def test_an_animated_gif_shows_its_first_frame(site):
    show(site.game, on_the_site(site, animated_gif()))
    site.game.wait_until(SHOWN)
    assert site.game.run("list(table().player0_img.texture.pixels[:4])") == [255, 0, 0, 255]


# Each picture that the game refuses, and what the log says of it.
REFUSED_PICTURES = {
    "EPS, which Ghostscript would draw": (lambda: EPS, "cannot identify"),
    "ICO whose directory lies": (ico_that_lies, "cannot identify"),
    "TIFF": (lambda: encoded(Image.new("RGB", (16, 16)), "TIFF"), "cannot identify"),
    "JPEG of 33 scans": (lambda: jpeg_of_many_scans(33), "the JPEG has 33 scans"),
    "JPEG of 33 scans after a thumbnail": (
        lambda: with_thumbnail(jpeg_of_many_scans(33)),
        "the JPEG has 33 scans",
    ),
    "JPEG of 33 scans before a camera's pictures": (
        lambda: jpeg_of_many_scans(33) + camera_pictures(),
        "the JPEG has 33 scans",
    ),
    "PNG of 2049 by 2048": (
        lambda: encoded(Image.new("1", (2049, 2048)), "PNG"),
        "the picture has 2049 by 2048 pixels",
    ),
    "no picture at all": (lambda: b"<html>Not found</html>", "cannot identify"),
}


@pytest.mark.parametrize("kind", REFUSED_PICTURES, ids=REFUSED_PICTURES)
def test_any_other_picture_is_refused_before_it_costs_anything(site, ghostscript, kind):
    picture, reason = REFUSED_PICTURES[kind]
    address = on_the_site(site, picture())
    before = site.game.memory(peak=True)
    show(site.game, address)
    wait_for_refusal(site.game, address)
    assert reason in site.game.log()
    assert site.game.memory(peak=True) - before < MEMORY_ALLOWED
    assert not ghostscript.ran.exists()


def test_an_address_is_fetched_once_a_run_however_often_it_is_shown(site):
    address = on_the_site(site, encoded(Image.new("RGB", (64, 64), "plum"), "PNG"))
    path = address.removeprefix(site.server.url)
    site.server.fail(HANG, path)
    for _ in range(5):
        show(site.game, address)
    wait_for(lambda: site.server.calls_to(path), "the avatar's request")
    site.server.recover()
    site.game.wait_until(SHOWN)
    texture = site.game.run("id(table().player0_img.texture)")
    for _ in range(2):
        show(site.game, address)
        site.game.frames(2)
    assert site.game.run("id(table().player0_img.texture)") == texture
    assert len(site.server.calls_to(path)) == 1


def test_a_refused_address_is_neither_fetched_nor_logged_again(site):
    address = on_the_site(site, encoded(Image.new("RGB", (16, 16)), "TIFF"))
    show(site.game, address)
    wait_for_refusal(site.game, address)
    show(site.game, on_the_site(site, encoded(Image.new("RGB", (16, 16)), "PNG")))
    site.game.wait_until(SHOWN)
    show(site.game, address)
    site.game.wait_until(f"table().player0_img.source.endswith({DEFAULT!r})")
    site.game.frames(2)
    assert len(site.server.calls_to(address.removeprefix(site.server.url))) == 1
    assert refusals(site.game, address) == 1


@pytest.mark.parametrize("elsewhere", ["another host", "another port"])
def test_an_address_over_plain_http_off_the_site_is_never_fetched(site, elsewhere):
    with Bystander() if elsewhere == "another host" else Hostile(refuse) as other:
        address = f"{other.url}/admin/reboot?confirm=yes"
        show(site.game, address)
        wait_for_refusal(site.game, address)
        show(site.game, address)
        site.game.frames(2)
        assert "neither https nor on the game's site" in site.game.log()
        assert refusals(site.game, address) == 1
        assert other.requests == []


def test_an_address_over_https_may_be_anywhere(site):
    with socket.create_server(("127.0.0.1", 0)) as listener:
        listener.settimeout(10)
        address = f"https://127.0.0.1:{listener.getsockname()[1]}/me.png"
        show(site.game, address)
        connection, _ = listener.accept()
        with connection:
            assert connection.recv(1) == b"\x16"  # The start of a TLS handshake.
    wait_for_refusal(site.game, address)
