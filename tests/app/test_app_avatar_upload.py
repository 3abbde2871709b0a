"""The player's own picture, picked by real clicks in the avatar picker's list, walked from the
game's pictures to ~/Pictures as a player walks it: the preview, the dashboard and the seat show it
as the game decodes an avatar of the server, and a file that does not decode is refused there,
with the pictures before left as they were and nothing sent."""

import io
from pathlib import Path
from types import SimpleNamespace

import pytest
from PIL import Image

from support.account import Player
from support.driver import Display, GameSession, wait_for
from support.server import PASSWORD, Server

EMAIL = "ann@example.com"
UPLOADS = "/api/me/avatar/"
REFUSAL = "This file cannot be used: an avatar is a PNG, JPEG, GIF or WebP picture"
# The colours of the camera's four pictures, the first of which shows.
COLOURS = ["plum", "teal", "orange", "navy"]

# Runs once in the game's window, beside support.account's helpers.
HELPERS = '''
import os
from kivy.base import EventLoop
from kivy.input.postproc.doubletap import InputPostprocDoubleTap

picker = lambda: top()

def rows():
    return [n for n in picker().fc.layout.ids.treeview.iterate_all_nodes() if hasattr(n, "path")]

def row(name):
    """The row of the picker's list that shows this name."""
    return next(r for r in rows() if r.ids.filename.text == name)

def listed():
    """Whether the list shows the folder that the chooser stands in, whole."""
    chooser = picker().fc
    shown = [r.path for r in rows() if r.path != "../"]
    return getattr(chooser, "_gitems_gen", None) is None and bool(shown) and all(
        os.path.dirname(path) == chooser.path for path in shown)

def offset(name):
    """How far the row lies below the list's view (> 0), above it (< 0), or 0 within it."""
    view = picker().fc.layout.ids.scrollview
    low, high = view.to_window(*view.pos)[1], view.to_window(view.x, view.top)[1]
    place = row(name)
    bottom, top_ = place.to_window(*place.pos)[1], place.to_window(place.x, place.top)[1]
    return low - bottom if bottom < low else high - top_ if top_ > high else 0

def apart():
    """Whether a click now is a tap of its own, not the second of a double tap."""
    [taps] = [m for m in EventLoop.postproc_modules if isinstance(m, InputPostprocDoubleTap)]
    return not any(kind == "end" for kind, _ in taps.touches.values())

dashboard_image = lambda: next(w for w in popups()[-1].walk() if type(w).__name__ == "AsyncImage")

def look(image):
    """What the image shows, once it has settled: a picture of the game's loaded, or a decoded one
    in place of the default that shows while a web address is fetched."""
    if image.source and (getattr(image, "avatar_address", "") or not image._coreimage.loaded):
        return None
    return [image.source, list(image.texture.size), hash(bytes(image.texture.pixels))]

looks = lambda: [look(dashboard_image()), look(table().player0_img)]
'''


def encoded(image, kind, **options):
    out = io.BytesIO()
    image.save(out, kind, **options)
    return out.getvalue()


def camera_file():
    """Four progressive pictures of 640 by 480 and ten scans each, written one after the other as a
    camera writes them: the first names the others in an index in its APP2 segment."""
    frames = [Image.new("RGB", (640, 480), colour) for colour in COLOURS]
    data = encoded(frames[0], "MPO", save_all=True, append_images=frames[1:], progressive=True)
    pictures = data.split(b"\xff\xd9\xff\xd8")
    assert [picture.count(b"\xff\xda") for picture in pictures] == [10] * 4
    return data


def many_scans(count):
    """A progressive JPEG whose last scan comes again, to `count` scans."""
    data = encoded(Image.new("RGB", (64, 64), "teal"), "JPEG", progressive=True)
    last = data.rindex(b"\xff\xda")
    again = data[last:-2] * (count - data.count(b"\xff\xda"))
    return data[:-2] + again + b"\xff\xd9"


def cut_in_its_scans(jpeg):
    """The JPEG's start, to halfway through its first picture's scans."""
    return jpeg[: (jpeg.index(b"\xff\xda") + jpeg.index(b"\xff\xd9")) // 2]


# Files that no picture can be made of, each with the name that the list shows.
DAMAGED = {
    "JPEG cut within its scans": ("cut.jpg", lambda: cut_in_its_scans(camera_file())),
    "web page named .png": ("page.png", lambda: b"<html><body>Not found</body></html>"),
    "JPEG of 33 scans": ("scans.jpg", lambda: many_scans(33)),
}


@pytest.fixture(scope="module")
def home(tmp_path_factory):
    home = tmp_path_factory.mktemp("home")
    pictures = home / "Pictures"
    pictures.mkdir()
    (pictures / "camera.jpg").write_bytes(camera_file())
    for name, made in DAMAGED.values():
        (pictures / name).write_bytes(made())
    return home


@pytest.fixture(scope="module")
def site(home):
    """The game at its table, logged in as Ann."""
    with (
        Server() as server,
        Display() as display,
        GameSession(display, home, **server.env) as game,
    ):
        ann = server.world.add_account(EMAIL)
        player = Player(game)
        player.open_table()
        player.run(HELPERS)
        player.log_in_through_form(EMAIL, PASSWORD)
        yield SimpleNamespace(server=server, game=game, player=player, ann=ann, home=home)


def open_picker(player):
    player.run("[popup.dismiss() for popup in popups()]")
    player.open_dashboard()
    player.press_text("Upload Avatar")
    player.wait("type(top()).__name__ == 'AvatarPicker' and listed()")


def click_row(player, name, times=1):
    """Scrolls the list with the wheel until the row is in view, and clicks it."""
    game = player.game
    while distance := game.run(f"offset({name!r})"):
        game.point_at("picker().fc.layout.ids.scrollview")
        # Wheel down, button 5, shows the rows below.
        game.display.xdotool("click", 5 if distance > 0 else 4)
        wait_for(lambda: game.run(f"offset({name!r})") != distance, f"the list to scroll to {name}")
    player.wait("apart()")
    game.frames(3)
    game.click(f"row({name!r})", times=times)


def walk_to(player, folder):
    """Clicks through the list from where it stands: up by "../", then down, folder by folder."""
    while (here := Path(player.run("picker().fc.path"))) != folder:
        step = folder.relative_to(here).parts[0] if here in folder.parents else "../"
        click_row(player, step)
        player.wait(f"picker().fc.path != {str(here)!r} and listed()")


def pick(player, folder, name):
    walk_to(player, folder)
    click_row(player, name)
    player.wait(f"picker().selected_path == {str(folder / name)!r}")


def test_a_cameras_picture_shows_in_the_preview_and_after_its_upload(site):
    player, pictures = site.player, site.home / "Pictures"
    open_picker(player)
    pick(player, pictures, "camera.jpg")
    assert player.run(
        "[picker().preview_source, bool(picker().preview_img.source), picker().preview_img.opacity,"
        " list(picker().preview_img.texture.size), picker().info_text.splitlines()[-1]]"
    ) == [str(pictures / "camera.jpg"), False, 1, [512, 384], "640x480 px"]

    player.press("picker().btn_use")
    player.wait("table().message_label.text == 'Avatar uploaded successfully.'")
    assert Image.open(io.BytesIO(site.ann.picture)).size == (640, 480)
    shown = player.run(
        "[[w.source, list(w.texture.size), list(w.texture.pixels[:3])]"
        " for w in (dashboard_image(), table().player0_img)]"
    )
    plum = list(Image.new("RGB", (1, 1), "plum").getpixel((0, 0)))
    for source, size, pixel in shown:
        assert (source, size) == ("", [512, 384])
        assert max(abs(a - b) for a, b in zip(pixel, plum, strict=True)) < 8
    assert "Error loading" not in site.game.log()


@pytest.mark.parametrize("kind", DAMAGED, ids=DAMAGED)
def test_a_file_that_does_not_decode_is_refused_and_the_pictures_before_stay(site, kind):
    player, pictures = site.player, site.home / "Pictures"
    name, _ = DAMAGED[kind]
    uploads = len(site.server.calls_to(UPLOADS))
    open_picker(player)
    before = player.wait("None not in looks() and looks()")
    pick(player, pictures, "camera.jpg")
    player.run("camera = picker().preview_img.texture")

    click_row(player, name)
    player.wait(f"{REFUSAL!r} in picker().info_text")
    assert player.run(
        "[camera is not None, picker().preview_img.texture is camera, picker().preview_img.opacity,"
        " picker().btn_use.disabled]"
    ) == [True, True, 0.25, True]
    player.press("picker().btn_use")
    click_row(player, name, times=2)
    # As the choice of a file that has changed since its preview reaches the dashboard.
    player.run(f"picker().dispatch('on_choose', {str(pictures / name)!r})")
    player.game.frames(5)
    assert player.run(f"type(top()).__name__ == 'AvatarPicker' and {REFUSAL!r} in top().info_text")
    assert len(site.server.calls_to(UPLOADS)) == uploads
    assert player.run("looks()") == before
