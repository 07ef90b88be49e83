"""A first edit: a recording opened through the dialog, a part cut and brought back, the loudest
point and the loudness set from the panels, and exports with chapters checked by outside tools."""

import os

from driver import App, run
from outside_tools import chapters, integrated_loudness
from steps import expect, export_through_sheet, seconds_to_x, ten_second_wav, tooltip_of, welcomed_home

MARKER_CHAPTERS = [(2.0, "Marker 1"), (5.0, "Marker 2"), (8.0, "Marker 3")]


def cut_and_undo(app):
    """A drag over 2–4 s and Ctrl+X take two seconds out; Ctrl+Z brings them back and Redo names
    the cut; Ctrl+X with only a cursor changes nothing and says nothing."""
    x_at = seconds_to_x(app)
    wave = app.wait_for("wave")
    lane = wave["y"] + wave["h"] // 3
    app.drag((x_at(2), lane), (x_at(4), lane))
    app.wait_for("sel-start", "Start")
    app.screenshot("selected")
    app.key("ctrl+x")
    app.wait_for("of-length", "of 0:08")
    app.screenshot("cut")
    app.key("ctrl+z")
    app.wait_for("of-length", "of 0:10")
    expect(tooltip_of(app, "redo", "doc-title").startswith("Redo Cut"), "Redo does not name the cut")

    app.click({"x": x_at(6), "y": lane, "w": 1, "h": 1})
    app.wait_for("sel-start", "Cursor")
    app.key("ctrl+x")
    # A cut would have dropped the redo step; the keys before the hover have all been handled.
    expect(tooltip_of(app, "redo", "doc-title").startswith("Redo Cut"), "Ctrl+X without a selection made a step")
    expect(app.text_of("of-length") == "of 0:10", "Ctrl+X without a selection changed the length")
    expect(app.find("toast-message") is None, "Ctrl+X without a selection showed a notice")


def level_and_loudness(app):
    """Normalise from the effects panel (to -1 dB), then match the Podcast target in the Fixes
    page's loudness block."""
    app.click("left-tabs/1")
    app.click("fx-11")
    app.wait_for("sheet-body", "Make loudest point a level")
    app.screenshot("normalise-sheet")
    app.click("effect-apply")
    app.wait_for("true-peak-note", "True peak -1.0 dBTP")
    expect("Podcast" in app.text_of("loudness-target-label"), "the loudness block does not aim at the Podcast target")
    app.click("fix-loudness")
    app.wait_for("loudness-verdict", "Ready")
    app.screenshot("loudness-matched")
    expect(tooltip_of(app, "undo", "doc-title").startswith("Undo Match loudness"), "the loudness match is not the last step")


def first_edit(journey):
    path = ten_second_wav(journey)
    app = App(journey, welcomed_home(journey))
    app.wait_for("start-screen")
    app.key("ctrl+o")
    app.answer_file_dialog(path)
    app.wait_for_title("ten seconds.wav")
    app.wait_for("open-doc-0", "ten seconds.wav")
    app.wait_for("marker-flag-2", "Marker 3")
    cut_and_undo(app)
    level_and_loudness(app)

    out = os.path.join(journey.work, "exports")
    os.makedirs(out)
    flac = os.path.join(out, "ten seconds.flac")
    export_through_sheet(app, "FLAC 16 bit", flac, chapters=True, shot="export-sheet")
    app.wait_for_text("Exported: ten seconds.flac")
    mp3 = os.path.join(out, "ten seconds.mp3")
    export_through_sheet(app, "MP3 192 kbps", mp3, chapters=True)
    app.wait_for_text("Exported: ten seconds.mp3")
    app.screenshot("exported")
    run("flac", "-t", "-s", flac)
    for exported in (flac, mp3):
        found = chapters(exported)
        expect(found == MARKER_CHAPTERS, f"{os.path.basename(exported)} holds the chapters {found}")
    loudness = integrated_loudness(flac)
    expect(abs(loudness + 16) <= 0.5, f"the FLAC measures {loudness} LUFS, not -16")

    # A folder that is a regular file: the export fails and says so, the document stays.
    regular = os.path.join(journey.work, "notes.txt")
    with open(regular, "w") as f:
        f.write("a plain file\n")
    export_through_sheet(app, "FLAC 16 bit", os.path.join(regular, "ten seconds.flac"))
    app.wait_for_text("Export failed:")
    app.screenshot("export-under-a-file")
    expect(app.window()["title"] == "ten seconds.wav", "the failed export renamed the document")
    expect(app.text_of("of-length") == "of 0:10", "the failed export changed the document")
    expect(tooltip_of(app, "undo", "doc-title").startswith("Undo Match loudness"), "the failed export made a step")

    app.menu("Orvandel", "Quit Orvandel")
    app.press(app.wait_for_dialog("QMessageBox"), "Don’t save")
    app.wait_exit(0)
    return app
