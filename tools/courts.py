"""The twelve court figures: double-headed, each house in its own colours."""

from collections.abc import Callable
from dataclasses import dataclass

from tools import regalia
from tools.canvas import Canvas, radial, vertical
from tools.palette import (
    BRONZE,
    CRIMSON,
    GOLD,
    INK,
    JADE,
    NAVY,
    PALE_GOLD,
    PAPER,
    PLUM,
    ROYAL,
    WHITE,
    WINE,
    darker,
    faded,
    lighter,
)
from tools.shapes import box, circle, oval, rosette, star, symmetric, union
from tools.suits import Suit

PANEL = box(0, 0, 70, 180, 7)
UPPER_HALF = "M-40 9 L40 -9 V-95 H-40 Z"
SASH = "M-40 9 L40 -9"
ROBE = symmetric("M0 -39 L9 -39 C16 -33 34 -35 38 -18 L38 12 L0 12")
FACE = symmetric("M0 -68 C9 -68 12.5 -62 12.5 -54 C12.5 -44 7 -37.5 0 -37.5")
SKIN = "#fbdcbd"


@dataclass(frozen=True)
class House:
    robe: str
    lining: str
    backdrop: str
    direction: int


@dataclass(frozen=True)
class Figure:
    hair: str
    holds: Callable[[Canvas], None]


HOUSES = {
    "spade": House(ROYAL, CRIMSON, "#cfdff5", 1),
    "heart": House(CRIMSON, NAVY, "#fad7d2", -1),
    "club": House(JADE, WINE, "#d3ead6", -1),
    "diamond": House("#e06a1f", PLUM, "#fde6b8", 1),
}
FIGURES = {
    ("K", "spade"): Figure("#e9edf3", regalia.sword),
    ("K", "heart"): Figure("#9a5424", regalia.sword),
    ("K", "club"): Figure("#4a3f4f", regalia.sceptre),
    ("K", "diamond"): Figure("#f2e6cf", regalia.halberd),
    ("Q", "spade"): Figure("#38334f", regalia.sceptre),
    ("Q", "heart"): Figure("#eebb55", regalia.rose),
    ("Q", "club"): Figure("#b5502a", regalia.lily),
    ("Q", "diamond"): Figure("#69402b", regalia.fan),
    ("J", "spade"): Figure("#e2ac4b", regalia.halberd),
    ("J", "heart"): Figure("#5d3a29", regalia.rose),
    ("J", "club"): Figure("#c98a3d", regalia.pennant),
    ("J", "diamond"): Figure("#3d3448", regalia.sword),
}


def draw_robe(canvas: Canvas, house: House) -> None:
    canvas.inked(ROBE, vertical(-38, 5, lighter(house.robe, 0.12), darker(house.robe)))
    with canvas.inside(ROBE):
        for _ in canvas.both_sides():
            for x, y in ((22, -15), (31, -20), (31, -8), (22, -3)):
                canvas.fill(star(x, y, 3.4, 4, 0.45), GOLD)
    canvas.inked(symmetric("M0 -36 L15 -36 L11 12 L0 12"), GOLD)
    canvas.inked(symmetric("M0 -36 L10.5 -36 L7 12 L0 12"), house.lining)


def draw_face(canvas: Canvas, brows: str) -> None:
    canvas.inked(FACE, SKIN)
    with canvas.at(1.2, 0):
        for _ in canvas.both_sides():
            canvas.blurred(circle(7.3, -47.5, 2.6), "#f08a7caa", 1)
            canvas.fill(oval(5.2, -53, 2.9, 1.8), WHITE)
            canvas.stroke("M2.3 -53.4 Q5.2 -56 8.4 -53.2", INK, 1.1)
            canvas.stroke("M2.6 -57.4 Q5.6 -59.2 8.6 -57.2", darker(brows, 0.4), 1.1)
        for x in (-4.7, 5.7):
            canvas.fill(circle(x, -53, 1.65), INK)
        canvas.stroke("M0.6 -52 L2 -47.6 L-0.4 -47", "#b9765a", 0.9)


def draw_king(canvas: Canvas, house: House, hair: str) -> None:
    ermine = "M0 -24 L7 -40 C16 -38 28 -37 33 -28 C26 -20 12 -19 0 -24 Z"
    for _ in canvas.both_sides():
        canvas.inked(ermine, WHITE)
        for x, y in ((13, -26), (20, -31), (25, -27)):
            canvas.fill(oval(x, y, 1, 1.9), INK)
        canvas.inked(union("M0 -66 H14 Q18 -54 17 -44 H0 Z", circle(15.5, -42, 4.6)), hair)
        canvas.stroke("M15 -56 V-46 A3 3 0 0 0 17 -41", darker(hair, 0.4), 0.8)
    draw_face(canvas, hair)
    with canvas.at(0.6, 0):
        beard = "M0 -44 C6 -45 10 -45 12.4 -51 C15 -38 9 -27 0 -21"
        canvas.inked(symmetric(beard), hair)
        canvas.fill(oval(0.4, -41.2, 2.8, 1.5), CRIMSON)
        for _ in canvas.both_sides():
            canvas.stroke("M3 -37 Q4 -32 2 -27 M7.5 -39 Q8 -35 6 -31", darker(hair, 0.35), 0.8)
            canvas.inked("M0 -45.5 C4 -47.5 7 -42.5 11 -44 C9 -39 2 -41 0 -43 Z", hair, width=0.8)
    regalia.crown(canvas, house.lining)


def draw_queen(canvas: Canvas, house: House, hair: str) -> None:
    tresses = "M0 -73 C17 -73 19 -59 18 -51 C18 -45 24 -42 22 -35 C25 -28 18 -23 13 -27 L0 -34"
    canvas.inked(symmetric(tresses), hair)
    for _ in canvas.both_sides():
        canvas.stroke("M15 -52 C14 -44 20 -41 18 -35 Q20 -30 16 -29", lighter(hair, 0.35), 0.9)
    neckline = symmetric("M0 -42 L4.5 -42 C4 -35 7 -33 13 -31 C12 -23 6 -19 0 -18")
    canvas.stroke("M-14 -30 C-13 -22 -6 -17 0 -16 C6 -17 13 -22 14 -30", INK, 6)
    canvas.stroke("M-14 -30 C-13 -22 -6 -17 0 -16 C6 -17 13 -22 14 -30", WHITE, 4)
    canvas.inked(neckline, SKIN)
    canvas.stroke("M-6 -33 Q0 -24 6 -33", BRONZE, 1.3)
    canvas.inked(circle(0, -26.5, 2.3), house.robe, BRONZE)
    draw_face(canvas, hair)
    canvas.fill("M-2.4 -43 Q0 -45 1.2 -43.9 Q2.4 -45 4.8 -43 Q1.2 -39 -2.4 -43 Z", CRIMSON)
    for _ in canvas.both_sides():
        canvas.inked("M0 -66 C3 -61 10 -60 12.8 -52 C18 -63 12 -73 0 -72 Z", hair)
        canvas.inked(circle(13, -45, 1.9), PALE_GOLD, width=0.7)
    regalia.tiara(canvas, house.robe)


def draw_jack(canvas: Canvas, house: House, hair: str) -> None:
    for y in (-24, -16):
        canvas.stroke(f"M-6 {y} L0 {y + 4} L6 {y}", GOLD, 1.7)
    for _ in canvas.both_sides():
        canvas.inked("M16 -35 C26 -38 37 -32 38 -19 C29 -26 22 -26 15 -25 Z", house.lining)
        canvas.stroke("M22 -33 L21 -28 M28 -32 L27 -27 M33 -28 L32 -25", GOLD, 1.6)
    canvas.inked(symmetric("M0 -68 H13 C18 -60 16 -52 19 -45 C19 -39 10 -39 0 -41"), hair)
    canvas.inked(box(0, -37, 10, 10), SKIN)
    for _ in canvas.both_sides():
        canvas.inked("M0 -33 L6 -39 L16 -35 L9 -26 Z", WHITE)
    draw_face(canvas, hair)
    canvas.stroke("M-2.4 -43.4 Q1.2 -40.6 4.8 -43.6", WINE, 1.2)
    canvas.inked("M-13 -53 C-16 -70 14 -72 13 -54 Q11 -61 7 -63 Q-2 -58 -9 -61 Z", hair)
    regalia.plumed_cap(canvas, house.robe)


SITTERS = {"K": draw_king, "Q": draw_queen, "J": draw_jack}


def draw_half(canvas: Canvas, rank: str, suit: Suit) -> None:
    house, figure = HOUSES[suit.name], FIGURES[rank, suit.name]
    canvas.fill(PANEL, radial(0, -55, 48, PAPER, house.backdrop))
    canvas.inked(rosette(-2, -58, 23, 16, 4.8), faded(WHITE, 0.55), faded(GOLD, 0.7), 1)
    with canvas.at(-2, 0):
        draw_robe(canvas, house)
        SITTERS[rank](canvas, house, figure.hair)
    with canvas.at(25, -20):
        figure.holds(canvas)
        canvas.inked("M-5 3 H5 L7 16 H-7 Z", house.lining)
        canvas.inked(box(0, 4, 11, 3.5, 1.5), WHITE, width=0.8)
        canvas.inked(box(0, -1.5, 9, 8.5, 3.5), SKIN, width=0.9)
        canvas.stroke("M-4 -3 H0 M-4 -0.4 H0", "#b9765a", 0.7)


def draw(canvas: Canvas, rank: str, suit: Suit) -> None:
    with canvas.inside(PANEL), canvas.facing(HOUSES[suit.name].direction):
        for _ in canvas.around(2):
            with canvas.inside(UPPER_HALF):
                draw_half(canvas, rank, suit)
        for colour, width in ((INK, 10), (GOLD, 8), (suit.colour, 3)):
            canvas.stroke(SASH, colour, width)
    canvas.inked(circle(0, 0, 10.5), GOLD)
    canvas.fill(circle(0, 0, 8.2), PAPER)
    suit.draw(canvas, 0, 0, 11.5)
    canvas.stroke(PANEL, "#c2923a", 1.8)
