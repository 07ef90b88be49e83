"""Steps and checks that several journeys share."""

import os

from driver import JourneyFailed, last_id
from media import write_tone_wav


def expect(condition, why):
    if not condition:
        raise JourneyFailed(why)


def welcomed_home(journey):
    """A home whose welcome sheet was answered before."""
    return journey.fresh_home({"appearance": "light", "welcomed": True})


def ten_second_wav(journey, name="ten seconds.wav"):
    """10 s of a 48 kHz stereo tone with markers at 2, 5 and 8 s."""
    path = os.path.join(journey.work, name)
    write_tone_wav(path, 10, markers=(2, 5, 8))
    return path


def seconds_to_x(app):
    """The wave area's time scale, from the flags of the markers at 2 and 8 s."""
    app.wait_for("marker-flag-2")
    flags = sorted((e for e in app.elements() if last_id(e["path"]).startswith("marker-flag-")), key=lambda e: e["x"])
    per_second = (flags[-1]["x"] - flags[0]["x"]) / 6
    return lambda seconds: round(flags[0]["x"] + (seconds - 2) * per_second)


def export_through_sheet(app, format_label, path, chapters=False, shot=None):
    """Exports what the window shows through the export sheet, in the format row whose label is
    `format_label`, to `path` typed into the save dialog; the filled sheet is screenshot as `shot`."""
    app.click("export")
    app.wait_for("sheet-ok", "Export")
    row = app.wait(lambda: app.find_where(lambda e: last_id(e["path"]).startswith("format-row-") and
                                          e["text"].startswith(format_label)),
                   f'the export format "{format_label}"')
    # The sheet's text fields come in a frame after the first, which may move the rows below.
    app.click(app.settled(row["path"]))
    if chapters:
        app.click(app.scrolled_to("export-chapters"))
    if shot:
        app.screenshot(shot)
    app.click("sheet-ok")
    app.answer_file_dialog(path)


def tooltip_of(app, button_id, away):
    """The tooltip text of the button `button_id`, shown afresh: the pointer first rests on the
    element `away`."""
    app.hover(away)
    app.wait_gone(f"{button_id}.tooltip")
    app.hover(button_id)
    return app.text_of(f"{button_id}.tooltip")


def play_past(app, seconds, toggle):
    """Starts playing with `toggle` (a key or a click that plays and pauses), pauses it once the
    position passes `seconds` (below ten) and gives the position where it stood still."""
    toggle()
    app.wait(lambda: app.text_of("position") >= f"0:{seconds:02d}.0", f"playing past {seconds} s")
    toggle()
    return app.wait_steady("position")
