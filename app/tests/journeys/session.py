"""A session: four empty tracks from the start screen, tones dropped on two of them, a volume,
a room sound and a mute set, the mix exported and measured, the session saved, closed and
opened again from the recent list as it was, then saved over with a backup of the file it replaces."""

import json
import math
import os

from driver import App
from media import write_sox_tone
from outside_tools import output_of, sox_stats, zip_entries
from steps import expect, export_through_sheet, play_past

# Both voice tracks of the preset are mono: a mono source at the centre of the constant-power pan
# law plays at cos(pi/4) on each side.
CENTRE_PAN_DB = 20 * math.log10(math.cos(math.pi / 4))


def lane_point(app, row):
    """A point in the lane of the track `row`, within the first second of the session."""
    header = app.wait_for(f"track-header-{row}")
    return {"x": header["x"] + header["w"] + 40, "y": header["y"] + header["h"] // 2, "w": 1, "h": 1}


def select_track(app, row):
    """Clicks the name in the header of the track `row`."""
    header = app.wait_for(f"track-header-{row}")
    mute = app.wait_for(f"mute-{row}")
    app.click({"x": header["x"] + 40, "y": mute["y"], "w": 1, "h": mute["h"]})


def clear_clip_status(app):
    """A click into the empty lane of the last track, so that the status bar names no clip, and
    the play position back at the start, where the click had moved it."""
    app.click(lane_point(app, 3))
    app.wait(lambda: ":" not in app.text_of("status-bar"), "the status bar to show no clip")
    app.key("Home")
    app.wait_for("position", "0:00.0")


def clip_status(app, row):
    """What the status bar says of the clip under a click into the lane of `row`."""
    clear_clip_status(app)
    app.click(lane_point(app, row))
    return app.wait(lambda: (lambda text: text if ":" in text else None)(app.text_of("status-bar")),
                    f"the status bar to show the clip of track {row}")


def new_empty_session(app):
    app.wait_for("start-screen")
    app.click("preset-session")
    before = app.wait_for("podcast-template.thumb")
    app.click("podcast-template")
    app.wait(lambda: (app.find("podcast-template.thumb") or before)["x"] < before["x"], "the podcast template to turn off")
    app.screenshot("new-session-sheet")
    app.click("sheet-ok")
    app.wait_for_title("Untitled session.zsound")
    app.wait_for("track-count", "4 tracks")


def what_the_session_shows(app):
    """The texts that say what the session holds: the track headers (names, volumes), each of the
    first two lanes' clip and the first track's rack."""
    shown = {"headers": app.text_of("track-headers")}
    for row in (0, 1):
        shown[f"clip {row}"] = clip_status(app, row)
    select_track(app, 0)
    app.click("right-tabs/1")
    shown["rack"] = app.text_of("rack-0")
    return shown


def a_session(journey):
    tone = os.path.join(journey.work, "tone.wav")
    write_sox_tone(tone, 4)
    # Settings › Editing › "Keep a backup when saving" is on.
    app = App(journey, journey.fresh_home({"appearance": "light", "welcomed": True, "backup_on_save": True}))
    new_empty_session(app)

    for row in (0, 1):
        # The pointer rests on another lane: a drag from a file manager moves it without the window hearing.
        clear_clip_status(app)
        expect(app.drop(lane_point(app, row), tone) == "dropped", f"the lane of track {row} refused the tone")
        app.wait_for("status-bar", "tone.wav: 0:00.000 - 0:04.000")
    app.screenshot("tones-dropped")
    app.drag_slider("slider-volume-1", "-6 dB", -1)

    select_track(app, 0)
    app.click("right-tabs/1")
    app.click("add-effect-button")
    app.choose_in_popup("add-effect.panel/reverb")
    app.click("effect-done")
    app.wait_gone("sheet-0")
    app.wait_for("rack-0", "Room sound")
    app.screenshot("room-sound")

    stopped = play_past(app, 2, lambda: app.click("play"))
    expect("0:02.0" <= stopped < "0:04.0", f"playing for about two seconds reached {stopped}")

    app.click("mute-0")
    app.click("mix-to-file")
    app.wait_for_title("Untitled session mix.wav")
    mix = os.path.join(journey.work, "mix.wav")
    export_through_sheet(app, "WAV 16 bit", mix)
    app.wait_for_text("Exported: mix.wav")
    app.screenshot("mix-exported")
    below = sox_stats(tone)["Pk lev dB"] - sox_stats(mix)["Pk lev dB"]
    expected = 6 - CENTRE_PAN_DB
    expect(abs(below - expected) <= 0.5, f"the mix peaks {below:.2f} dB below the tone, not {expected:.2f} dB")
    app.key("ctrl+w")
    app.press(app.wait_for_dialog("QMessageBox"), "Don’t save")
    app.wait_for_title("Untitled session.zsound")

    saved = os.path.join(journey.work, "episode.zsound")
    app.key("ctrl+shift+s")
    app.answer_file_dialog(saved)
    app.wait_for_title("episode.zsound")
    entries = zip_entries(saved)
    expect(entries[:1] == ["mimetype"], f"the session file lists {entries}")
    tracks = json.loads(output_of("unzip", "-p", saved, "document.json"))["session"]["tracks"]
    expect([len(track["clips"]) for track in tracks] == [1, 1, 0, 0], "the saved tracks do not hold a clip each on the first two")
    expect(tracks[0]["strip"]["mute"] and tracks[0]["inserts"][0]["effect"]["effect"] == "reverb",
           "the saved first track is not muted with its room sound")
    expect(abs(tracks[1]["strip"]["volume_db"] + 6) < 0.25, "the saved second track is not at -6 dB")
    shown = what_the_session_shows(app)

    app.key("ctrl+w")
    app.wait_for("recent-0", "episode.zsound")
    app.click("recent-0")
    app.wait_for_title("episode.zsound")
    app.screenshot("reopened")
    reopened = what_the_session_shows(app)
    expect(reopened == shown, f"the reopened session shows {reopened}, not {shown}")

    backup = os.path.join(journey.work, "episode.bak.zsound")
    expect(not os.path.exists(backup), "saving a new session file kept a backup of nothing")
    with open(saved, "rb") as f:
        replaced = f.read()
    app.click("mute-1")
    app.wait_for("title-bar-leading", "Edited")
    app.key("ctrl+s")
    app.wait(lambda: os.path.exists(backup), "the backup of the replaced session file")
    with open(backup, "rb") as f:
        expect(f.read() == replaced, "the backup does not hold the session file that the save replaced")
    app.quit()
    return app
