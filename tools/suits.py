"""The four suits. Each has its own shade, so that neighbours in a hand are told apart."""

from dataclasses import dataclass

import skia

from tools.canvas import Canvas, Colouring
from tools.palette import CRIMSON, INK
from tools.shapes import circle, symmetric, union


@dataclass(frozen=True)
class Suit:
    name: str
    digit: int
    colour: str
    # A hundred units tall, around the origin.
    pip: skia.Path

    def draw(
        self, canvas: Canvas, x: float, y: float, size: float, colouring: Colouring | None = None
    ) -> None:
        with canvas.at(x, y, size / 100):
            canvas.fill(self.pip, colouring or self.colour)


SPADE = Suit(
    "spade",
    1,
    INK,
    symmetric(
        "M0 -52 C12 -30 45 -14 45 11 C45 35 15 40 4 21 C5 34 10 43 19 50 L0 50",
    ),
)
HEART = Suit(
    "heart",
    2,
    CRIMSON,
    symmetric("M0 -25 C7 -54 47 -53 47 -19 C47 7 15 24 0 50"),
)
CLUB = Suit(
    "club",
    3,
    "#123c31",
    union(
        circle(0, -28, 22),
        circle(-27, 11, 22),
        circle(27, 11, 22),
        circle(0, 2, 11),
        symmetric("M0 0 L3 0 C3 28 8 42 18 50 L0 50"),
    ),
)
DIAMOND = Suit("diamond", 4, "#d8451a", symmetric("M0 -53 Q17 -23 41 0 Q17 23 0 53"))

SUITS = (SPADE, HEART, CLUB, DIAMOND)
