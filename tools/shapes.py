"""Outlines to fill or stroke. Wherever one is expected, SVG path data will do as well."""

import math
from collections.abc import Iterator
from functools import cache

import skia
from fontTools.pens.basePen import BasePen
from fontTools.svgLib.path import parse_path

from tools import fonts

Shape = skia.Path | str

# The height of a capital letter, in the font's own units.
CAP_HEIGHT = 741


class PathPen(BasePen):
    """Collects what fontTools draws, be it a glyph or SVG path data."""

    def __init__(self) -> None:
        super().__init__()
        self.path = skia.Path()

    def _moveTo(self, point):
        self.path.moveTo(*point)

    def _lineTo(self, point):
        self.path.lineTo(*point)

    def _curveToOne(self, first, second, end):
        self.path.cubicTo(*first, *second, *end)

    def _closePath(self):
        self.path.close()


def outline(shape: Shape) -> skia.Path:
    if isinstance(shape, skia.Path):
        return shape
    pen = PathPen()
    parse_path(shape, pen)
    return pen.path


def transformed(shape: Shape, matrix: skia.Matrix) -> skia.Path:
    result = skia.Path(outline(shape))
    result.transform(matrix)
    return result


def symmetric(right_half: str) -> skia.Path:
    """Closes a half outline that starts and ends on x = 0 with its mirror image."""
    whole, way_back = outline(right_half), skia.Path()
    way_back.reverseAddPath(transformed(whole, skia.Matrix.Scale(-1, 1)))
    whole.addPath(way_back, skia.Path.kExtend_AddPathMode)
    whole.close()
    return whole


def union(*shapes: Shape) -> skia.Path:
    result = skia.Path()
    for shape in shapes:
        result = skia.Op(result, outline(shape), skia.kUnion_PathOp)
    return result


def oval(x: float, y: float, half_width: float, half_height: float) -> skia.Path:
    return skia.Path().addOval(
        skia.Rect(x - half_width, y - half_height, x + half_width, y + half_height)
    )


def circle(x: float, y: float, radius: float) -> skia.Path:
    return oval(x, y, radius, radius)


def box(x: float, y: float, width: float, height: float, corner: float = 0) -> skia.Path:
    """A rectangle around its centre."""
    bounds = skia.Rect.MakeXYWH(x - width / 2, y - height / 2, width, height)
    return skia.Path().addRoundRect(bounds, corner, corner)


def ring(count: int, radius: float, turn: float = 0) -> Iterator[tuple[float, float]]:
    """Points evenly round the origin, clockwise from `turn` degrees past the top."""
    for index in range(count):
        angle = math.radians(turn + 360 * index / count)
        yield radius * math.sin(angle), -radius * math.cos(angle)


def star(x: float, y: float, radius: float, points: int = 5, waist: float = 0.48) -> skia.Path:
    tips, notches = ring(points, radius), ring(points, radius * waist, 180 / points)
    corners = [corner for pair in zip(tips, notches, strict=True) for corner in pair]
    return skia.Path().addPoly([skia.Point(x + dx, y + dy) for dx, dy in corners], True)


def rosette(x: float, y: float, radius: float, petals: int, petal: float) -> skia.Path:
    """A disc with a scalloped edge: a flower, a mane, a head of curls."""
    lobes = (circle(x + dx, y + dy, petal) for dx, dy in ring(petals, radius))
    return union(circle(x, y, radius), *lobes)


@cache
def glyph(character: str) -> skia.Path:
    font, pen = fonts.original("Bold"), PathPen()
    font.getGlyphSet()[font.getBestCmap()[ord(character)]].draw(pen)
    return pen.path


def letter(character: str, x: float, y: float, height: float, max_width: float = 99) -> skia.Path:
    """A capital or a digit around its centre, condensed if it would be too wide."""
    bounds = glyph(character).computeTightBounds()
    scale = height / CAP_HEIGHT
    matrix = skia.Matrix.Translate(-bounds.centerX(), -CAP_HEIGHT / 2)
    matrix.postScale(min(scale, max_width / bounds.width()), -scale).postTranslate(x, y)
    return transformed(glyph(character), matrix)
