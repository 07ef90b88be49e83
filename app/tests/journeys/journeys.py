"""The journeys through the real window, one per test: python3 journeys.py [options] NAME.
Each starts the program with a home of its own, acts only through X input and checks what a
person would see on screen and find on disk."""

import argparse
import os
import subprocess
import sys

from driver import App, Journey, JourneyFailed, run
from media import write_tone_wav


def expect(condition, why):
    if not condition:
        raise JourneyFailed(why)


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
    app.drop("start-screen", folder)
    app.wait_for_text("This app cannot open that kind of file.")
    app.screenshot("folder-dropped")
    app.quit()
    return app


def first_run_dark_german(journey):
    """A first run whose preferences ask for German and the dark appearance."""
    app = App(journey, journey.fresh_home({"appearance": "dark", "language": "de"}))
    sheet = app.wait_for("welcome-sheet", "Willkommen bei Orvandel")
    app.wait(lambda: [t for t in app.map()["menu_bar"] if t["text"] == "Ablage"], 'menu "Ablage"')
    journey.screenshot("welcome-dark-german")
    card = journey.pixel("welcome-dark-german", sheet["x"] + 8, sheet["y"] + sheet["h"] // 2)
    expect(card == "1B1B1E", f"the welcome sheet is #{card}, not the dark card colour")
    app.click("welcome-skip")
    app.wait_gone("welcome-sheet")
    journey.screenshot("start-screen-dark-german")
    app.menu("Orvandel", "Orvandel beenden")
    app.wait_exit(0)
    return app


JOURNEYS = {
    "FirstRun": first_run,
    "FirstRunDarkGerman": first_run_dark_german,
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
    except JourneyFailed as failed:
        if not failed.reported and journey.apps:
            journey.apps[-1].report()
        print(f"FAILED: {failed}")
        return 1
    finally:
        journey.end_processes()
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
