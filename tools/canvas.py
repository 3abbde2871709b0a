"""A supersampled drawing surface whose origin is its centre, with y growing downwards."""

from collections.abc import Callable, Iterator
from contextlib import contextmanager
from dataclasses import dataclass
from pathlib import Path

import skia
from PIL import Image

from tools.palette import INK, channels
from tools.shapes import Shape, outline

SUPERSAMPLING = 4

Colouring = str | skia.Shader


def packed(colour: str) -> int:
    return skia.Color(*channels(colour))


def vertical(top: float, bottom: float, *colours: str) -> skia.Shader:
    return skia.GradientShader.MakeLinear([(0, top), (0, bottom)], list(map(packed, colours)))


def radial(x: float, y: float, radius: float, *colours: str) -> skia.Shader:
    return skia.GradientShader.MakeRadial((x, y), radius, list(map(packed, colours)))


def paint(colouring: Colouring) -> skia.Paint:
    if isinstance(colouring, str):
        return skia.Paint(AntiAlias=True, Color=packed(colouring))
    return skia.Paint(AntiAlias=True, Shader=colouring)


class Canvas:
    def __init__(self, width: int, height: int, pixels_per_unit: float) -> None:
        self._size = (width, height)
        self._surface = skia.Surface(width * SUPERSAMPLING, height * SUPERSAMPLING)
        self._skia = self._surface.getCanvas()
        self._skia.translate(self._surface.width() / 2, self._surface.height() / 2)
        self._skia.scale(pixels_per_unit * SUPERSAMPLING, pixels_per_unit * SUPERSAMPLING)

    def fill(self, shape: Shape, colouring: Colouring) -> None:
        self._skia.drawPath(outline(shape), paint(colouring))

    def stroke(self, shape: Shape, colouring: Colouring, width: float) -> None:
        pen = paint(colouring)
        pen.setStyle(skia.Paint.kStroke_Style)
        pen.setStrokeWidth(width)
        pen.setStrokeCap(skia.Paint.kRound_Cap)
        pen.setStrokeJoin(skia.Paint.kRound_Join)
        self._skia.drawPath(outline(shape), pen)

    def inked(self, shape: Shape, colouring: Colouring, ink: str = INK, width: float = 1) -> None:
        """Fills a shape and draws a line round it."""
        self.fill(shape, colouring)
        self.stroke(shape, ink, width)

    def blurred(self, shape: Shape, colour: str, blur: float) -> None:
        brush = paint(colour)
        brush.setMaskFilter(skia.MaskFilter.MakeBlur(skia.kNormal_BlurStyle, blur))
        self._skia.drawPath(outline(shape), brush)

    @contextmanager
    def at(self, x: float = 0, y: float = 0, scale: float = 1, turn: float = 0) -> Iterator[None]:
        """Moves the origin, scales, and turns clockwise by `turn` degrees."""
        with skia.AutoCanvasRestore(self._skia):
            self._skia.translate(x, y)
            self._skia.rotate(turn)
            self._skia.scale(scale, scale)
            yield

    @contextmanager
    def inside(self, shape: Shape) -> Iterator[None]:
        with skia.AutoCanvasRestore(self._skia):
            self._skia.clipPath(outline(shape), doAntiAlias=True)
            yield

    @contextmanager
    def facing(self, direction: int) -> Iterator[None]:
        """Swaps left and right if `direction` is -1."""
        with skia.AutoCanvasRestore(self._skia):
            self._skia.scale(direction, 1)
            yield

    def both_sides(self) -> Iterator[None]:
        """Runs a loop's body twice, the second time mirrored."""
        for direction in (1, -1):
            with self.facing(direction):
                yield

    def around(self, count: int) -> Iterator[int]:
        """Runs a loop's body `count` times, each a further step round the origin."""
        for index in range(count):
            with self.at(turn=360 * index / count):
                yield index

    def picture(self) -> Image.Image:
        pixels = self._surface.toarray(
            colorType=skia.kRGBA_8888_ColorType, alphaType=skia.kUnpremul_AlphaType
        )
        return Image.fromarray(pixels).resize(self._size, Image.Resampling.HAMMING)


@dataclass(frozen=True)
class Sheet:
    """A picture format: its size in pixels, and how many of them a drawing unit covers."""

    width: int
    height: int
    pixels_per_unit: float = 1

    def render(self, draw: Callable[..., None], *subject: object) -> Image.Image:
        canvas = Canvas(self.width, self.height, self.pixels_per_unit)
        draw(canvas, *subject)
        return canvas.picture()

    def save(self, path: Path, draw: Callable[..., None], *subject: object) -> None:
        self.render(draw, *subject).save(path, optimize=True)
