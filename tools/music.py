"""The background piece: sixteen slow pentatonic bars for zither and flute.

Kivy restarts a loop up to a tenth of a second late. The last bar therefore dies away, and the
restart falls into the breath before the first.
"""

from collections.abc import Iterator
from pathlib import Path

import numpy as np

from tools import ogg
from tools.synth import RATE, Track, chime, flute, zither

BEAT = 60 / 76
BAR = 4 * BEAT

CHORDS = {
    "C": "C3 G3 C4 E4 G4 E4",
    "Am": "A2 E3 A3 C4 E4 C4",
    "F": "F2 C3 A3 C4 G4 C4",
    "G": "G2 D3 G3 D4 A3 D4",
    "Dm": "D3 A3 D4 E4 A4 D4",
    "Em": "E3 G3 D4 E4 G4 E4",
}
# The beats on which the notes of a chord are plucked.
ARPEGGIO = (0, 0.5, 1, 1.5, 2.5, 3)

# A bar is its chord and its melody; a note lasts one beat unless it says otherwise.
VERSE = [
    ("C", "E5:1.5 G5:.5 A5 G5"),
    ("Am", "E5 D5:.5 E5:.5 C5:2"),
    ("F", "A4 C5:.5 D5:.5 C5 A4"),
    ("G", "G4 A4:.5 C5:.5 D5:2"),
    ("C", "E5:1.5 G5:.5 A5 C6"),
    ("Am", "A5 G5:.5 A5:.5 E5:2"),
    ("Dm", "D5 E5:.5 G5:.5 E5 D5"),
    ("C", "C5:3 G4"),
]
ANSWER = [
    ("F", "A5:2 G5 A5"),
    ("Em", "G5:1.5 E5:.5 D5 E5"),
    ("Am", "C5 A4 C5:.5 D5:.5 E5"),
    ("G", "D5:3 G5"),
    ("F", "A5:1.5 C6:.5 A5 G5"),
    ("Am", "E5:1.5 G5:.5 E5 C5"),
    ("G", "D5:1.5 E5:.5 D5 A4"),
    ("C", "C5:3"),
]


def notes(melody: str) -> Iterator[tuple[float, str, float]]:
    """Each note's start within its bar, its pitch and its length."""
    start = 0.0
    for word in melody.split():
        pitch, _, beats = word.partition(":")
        length = float(beats or 1) * BEAT
        yield start, pitch, length
        start += length


def compose() -> np.ndarray:
    bars = VERSE + ANSWER
    track, touch = Track(len(bars) * BAR), np.random.default_rng(7)
    for index, (chord, melody) in enumerate(bars):
        bar = index * BAR
        plucks = list(zip(ARPEGGIO, CHORDS[chord].split(), strict=True))
        for beat, pitch in plucks[:4] if index == len(bars) - 1 else plucks:
            volume = touch.uniform(0.3, 0.4) if beat else 0.55
            track.add(bar + beat * BEAT + touch.uniform(0, 0.012), zither(pitch), volume)
        for start, pitch, length in notes(melody):
            if index < len(VERSE):
                track.add(bar + start, zither(pitch), touch.uniform(0.7, 0.85))
                track.add(bar + start, chime(pitch), 0.1)
            else:
                track.add(bar + start, flute(pitch, length + 0.12), 0.2)
    return track.mixed(peak=0.4, echo=2.2)


def write(assets: Path) -> None:
    ogg.save(assets / "bgmusic" / "bg_music.ogg", compose(), RATE)
