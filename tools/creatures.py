"""The avatars with feathers, scales or neither."""

from tools.canvas import Canvas
from tools.mammals import CHARCOAL, CREAM, ROUND, SNOW, body
from tools.palette import CRIMSON, GOLD, WHITE, darker, lighter
from tools.portrait import DARK, cheeks, eyes, laugh, lines, marked, pair, patch, smile, spots
from tools.shapes import box, circle, oval, symmetric, union

EGG = symmetric("M0 -29 C22 -29 31 -10 32 10 Q36 30 34 52 L0 52")


def beak(canvas: Canvas, y: float = 7) -> None:
    with canvas.at(0, y):
        patch(canvas, symmetric("M0 -3 Q4 -3 6 1 L0 7"), "#f99a2e")


def owl(canvas: Canvas) -> None:
    feathers = "#9a6c4c"
    with marked(canvas, union(EGG, symmetric("M0 -24 L29 -33 L28 -8 L0 0")), feathers):
        canvas.fill(oval(0, 44, 22, 24), lighter(feathers, 0.6))
        lines(canvas, "M2 29 q4 5 8 0 M0 40 q3 0 4 -3 M8 37 q4 5 8 0", feathers)
        spots(canvas, circle(13, -2, 15), CREAM)
    spots(canvas, circle(13, -2, 9), GOLD)
    eyes(canvas, 13, -2, 5.6)
    beak(canvas)


def penguin(canvas: Canvas) -> None:
    with marked(canvas, EGG, "#3d4a6b"):
        spots(canvas, union(oval(11, 3, 14, 17), oval(0, 36, 24, 28)), SNOW)
    cheeks(canvas, 18)
    eyes(canvas, 11)
    beak(canvas)
    pair(canvas, "M0 29 L11 23 V35 Z", CRIMSON)
    patch(canvas, circle(0, 29, 2.8), CRIMSON)


def chick(canvas: Canvas) -> None:
    down = "#ffe066"
    patch(canvas, union(EGG, oval(0, -32, 3, 8), oval(-6, -30, 3, 6), oval(6, -30, 3, 6)), down)
    patch(canvas, symmetric("M0 33 L9 24 L18 33 L27 24 L37 31 L35 52 L0 52"), SNOW)
    cheeks(canvas, 20, 6)
    eyes(canvas, y=-3)
    beak(canvas, 3)


def parrot(canvas: Canvas) -> None:
    feathers = "#e8483f"
    for turn in (-26, 26, 0):
        with canvas.at(0, -18, turn=turn):
            patch(canvas, oval(0, -12, 4.5, 12), GOLD)
    with marked(canvas, EGG, feathers):
        spots(canvas, oval(14, -2, 10, 12), SNOW)
        canvas.fill(oval(0, 46, 18, 17), GOLD)
        spots(canvas, oval(33, 42, 14, 20), "#2f86d8")
    eyes(canvas, 14, -2)
    canvas.fill(oval(0, 14, 6, 6), CHARCOAL)
    patch(canvas, symmetric("M0 -1 C10 -1 9 12 0 19"), "#fbe3a8")


def frog(canvas: Canvas) -> None:
    skin = "#7fcb62"
    body(canvas, skin, "#eaf7c8")
    patch(canvas, union(oval(0, 7, 34, 23), circle(-17, -15, 12), circle(17, -15, 12)), skin)
    spots(canvas, circle(17, -15, 8), WHITE)
    eyes(canvas, 16.5, -15, 4.4)
    cheeks(canvas, 24, 7)
    spots(canvas, circle(3, 0, 1), DARK)
    laugh(canvas, 8, 12)


def dragon(canvas: Canvas) -> None:
    scales = "#45b9a0"
    body(canvas, scales, "#fbe9a8")
    pair(canvas, "M10 -22 Q17 -30 17 -40 Q29 -30 22 -16 Z", GOLD)
    pair(canvas, "M26 -10 L41 -14 L37 -5 L43 1 L36 5 L39 13 L28 12 Z", "#f2735f")
    patch(canvas, symmetric("M0 -34 L7 -22 L0 -20"), "#f2735f")
    with marked(canvas, ROUND, scales):
        canvas.fill(oval(0, 19, 21, 13), lighter(scales, 0.55))
    eyes(canvas, 13, -2, 4)
    spots(canvas, oval(6, 11, 1.6, 1.2), darker(scales, 0.6))
    laugh(canvas, 16.5, 7.5)


def octopus(canvas: Canvas) -> None:
    skin = "#b58ae0"
    arms = "M6 14 C6 30 6 39 15 37 M15 12 C18 28 28 32 31 24 M22 6 C30 16 40 12 38 3"
    lines(canvas, arms, darker(skin, 0.55), 11)
    lines(canvas, arms, skin, 8)
    with marked(canvas, oval(0, -7, 28, 27), skin):
        canvas.fill(union(circle(-13, -23, 4), circle(-4, -27, 2.4)), lighter(skin, 0.5))
    cheeks(canvas, 18, 5)
    eyes(canvas, 11, -3)
    smile(canvas, 6)


def robot(canvas: Canvas) -> None:
    steel, glow = "#cdd7e4", "#7ff0e4"
    body(canvas, steel, "#f2735f")
    canvas.stroke("M0 -22 V-33", darker(steel, 0.55), 2.5)
    patch(canvas, circle(0, -35, 4.5), CRIMSON)
    pair(canvas, box(30, 3, 10, 18, 4), "#f2735f")
    patch(canvas, box(0, 2, 58, 50, 14), steel)
    canvas.fill(box(0, 2, 46, 35, 10), "#2b3a5c")
    spots(canvas, oval(11, -2, 3.8, 5), glow)
    canvas.stroke("M-7 9 Q0 15 7 9", glow, 2.5)


def seal(canvas: Canvas) -> None:
    fur = "#dfe6ef"
    with marked(canvas, EGG, fur):
        canvas.fill(oval(0, 48, 20, 20), SNOW)
    spots(canvas, oval(11, -12, 3, 2), darker(fur, 0.3))
    pair(canvas, oval(6, 11, 7, 5.5), SNOW)
    canvas.fill(oval(0, 6.5, 4.2, 3), DARK)
    cheeks(canvas, 22, 5)
    eyes(canvas, 13, -2, 4.2)
    lines(canvas, "M15 11 L27 11 M14 14 L25 18", width=1)
