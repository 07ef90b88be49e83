"""Sound files the journeys open: WAVs written with the wave module, markers as a `cue ` chunk."""

import math
import struct
import subprocess
import wave


def write_tone_wav(path, seconds, rate=48000, channels=2, frequency=440.0, markers=()):
    """A sine tone at half scale; `markers` are times in seconds, kept as cue points."""
    frames = bytearray()
    for i in range(int(seconds * rate)):
        sample = int(16383 * math.sin(2 * math.pi * frequency * i / rate))
        frames += struct.pack("<h", sample) * channels
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))
    if markers:
        append_cue_chunk(path, [int(t * rate) for t in markers])


def append_cue_chunk(path, frame_positions):
    points = b"".join(struct.pack("<II4sIII", n + 1, position, b"data", 0, 0, position)
                      for n, position in enumerate(frame_positions))
    chunk = b"cue " + struct.pack("<II", 4 + len(points), len(frame_positions)) + points
    with open(path, "r+b") as f:
        f.seek(0, 2)
        f.write(chunk)
        riff_size = f.tell() - 8
        f.seek(4)
        f.write(struct.pack("<I", riff_size))


def write_sox_tone(path, seconds, rate=48000, channels=2, frequency=440):
    """A 16-bit sine tone at half scale (-6.02 dBFS peak) made by sox."""
    subprocess.run(["sox", "-n", "-r", str(rate), "-c", str(channels), "-b", "16", path, "synth", str(seconds),
                    "sine", str(frequency), "vol", "0.5"], check=True, capture_output=True)
