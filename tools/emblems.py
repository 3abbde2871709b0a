"""The small pictures: the application's icon, the level star, the belts and the password eyes."""

from pathlib import Path

from tools import cards
from tools.canvas import Canvas, Sheet, radial, vertical
from tools.palette import (
    BRONZE,
    GOLD,
    INK,
    IVORY,
    NAVY,
    PALE_GOLD,
    PAPER,
    ROYAL,
    WHITE,
    darker,
    faded,
    lighter,
)
from tools.shapes import box, circle, letter, oval, ring, star, symmetric
from tools.suits import HEART, SPADE, Suit

# One for each title, lowest first.
BELTS = ("#f4f1e8", "#f5cf3a", "#f08a2c", "#36a060", "#2f72d0", "#8548b8", "#d22c38", "#2b2b38")


def draw_seven(canvas: Canvas, suit: Suit) -> None:
    """The calling card, simplified so that it reads at the size of an icon."""
    canvas.blurred(box(0, 3, 130, 190, 14), "#00000070", 6)
    canvas.inked(box(0, 0, 130, 190, 14), vertical(-95, 95, WHITE, PAPER, IVORY), cards.EDGE, 2)
    canvas.fill(letter("7", -39, -60, 46), suit.colour)
    suit.draw(canvas, 4, 18, 88)


def draw_icon(canvas: Canvas) -> None:
    canvas.fill(box(0, 0, 96, 96, 21), radial(0, -20, 75, lighter(ROYAL, 0.1), NAVY))
    canvas.stroke(box(0, 0, 89, 89, 17.5), vertical(-45, 45, PALE_GOLD, GOLD, BRONZE), 2)
    for x, turn, suit in ((-12, -14, HEART), (12, 12, SPADE)):
        with canvas.at(x, 1, 0.31, turn):
            draw_seven(canvas, suit)


def draw_star(canvas: Canvas) -> None:
    """A faceted gold star of radius 46."""
    canvas.stroke(star(0, 0, 44), darker(BRONZE), 6)
    canvas.inked(star(0, 0, 44), vertical(-44, 36, "#ffe27a", "#f5b52e"), GOLD, 1.5)
    notches = ring(5, 44 * 0.48, 36)
    for (x, y), (notch_x, notch_y) in zip(ring(5, 44), notches, strict=True):
        canvas.fill(f"M0 0 L{x:.2f} {y:.2f} L{notch_x:.2f} {notch_y:.2f} Z", "#c9740f66")


def draw_level_star(canvas: Canvas) -> None:
    with canvas.at(0, 4):
        draw_star(canvas)


def draw_belt(canvas: Canvas, colour: str, stripes: int) -> None:
    edge = darker(colour, 0.65)
    cloth = vertical(-22, 0, lighter(colour, 0.2), colour, darker(colour, 0.15))
    canvas.inked(symmetric("M0 -19 Q26 -19 46 -25 Q49 -17 46 -9 Q26 -3 0 -3"), cloth, edge, 2)
    for _ in canvas.both_sides():
        canvas.stroke("M12 -11.5 Q28 -12.5 42 -16", faded(edge, 0.35), 1.4)
        with canvas.at(2, -10, turn=-38):
            canvas.inked(box(0, 21, 14, 42, 2), colour, edge, 2)
            for stripe in range(stripes):
                canvas.fill(box(0, 36 - 6 * stripe, 12, 3), GOLD)
    canvas.inked(box(0, -11, 19, 22, 6), cloth, edge, 2)
    canvas.stroke("M-8 -17 Q2 -13 7 -3", edge, 1.6)


def draw_eye(canvas: Canvas, is_open: bool) -> None:
    # The pale disc keeps the eye readable on every theme.
    canvas.inked(circle(0, 0, 45), PAPER, cards.EDGE, 3)
    if is_open:
        canvas.inked("M-32 0 Q0 -36 32 0 Q0 36 -32 0 Z", WHITE, INK, 6)
        canvas.fill(circle(0, 0, 12), ROYAL)
        canvas.fill(circle(0, 0, 6), INK)
        canvas.fill(oval(4, -4, 3, 3), WHITE)
    else:
        for _ in canvas.both_sides():
            canvas.stroke("M0 8 Q17 8 31 -8 M8 8 L11 20 M22 1 L30 11", INK, 6)


def write(assets: Path) -> None:
    images, small = assets / "images", Sheet(64, 64, 0.64)
    Sheet(256, 256, 2.56).save(images / "icon.png", draw_icon)
    Sheet(100, 100).save(images / "level_star.png", draw_level_star)
    small.save(images / "eye_open.png", draw_eye, True)
    small.save(images / "eye_closed.png", draw_eye, False)
    for level, colour in enumerate(BELTS, start=1):
        stripes = max(0, level - 5)
        Sheet(150, 90, 1.5).save(images / f"title_belt_{level}.png", draw_belt, colour, stripes)
