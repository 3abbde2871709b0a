"""The 54 faces, the back, and the icons of the calling buttons.

Overlapped cards show only a strip 30 units wide, down the left or along the top, so each of the
two strips carries both rank and suit.
"""

from pathlib import Path

from tools import courts, jokers
from tools.canvas import Canvas, Sheet, radial, vertical
from tools.palette import (
    BRONZE,
    CRIMSON,
    GOLD,
    IVORY,
    PALE_GOLD,
    PAPER,
    WHITE,
    WINE,
    darker,
    faded,
    lighter,
)
from tools.shapes import box, circle, letter, ring, rosette, star
from tools.suits import SUITS, Suit

# Twice a hand card in the smallest window. Kivy shrinks without mipmaps, so a larger picture
# would come out rougher there, not finer.
WIDTH, HEIGHT = 130, 200

RANKS = ("2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A")

EDGE = "#857c6e"
INDEX_X, INDEX_Y = -48.5, -83
INDEX_HEIGHT = 23

COLUMN, ROW = 17.5, 57
CORNERS = [(x, y) for x in (-COLUMN, COLUMN) for y in (-ROW, ROW)]
SIX = [*CORNERS, (-COLUMN, 0), (COLUMN, 0)]
EIGHT = [*CORNERS, *((x, y / 3) for x, y in CORNERS)]
PIPS = {
    "2": [(0, -ROW + 6), (0, ROW - 6)],
    "3": [(0, -ROW + 4), (0, 0), (0, ROW - 4)],
    "4": CORNERS,
    "5": [*CORNERS, (0, 0)],
    "6": SIX,
    "7": [*SIX, (0, -ROW / 2)],
    "8": [*SIX, (0, -ROW / 2), (0, ROW / 2)],
    "9": [*EIGHT, (0, 0)],
    "10": [*EIGHT, (0, -ROW * 2 / 3), (0, ROW * 2 / 3)],
}
PIP_SIZES = {"2": 36, "3": 34, "9": 24, "10": 23}
USUAL_PIP_SIZE = 27


def draw_stock(canvas: Canvas) -> None:
    paper = vertical(-HEIGHT / 2, HEIGHT / 2, WHITE, PAPER, IVORY)
    canvas.inked(box(0, 0, WIDTH - 2, HEIGHT - 2, 9), paper, EDGE, 2)


def draw_indices(canvas: Canvas, rank: str, suit: Suit) -> None:
    for _ in canvas.around(2):
        if rank == "10":
            canvas.stroke("M-60 -91.5 L-57 -93 V-73", suit.colour, 3.8)
            canvas.stroke(box(-44.5, INDEX_Y, 11, 20.5, 5.5), suit.colour, 3.8)
        else:
            # The tail of a queen's Q has to stay clear of the pip below it.
            height = INDEX_HEIGHT - 2 * (rank == "Q")
            y = INDEX_Y - (INDEX_HEIGHT - height) / 2
            canvas.fill(letter(rank, INDEX_X, y, height, max_width=21), suit.colour)
        suit.draw(canvas, INDEX_X, INDEX_Y + 28, 22)
        suit.draw(canvas, -INDEX_X, INDEX_Y, 21)


def draw_pips(canvas: Canvas, rank: str, suit: Suit) -> None:
    # The panel keeps the index's pip from being counted with the others.
    canvas.inked(courts.PANEL, faded(courts.HOUSES[suit.name].backdrop, 0.4), GOLD, 1.6)
    for x, y in PIPS[rank]:
        with canvas.at(x, y, turn=180 * (y > 0)):
            suit.draw(canvas, 0, 0, PIP_SIZES.get(rank, USUAL_PIP_SIZE))


def draw_ace(canvas: Canvas, suit: Suit) -> None:
    for _ in canvas.around(2):
        canvas.fill(star(0, -60, 8, 4, 0.36), GOLD)
        for _ in canvas.both_sides():
            canvas.stroke("M0 -42 C5 -54 19 -56 20 -48 C20 -44 14 -43 14 -47", GOLD, 1.8)
    canvas.inked(rosette(0, 0, 37, 24, 5), faded(PALE_GOLD, 0.45), GOLD, 1.6)
    canvas.inked(circle(0, 0, 35), PAPER, GOLD, 1.4)
    sheen = vertical(-50, 50, lighter(suit.colour, 0.2), suit.colour, darker(suit.colour))
    suit.draw(canvas, 0, 0, 50, sheen)
    with canvas.at(scale=0.34):
        canvas.stroke(suit.pip, PALE_GOLD, 3.6)


def draw_face(canvas: Canvas, rank: str, suit: Suit) -> None:
    draw_stock(canvas)
    if rank in PIPS:
        draw_pips(canvas, rank, suit)
    elif rank == "A":
        draw_ace(canvas, suit)
    else:
        courts.draw(canvas, rank, suit)
    draw_indices(canvas, rank, suit)


def draw_back(canvas: Canvas) -> None:
    draw_stock(canvas)
    field = box(0, 0, WIDTH - 14, HEIGHT - 14, 5)
    canvas.fill(field, radial(0, 0, 115, CRIMSON, WINE))
    panel = box(0, 0, WIDTH - 26, HEIGHT - 26, 3)
    with canvas.inside(panel):
        # Interlocking coins, an old pattern for good luck.
        for row in range(-7, 8):
            for column in range(-4 + row % 2, 5, 2):
                canvas.stroke(circle(13 * column, 13 * row, 13), faded(GOLD, 0.38), 1.6)
    canvas.stroke(panel, GOLD, 2)
    for _ in canvas.around(2):
        canvas.inked(star(0, -56, 17, 4, 0.4), GOLD, WINE, 2)
    canvas.inked(rosette(0, 0, 27, 8, 12), WINE, GOLD, 2.2)
    for suit, (x, y) in zip(SUITS, ring(4, 20), strict=True):
        suit.draw(canvas, x, y, 18, PALE_GOLD)
    canvas.fill(star(0, 0, 7, 4, 0.4), GOLD)


def draw_suit_icon(canvas: Canvas, suit: Suit) -> None:
    # The tile keeps the pip readable on the dark themes.
    canvas.inked(box(0, 0, 61, 61, 12), vertical(-30, 30, WHITE, IVORY), BRONZE, 2.5)
    suit.draw(canvas, 0, 0, 46)


def draw_joker(canvas: Canvas, joker: jokers.Joker) -> None:
    draw_stock(canvas)
    jokers.draw(canvas, joker)


def write(assets: Path) -> None:
    cards, images = assets / "cards", assets / "images"
    card, icon = Sheet(WIDTH, HEIGHT), Sheet(96, 96, 1.5)
    for suit in SUITS:
        for rank in RANKS:
            card.save(cards / f"{rank}{suit.digit}.png", draw_face, rank, suit)
        icon.save(cards / f"{suit.name}.png", draw_suit_icon, suit)
    for joker in jokers.JOKERS:
        card.save(cards / f"{joker.name}.png", draw_joker, joker)
        icon.save(cards / f"{joker.name}2.png", jokers.draw_icon, joker)
    card.save(images / "cardback.png", draw_back)
    for folder in (cards, images):
        icon.save(folder / "empty.png", lambda canvas: None)
