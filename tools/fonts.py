"""The two interface fonts, cut down from the Simplified Chinese faces of Noto Sans CJK."""

from contextlib import suppress
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

# Where Debian's fonts-noto-cjk puts its collections and their licence.
COLLECTIONS = Path("/usr/share/fonts/opentype/noto")
COPYRIGHT = Path("/usr/share/doc/fonts-noto-cjk/copyright")
SIMPLIFIED_CHINESE_FACE = 2

ALPHABETS_AND_PUNCTUATION = [
    (0x0020, 0x007E),
    (0x00A0, 0x017F),
    (0x1EA0, 0x1EF9),
    (0x2010, 0x203B),
    (0x3000, 0x301F),
    (0xFF01, 0xFF5E),
]
SYMBOLS = "♠♥♣♦♤♡♧♢●○★☆←↑→↓↔−≤≥✓€™♪"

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
    ranges = {code for low, high in ALPHABETS_AND_PUNCTUATION for code in range(low, high + 1)}
    return ranges | set(map(ord, SYMBOLS)) | gb2312()


def original(weight: str) -> TTFont:
    return TTFont(
        COLLECTIONS / f"NotoSansCJK-{weight}.ttc",
        fontNumber=SIMPLIFIED_CHINESE_FACE,
        recalcTimestamp=False,
    )


def cut(weight: str) -> TTFont:
    font = original(weight)
    options = subset.Options(layout_features=["kern"], name_IDs=["*"], notdef_outline=True)
    options.drop_tables += ["BASE", "VORG", "vhea", "vmtx"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=repertoire())
    subsetter.subset(font)
    font["hhea"].ascent, font["hhea"].descent = ASCENT, -DESCENT
    return font


def licence() -> str:
    """The Open Font License, taken out of Debian's machine-readable copyright file."""
    paragraph = COPYRIGHT.read_text(encoding="utf-8").rpartition("\nLicense: SIL-1.1\n")[2]
    lines = paragraph.partition("\n\n")[0].splitlines()
    return "".join(f"{'' if line.strip() == '.' else line.strip()}\n" for line in lines)


def write(assets: Path) -> None:
    folder = assets / "fonts"
    for weight in ("Regular", "Bold"):
        font = cut(weight)
        font.save(folder / f"NotoSansSC-{weight}.ttf")
    notice = f"Subsets of Noto Sans CJK SC, with tighter lines.\n{font['name'].getDebugName(0)}\n"
    (folder / "LICENSE.txt").write_text(f"{notice}\n{licence()}", encoding="utf-8")
