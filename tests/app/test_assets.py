"""The pictures, sounds, fonts and language files that ship with the game."""

import json
import multiprocessing
import os
import re
from concurrent.futures import ProcessPoolExecutor
from itertools import combinations
from pathlib import Path

import numpy as np
import pytest
import soundfile
from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

from tools import fonts

ROOT = Path(__file__).parents[2]
ASSETS = ROOT / "Quen5Code" / "assets"

RANKS = [*"23456789", "10", *"JQKA"]
FACES = [f"cards/{name}.png" for name in ["BJ", "RJ", *(r + s for r in RANKS for s in "1234")]]
AVATARS = [f"avatars/avatar_{number}.png" for number in range(1, 56)]
ICONS = [
    *(f"cards/{name}.png" for name in ("spade", "heart", "club", "diamond", "BJ2", "RJ2", "empty")),
    *(f"images/{name}.png" for name in ("cardback", "empty", "icon", "level_star")),
    *(f"images/eye_{state}.png" for state in ("open", "closed")),
]
ANIMATIONS = [f"images/{name}.zip" for name in ("icon", "level_up", "title_up")]
EFFECTS = [
    f"sound/{name}.ogg"
    for name in [
        "deal",
        "call",
        "anti_call",
        "won",
        "lost",
        "level_up",
        "tractor",
        "flush",
        "play_card",
    ]
]
MUSIC = "bgmusic/bg_music.ogg"


def locale(name):
    return json.loads((ASSETS / "locales" / f"{name}.json").read_text(encoding="utf-8"))


ENGLISH, CHINESE = locale("language_eng"), locale("language_chn")


def test_the_languages_have_the_same_entries():
    assert ENGLISH.keys() == CHINESE.keys()
    assert len(ENGLISH["player_level_titles"]) == len(CHINESE["player_level_titles"]) >= 8
    for texts in (ENGLISH, CHINESE):
        assert texts["suit_names"].keys() == {*"♠♥♣♦", "BJ", "RJ"}
    assert [key for key in ENGLISH if ENGLISH[key] == CHINESE[key]] == []


def test_the_caption_table_turns_every_caption_both_ways():
    keys = [key for key in ENGLISH if key.endswith(("_button_text", "_label_text"))]
    pairs = [(ENGLISH[key], CHINESE[key]) for key in keys]
    both_ways = pairs + [(chinese, english) for english, chinese in pairs]
    # As lists, so that two captions which share a translation are noticed.
    assert sorted(locale("language").items()) == sorted(both_ways)


def characters_shown():
    """Those of the language files, and of every string literal in the C++ sources."""
    text = json.dumps([ENGLISH, CHINESE], ensure_ascii=False)
    comment_or_literal = re.compile(r"""//.*|'(?:\\.|[^'\\])'|"((?:\\.|[^"\\\n])*)\"""")
    for source in [*ROOT.glob("src/**/*.h"), *ROOT.glob("src/**/*.cpp")]:
        text += "".join(comment_or_literal.findall(source.read_text(encoding="utf-8")))
    return set(text)


def font_file(weight):
    return ASSETS / "fonts" / f"NotoSansSC-{weight}.ttf"


# Names as players write them, the last two with their accents as combining marks.
NAMES = [
    "Nguyễn Thị Phương Thảo",
    "Ștefan Țurcanu",
    "Əli Məmmədov",
    "Ївга Ґалущак",
    "Ђорђе Љубичић",
    "Μιχάλης Παπαδόπουλος",
    "O\u0323la\u0301yi\u0301nka\u0301 Ade\u0301ba\u0301yo\u0323\u0300",
    "S\u0327ebnem Kılıc\u0327",
]


@pytest.mark.parametrize("weight", ["Regular", "Bold"])
def test_the_fonts_cover_the_interface_the_whole_repertoire_and_the_names(weight):
    with TTFont(font_file(weight)) as face:
        covered = set(map(chr, face.getBestCmap()))
    shown = characters_shown() | set(map(chr, fonts.repertoire())) | set("".join(NAMES))
    assert shown - covered == set()


def ink(face, text):
    """The pixels that FreeType sets for a text, as it does for the game's labels."""
    picture = Image.new("L", (400, 200))
    ImageDraw.Draw(picture).text((10, 10), text, font=face, fill=255)
    return np.asarray(picture) > 96


@pytest.mark.parametrize("weight", ["Regular", "Bold"])
def test_the_letters_taken_from_noto_sans_draw_as_letters_of_their_own(weight):
    # Glyph by glyph, as no shaper draws them: one would hide the invisible marks whatever they look
    # like in the font.
    face = ImageFont.truetype(font_file(weight), 32, layout_engine=ImageFont.Layout.BASIC)
    box = ink(face, "\ue000")  # No font of the game has this character: the missing-glyph box.
    letters = "ĄćČĎęĞğĦİıĲĸŁłŅŐőŘřŚşŠťŦŮűŸŻžſ‗‛‟‣․‱‴‸ƀǅșȚəƏΐΆώϋϗϰЀїЄґўђЉњћџѣҐӝӸ"
    drawn = {letter: ink(face, letter) for letter in letters}
    for letter, pixels in drawn.items():
        assert pixels.sum() > 10, letter
        assert (pixels != box).sum() > 20, letter
    for one, other in combinations(letters, 2):
        assert (drawn[one] != drawn[other]).sum() > 10, (one, other)
    # The characters that steer the direction of a text, and the grapheme joiner, are drawn as
    # nothing and take no room.
    for mark in "\u202a\u202b\u202c\u202d\u202e\u034f":
        assert face.getlength(f"A{mark}B") == face.getlength("AB")
        assert (ink(face, f"A{mark}B") == ink(face, "AB")).all()


@pytest.mark.parametrize("weight", ["Regular", "Bold"])
def test_the_letters_taken_from_noto_sans_are_as_tall_as_the_faces_own(weight):
    # Noto Sans's capitals, unscaled, would stand 19 or 27 units lower.
    with TTFont(font_file(weight)) as face:
        glyphs, names = face.getGlyphSet(), face.getBestCmap()
        for borrowed, own in ["ŁL", "ĦH", "ıx", "ĸx", "ƏO", "ϲο", "џц"]:
            extents = []
            for letter in (borrowed, own):
                pen = BoundsPen(glyphs)
                glyphs[names[ord(letter)]].draw(pen)
                extents.append(np.array(pen.bounds[1::2]))
            assert np.abs(extents[0] - extents[1]).max() <= 10, borrowed


# The marks that stand beside their letter (a comma above right, the horn, a dot above right), or
# across it and the next.
BESIDE = {0x0315, 0x031B, 0x0358, *range(0x035C, 0x0363)}


@pytest.mark.parametrize("weight", ["Regular", "Bold"])
def test_a_combining_mark_takes_no_room_and_stands_over_the_letter_before_it(weight):
    # As the game's text draws a mark that no character holds together with its letter: the fonts
    # have no positioning of marks for it to apply.
    face = ImageFont.truetype(font_file(weight), 32, layout_engine=ImageFont.Layout.BASIC)
    for letter in "xo":
        alone = ink(face, letter)
        columns = np.flatnonzero(alone.any(axis=0))
        for code in sorted(set(fonts.MARKS) - BESIDE - fonts.INVISIBLE):
            marked = letter + chr(code)
            assert face.getlength(marked) == face.getlength(letter), f"U+{code:04X}"
            added = np.flatnonzero((ink(face, marked) & ~alone).any(axis=0))
            assert columns[0] <= (added[0] + added[-1]) / 2 <= columns[-1], f"U+{code:04X}"


def test_the_build_names_the_characters_that_no_glyph_draws():
    with TTFont(font_file("Regular")) as face:
        for table in face["cmap"].tables:
            table.cmap.pop(ord("Ś"), None)
            table.cmap.pop(ord("ğ"), None)
        with pytest.raises(
            SystemExit,
            match="NotoSansSC-Regular.ttf has no glyph for 2 characters: U\\+011F ğ, U\\+015A Ś$",
        ):
            fonts.check(face, "NotoSansSC-Regular.ttf")


def load_with_kivy(home, pictures, sounds):
    """The frames in each picture and the seconds in each sound. Needs a process of its own."""
    os.environ.update(KIVY_HOME=home, KIVY_NO_ARGS="1", SDL_AUDIODRIVER="dummy")
    from kivy.core.audio import SoundLoader
    from kivy.core.image import ImageLoader

    frames = {name: len(ImageLoader.load(str(ASSETS / name))._data) for name in pictures}
    return frames, {name: SoundLoader.load(str(ASSETS / name)).length for name in sounds}


def test_kivy_loads_every_picture_and_sound(tmp_path):
    titles = range(1, len(ENGLISH["player_level_titles"]) + 1)
    pictures = FACES + AVATARS + ICONS + [f"images/title_belt_{title}.png" for title in titles]
    with ProcessPoolExecutor(1, multiprocessing.get_context("spawn")) as process:
        frames, seconds = process.submit(
            load_with_kivy, str(tmp_path), pictures + ANIMATIONS, [*EFFECTS, MUSIC]
        ).result()
    assert [name for name, count in frames.items() if count > 1] == ANIMATIONS
    for name, length in seconds.items():
        assert length == pytest.approx(soundfile.info(ASSETS / name).duration, abs=0.05), name


@pytest.mark.parametrize(
    ("names", "size", "visible", "least_pixels"),
    [
        pytest.param(FACES, (65, 100), np.s_[:30, :15], 12, id="cards in a row"),
        pytest.param(FACES, (52, 80), np.s_[:12, :], 6, id="cards in a column"),
        pytest.param(AVATARS, (40, 40), np.s_[:, :], 100, id="avatars"),
    ],
)
def test_pictures_differ_where_the_smallest_window_shows_them(names, size, visible, least_pixels):
    shown = {
        name: np.asarray(Image.open(ASSETS / name).resize(size).convert("RGB"), int)[visible]
        for name in names
    }
    for one, other in combinations(names, 2):
        clearly_different = np.abs(shown[one] - shown[other]).max(axis=2) > 48
        assert clearly_different.sum() >= least_pixels, (one, other)


def test_the_effects_are_gentle_and_distinct():
    spectra = {}
    for name in EFFECTS:
        samples, rate = soundfile.read(ASSETS / name)
        assert 0.1 < np.abs(samples).max() < 0.6, name
        spectrum = np.abs(np.fft.rfft(samples, 3 * rate))
        spectra[name] = spectrum / np.linalg.norm(spectrum)
    for one, other in combinations(EFFECTS, 2):
        assert spectra[one] @ spectra[other] < 0.85, (one, other)


@pytest.mark.parametrize("name", [MUSIC, "sound/deal.ogg"])
def test_a_loop_has_neither_a_click_nor_a_long_gap(name):
    samples, rate = soundfile.read(ASSETS / name)
    assert np.abs(samples[[0, -1]]).max() < 0.005
    audible = np.flatnonzero(np.abs(samples) > 0.005) / rate
    assert audible[0] + len(samples) / rate - audible[-1] < 1


def test_the_assets_stay_under_fifteen_megabytes():
    assert sum(path.stat().st_size for path in ASSETS.rglob("*")) < 15_000_000
