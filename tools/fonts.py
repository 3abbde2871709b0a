"""The two interface fonts, cut down from the Simplified Chinese faces of Noto Sans CJK, with the
letters that those faces lack taken from Noto Sans."""

import math
import unicodedata
from contextlib import suppress
from pathlib import Path

from fontTools import subset
from fontTools.misc.psCharStrings import T2CharString
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.reverseContourPen import ReverseContourPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

# Where Debian's fonts-noto-cjk puts its collections and their licence.
COLLECTIONS = Path("/usr/share/fonts/opentype/noto")
COPYRIGHT = Path("/usr/share/doc/fonts-noto-cjk/copyright")
SIMPLIFIED_CHINESE_FACE = 2
# And where fonts-noto-core puts Noto Sans, whose licence is word for word the same.
LATIN_FACES = Path("/usr/share/fonts/truetype/noto")

# Latin-1 to Latin Extended-B, the combining marks, Greek and Cyrillic, Vietnamese, punctuation and
# the full-width forms, as far as Unicode assigns them (Greek leaves nine code points unassigned),
# and the other case of their letters (`repertoire`). Greek's Coptic letters (U+03E2 to U+03EF)
# are left out, since Noto Sans does not draw them.
ALPHABETS_AND_PUNCTUATION = [
    (0x0020, 0x007E),
    (0x00A0, 0x024F),
    (0x0300, 0x03E1),
    (0x03F0, 0x04FF),
    (0x1EA0, 0x1EF9),
    (0x2010, 0x203B),
    (0x3000, 0x301F),
    (0xFF01, 0xFF5E),
]
SYMBOLS = "♠♥♣♦♤♡♧♢●○★☆←↑→↓↔−≤≥✓€™♪"
# The marks that steer the direction of a text, and the grapheme joiner, are meant to be drawn as
# nothing, not as the visible signs, without a width of their own, by which Noto Sans shows them.
INVISIBLE = {0x034F, *range(0x202A, 0x202F)}
# The face's own combining marks draw to the right of where they stand, for the mark positioning
# that the cut drops, and so would sit on the letter after theirs: all of them come from Noto Sans,
# which draws them without a width too, moved over the letter before (`placings`).
MARKS = range(0x0300, 0x0370)

# The original lines are 1.45 em tall, more than the labels beside a seat can show.
ASCENT, DESCENT = 940, 260


def gb2312() -> set[int]:
    """The common Chinese characters, which nicknames are likely to use."""
    characters = set()
    for row in range(0xA1, 0xF8):
        for cell in range(0xA1, 0xFF):
            with suppress(UnicodeDecodeError):
                characters.add(ord(bytes([row, cell]).decode("gb2312")))
    return characters


def repertoire() -> set[int]:
    ranges = {
        code
        for low, high in ALPHABETS_AND_PUNCTUATION
        for code in range(low, high + 1)
        if unicodedata.category(chr(code)) != "Cn"
    }
    # With the other case of each letter, where Unicode puts it in another block: 21 small letters
    # of IPA Extensions to capitals of Latin Extended-B, Azerbaijani's ə and those of African
    # alphabets (ɓ ɗ ɛ ɔ ɣ ...) among them, and 4 letters of Latin Extended-C.
    cases = {
        ord(other)
        for code in ranges
        for other in (chr(code).lower(), chr(code).upper())
        if len(other) == 1
    }
    return ranges | cases | set(map(ord, SYMBOLS)) | gb2312()


def original(weight: str) -> TTFont:
    return TTFont(
        COLLECTIONS / f"NotoSansCJK-{weight}.ttc",
        fontNumber=SIMPLIFIED_CHINESE_FACE,
        recalcTimestamp=False,
    )


def latin(weight: str) -> TTFont:
    return TTFont(LATIN_FACES / f"NotoSans-{weight}.ttf", recalcTimestamp=False)


def height(font: TTFont, character: str) -> float:
    glyphs = font.getGlyphSet()
    pen = BoundsPen(glyphs)
    glyphs[font.getBestCmap()[ord(character)]].draw(pen)
    return pen.bounds[3]


def scale_between(font: TTFont, donor: TTFont) -> float:
    """How much larger the face draws its Latin letters than the donor: the mean of the ratios of
    their capital heights and of their x-heights. It comes to 1.020 for the regular faces and 1.032
    for the bold ones; the stems of an H then measure 92 and 156 units, where the face's own
    measure 92 and 148."""
    return math.prod(height(font, letter) / height(donor, letter) for letter in "Hx") ** 0.5


def placings(donor: TTFont) -> dict[str, int]:
    """How far each of the donor's combining marks moves, in its units, to stand where the donor's
    mark positioning would put it on an o before it. Kivy's text, which shapes with the font's own
    tables, finds none in the cut, so a mark then sits over the letter before it, as the donor
    draws its five marks of Vietnamese (U+0300, U+0301, U+0303, U+0309, U+0323) already: those
    move by 61 units at most, and 91 of the other 106 of U+0300 to U+036F, drawn about where they
    stand, by 298 to 420."""
    o = donor.getBestCmap()[ord("o")]
    width = donor["hmtx"][o][0]
    moves: dict[str, int] = {}
    for lookup in donor["GPOS"].table.LookupList.Lookup:
        for subtable in lookup.SubTable:
            table = getattr(subtable, "ExtSubTable", subtable)
            if table.LookupType != 4 or o not in table.BaseCoverage.glyphs:
                continue
            on_o = table.BaseArray.BaseRecord[table.BaseCoverage.glyphs.index(o)].BaseAnchor
            for mark, record in zip(
                table.MarkCoverage.glyphs, table.MarkArray.MarkRecord, strict=True
            ):
                if anchor := on_o[record.Class]:
                    move = anchor.XCoordinate - width - record.MarkAnchor.XCoordinate
                    moves.setdefault(mark, move)
    return moves


class Borrower:
    """Redraws the donor's glyphs in the outlines of a CID-keyed face, scaled to its letters."""

    def __init__(self, font: TTFont, donor: TTFont) -> None:
        self.top = font["CFF "].cff.topDictIndex[0]
        self.glyphs, self.names = donor.getGlyphSet(), donor.getBestCmap()
        self.scale = scale_between(font, donor)
        self.moves = placings(donor)
        # The glyphs of such a face fall into groups, each hinted in its own way: the new ones
        # join the Latin letters'.
        self.group = self.top.FDSelect[font.getGlyphID(font.getBestCmap()[ord("a")])]

    def has(self, code: int) -> bool:
        return code in self.names

    def charstring(self, code: int) -> tuple[T2CharString, int]:
        """The glyph of that character, and its width."""
        private = self.top.FDArray[self.group].Private
        if code in INVISIBLE:
            return T2CharStringPen(0, None).getCharString(private, self.top.GlobalSubrs), 0
        glyph = self.glyphs[self.names[code]]
        width = round(glyph.width * self.scale)
        pen, outline = T2CharStringPen(width, None), DecomposingRecordingPen(self.glyphs)
        glyph.draw(outline)
        combining = unicodedata.category(chr(code)) in ("Mn", "Me")
        move = self.moves.get(self.names[code], 0) * self.scale if combining else 0
        # TrueType outlines run clockwise, those of this face the other way round.
        placed = (self.scale, 0, 0, self.scale, move, 0)
        outline.replay(TransformPen(ReverseContourPen(pen), placed))
        return pen.getCharString(private, self.top.GlobalSubrs), width


def borrow(font: TTFont, donor: TTFont, codes: list[int]) -> None:
    """Adds to the cut the donor's glyphs of those of the characters that the donor has."""
    borrower = Borrower(font, donor)
    top = borrower.top
    charstrings, order = top.CharStrings, font.getGlyphOrder()
    # In front of the ideographs, which close the font with one width that is stored once.
    widths = [font["hmtx"][name][0] for name in order]
    place = len(widths) - 1
    while place > 1 and widths[place - 1] == widths[-1]:
        place -= 1
    # The cut's glyphs keep their numbers in the face, and the new ones take those that the cut
    # leaves free, from the lowest: the face has room for only 192 after its last.
    taken = {int(name.removeprefix("cid")) for name in order[1:]}
    free_cids = (cid for cid in range(1, top.CIDCount) if cid not in taken)
    for code in filter(borrower.has, codes):
        if (cid := next(free_cids, None)) is None:
            raise SystemExit(f"The font has no room left for a glyph of U+{code:04X}.")
        name = f"cid{cid:05d}"
        charstring, width = borrower.charstring(code)
        extent = charstring.calcBounds(charstrings)
        charstrings.charStringsIndex.items.insert(place, charstring)
        top.FDSelect.gidArray.insert(place, borrower.group)
        order.insert(place, name)
        place += 1
        font["hmtx"][name] = (width, round(extent[0]) if extent else 0)
        for table in font["cmap"].tables:
            if table.isUnicode():
                table.cmap[code] = name
    charstrings.charStrings = {name: index for index, name in enumerate(order)}
    top.charset = order
    font.setGlyphOrder(order)


def uncovered(font: TTFont) -> list[int]:
    return sorted(repertoire() - set(font.getBestCmap()))


def check(font: TTFont, file_name: str) -> None:
    """Stops the build when a character of the repertoire would show as a box."""
    if missing := uncovered(font):
        listed = ", ".join(f"U+{code:04X} {chr(code)}" for code in missing)
        raise SystemExit(f"{file_name} has no glyph for {len(missing)} characters: {listed}")


def cut(weight: str) -> TTFont:
    font = original(weight)
    options = subset.Options(layout_features=["kern"], name_IDs=["*"], notdef_outline=True)
    options.drop_tables += ["BASE", "VORG", "vhea", "vmtx"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=repertoire().difference(MARKS))
    subsetter.subset(font)
    font["hhea"].ascent, font["hhea"].descent = ASCENT, -DESCENT
    borrow(font, latin(weight), uncovered(font))
    return font


def licence() -> str:
    """The Open Font License, taken out of Debian's machine-readable copyright file."""
    paragraph = COPYRIGHT.read_text(encoding="utf-8").rpartition("\nLicense: SIL-1.1\n")[2]
    lines = paragraph.partition("\n\n")[0].splitlines()
    return "".join(f"{'' if line.strip() == '.' else line.strip()}\n" for line in lines)


def write(assets: Path) -> None:
    folder = assets / "fonts"
    for weight in ("Regular", "Bold"):
        font, file_name = cut(weight), f"NotoSansSC-{weight}.ttf"
        check(font, file_name)
        font.save(folder / file_name)
    owners = "\n".join(face["name"].getDebugName(0) for face in (font, latin("Bold")))
    notice = (
        "Subsets of Noto Sans CJK SC, with tighter lines and with the letters that they lack\n"
        f"taken from Noto Sans. Both are licensed under the Open Font License below.\n{owners}\n"
    )
    (folder / "LICENSE.txt").write_text(f"{notice}\n{licence()}", encoding="utf-8")
