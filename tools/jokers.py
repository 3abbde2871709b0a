"""The two jokers: a red one in full colour under a sun, a black one in silver under a moon."""

from dataclasses import dataclass

from tools.canvas import Canvas, radial, vertical
from tools.palette import CRIMSON, GOLD, INK, JADE, PALE_GOLD, PAPER, STEEL, WHITE, WINE, lighter
from tools.shapes import Shape, box, circle, letter, oval, star, symmetric


@dataclass(frozen=True)
class Joker:
    name: str
    colour: str
    motley: str
    metal: str
    skin: str
    cheeks: str
    halo: str
    # Sun or moon: the jokers differ in shape as well as in colour.
    badge: Shape


MOON = "M3 -9.5 A10 10 0 1 0 9.5 3.5 A7.8 7.8 0 0 1 3 -9.5 Z"
JOKERS = (
    Joker("BJ", INK, "#7f8ba3", STEEL, "#f6f4f2", "#b4bccd", "#dde3ee", MOON),
    Joker("RJ", CRIMSON, JADE, GOLD, "#fbdcbd", "#f08a7c", PALE_GOLD, star(0, 0, 11, 8, 0.6)),
)

SIDE_HORN = "M2 0 C2 -24 26 -36 35 -10 C27 -18 18 -14 18 0 Z"
MIDDLE_HORN = "M-11 0 C-15 -22 -6 -38 11 -40 C3 -30 11 -18 11 0 Z"
BELLS = ((-35, -7), (13, -40), (35, -7))


def draw_cap(canvas: Canvas, sides: str, middle: str, metal: str, ink: str) -> None:
    canvas.inked(MIDDLE_HORN, middle, ink, 1.2)
    for _ in canvas.both_sides():
        canvas.inked(SIDE_HORN, sides, ink, 1.2)
    for x, y in BELLS:
        canvas.inked(circle(x, y, 4.2), metal, ink, 1.2)
    canvas.inked(symmetric("M0 -5 Q10 -5 19 -2 L19 5 Q10 2 0 2"), metal, ink, 1.2)


def draw_tunic(canvas: Canvas, joker: Joker) -> None:
    tunic = symmetric("M0 14 C16 14 29 20 30 36 C30 56 14 68 0 74")
    canvas.fill(tunic, joker.colour)
    with canvas.inside(tunic):
        for row in range(4):
            for column in range(-2, 3):
                with canvas.at(14 * column, 14 + 20 * row):
                    canvas.fill("M0 -10 L7 0 L0 10 L-7 0 Z", joker.metal)
    canvas.stroke(tunic, INK, 1.3)
    for turn, colour in ((62, joker.motley), (31, WHITE), (0, joker.motley)):
        for _ in canvas.both_sides():
            with canvas.at(0, 10, turn=turn):
                canvas.inked(symmetric("M0 0 C10 6 11 18 0 29"), colour, width=1.2)
                canvas.inked(circle(0, 31, 3.2), joker.metal)


def draw_face(canvas: Canvas, joker: Joker) -> None:
    for _ in canvas.both_sides():
        canvas.inked(oval(17.5, -5, 3.5, 5), joker.skin, width=1.2)
    canvas.inked(symmetric("M0 -22 L17 -22 C20 2 12 16 0 18"), joker.skin, width=1.2)
    for _ in canvas.both_sides():
        canvas.fill(circle(11, 1, 3.6), joker.cheeks)
        canvas.stroke("M4 -7 Q7.5 -12 11.5 -7", INK, 1.9)
    grin = symmetric("M0 5 Q5 5 9 3 Q7 13 0 13")
    canvas.fill(grin, WINE if joker.colour == CRIMSON else INK)
    with canvas.inside(grin):
        canvas.fill(oval(0, 4, 9, 3.8), WHITE)
    canvas.stroke(grin, INK, 1)
    canvas.fill(circle(0, -1.5, 3.1), joker.colour)


def draw(canvas: Canvas, joker: Joker) -> None:
    with canvas.at(13, -1):
        canvas.fill(star(0, -14, 47, 16, 0.84), radial(0, -14, 47, PAPER, joker.halo))
        draw_tunic(canvas, joker)
        with canvas.at(turn=-5):
            draw_face(canvas, joker)
            with canvas.at(0, -21):
                draw_cap(canvas, joker.colour, joker.motley, joker.metal, INK)
    canvas.fill("M-64 -90 A9 9 0 0 1 -55 -99 H-35 V44 L-49.5 34 L-64 44 Z", joker.colour)
    for index, character in enumerate("JOKER"):
        canvas.fill(letter(character, -49.5, -59 + 19.5 * index, 15), WHITE)
        canvas.fill(letter(character, -25 + 13.5 * index, -84, 14), joker.colour)
    with canvas.at(-49.5, -84):
        canvas.fill(joker.badge, lighter(joker.metal, 0.4))
    for y in (-83, 83):
        with canvas.at(48.5, y):
            canvas.fill(joker.badge, joker.colour)


def draw_icon(canvas: Canvas, joker: Joker) -> None:
    tile = vertical(-30, 30, lighter(joker.colour, 0.12), joker.colour)
    canvas.inked(box(0, 0, 61, 61, 12), tile, joker.metal, 2.5)
    with canvas.at(0, 14, 0.7):
        draw_cap(canvas, WHITE, joker.metal, joker.metal, joker.colour)
