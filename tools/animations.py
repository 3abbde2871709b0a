"""The splash logo and the two celebrations, as zip archives of frames.

Kivy plays them in an endless loop at four frames a second, and a celebration appears at whatever
frame its loop has reached. So every frame is a complete picture, and only the light moves.
"""

import io
import zipfile
from collections.abc import Callable
from pathlib import Path

from tools import emblems
from tools.canvas import Canvas, Sheet, radial, vertical
from tools.palette import (
    BRONZE,
    CRIMSON,
    GOLD,
    JADE,
    NAVY,
    PALE_GOLD,
    ROYAL,
    WHITE,
    WINE,
    darker,
    faded,
    lighter,
)
from tools.shapes import box, circle, oval, ring, rosette, star, symmetric
from tools.suits import SUITS

FRAMES = 4
SHEET = Sheet(400, 400, 2)
RAYS = 12
CONFETTI = (CRIMSON, "#3f86e8", "#35b58a", GOLD)


def draw_sparkles(canvas: Canvas, frame: int, radius: float) -> None:
    for index, (x, y) in enumerate(ring(7, radius, 20)):
        size = (3, 6, 9, 5)[(frame + index) % FRAMES]
        canvas.blurred(circle(x, y, size * 0.6), faded(GOLD, 0.8), 2)
        canvas.fill(star(x, y, size, 4, 0.28), WHITE)


def draw_burst(canvas: Canvas, frame: int) -> None:
    """Turning rays and outward-flying confetti, both back where they began after one loop."""
    canvas.fill(circle(0, 0, 62), radial(0, 0, 62, PALE_GOLD, faded(PALE_GOLD, 0)))
    glow = radial(0, 0, 84, PALE_GOLD, faded(GOLD, 0.8), faded(GOLD, 0))
    with canvas.at(turn=360 / RAYS * frame / FRAMES):
        for _ in canvas.around(RAYS):
            canvas.fill("M0 0 L-11 -84 H11 Z", glow)
    for index in canvas.around(18):
        flight = (frame + 3 * index) % FRAMES
        with canvas.at(0, -52 - 9 * flight - 3 * (index % 3), turn=50 * (index + flight)):
            canvas.fill(box(0, 0, 3.4, 6.4, 1), CONFETTI[index % len(CONFETTI)])


def draw_logo(canvas: Canvas, frame: int) -> None:
    """The four sevens in a fan, each rising in its turn."""
    # The splash screen's two labels overlap the top and bottom of this picture.
    with canvas.at(scale=0.72):
        canvas.inked(rosette(0, 0, 88, 32, 9), vertical(-97, 97, PALE_GOLD, GOLD), BRONZE, 1.5)
        canvas.inked(circle(0, 0, 86), radial(0, -25, 110, lighter(ROYAL, 0.1), NAVY), BRONZE, 1.5)
        canvas.stroke(circle(0, 0, 81), faded(GOLD, 0.7), 1)
        for index, suit in enumerate(SUITS):
            lift = 9 if index == frame else 0
            with canvas.at(0, 78, turn=18 * index - 27), canvas.at(0, -84 - lift, 0.42):
                emblems.draw_seven(canvas, suit)
        for index, (suit, x) in enumerate(zip(SUITS, (-27, -9, 9, 27), strict=True)):
            suit.draw(canvas, x, 58, 13, WHITE if index == frame else GOLD)
        draw_sparkles(canvas, frame, 91)


def draw_level_up(canvas: Canvas, frame: int) -> None:
    draw_burst(canvas, frame)
    with canvas.at(0, -5, (0.68, 0.72, 0.76, 0.72)[frame]):
        emblems.draw_star(canvas)
    for index, y in enumerate((42, 30)):
        colour = lighter(JADE, 0.55 if frame % 2 == index else 0.15)
        with canvas.at(0, y):
            canvas.inked(symmetric("M0 -9 L15 2 V9 L0 -1"), colour, darker(JADE, 0.5), 1.4)
    draw_sparkles(canvas, frame, 46)


def draw_title_up(canvas: Canvas, frame: int) -> None:
    draw_burst(canvas, frame)
    gilding = vertical(-22, 16, PALE_GOLD, GOLD, "#dd9c2c")
    for _ in canvas.both_sides():
        canvas.inked("M4 26 L20 22 L30 58 L19 53 L13 63 Z", CRIMSON, WINE, 1.2)
    canvas.inked(rosette(0, 0, 35, 20, 6), vertical(-40, 40, PALE_GOLD, GOLD), BRONZE, 1.3)
    canvas.inked(circle(0, 0, 32), radial(0, -10, 42, ROYAL, NAVY), BRONZE, 1.3)
    with canvas.at(0, 1, (0.92, 0.97, 1.02, 0.97)[frame]):
        crown = symmetric("M0 -20 Q3 -8 9 -3 Q16 -5 21 -13 L16 11 L0 11")
        canvas.inked(crown, gilding, BRONZE)
        canvas.inked(box(0, 13, 35, 6, 3), GOLD, BRONZE)
        canvas.fill(oval(0, 2, 3.2, 4.6), CRIMSON)
        for x, y in ((-21, -13), (0, -20), (21, -13)):
            canvas.fill(circle(x, y, 3), WHITE)
    draw_sparkles(canvas, frame, 48)


def save(path: Path, draw: Callable[[Canvas, int], None]) -> None:
    with zipfile.ZipFile(path, "w") as archive:
        for frame in range(FRAMES):
            png = io.BytesIO()
            SHEET.render(draw, frame).save(png, "PNG", optimize=True)
            # A bare ZipInfo carries a fixed date.
            archive.writestr(zipfile.ZipInfo(f"frame_{frame}.png"), png.getvalue())


def write(assets: Path) -> None:
    save(assets / "images" / "icon.zip", draw_logo)
    save(assets / "images" / "level_up.zip", draw_level_up)
    save(assets / "images" / "title_up.zip", draw_title_up)
