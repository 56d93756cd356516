#!/usr/bin/env python3
"""Writes the three event sounds of the program folder (data/Sounds/*.wav):
short synthesised tones, 16-bit mono PCM at 22050 Hz, made for this project."""
import math
import os
import struct
import sys
import wave

RATE = 22050


def tone(freq, seconds, volume=0.5, harmonics=(1.0,), attack=0.005, decay=6.0):
    """A note with a short attack and an exponential fade."""
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        s = sum(a * math.sin(2 * math.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics))
        out.append(volume * env * s / sum(harmonics))
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def write(path, samples):
    # A short fade-out keeps the end free of clicks.
    fade = int(RATE * 0.01)
    for i in range(1, fade + 1):
        samples[-i] *= i / fade
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    # Question: two soft notes rising a fifth.
    write(os.path.join(folder, "Question.wav"),
          tone(660, 0.12, 0.45, (1.0, 0.3)) + tone(990, 0.22, 0.45, (1.0, 0.3)))
    # Errors: two low, buzzy notes falling.
    write(os.path.join(folder, "Errors.wav"),
          tone(330, 0.16, 0.5, (1.0, 0.6, 0.4, 0.3), decay=3.0) + silence(0.03)
          + tone(220, 0.26, 0.5, (1.0, 0.6, 0.4, 0.3), decay=3.0))
    # Done: a bright three-note chime up a major triad.
    write(os.path.join(folder, "Done.wav"),
          tone(784, 0.08, 0.4, (1.0, 0.2)) + tone(988, 0.08, 0.4, (1.0, 0.2))
          + tone(1175, 0.25, 0.4, (1.0, 0.2), decay=8.0))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "Sounds"))
