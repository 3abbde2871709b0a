"""The nine sound effects. They keep to the music's pentatonic scale, so as not to clash."""

from collections.abc import Callable
from pathlib import Path

import numpy as np

from tools import ogg
from tools.synth import RATE, Track, card_slide, chime, marimba, struck, zither


def run(
    track: Track, instrument: Callable[[str], np.ndarray], notes: str, step: float, start: float = 0
) -> None:
    for index, note in enumerate(notes.split()):
        track.add(start + index * step, instrument(note))


def deal() -> np.ndarray:
    """Loops during the deal. Kivy restarts a loop a moment late, so the last rest is cut short."""
    flicks, step = 12, 0.2
    track = Track(flicks * step - 0.06)
    for index in range(flicks):
        brightness = (2600, 2100, 2900, 2300)[index % 4]
        track.add(index * step, card_slide(0.1, brightness, seed=index), 1 - 0.2 * (index % 2))
    return track.mixed(peak=0.22)


def play_card() -> np.ndarray:
    track = Track(0.22)
    track.add(0, card_slide(0.09, 1900, seed=20))
    track.add(0.035, struck("G3", 0.15, [(1, 0.6, 45), (1.7, 0.35, 60), (3.1, 0.2, 90)]))
    return track.mixed(peak=0.35)


def call() -> np.ndarray:
    track = Track(1.1)
    run(track, chime, "G5 C6", 0.12)
    return track.mixed(peak=0.35, echo=0.8)


def anti_call() -> np.ndarray:
    track = Track(1.4)
    run(track, zither, "A4 E5 D5 A5", 0.1)
    track.add(0.3, struck("A2", 1.1, [(1, 0.6, 3), (2, 0.4, 3.5), (2.98, 0.25, 4), (4.2, 0.1, 6)]))
    return track.mixed(peak=0.42, echo=0.9)


def tractor() -> np.ndarray:
    """Pairs of notes on rising steps, like the cards."""
    track = Track(1)
    run(track, marimba, "C5 C5 D5 D5 E5 E5", 0.085)
    return track.mixed(peak=0.4, echo=0.5)


def flush() -> np.ndarray:
    track = Track(1.3)
    track.add(0, card_slide(0.35, 2400, seed=30), 0.6)
    run(track, zither, "G4 A4 C5 D5 E5 G5 A5 C6", 0.035)
    return track.mixed(peak=0.42, echo=0.8)


def won() -> np.ndarray:
    track = Track(2.3)
    run(track, marimba, "G4 C5 E5 G5 E5", 0.13)
    run(track, zither, "C3 G3 E4 C5", 0.025, start=0.7)
    run(track, chime, "G5 C6", 0.02, start=0.72)
    return track.mixed(peak=0.5, echo=1.2)


def lost() -> np.ndarray:
    track = Track(2.2)
    run(track, zither, "E5 D5 C5", 0.24)
    run(track, zither, "A2 E4 A4", 0.03, start=0.76)
    return track.mixed(peak=0.35, echo=1.2)


def level_up() -> np.ndarray:
    track = Track(1.9)
    run(track, chime, "C5 E5 G5 C6 D6 E6 G6", 0.075)
    run(track, chime, "C5 G5 E6 C7", 0.02, start=0.6)
    return track.mixed(peak=0.45, echo=1.2)


def write(assets: Path) -> None:
    for effect in (deal, play_card, call, anti_call, tractor, flush, won, lost, level_up):
        ogg.save(assets / "sound" / f"{effect.__name__}.ogg", effect(), RATE)
