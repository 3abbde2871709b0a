"""Writes Ogg Vorbis files that are the same from run to run."""

import io
from pathlib import Path

import numpy as np
import soundfile

SERIAL, CHECKSUM, SEGMENT_COUNT = slice(14, 18), slice(22, 26), 26
HEADER_SIZE = 27
POLYNOMIAL = 0x104C11DB7
# libsndfile overflows its stack when it is handed a long piece at once.
BLOCK = 4096


def checksum(page: bytes) -> int:
    remainder = 0
    for byte in page:
        remainder ^= byte << 24
        for _ in range(8):
            remainder <<= 1
            if remainder >> 32:
                remainder ^= POLYNOMIAL
    return remainder


def without_serial(stream: bytes) -> bytes:
    """Zeroes the random number that the encoder puts on every page."""
    pages, start = [], 0
    while start < len(stream):
        body = start + HEADER_SIZE + stream[start + SEGMENT_COUNT]
        end = body + sum(stream[start + HEADER_SIZE : body])
        page = bytearray(stream[start:end])
        page[SERIAL] = page[CHECKSUM] = bytes(4)
        page[CHECKSUM] = checksum(page).to_bytes(4, "little")
        pages.append(page)
        start = end
    return b"".join(pages)


def save(path: Path, samples: np.ndarray, rate: int) -> None:
    stream = io.BytesIO()
    with soundfile.SoundFile(stream, "w", rate, 1, "VORBIS", format="OGG") as encoder:
        for start in range(0, len(samples), BLOCK):
            encoder.write(samples[start : start + BLOCK])
    path.write_bytes(without_serial(stream.getvalue()))
