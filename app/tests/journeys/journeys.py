"""The journeys through the real window, one per test: python3 journeys.py [options] NAME.
Each starts the program with a home of its own, acts only through X input and checks what a
person would see on screen and find on disk."""

import argparse
import json
import os
import subprocess
import sys

from driver import App, Assistant, Journey, JourneyFailed, run
from first_edit import first_edit
from lesson import a_lesson
from media import write_sox_tone
from outside_tools import sox_stats
from session import a_session, new_empty_session
from steps import expect, play_past, seconds_to_x, ten_second_wav, welcomed_home


def first_run(journey):
    """The welcome sheet, the start screen's tour, a folder dropped on the start screen."""
    app = App(journey, journey.fresh_home({"appearance": "light"}))
    app.wait_for("welcome-sheet", "Welcome to Orvandel")
    app.screenshot("welcome")
    app.click("new")
    app.click("welcome-start")
    app.wait_gone("welcome-sheet")
    first = app.wait_for("coach")
    expect("Step 1 of" in first["text"], "the tour does not start at its first step")
    app.screenshot("tour-first-step")
    app.click("tour-next")
    moved = app.wait(lambda: (app.find("coach") or first)["text"] != first["text"] and app.find("coach"),
                     "the tour card's next step")
    expect((moved["x"], moved["y"]) != (first["x"], first["y"]), "the tour card stays where it was")
    app.screenshot("tour-next-step")
    app.click("tour-skip")
    app.wait_gone("coach")
    app.screenshot("start-screen")

    # A folder is no sound file.
    folder = os.path.join(journey.work, "a folder")
    os.makedirs(folder)
    expect(app.drop("start-screen", folder) == "dropped", "the start screen refused the folder before looking at it")
    app.wait_for_text("This app cannot open that kind of file.")
    app.screenshot("folder-dropped")
    app.quit()
    return app


def first_run_dark_german(journey):
    """A first run whose preferences ask for German and the dark appearance."""
    app = App(journey, journey.fresh_home({"appearance": "dark", "language": "de"}))
    sheet = app.wait_for("welcome-sheet", "Willkommen bei Orvandel")
    app.wait_for_menu_title("Datei")
    app.wait_for_pixel("welcome-dark-german", sheet["x"] + 8, sheet["y"] + sheet["h"] // 2, "1B1B1E")
    app.click("welcome-skip")
    app.wait_gone("welcome-sheet")
    app.screenshot("start-screen-dark-german")
    app.menu("Orvandel", "Orvandel beenden")
    app.wait_exit(0)
    return app


def open_from_command_line(journey):
    """A WAV named on the command line: its tab, waveform and markers; play and stop; a marker
    added; quitting with the change unsaved asks, and Cancel keeps it."""
    path = ten_second_wav(journey)
    app = App(journey, welcomed_home(journey), [path])
    app.wait_for_title("ten seconds.wav")
    app.wait_for("open-doc-0", "ten seconds.wav")
    expect(app.text_of("of-length") == "of 0:10", "the length does not read 0:10")
    x_at = seconds_to_x(app)
    wave = app.wait_for("wave")
    app.screenshot("opened")
    # Inside the upper channel's lane the tone is drawn; between the lanes lies the background.
    along = [x_at(t) for t in (0.5, 2.5, 4.5, 6.5, 9.5)]
    drawn = journey.pixels("opened", [(x, wave["y"] + round(wave["h"] * 0.32)) for x in along])
    background = journey.pixels("opened", [(x, wave["y"] + wave["h"] // 2) for x in along])
    expect(all(d != b for d, b in zip(drawn, background)),
           f"the waveform is not drawn along the file: {drawn} against {background}")

    app.click("right-tabs/2")
    panel = app.wait_for("panel", "Marker 3")
    expect(all(f"Marker {n}" in panel["text"] for n in (1, 2)), "the markers panel does not list the three markers")
    app.screenshot("markers-panel")

    stopped = play_past(app, 1, lambda: app.key("space"))
    expect("0:01.0" <= stopped < "0:05.0", f"playing for about a second reached {stopped}")

    app.key("m")
    app.wait_for("marker-flag-3")
    app.wait_for("title-bar-leading", "Edited")
    app.menu("Orvandel", "Quit Orvandel")
    question = app.wait_for_dialog("QMessageBox")
    expect(any("ten seconds.wav" in label for label in question["labels"]), "the question does not name the file")
    app.screenshot("quit-question")
    app.press(question, "Cancel")
    app.wait_for("marker-flag-3")
    app.wait_for("title-bar-leading", "Edited")
    app.menu("Orvandel", "Quit Orvandel")
    app.press(app.wait_for_dialog("QMessageBox"), "Don’t save")
    app.wait_exit(0)
    return app


def open_through_dialog(journey):
    """Ctrl+O and File › Open… from the start screen through Qt's file dialog, then again from the
    recent list once closed; a text file named .wav gets the open-error notice and leaves the start
    screen as it was."""
    fake = os.path.join(journey.work, "notes.wav")
    with open(fake, "w") as f:
        f.write("not a sound\n")
    path = ten_second_wav(journey, "dialog pick.wav")
    app = App(journey, welcomed_home(journey))
    app.wait_for("start-screen")
    app.key("ctrl+o")
    app.answer_file_dialog(fake)
    app.wait_for_text("This kind of file cannot be opened here.")
    app.screenshot("open-error")
    expect(app.window()["title"] == "Orvandel" and app.find("start-screen"), "the failed open left the start screen")
    app.menu("File", "Open…")
    app.answer_file_dialog(path)
    app.wait_for_title("dialog pick.wav")
    app.wait_for("open-doc-0", "dialog pick.wav")
    app.screenshot("opened")

    # Closed, it waits on the start screen's recent list.
    app.key("ctrl+w")
    app.wait_for("recent-0", "dialog pick.wav")
    app.screenshot("closed-to-recent")
    app.click("recent-0")
    app.wait_for_title("dialog pick.wav")
    app.quit()
    return app


def save_as(journey):
    """File › Save as… writes a FLAC checked by flac and sox; a path under a regular file gets
    the error and changes nothing."""
    tone = os.path.join(journey.work, "tone.wav")
    write_sox_tone(tone, 3, rate=44100, channels=1, frequency=1000)
    app = App(journey, welcomed_home(journey), [tone])
    app.wait_for_title("tone.wav")

    regular = os.path.join(journey.work, "notes.txt")
    with open(regular, "w") as f:
        f.write("a plain file\n")
    app.menu("File", "Save as…")
    app.answer_file_dialog(os.path.join(regular, "copy.flac"))
    app.wait_for_text("Saving failed:")
    app.screenshot("save-under-a-file")
    expect(app.window()["title"] == "tone.wav", "a failed save renamed the document")

    out_dir = os.path.join(journey.work, "saved here")
    os.makedirs(out_dir)
    copy = os.path.join(out_dir, "copy.flac")
    app.menu("File", "Save as…")
    app.answer_file_dialog(copy)
    app.wait_for_title("copy.flac")
    app.screenshot("saved")
    run("flac", "-t", "-s", copy)
    stats = sox_stats(copy)
    length, peak = stats["Length s"], stats["Pk lev dB"]
    expect(abs(length - 3.0) < 0.01, f"the saved file is {length} s long, not 3 s")
    expect(abs(peak + 6.02) < 0.1, f"the saved file peaks at {peak} dB, not the tone's -6 dB")
    app.quit()
    return app


def dark_at(journey, shot, element):
    """Whether the screenshot `shot` is dark near the lower right corner of `element`."""
    red = int(journey.pixel(shot, element["x"] + element["w"] - 20, element["y"] + element["h"] - 20)[:2], 16)
    return red < 0x40


def settings(journey):
    """The settings window: German switches the menu bar, the editor and the start screen at once,
    dark turns the start screen dark, and both hold for the next start."""
    home = welcomed_home(journey)
    app = App(journey, home, [ten_second_wav(journey)])
    app.wait_for("export", "Export")
    app.key("ctrl+comma")
    app.wait_for("settings-nav", window="Settings")
    app.choose("language", "Deutsch", window="Settings")
    app.wait_for_menu_title("Datei")
    app.wait_for("export", "Exportieren")
    app.click("home")
    app.wait_for_text("Was möchten Sie tun?")
    app.click("settings-Appearance", window="Einstellungen")
    app.screenshot("settings-appearance")
    app.click(app.wait_for_text("Dunkel", window="Einstellungen"))
    start = app.wait_for("start-main")
    page = app.wait_for("settings-body", window="Einstellungen")
    app.wait(lambda: journey.screenshot("start-screen-dark") or (dark_at(journey, "start-screen-dark", start) and
                                                                  dark_at(journey, "start-screen-dark", page)),
             "the start screen and the settings turning dark")
    app.focus()
    app.key("ctrl+q")
    app.wait_exit(0)
    preferences = os.path.join(home, ".local/share/hu.zorvik.sound/preferences.json")
    expect(run("jq", "-r", ".language", preferences).strip() == "de", "preferences.json does not keep German")
    expect(run("jq", "-r", ".appearance", preferences).strip() == "dark", "preferences.json does not keep dark")

    again = App(journey, home, name="restarted")
    again.wait_for_menu_title("Datei")
    again.wait_for_text("Was möchten Sie tun?")
    again.screenshot("restarted")
    expect(dark_at(journey, "restarted", again.wait_for("start-main")), "the restarted start screen is not dark")
    again.menu("Orvandel", "Orvandel beenden")
    again.wait_exit(0)
    return again


def learn_column(journey):
    """The help button opens the learn column with the guides; a guide opens in the reader, and its
    Show me copies the guide's sample into the data folder, opens it and points at it."""
    home = welcomed_home(journey)
    app = App(journey, home, [ten_second_wav(journey)])
    app.wait_for_title("ten seconds.wav")
    app.click("help")
    app.wait_for("learn-list")
    expect("0 of" in app.text_of("learn-progress"), "a fresh home has guides read")
    app.screenshot("learn-column")
    app.click("open")
    app.wait_for("learn-title", "Open a recording")
    app.wait_for("learn-show-me")
    app.screenshot("guide")

    app.click("learn-show-me")
    app.wait_for_title("Dialogue with hum.flac")
    sample = os.path.join(home, ".local/share/hu.zorvik.sound/samples/Dialogue with hum.flac")
    expect(os.path.isfile(sample), "the sample was not copied into the samples folder")
    subprocess.run(["flac", "-t", "-s", sample], check=True)
    app.wait_for("coach")
    ring, area = app.wait_for("tour.ring"), app.wait_for("centre/area")
    expect(ring["x"] <= area["x"] and ring["y"] <= area["y"] and ring["x"] + ring["w"] >= area["x"] + area["w"] and
           ring["y"] + ring["h"] >= area["y"] + area["h"], "the tour does not point at the document area")
    app.screenshot("show-me")
    app.click("tour-next")
    app.wait_gone("coach")

    app.click("learn-back")
    app.wait_for("learn-list")
    app.click("help")
    app.wait_gone("learn-column")
    app.quit()
    return app


def nothing_lost(journey):
    """A marker added and kept safe in the background survives the program being killed: the next
    start asks about the unsaved work and opens it as a recovered copy."""
    path = ten_second_wav(journey)
    home = welcomed_home(journey)
    app = App(journey, home, [path])
    app.wait_for_title("ten seconds.wav")
    app.key("m")
    app.wait_for("marker-flag-3")
    app.wait_for_text("Kept safe", seconds=45)
    app.screenshot("kept-safe")
    app.kill()

    again = App(journey, home, name="recovering")
    question = again.wait_for_dialog("QMessageBox")
    expect(any("Unsaved work was found" in label for label in question["labels"]),
           f"the question at start is not about unsaved work: {question['labels']}")
    answers = [button["text"] for button in question["buttons"]]
    expect(answers == ["Open", "Throw away", "Decide later"], f"the question offers {answers}")
    again.screenshot("unsaved-work-question")
    again.press(question, "Open")
    again.wait_for_title("ten seconds.wav (recovered)")
    again.wait_for("marker-flag-3")
    again.screenshot("recovered")
    again.menu("Orvandel", "Quit Orvandel")
    again.press(again.wait_for_dialog("QMessageBox"), "Don’t save")
    again.wait_exit(0)
    return again


def rename_in_sheet(app, target, name):
    """Double-clicks `target` and types `name` into the name sheet that opens with its field
    focused; Return there leaves the sheet open (it confirms nothing), and Done applies the name."""
    app.double_click(target)
    app.wait_for("name-input")
    app.key("ctrl+a")
    app.type(name)
    app.wait_for("name-input", name)
    app.key("Return")
    app.wait_for("name-input", name)
    app.click("sheet-ok")
    app.wait_gone("sheet-0")


def renames_by_double_click(journey):
    """A double click on a track's name and on a row of the Markers page opens the name sheet,
    and the keys typed next go into its field: the names typed are the names applied."""
    app = App(journey, welcomed_home(journey))
    new_empty_session(app)
    header = app.wait_for("track-header-0")
    mute = app.wait_for("mute-0")
    rename_in_sheet(app, {"x": header["x"] + 40, "y": mute["y"], "w": 1, "h": mute["h"]}, "Host")
    app.wait_for("track-header-0", "Host")
    app.screenshot("track-renamed")

    app.key("m")
    markers_tab = app.wait(lambda: app.find_where(lambda e: "right-tabs/" in e["path"] and e["text"] == "Markers"),
                           "the Markers page's tab")
    app.click(markers_tab)
    app.wait_for("marker-0", "Marker 1")
    rename_in_sheet(app, "marker-0", "Opening")
    app.wait_for("marker-0", "Opening")
    app.screenshot("marker-renamed")
    app.menu("Orvandel", "Quit Orvandel")
    app.press(app.wait_for_dialog("QMessageBox"), "Don’t save")
    app.wait_exit(0)
    return app


def an_assistant(journey):
    """An assistant connected through `orvandel --mcp`: its cut waits for the person's approval in
    the window; allowed once it is applied as one step, denied it changes nothing."""
    home = welcomed_home(journey)
    app = App(journey, home, [ten_second_wav(journey)])
    app.wait_for_title("ten seconds.wav")
    app.menu("View", "AI Connect", "Turn On for This Session")
    assistant = Assistant(journey, home)
    expect("result" in assistant.start(), "the bridge did not answer initialize")
    tools = [tool["name"] for tool in assistant.request("tools/list")["result"]["tools"]]
    expect({"app_status", "cut_range"} <= set(tools), f"the bridge lists {tools}")
    status = assistant.request("tools/call", {"name": "app_status", "arguments": {}})["result"]
    expect(status["structuredContent"]["current"]["seconds"] == 10.0, f"app_status reads {status}")

    assistant.send("tools/call", {"name": "cut_range", "arguments": {"start": 2, "end": 4}})
    app.wait_for("ai-approval-text", "Delete 0:02.000 to 0:04.000")
    app.screenshot("approval")
    app.click("ai-allow-once")
    allowed = assistant.answer()["result"]
    expect(not allowed["isError"] and allowed["content"][0]["text"] == "Done.", f"the allowed cut answered {allowed}")
    app.wait_for("of-length", "of 0:08")
    app.wait_for("title-bar-leading", "Edited")

    assistant.send("tools/call", {"name": "cut_range", "arguments": {"start": 0, "end": 1}})
    app.wait_for("ai-approval-text", "Delete 0:00.000 to 0:01.000")
    app.click("ai-deny")
    denied = assistant.answer()["result"]
    expect(denied["isError"] and "The user did not allow this." in json.dumps(denied, ensure_ascii=False),
           f"the denied cut answered {denied}")
    app.wait_gone("ai-approval")
    expect(app.text_of("of-length") == "of 0:08", "the denied cut changed the file")
    app.screenshot("denied")
    assistant.close()

    # The allowed cut is one step: one undo brings back the file as it was on disk.
    app.key("ctrl+z")
    app.wait_for("of-length", "of 0:10")
    app.wait_for("title-bar-leading", "Saved")
    app.hover("redo")
    app.wait_for_text("Redo Delete")
    app.screenshot("redo-names-the-cut")
    app.quit()
    return app


JOURNEYS = {
    "FirstRun": first_run,
    "FirstRunDarkGerman": first_run_dark_german,
    "OpenFromCommandLine": open_from_command_line,
    "OpenThroughDialog": open_through_dialog,
    "SaveAs": save_as,
    "Settings": settings,
    "LearnColumn": learn_column,
    "NothingLost": nothing_lost,
    "AnAssistant": an_assistant,
    "FirstEdit": first_edit,
    "ASession": a_session,
    "ALesson": a_lesson,
    "RenamesByDoubleClick": renames_by_double_click,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--drop", required=True)
    parser.add_argument("--artefacts", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("journey", choices=sorted(JOURNEYS))
    options = parser.parse_args()
    journey = Journey(options.binary, options.drop, options.artefacts, options.work)
    try:
        app = JOURNEYS[options.journey](journey)
        errors = app.error_lines()
        expect(not errors, "the log holds errors:\n" + "".join(errors))
    except (JourneyFailed, subprocess.CalledProcessError) as failed:
        if not getattr(failed, "reported", False) and journey.apps:
            journey.apps[-1].report()
        print(f"FAILED: {failed}")
        return 1
    finally:
        journey.end_processes()
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
