"""What the court figures wear on their heads, and what they hold in a hand at the origin."""

from tools.canvas import Canvas, vertical
from tools.palette import BRONZE, CRIMSON, GOLD, JADE, PALE_GOLD, PLUM, STEEL, WHITE, WINE, darker
from tools.shapes import box, circle, oval, rosette, star, symmetric

GILDING = vertical(-86, -62, PALE_GOLD, GOLD, "#dd9c2c")


def crown(canvas: Canvas, velvet: str) -> None:
    canvas.inked(symmetric("M0 -82 C10 -82 16 -76 14 -66 L0 -66"), velvet)
    points = "M0 -84 Q2 -75 5 -72 Q8 -74 9.5 -80 Q11 -74 13 -72 Q16 -74 19 -79 L14.5 -64 L0 -64"
    canvas.inked(symmetric(points), GILDING)
    for x, y in ((-19, -80), (-9.5, -81), (0, -84.5), (9.5, -81), (19, -80)):
        canvas.inked(circle(x, y, 2), WHITE, width=0.8)
    canvas.inked(box(0, -64.5, 31, 6, 2.5), GOLD)
    for x in (-9, 0, 9):
        canvas.fill(oval(x, -64.5, 2.4, 1.7), velvet)


def tiara(canvas: Canvas, jewel: str) -> None:
    points = "M0 -85 Q5 -80 4.5 -75 Q8 -76 10 -80 Q11 -75 11 -73 L16 -75 L13 -66 Q6 -69 0 -69"
    canvas.inked(symmetric(points), GILDING)
    for x, y in ((-16.5, -76), (-10, -81), (10, -81), (16.5, -76)):
        canvas.inked(circle(x, y, 1.7), WHITE, width=0.7)
    canvas.fill(oval(0, -75, 2.2, 3.2), jewel)


def plumed_cap(canvas: Canvas, cloth: str) -> None:
    canvas.inked("M-17 -66 C-23 -78 -6 -82 6 -80 C20 -79 23 -69 14 -64 Z", cloth)
    canvas.stroke("M-2 -68 Q-2 -74 1 -78 M8 -67 Q10 -72 10 -77", darker(cloth, 0.35), 1.2)
    canvas.inked("M-15 -62 L-16 -68 Q0 -72 16 -66.5 L14.5 -61.5 Q0 -66 -15 -62 Z", GOLD)
    canvas.inked(
        "M-8 -68 C-5 -84 -20 -91 -29 -81 C-32 -76 -30 -71 -28 -69 Q-23 -79 -8 -68 Z", WHITE
    )
    canvas.stroke("M-9 -69 C-13 -80 -22 -84 -27 -76", "#9aa5b8", 0.9)
    canvas.inked(circle(-9, -67, 2.8), CRIMSON)


def staff(canvas: Canvas, length: float, colour: str) -> None:
    canvas.inked(box(0, -length / 2, 2.8, length, 1), colour, width=0.8)


def stem(canvas: Canvas) -> None:
    canvas.stroke("M0 0 Q-1 -16 1 -30", darker(JADE), 1.8)
    canvas.inked("M0 -15 Q0 -24 8 -24 Q8 -16 0 -15 Z", "#58ab6b", width=0.8)


def sword(canvas: Canvas) -> None:
    canvas.inked(symmetric("M0 -64 L3.4 -57 L3.4 -9 L0 -9"), STEEL)
    canvas.fill("M0 -61 L2.7 -56.5 V-10 H0 Z", WHITE)
    canvas.inked(box(0, -8, 16, 4, 2), GOLD)


def sceptre(canvas: Canvas) -> None:
    staff(canvas, 42, GOLD)
    canvas.inked(star(0, -54, 6, 4, 0.42), GOLD, width=0.8)
    canvas.inked(circle(0, -44, 5.4), GOLD)
    canvas.fill(circle(0, -44, 2.8), CRIMSON)
    canvas.inked(box(0, -36.5, 7, 3, 1.5), GOLD, width=0.8)


def halberd(canvas: Canvas) -> None:
    staff(canvas, 54, BRONZE)
    canvas.inked("M-5 -43 L0 -46 Q3 -46 5 -51 Q12 -42 5 -33 Q3 -39 0 -39 Z", STEEL)
    canvas.inked(symmetric("M0 -66 L3 -55 L0 -51"), STEEL)


def pennant(canvas: Canvas) -> None:
    canvas.inked("M0 -53 H10 V-30 L5.5 -35 L0 -30 Z", CRIMSON)
    staff(canvas, 56, BRONZE)
    canvas.inked(symmetric("M0 -66 L3 -57 L0 -54"), GOLD)


def rose(canvas: Canvas) -> None:
    stem(canvas)
    canvas.inked(rosette(1, -34, 4, 5, 3.6), CRIMSON, width=0.8)
    canvas.inked(rosette(1, -34, 1.8, 5, 1.8), "#f0707a", WINE, 0.7)


def lily(canvas: Canvas) -> None:
    stem(canvas)
    with canvas.at(1, -28):
        for turn in (-32, 32, 0):
            with canvas.at(turn=turn):
                canvas.inked(symmetric("M0 -15 C5 -9 4 -4 0 0"), WHITE, width=0.8)
        canvas.inked(circle(0, -1, 2), GOLD, width=0.7)


def fan(canvas: Canvas) -> None:
    for index, turn in enumerate(range(-40, 25, 16)):
        with canvas.at(0, -3, turn=turn):
            colour = PLUM if index % 2 else PALE_GOLD
            canvas.inked(symmetric("M0 -23 Q2.5 -23 3.2 -20 L0 0"), colour, width=0.7)
