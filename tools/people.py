"""The avatars that are people: a complexion, a head of hair, a shirt and a few things worn."""

from collections.abc import Callable
from dataclasses import dataclass

from tools import portrait
from tools.canvas import Canvas
from tools.palette import CRIMSON, GOLD, JADE, NAVY, PLUM, ROYAL, WHITE, darker, lighter
from tools.portrait import DARK, PINK, SHOULDERS, lines, marked, pair, patch, spots
from tools.shapes import Shape, box, circle, oval, rosette, star, symmetric, union

FAIR, WARM, TAN, BROWN, DEEP = "#fde0c8", "#f6cda2", "#e0a877", "#b97c52", "#93603f"
BLACK, CHESTNUT, GINGER, BLOND, SILVER = "#3a3244", "#77492f", "#d4692c", "#f0c560", "#e3e6ee"
TEAL, CORAL, MUSTARD = "#2a9fb0", "#f2735f", "#eeb02e"

FACE = symmetric("M0 -25 C15 -25 23 -15 23 0 C23 16 13 25 0 25")


@dataclass(frozen=True)
class Haircut:
    behind: Shape
    fringe: Shape


PARTED = "M-24 2 C-32 -40 32 -40 24 2 C20 -6 14 -10 9 -18 C0 -10 -14 -12 -20 -8 Z"
CURTAINS = symmetric("M0 -30 C20 -30 27 -14 24 4 C19 -8 7 -9 0 -20")
STRAIGHT = symmetric("M0 -30 C18 -30 26 -18 24 0 L19 -10 Q10 -12 0 -11.5")
HAIRLINE = symmetric("M0 -30 C18 -30 26 -18 23 -1 L19 -8 Q19 -17 12 -17 L0 -17")
SPIKES = (
    "M-23 0 L-28 -17 L-22 -18 L-24 -30 L-14 -28 L-10 -38 L-2 -31 L7 -39 L11 -30 L22 -32 L21 -21 "
    "L28 -17 L23 0 L18 -13 L11 -10 L7 -16 L-2 -11 L-6 -17 L-14 -11 L-18 -14 Z"
)
RINGLETS = union(*(circle(x, -22 + x * x / 45, 7.5) for x in (-20, -11, 0, 11, 20)))

SHORT = Haircut("", PARTED)
CROPPED = Haircut("", HAIRLINE)
SPIKY = Haircut("", SPIKES)
BALD = Haircut(union(circle(-21, -8, 7), circle(21, -8, 7)), "")
BOB = Haircut(symmetric("M0 -31 C26 -31 32 -8 31 14 Q30 25 16 24 L0 24"), STRAIGHT)
LONG = Haircut(symmetric("M0 -31 C30 -31 28 0 32 16 Q37 38 18 40 L0 40"), CURTAINS)
WAVY = Haircut(union(rosette(0, 0, 25, 10, 9), circle(-25, 23, 10), circle(25, 23, 10)), PARTED)
CURLY = Haircut(rosette(0, -10, 26, 14, 8), RINGLETS)
BUN = Haircut(circle(0, -33, 10), CURTAINS)
TWO_BUNS = Haircut(union(circle(-22, -25, 10), circle(22, -25, 10)), STRAIGHT)
PLAITS = Haircut(
    union(*(circle(x, y, 6) for x in (-26, 26) for y in (8, 16, 24, 32))),
    CURTAINS,
)
PONYTAIL = Haircut("M10 -27 C30 -44 44 -16 36 4 Q34 14 39 20 C22 18 26 -4 20 -14 Z", PARTED)


def glasses(canvas: Canvas, _: "Person") -> None:
    spots(canvas, circle(10, 2, 7.6), "#ffffff38")
    lines(canvas, circle(10, 2, 7.6), width=1.7)
    lines(canvas, "M0 0.5 L2.5 1 M17.6 1 L23 -1")


def moustache(canvas: Canvas, person: "Person") -> None:
    pair(canvas, "M0 10.5 C5 8 8 13 13 11 C11 17 3 16 0 13.5 Z", person.hair)


def beard(canvas: Canvas, person: "Person") -> None:
    patch(canvas, symmetric("M0 10 C8 7 17 16 23 3 C25 24 12 33 0 34"), person.hair)
    canvas.fill(oval(0, 16.5, 7.5, 4.8), person.skin)
    portrait.smile(canvas, 15, 4.5)


def freckles(canvas: Canvas, person: "Person") -> None:
    for x, y in ((11, 9), (15, 8), (14, 11.5)):
        spots(canvas, circle(x, y, 0.9), darker(GINGER))


def earrings(canvas: Canvas, _: "Person") -> None:
    lines(canvas, circle(24, 12, 4), GOLD, 2)


def flower(canvas: Canvas, _: "Person") -> None:
    patch(canvas, rosette(19, -19, 5, 5, 4), PINK)
    canvas.fill(circle(19, -19, 2.6), GOLD)


def ribbon(canvas: Canvas, person: "Person") -> None:
    with canvas.at(-15, -25, turn=-28):
        pair(canvas, "M0 0 L11 -6 Q14 0 11 6 Z", person.shirt)
        patch(canvas, circle(0, 0, 3), person.shirt)


def bow_tie(canvas: Canvas, _: "Person") -> None:
    pair(canvas, "M0 35 L10 30 V40 Z", CRIMSON)
    patch(canvas, circle(0, 35, 2.5), CRIMSON)


def scarf(canvas: Canvas, _: "Person") -> None:
    patch(canvas, box(11, 42, 10, 20, 2), CRIMSON)
    patch(canvas, symmetric("M0 27 Q10 27 17 22 Q21 27 18 32 Q9 37 0 37"), CRIMSON)


def headphones(canvas: Canvas, person: "Person") -> None:
    canvas.stroke("M-27 0 C-31 -44 31 -44 27 0", WHITE, 4)
    pair(canvas, box(26, 3, 9, 18, 4.5), person.shirt)


def cap(canvas: Canvas, person: "Person") -> None:
    patch(canvas, symmetric("M0 -37 C17 -37 25 -28 25 -13 L0 -13"), person.shirt)
    patch(canvas, symmetric("M0 -19 Q20 -19 29 -9 Q14 -13 0 -11"), darker(person.shirt))
    canvas.fill(star(0, -27, 5.5), WHITE)


def bobble_hat(canvas: Canvas, person: "Person") -> None:
    patch(canvas, symmetric("M0 -37 C16 -37 24 -28 24 -15 L0 -15"), person.shirt)
    patch(canvas, rosette(0, -39, 3.5, 7, 2.4), WHITE)
    patch(canvas, box(0, -16, 52, 10, 4), lighter(person.shirt, 0.6))


def beret(canvas: Canvas, _: "Person") -> None:
    with canvas.at(-3, -26, turn=-12):
        patch(canvas, union(oval(0, 0, 28, 10.5), box(0, -11, 3, 7, 1.5)), CRIMSON)


def straw_hat(canvas: Canvas, person: "Person") -> None:
    straw = "#f3d58a"
    patch(canvas, oval(0, -19, 39, 7.5), straw)
    with marked(canvas, symmetric("M0 -40 C14 -40 20 -34 21 -21 Q10 -18 0 -18"), straw):
        canvas.fill(box(0, -21, 44, 9), person.shirt)


def chef_hat(canvas: Canvas, _: "Person") -> None:
    patch(canvas, union(circle(-17, -30, 10), circle(0, -34, 11), circle(17, -30, 10)), WHITE)
    patch(canvas, box(0, -20, 42, 10, 2), WHITE)


@dataclass(frozen=True)
class Person:
    skin: str
    haircut: Haircut
    hair: str
    shirt: str
    wears: tuple[Callable[[Canvas, "Person"], None], ...] = ()
    laughs: bool = False

    def __call__(self, canvas: Canvas) -> None:
        patch(canvas, self.haircut.behind, self.hair)
        patch(canvas, SHOULDERS, self.shirt)
        patch(canvas, symmetric("M0 20 H7 V28 L0 36"), darker(self.skin, 0.08))
        pair(canvas, "M0 36 L8 26 L14 29 L8 39 Z", lighter(self.shirt, 0.85))
        pair(canvas, oval(23, 4, 4, 5), self.skin)
        patch(canvas, FACE, self.skin)
        self._draw_features(canvas)
        patch(canvas, self.haircut.fringe, self.hair)
        for draw in self.wears:
            draw(canvas, self)

    def _draw_features(self, canvas: Canvas) -> None:
        portrait.cheeks(canvas, 15, 10.5)
        lines(canvas, "M6.5 -5.5 Q10 -7.5 13.5 -5.5", darker(self.hair, 0.4))
        canvas.stroke("M-1.8 8 Q0 9.8 1.8 8", darker(self.skin, 0.4), 1.3)
        portrait.eyes(canvas, 10, 2, 3)
        if self.laughs:
            portrait.laugh(canvas, 13.5)
        else:
            portrait.smile(canvas, 14.5)


PEOPLE = (
    Person(WARM, SHORT, BLACK, ROYAL, laughs=True),
    Person(FAIR, LONG, BLOND, TEAL, (flower,)),
    Person(DEEP, CURLY, BLACK, MUSTARD, (earrings,), laughs=True),
    Person(FAIR, BALD, SILVER, JADE, (glasses, moustache)),
    Person(WARM, TWO_BUNS, BLACK, CRIMSON, laughs=True),
    Person(TAN, SHORT, CHESTNUT, CORAL, (cap,)),
    Person(FAIR, PLAITS, GINGER, JADE, (freckles,), laughs=True),
    Person(BROWN, CROPPED, BLACK, TEAL, (beard,)),
    Person(WARM, BUN, SILVER, PLUM, (glasses,)),
    Person(FAIR, SPIKY, BLOND, CORAL, laughs=True),
    Person(WARM, BOB, BLACK, NAVY, (beret,)),
    Person(TAN, SHORT, BLACK, WHITE, (chef_hat, moustache, scarf)),
    Person(BROWN, WAVY, DARK, CORAL, (flower,), laughs=True),
    Person(FAIR, SHORT, GINGER, ROYAL, (beard, bobble_hat)),
    Person(TAN, PONYTAIL, CHESTNUT, PLUM, laughs=True),
    Person(DEEP, CROPPED, BLACK, ROYAL, (glasses, bow_tie), laughs=True),
    Person(FAIR, BOB, "#ee8fb4", TEAL, (headphones,)),
    Person(WARM, BALD, SILVER, NAVY, (beard,)),
    Person(TAN, LONG, BLACK, MUSTARD, (earrings,)),
    Person(FAIR, CURLY, GINGER, TEAL, (glasses,), laughs=True),
    Person(WARM, SPIKY, BLACK, JADE, (scarf,)),
    Person(WARM, WAVY, CHESTNUT, CRIMSON, (ribbon,), laughs=True),
    Person(BROWN, PLAITS, BLACK, ROYAL, (straw_hat,)),
    Person(BROWN, SHORT, DARK, MUSTARD, (headphones,), laughs=True),
    Person(DEEP, CURLY, SILVER, PLUM, (glasses, earrings)),
)
