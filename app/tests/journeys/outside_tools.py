"""What outside tools find in the files the program wrote: sox's statistics, ffprobe's chapters,
ffmpeg's loudness measurement and the entries of a zip file."""

import json
import re
import subprocess


def output_of(*command, stream="stdout"):
    done = subprocess.run(command, check=True, capture_output=True, text=True)
    return done.stdout if stream == "stdout" else done.stderr


def sox_stats(path):
    """The overall column of `sox stats` by row name ("Pk lev dB", "Length s"), as numbers."""
    stats = {}
    for line in output_of("sox", path, "-n", "stats", stream="stderr").splitlines():
        row = re.match(r"(.*?\S)\s{2,}(\S+)", line)
        try:
            stats[row.group(1)] = float(row.group(2))
        except (AttributeError, ValueError):
            pass
    return stats


def chapters(path):
    """The chapters ffprobe finds: (start in seconds, title) each."""
    listed = json.loads(output_of("ffprobe", "-v", "error", "-show_chapters", "-of", "json", path))["chapters"]
    return [(float(chapter["start_time"]), chapter.get("tags", {}).get("title", "")) for chapter in listed]


def integrated_loudness(path):
    """The integrated loudness (LUFS) that ffmpeg's EBU R128 filter measures."""
    report = output_of("ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128", "-f", "null", "-",
                       stream="stderr")
    summary = report[report.rindex("Integrated loudness:"):]
    return float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))


def zip_entries(path):
    """The names in the zip file, in the order of its central directory, as `unzip -Z1` lists them."""
    return output_of("unzip", "-Z1", path).splitlines()
