"""The avatars: five full rows of the chooser's eleven columns."""

from collections.abc import Callable
from itertools import cycle
from pathlib import Path

from tools import creatures, mammals
from tools.canvas import Canvas, Sheet, radial
from tools.palette import PAPER, lighter
from tools.people import PEOPLE
from tools.shapes import circle

SHEET = Sheet(128, 128, 1.28)

# Saved settings and profiles name an avatar by its number, so new ones go at the end.
SITTERS = (
    *PEOPLE,
    mammals.fox, mammals.cat, mammals.dog, mammals.bear, mammals.rabbit,
    mammals.wolf, mammals.raccoon, mammals.red_panda, mammals.tiger, mammals.lion,
    mammals.koala, mammals.mouse, mammals.hedgehog, mammals.monkey, mammals.pig,
    mammals.cow, mammals.sheep, mammals.deer, mammals.giraffe, mammals.elephant,
    creatures.seal, mammals.panda, creatures.owl, creatures.penguin, creatures.chick,
    creatures.parrot, creatures.frog, creatures.dragon, creatures.octopus, creatures.robot,
)  # fmt: skip
BACKDROPS = ("#ffd27a", "#f9a8b8", "#a9c6f5", "#ffbd94", "#8fdcc8", "#cdb4f0", "#b7df8c", "#8fd3f0")


def draw(canvas: Canvas, sitter: Callable[[Canvas], None], backdrop: str) -> None:
    disc = circle(0, 0, 48)
    canvas.fill(disc, radial(0, -8, 54, lighter(backdrop, 0.6), backdrop))
    with canvas.inside(disc):
        sitter(canvas)
    canvas.stroke(disc, PAPER, 3)


def write(assets: Path) -> None:
    for number, (sitter, backdrop) in enumerate(zip(SITTERS, cycle(BACKDROPS)), start=1):
        SHEET.save(assets / "avatars" / f"avatar_{number}.png", draw, sitter, backdrop)
