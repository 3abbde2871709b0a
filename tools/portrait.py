"""What every avatar is made of. A portrait fills a disc of radius 50, with its eyes near y = 0."""

from collections.abc import Iterator
from contextlib import contextmanager

from tools.canvas import Canvas
from tools.palette import WHITE, WINE, darker
from tools.shapes import Shape, circle, oval, symmetric

DARK = "#33262e"
PINK = "#f7a9ad"
LINE = 1.5

SHOULDERS = symmetric("M0 26 C18 26 31 32 34 52 L0 52")


def patch(canvas: Canvas, shape: Shape, colour: str) -> None:
    """A shape outlined in a shade of its own colour."""
    canvas.inked(shape, colour, darker(colour, 0.55), LINE)


def pair(canvas: Canvas, shape: Shape, colour: str, lining: Shape = "", lined: str = PINK) -> None:
    """A patch on the right and its mirror image, such as two ears."""
    for _ in canvas.both_sides():
        patch(canvas, shape, colour)
        canvas.fill(lining, lined)


def spots(canvas: Canvas, shape: Shape, colour: str) -> None:
    for _ in canvas.both_sides():
        canvas.fill(shape, colour)


def lines(canvas: Canvas, shape: Shape, colour: str = DARK, width: float = LINE) -> None:
    for _ in canvas.both_sides():
        canvas.stroke(shape, colour, width)


@contextmanager
def marked(canvas: Canvas, shape: Shape, colour: str) -> Iterator[None]:
    """A patch whose markings, drawn in the block, stay within its outline."""
    canvas.fill(shape, colour)
    with canvas.inside(shape):
        yield
    canvas.stroke(shape, darker(colour, 0.55), LINE)


def eyes(canvas: Canvas, x: float = 12, y: float = 1, size: float = 3.7) -> None:
    for side in (-x, x):
        canvas.fill(oval(side, y, size, 1.15 * size), DARK)
        canvas.fill(circle(side + 0.3 * size, y - 0.4 * size, 0.38 * size), WHITE)


def smiling_eyes(canvas: Canvas, x: float = 12, y: float = 1) -> None:
    lines(canvas, f"M{x - 3.8} {y + 1.5} q3.8 -5.5 7.6 0", width=2.2)


def cheeks(canvas: Canvas, x: float = 20, y: float = 10) -> None:
    spots(canvas, oval(x, y, 4.4, 3), "#f8707870")


def smile(canvas: Canvas, y: float, width: float = 5) -> None:
    canvas.stroke(f"M{-width} {y} q{width} {width} {2 * width} 0", DARK, 1.7)


def laugh(canvas: Canvas, y: float, width: float = 6) -> None:
    with canvas.at(0, y, width / 6):
        mouth = symmetric("M0 0.5 Q3 0.5 6 -0.5 Q5.5 7 0 7")
        canvas.inked(mouth, WINE, WINE)
        with canvas.inside(mouth):
            canvas.fill(oval(0, 7, 4, 3), "#f4808a")
