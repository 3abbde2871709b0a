"""The avatars with fur."""

from tools.canvas import Canvas
from tools.palette import CRIMSON, GOLD, WHITE, darker, lighter
from tools.portrait import (
    DARK,
    PINK,
    SHOULDERS,
    cheeks,
    eyes,
    laugh,
    lines,
    marked,
    pair,
    patch,
    smile,
    smiling_eyes,
    spots,
)
from tools.shapes import box, circle, oval, rosette, symmetric, union

CREAM = "#fff3dd"
SNOW = "#fbfaf8"
CHARCOAL = "#453d4d"

ROUND = symmetric("M0 -24 C19 -24 31 -11 31 6 C31 22 17 29 0 29")
TUFTED = symmetric("M0 -23 C16 -23 27 -15 30 0 L36 10 L31 12 L33 17 C22 26 10 29 0 29")
LONG = symmetric("M0 -24 C16 -24 25 -14 25 2 C25 20 16 32 0 32")
# The pale lower half of a fox's face.
BLAZE = "M0 13 C6 12 10 2 38 4 V32 H0 Z"


def body(canvas: Canvas, fur: str, chest: str = CREAM) -> None:
    with marked(canvas, SHOULDERS, fur):
        canvas.fill(oval(0, 46, 15, 16), chest)


def round_ears(canvas: Canvas, fur: str, lining: str, size: float = 10) -> None:
    x = 13 + size
    pair(canvas, circle(x, -19, size), fur, circle(x, -19, 0.58 * size), lining)


def pointed_ears(canvas: Canvas, fur: str, lining: str = PINK) -> None:
    pair(canvas, "M7 -21 Q16 -35 27 -36 Q32 -22 28 -6 Z", fur, "M14 -20 L25 -30 L25 -12 Z", lining)


def side_ears(canvas: Canvas, fur: str) -> None:
    leaf = "M20 -10 Q30 -22 42 -16 Q38 -1 22 -3 Z"
    pair(canvas, leaf, fur, "M25 -8 Q31 -16 37 -14 Q34 -6 25 -6 Z")


def nose(canvas: Canvas, y: float = 9, colour: str = DARK) -> None:
    with canvas.at(0, y):
        lines(canvas, "M0 2 V5 Q3.5 10 7 5.5")
        canvas.fill(symmetric("M0 -2.5 C6 -2.5 5 1.5 0 3.5"), colour)


def face(canvas: Canvas, nose_colour: str = DARK) -> None:
    cheeks(canvas)
    eyes(canvas)
    nose(canvas, colour=nose_colour)


def muzzle(canvas: Canvas, colour: str = CREAM) -> None:
    canvas.fill(oval(0, 15, 12.5, 10.5), colour)


def whiskers(canvas: Canvas) -> None:
    lines(canvas, "M23 11 L37 8 M23 15 L36 17", width=1)


def front_teeth(canvas: Canvas) -> None:
    canvas.inked(box(0, 19, 6, 6, 1.5), WHITE, DARK, 1)


def broad_nose(canvas: Canvas, colour: str) -> None:
    patch(canvas, oval(0, 20, 20, 12), colour)
    spots(canvas, oval(7, 16, 1.8, 2.4), darker(colour, 0.6))
    smile(canvas, 23)


def cat(canvas: Canvas) -> None:
    fur = "#a9b2c4"
    body(canvas, fur, SNOW)
    pointed_ears(canvas, fur)
    with marked(canvas, ROUND, fur):
        lines(canvas, "M0 -24 V-12 M8 -24 L7 -15 M32 1 L25 2", darker(fur, 0.35), 3)
        muzzle(canvas, SNOW)
    face(canvas, "#e9707e")
    whiskers(canvas)


def dog(canvas: Canvas) -> None:
    fur, ears = "#f1d2a0", "#9c6238"
    body(canvas, fur)
    canvas.stroke("M-19 28 Q0 39 19 28", CRIMSON, 5)
    patch(canvas, circle(0, 38, 4), GOLD)
    with marked(canvas, ROUND, fur):
        canvas.fill(oval(13, -1, 9, 10), lighter(ears, 0.3))
        muzzle(canvas)
    pair(canvas, "M16 -22 C34 -26 43 -4 38 12 C30 22 23 2 22 -8 Z", ears)
    patch(canvas, box(0, 19, 7, 9, 3.5), "#f4808a")
    face(canvas)


def bear(canvas: Canvas) -> None:
    fur = "#ad7446"
    body(canvas, fur, lighter(fur, 0.5))
    round_ears(canvas, fur, lighter(fur, 0.5))
    with marked(canvas, ROUND, fur):
        muzzle(canvas, lighter(fur, 0.65))
    face(canvas)


def panda(canvas: Canvas) -> None:
    body(canvas, CHARCOAL, SNOW)
    round_ears(canvas, CHARCOAL, darker(CHARCOAL))
    patch(canvas, ROUND, SNOW)
    for _ in canvas.both_sides():
        with canvas.at(13, 2, turn=-28):
            canvas.fill(oval(0, 0, 7.5, 9.5), CHARCOAL)
    spots(canvas, circle(12, 1, 4.4), WHITE)
    eyes(canvas, size=2.9)
    cheeks(canvas, 21, 15)
    nose(canvas, 11)


def rabbit(canvas: Canvas) -> None:
    body(canvas, SNOW, "#fde3e4")
    with canvas.at(0, 6, 0.92):
        ear = "M4 -20 C0 -56 22 -62 21 -38 Q20 -26 16 -18 Z"
        pair(canvas, ear, SNOW, "M9 -23 C6 -48 18 -52 16 -36 Q15 -28 13 -22 Z")
        patch(canvas, ROUND, SNOW)
        front_teeth(canvas)
        face(canvas, "#e9707e")


def fox(canvas: Canvas) -> None:
    fur = "#f2853a"
    body(canvas, fur)
    pointed_ears(canvas, fur, CHARCOAL)
    with marked(canvas, TUFTED, fur):
        spots(canvas, BLAZE, CREAM)
    cheeks(canvas, 21, 12)
    eyes(canvas, y=-1)
    nose(canvas, 12)


def wolf(canvas: Canvas) -> None:
    fur = "#66748f"
    body(canvas, fur, SNOW)
    pointed_ears(canvas, fur, SNOW)
    with marked(canvas, TUFTED, fur):
        spots(canvas, "M0 4 C3 -18 22 -16 24 3 L38 8 V32 H0 Z", SNOW)
    laugh(canvas, 16, 4.5)
    face(canvas)


def raccoon(canvas: Canvas) -> None:
    fur = "#b0a59f"
    body(canvas, fur)
    pointed_ears(canvas, fur, CHARCOAL)
    with marked(canvas, TUFTED, fur):
        canvas.inked(symmetric("M0 -2 C12 -14 26 -6 31 9 C18 15 8 8 0 5"), CHARCOAL, SNOW, 3)
        muzzle(canvas, SNOW)
    spots(canvas, circle(13, 1, 4.6), WHITE)
    eyes(canvas, 13, size=3)
    nose(canvas, 11)


def red_panda(canvas: Canvas) -> None:
    fur = "#c9552b"
    body(canvas, CHARCOAL, darker(fur))
    round_ears(canvas, CREAM, darker(fur, 0.5), 11)
    with marked(canvas, TUFTED, fur):
        spots(canvas, union(oval(27, 13, 8, 10), oval(10, -9, 4.5, 3)), CREAM)
        muzzle(canvas)
    eyes(canvas)
    nose(canvas, 11)


def tiger(canvas: Canvas) -> None:
    fur = "#f9a63a"
    body(canvas, fur)
    round_ears(canvas, fur, CREAM, 9)
    with marked(canvas, ROUND, fur):
        canvas.fill(oval(0, 22, 24, 14), CREAM)
        # The stripes on a tiger's brow spell 王, "king".
        lines(canvas, "M0 -19 V-8 M0 -19 H6 M0 -13.5 H4.5 M0 -8 H6", width=2.2)
        spots(canvas, "M32 -7 L20 -4 L32 -1 Z M33 3 L22 6 L33 9 Z", DARK)
    face(canvas, "#b8503c")


def lion(canvas: Canvas) -> None:
    fur = "#f8cb66"
    body(canvas, fur)
    patch(canvas, rosette(0, 0, 30, 13, 9), "#c56a2b")
    with canvas.at(scale=0.84):
        round_ears(canvas, fur, "#e09a48", 8)
        with marked(canvas, ROUND, fur):
            muzzle(canvas)
        face(canvas, "#8a4528")


def koala(canvas: Canvas) -> None:
    fur = "#b4bac6"
    body(canvas, fur, SNOW)
    pair(canvas, rosette(28, -13, 10, 9, 5), fur, circle(28, -12, 8.5), "#fbe2e6")
    patch(canvas, ROUND, fur)
    cheeks(canvas)
    eyes(canvas, 14, size=3.3)
    canvas.fill(oval(0, 7, 6.5, 9), CHARCOAL)
    smile(canvas, 19.5, 4)


def mouse(canvas: Canvas) -> None:
    fur = "#cbb9b0"
    body(canvas, fur)
    with canvas.at(0, 4, 0.9):
        round_ears(canvas, fur, PINK, 15)
        patch(canvas, ROUND, fur)
        front_teeth(canvas)
        face(canvas, "#e9707e")
        whiskers(canvas)


def hedgehog(canvas: Canvas) -> None:
    body(canvas, "#8a6146")
    for _ in canvas.around(18):
        patch(canvas, "M-8 -26 L0 -41 L8 -26 Z", "#7a5540")
    with canvas.at(0, 1, 0.95), marked(canvas, circle(0, 0, 31), "#9b7052"):
        spots(canvas, "M0 -8 C8 -24 32 -14 32 10 V34 H0 Z", "#fbe4c4")
    face(canvas)


def monkey(canvas: Canvas) -> None:
    fur, skin = "#8c5a3a", "#fad6b0"
    body(canvas, fur, skin)
    pair(canvas, circle(32, 3, 9), fur, circle(33, 3, 5), skin)
    with marked(canvas, union(ROUND, "M-6 -22 Q-4 -34 6 -33 Q1 -29 6 -22 Z"), fur):
        spots(canvas, union(circle(10, -1, 12), oval(0, 15, 22, 12)), skin)
    eyes(canvas, 10, 0)
    spots(canvas, circle(2, 9, 1.1), DARK)
    laugh(canvas, 14, 8)


def pig(canvas: Canvas) -> None:
    skin = "#fbc0c2"
    body(canvas, skin, lighter(skin, 0.5))
    patch(canvas, ROUND, skin)
    pair(canvas, "M11 -23 Q24 -34 34 -24 Q35 -13 29 -8 Q18 -13 11 -23 Z", "#f59fa8")
    cheeks(canvas, 21)
    smiling_eyes(canvas, 13, -1)
    patch(canvas, oval(0, 10, 10, 7.5), "#f593a0")
    spots(canvas, oval(3.6, 10, 1.6, 2.6), darker(skin, 0.6))
    smile(canvas, 21, 4)


def cow(canvas: Canvas) -> None:
    body(canvas, SNOW, CHARCOAL)
    pair(canvas, "M10 -22 Q19 -26 19 -37 Q29 -26 19 -16 Z", "#f2d9a0")
    side_ears(canvas, CHARCOAL)
    with marked(canvas, LONG, SNOW):
        canvas.fill(union(circle(-19, -9, 15), circle(16, -23, 9)), "#a58069")
    eyes(canvas, 11, -1)
    broad_nose(canvas, "#fbc0c2")


def sheep(canvas: Canvas) -> None:
    skin = "#e9c4a4"
    patch(canvas, rosette(0, 56, 26, 14, 8), SNOW)
    patch(canvas, rosette(0, -1, 27, 12, 9), SNOW)
    with canvas.at(0, 6, 0.85):
        side_ears(canvas, skin)
        patch(canvas, oval(0, 2, 25, 25), skin)
        patch(canvas, union(circle(-13, -19, 9), circle(0, -20, 11), circle(13, -19, 9)), SNOW)
        cheeks(canvas, 16)
        smiling_eyes(canvas, 11)
        nose(canvas, colour="#c9606c")


def deer(canvas: Canvas) -> None:
    fur = "#d5975a"
    body(canvas, fur)
    lines(canvas, "M9 -21 Q12 -33 19 -40 M12 -30 L6 -38 M15 -35 L25 -33", "#7a5138", 3.6)
    side_ears(canvas, fur)
    with marked(canvas, LONG, fur):
        canvas.fill(oval(0, 23, 15, 14), CREAM)
        spots(canvas, union(circle(0, -17, 2), circle(6, -12, 1.7), circle(9, -18, 1.4)), CREAM)
    cheeks(canvas, 17, 12)
    eyes(canvas, 11, 2, 4)
    nose(canvas, 15)


def giraffe(canvas: Canvas) -> None:
    fur, dapple = "#fbd668", "#c9803a"
    with marked(canvas, box(0, 40, 26, 30), fur):
        canvas.fill(union(circle(-8, 39, 5), circle(8, 45, 6)), dapple)
    pair(canvas, box(10, -28, 5, 14), fur)
    pair(canvas, circle(10, -36, 4.6), dapple)
    side_ears(canvas, fur)
    with marked(canvas, LONG, fur):
        canvas.fill(union(circle(-4, -17, 5), circle(17, -16, 6), circle(-24, 4, 5)), dapple)
    eyes(canvas, 11, -1)
    broad_nose(canvas, CREAM)


def elephant(canvas: Canvas) -> None:
    skin = "#a5b8d6"
    body(canvas, skin, lighter(skin, 0.4))
    pair(canvas, oval(28, -1, 16, 22), skin, oval(29, 0, 11, 16), "#f5c9d2")
    trunk = "M-7 14 C-9 42 20 44 23 28 L15 25 C13 33 6 30 7 14 Z"
    patch(canvas, union(oval(0, -1, 25, 23), trunk), skin)
    lines(canvas, "M0 12 H3.5 M0 17 H3.5", darker(skin, 0.4), 1.2)
    cheeks(canvas, 16, 8)
    eyes(canvas, 11, -1)
