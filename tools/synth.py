"""A few soft instruments, and a track to lay their notes on. Times are in seconds."""

import numpy as np

RATE = 44100
SEMITONES_FROM_A = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def frequency(note: str) -> float:
    """The pitch of a note such as "G4"."""
    return 440 * 2 ** (int(note[1]) - 4 + SEMITONES_FROM_A[note[0]] / 12)


def clock(duration: float) -> np.ndarray:
    return np.arange(round(duration * RATE)) / RATE


def faded(samples: np.ndarray, attack: float, release: float) -> np.ndarray:
    """Eases both ends to silence, so that neither clicks."""
    time = np.arange(len(samples)) / RATE
    ramp = np.minimum(1, np.minimum(time / attack, time[::-1] / release))
    return samples * np.sin(ramp * np.pi / 2) ** 2


def noise(duration: float, centre: float, octaves: float, seed: int) -> np.ndarray:
    """Noise of unit strength in a band round `centre` hertz."""
    white = np.random.default_rng(seed).standard_normal(len(clock(duration)))
    distance = np.log2(np.maximum(np.fft.rfftfreq(len(white), 1 / RATE), 1) / centre) / octaves
    band = np.fft.irfft(np.fft.rfft(white) * np.exp(-(distance**2)), len(white))
    return band / band.std()


def struck(note: str, duration: float, partials: list[tuple[float, float, float]]) -> np.ndarray:
    """Sums dying partials, each a frequency ratio, a strength and a rate of decay."""
    time = clock(duration)
    phase = 2 * np.pi * frequency(note) * time
    tone = sum(
        strength * np.sin(ratio * phase) * np.exp(-decay * time)
        for ratio, strength, decay in partials
    )
    return faded(tone, 0.004, duration / 3)


def zither(note: str, duration: float = 2.6) -> np.ndarray:
    # A stiff string plucked a fifth of the way along; its high partials die first.
    partials = [
        (n * (1 + 0.0001 * n * n), np.sin(n * np.pi / 5.3) / n**1.45, 1 + 0.75 * n)
        for n in range(1, 13)
    ]
    return struck(note, duration, partials)


def chime(note: str, duration: float = 1.2) -> np.ndarray:
    return struck(note, duration, [(1, 0.7, 4), (2, 0.16, 6), (3.01, 0.07, 10), (5.4, 0.02, 18)])


def marimba(note: str, duration: float = 0.6) -> np.ndarray:
    return struck(note, duration, [(1, 0.9, 8), (3.98, 0.2, 26), (9.1, 0.03, 60)])


def flute(note: str, duration: float) -> np.ndarray:
    time, pitch = clock(duration), frequency(note)
    vibrato = 0.004 * np.minimum(1, time / 0.9) * np.sin(2 * np.pi * 4.8 * time)
    phase = 2 * np.pi * pitch * np.cumsum(1 + vibrato) / RATE
    tone = np.sin(phase) + 0.2 * np.sin(2 * phase) + 0.07 * np.sin(3 * phase)
    breath = 0.015 * noise(duration, 2 * pitch, 0.7, seed=round(pitch))
    return faded((tone + breath) * np.exp(-0.25 * time), 0.09, min(0.4, duration / 2))


def card_slide(duration: float, brightness: float, seed: int) -> np.ndarray:
    swish = noise(duration, brightness, 1.1, seed) * np.exp(-4 * clock(duration) / duration)
    return faded(0.3 * swish, duration / 5, duration / 3)


class Track:
    def __init__(self, duration: float) -> None:
        self._samples = np.zeros_like(clock(duration))

    def add(self, start: float, sound: np.ndarray, volume: float = 1) -> None:
        room = self._samples[round(start * RATE) :][: len(sound)]
        room += volume * sound[: len(room)]

    def mixed(self, peak: float, echo: float = 0) -> np.ndarray:
        """The finished sound, in a hall that rings for `echo` seconds, and ending in silence."""
        samples = self._samples
        if echo:
            hall = noise(echo, 900, 2.5, seed=0) * np.exp(-6.9 * clock(echo) / echo)
            hall = faded(hall, 0.03, echo / 4)
            size = len(samples) + len(hall)
            wet = np.fft.irfft(np.fft.rfft(samples, size) * np.fft.rfft(hall, size), size)
            wet = wet[: len(samples)]
            samples = samples + 0.35 * wet * samples.std() / wet.std()
        samples = faded(samples, 0.002, max(0.02, echo / 3))
        return peak * samples / np.abs(samples).max()
