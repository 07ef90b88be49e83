"""Drives the real program in its X window as a person would: it reads the element map the test
build writes (ORV_ELEMENT_MAP), waits for ids, and acts with xdotool at their centres."""

import json
import os
import select
import signal
import subprocess
import time

WAIT_SECONDS = 10
# The first window, as the launch test waits for it: start-up under the sanitizers on a busy
# machine takes far longer than any later step.
START_SECONDS = 90


class JourneyFailed(Exception):
    def __init__(self, why, reported=False):
        super().__init__(why)
        self.reported = reported


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout


def centre(rect):
    return rect["x"] + rect["w"] // 2, rect["y"] + rect["h"] // 2


def viewable(x_window):
    info = subprocess.run(["xwininfo", "-id", str(x_window)], capture_output=True, text=True).stdout
    return "Map State: IsViewable" in info


def stacked_above(x_window, other):
    """Whether the top-level X window `x_window` lies above `other` (xwininfo lists the root's
    children top first, after the root's own ids)."""
    listing = run("xwininfo", "-root", "-children")
    order = [int(word, 16) for word in listing.split() if word.startswith("0x")]
    return x_window in order and other in order and order.index(x_window) < order.index(other)


def last_id(path):
    return path.rsplit("/", 1)[-1]


def leading_number(text):
    """The number a value text starts with ("-6.5 dB", "60 %")."""
    return float(text.split()[0])


class App:
    """One run of the program with a home of its own; `home` may be shared by later runs."""

    def __init__(self, journey, home, arguments=(), name="app"):
        self.journey = journey
        self.home = home
        self.map_path = os.path.join(journey.work, f"{name}-map.json")
        self.output_path = os.path.join(journey.work, f"{name}-output.log")
        if os.path.exists(self.map_path):
            os.remove(self.map_path)
        # The debug level keeps the lines that name what this build does not do yet.
        environment = dict(os.environ, HOME=home, QT_QPA_PLATFORM="xcb", SOUND_NO_AUDIO="1", VARNELL_LOG="debug",
                           ORV_ELEMENT_MAP=self.map_path)
        with open(self.output_path, "w") as output:
            self.process = subprocess.Popen([journey.binary, *arguments], env=environment, stdout=output,
                                            stderr=subprocess.STDOUT)
        journey.started.append(self.process)
        journey.apps.append(self)
        self.x_window = None
        self.reporting = False
        self.x_window = self.wait(self.window, "the program's window", START_SECONDS)["x_window"]
        self.wait(lambda: viewable(self.x_window), "the program's window on screen")
        run("xdotool", "windowfocus", "--sync", str(self.x_window))

    # Reading what shows.

    def log_path(self):
        return os.path.join(self.home, ".local/share/hu.zorvik.sound/logs/app.log")

    def map(self):
        try:
            with open(self.map_path) as f:
                return json.load(f)
        except (OSError, ValueError):
            return {"windows": [], "menu_bar": [], "menus": [], "dialogs": []}

    def window(self, title=None):
        """The window titled `title`; without one, the first window the program showed."""
        for window in self.map()["windows"]:
            if window["frames"] == 0:
                continue
            if (window["title"] == title) if title is not None else self.x_window in (None, window["x_window"]):
                return window
        return None

    def elements(self, window=None):
        shown = self.window(window)
        return shown["elements"] if shown else []

    def find_where(self, predicate, window=None):
        return next((element for element in self.elements(window) if predicate(element)), None)

    def find(self, element_id, text=None, window=None):
        """The first shown element whose id path is or ends with `element_id` ("play",
        "right-tabs/2"), and whose text holds `text` when given."""
        return self.find_where(lambda element: (element["path"] == element_id or
                                                element["path"].endswith("/" + element_id)) and
                               (text is None or text in element["text"]), window)

    def wait(self, condition, what, seconds=WAIT_SECONDS):
        """What `condition` gives once it is true; `what` (a text, or a function that makes it when
        the wait fails) names what did not come."""
        deadline = time.monotonic() + seconds
        while True:
            found = condition()
            if found:
                return found
            named = what() if callable(what) else what
            if self.process.poll() is not None:
                self.fail(f"the program ended (status {self.process.returncode}) while waiting for {named}")
            if time.monotonic() > deadline:
                self.fail(f"no {named} after {seconds} s")
            time.sleep(0.05)

    def wait_for(self, element_id, text=None, window=None, seconds=WAIT_SECONDS):
        what = f'element "{element_id}"' + (f' showing "{text}"' if text else "")
        return self.wait(lambda: self.find(element_id, text, window), what, seconds)

    def settled(self, element_id, window=None):
        """The element where the window shows it once the window has painted its latest frame and
        then drawn nothing new for a while: what a frame asks for while it is painted (a sheet's
        text fields, which may move what lies below them) comes in the next. The map is not
        written while the program is busy building a frame, so the quiet time allows for a slow
        frame."""
        self.wait_for(element_id, window=window)
        deadline = time.monotonic() + WAIT_SECONDS
        drawn, since = None, time.monotonic()
        while time.monotonic() < deadline:
            shown = self.window(window)
            now = (shown["frames"], shown["painted"])
            if now != drawn or now[0] != now[1]:
                drawn, since = now, time.monotonic()
            elif time.monotonic() - since >= 0.8:
                return self.wait_for(element_id, window=window)
            time.sleep(0.02)
        self.fail(f'the window did not stop drawing around "{element_id}"')

    def scrolled_to(self, element_id, scroller="sheet-scroll", window=None):
        """The element inside the scrolling box `scroller` (a sheet's controls in a window too short
        for them) once the wheel over the box has brought it into view, as a person scrolls."""
        for _ in range(40):
            box = self.wait_for(scroller, window=window)
            shown = self.find(element_id, window=window)
            if shown and shown["y"] + shown["h"] <= box["y"] + box["h"] and shown["h"] > 0:
                return self.settled(element_id, window)
            x, y = centre(box)
            run("xdotool", "mousemove", str(x), str(y), "click", "5")
            time.sleep(0.1)
        self.fail(f'the wheel over "{scroller}" did not bring "{element_id}" into view')

    def wait_gone(self, element_id, window=None):
        self.wait(lambda: self.find(element_id, window=window) is None, f'element "{element_id}" to go')

    def text_of(self, element_id, window=None):
        return self.wait_for(element_id, window=window)["text"]

    def wait_for_text(self, text, window=None, seconds=WAIT_SECONDS):
        """The innermost shown element whose text holds `text`."""
        def innermost():
            holding = [e for e in self.elements(window) if text in e["text"]]
            return min(holding, key=lambda e: e["w"] * e["h"]) if holding else None
        return self.wait(innermost, f'text "{text}" on screen', seconds)

    def wait_for_menu_title(self, text):
        """The native menu bar's title showing `text`."""
        return self.wait(lambda: next((t for t in self.map()["menu_bar"] if t["text"] == text), None),
                         f'the menu "{text}"')

    def wait_for_title(self, title):
        return self.wait(lambda: (self.window() or {}).get("title") == title, f'window title "{title}"')

    def dialog(self, kind):
        dialogs = [d for d in self.map()["dialogs"] if d["kind"] == kind]
        return dialogs[0] if dialogs else None

    def wait_for_dialog(self, kind):
        """The dialog of the Qt class `kind` once the X server shows it, raised above the window
        it belongs to as a window manager keeps it (Xvfb runs none)."""
        def shown():
            dialog = self.dialog(kind)
            return dialog if dialog and viewable(dialog["x_window"]) else None
        dialog = self.wait(shown, f"{kind} dialog")
        def on_top():
            if stacked_above(dialog["x_window"], self.x_window):
                return True
            run("xdotool", "windowraise", str(dialog["x_window"]))
            return False
        self.wait(on_top, f"the {kind} dialog above the window")
        return dialog

    # Acting.

    def click(self, target, window=None, button=1):
        """Clicks the element with the id `target`, or the rectangle given."""
        rect = self.wait_for(target, window=window) if isinstance(target, str) else target
        x, y = centre(rect)
        run("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def double_click(self, target, window=None):
        """Double-clicks the element with the id `target`, or the rectangle given."""
        rect = self.wait_for(target, window=window) if isinstance(target, str) else target
        x, y = centre(rect)
        run("xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1")

    def focus(self, title=None):
        """Gives the keyboard to the window titled `title`, without one to the first window."""
        shown = self.wait(lambda: self.window(title), f'window "{title}"')
        run("xdotool", "windowfocus", "--sync", str(shown["x_window"]))

    def hover(self, element_id, window=None):
        x, y = centre(self.wait_for(element_id, window=window))
        run("xdotool", "mousemove", str(x), str(y))

    def key(self, *keys):
        run("xdotool", "key", "--clearmodifiers", *keys)

    def type(self, text):
        run("xdotool", "type", "--delay", "20", text)

    def choose(self, dropdown, item, window=None):
        """Opens the dropdown menu with the id `dropdown` and picks the item showing `item`."""
        self.click(dropdown, window)
        prefix = f"dropdown-menu:{dropdown}.item-"
        shown = self.wait(lambda: self.find_where(
            lambda e: last_id(e["path"]).startswith(prefix) and e["text"].endswith(item), window),
            f'item "{item}" of the menu "{dropdown}"')
        self.click(self.settled(shown["path"], window))

    def choose_in_popup(self, item_id, window=None):
        """Clicks the item `item_id` of an open popup panel where it settles."""
        self.click(self.settled(item_id, window))

    def menu(self, title, *items):
        """Opens the menu bar's menu `title` and chooses `items` in turn (a submenu, then its item)."""
        self.click(self.wait_for_menu_title(title))
        for item in items:
            def item_shown():
                for menu in self.map()["menus"]:
                    for entry in menu["items"]:
                        if entry["text"] == item:
                            return entry
                return None
            self.click(self.wait(item_shown, f'item "{item}" in the menu "{title}"'))

    def press(self, dialog, text):
        """Presses the button showing `text` of the dialog, which then closes (or the program ends,
        when the button quits it)."""
        button = next((b for b in dialog["buttons"] if b["text"] == text), None)
        if button is None:
            self.fail(f'the dialog has no button "{text}"')
        self.click(button)
        self.wait(lambda: self.process.poll() is not None or self.dialog(dialog["kind"]) is None,
                  f'the dialog to close after "{text}"')

    def name_field(self):
        """The name field of the open file dialog, None without one."""
        dialog = self.dialog("QFileDialog")
        fields = [f for f in dialog["fields"] if f["name"] == "fileNameEdit"] if dialog else []
        return fields[0] if fields else None

    def answer_file_dialog(self, path, attempts=3):
        """Types `path` into the open file dialog's name field and presses Return. Keys typed while
        the field's completer opens can be lost, so a field that does not read `path` is typed
        into again."""
        self.wait_for_dialog("QFileDialog")
        for _ in range(attempts):
            field = self.wait(self.name_field, "the file dialog's name field")
            self.click(field)
            self.key("ctrl+a")
            self.type(path)
            deadline = time.monotonic() + 3
            while time.monotonic() < deadline and (self.name_field() or {}).get("text") != path:
                time.sleep(0.05)
            if (self.name_field() or {}).get("text") == path:
                break
        else:
            self.fail(f'the file dialog\'s name field reads "{(self.name_field() or {}).get("text")}", not "{path}"')
        self.key("Return")
        self.wait(lambda: self.dialog("QFileDialog") is None, "the file dialog to close")

    def drag(self, start, end, steps=8):
        """Presses at the point `start`, moves to `end` in `steps` and lets go there."""
        run("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
        for step in range(1, steps + 1):
            run("xdotool", "mousemove", str(start[0] + (end[0] - start[0]) * step // steps),
                str(start[1] + (end[1] - start[1]) * step // steps))
        run("xdotool", "mouseup", "1")

    def drag_slider(self, slider_id, value_text, direction):
        """Drags the thumb of the slider `slider_id` (`direction` -1 leftwards, to lower values, or
        1) until its value reads `value_text` ("-6 dB"), and lets go there."""
        value_id = f"{slider_id}/value"
        target = leading_number(value_text)
        track = self.wait_for(f"{slider_id}.rail")
        x, y = centre(self.wait_for(f"{slider_id}.thumb"))
        def move_by(pixels):
            nonlocal x
            x += pixels
            if not track["x"] <= x <= track["x"] + track["w"]:
                run("xdotool", "mouseup", "1")
                self.fail(f'the slider "{slider_id}" ran out before {value_text}')
            frames = self.window()["frames"]
            run("xdotool", "mousemove", str(x), str(y))
            # A move that does not change the value draws no frame.
            deadline = time.monotonic() + 0.15
            while self.window()["frames"] == frames and time.monotonic() < deadline:
                time.sleep(0.02)
        run("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        while (leading_number(self.text_of(value_id)) - target) * direction < 0:
            move_by(direction)
        # The map can lag behind the pointer on a slow frame: from the value the slider settles
        # at, a pixel at a time back or on.
        for _ in range(8):
            steady = leading_number(self.wait_steady(value_id))
            if steady == target:
                break
            move_by(direction if (steady - target) * direction < 0 else -direction)
        run("xdotool", "mouseup", "1")
        if self.wait_steady(value_id) != value_text:
            self.fail(f'the slider "{slider_id}" reads {self.text_of(value_id)} after the drag, not {value_text}')

    def wait_steady(self, element_id):
        """The text of `element_id` once two readings 0.3 s apart agree."""
        readings = []
        def steady():
            readings.append(self.text_of(element_id))
            time.sleep(0.3)
            return len(readings) > 1 and readings[-1] == readings[-2]
        self.wait(steady, f'the text of "{element_id}" to stand still')
        return readings[-1]

    def drop(self, target, *paths):
        """Drops the files on the element `target` (or at the centre of a rectangle); whether the
        window took them ("dropped") or refused them ("refused"). The pointer stays where it was:
        while a file manager drags, the window hears of no pointer moves."""
        x, y = centre(self.wait_for(target) if isinstance(target, str) else target)
        dropped = subprocess.run([self.journey.drop_tool, str(x), str(y), *paths], capture_output=True, text=True)
        if dropped.returncode not in (0, 3):
            self.fail(f"the drop did not happen: {dropped.stderr.strip()}")
        return dropped.stdout.strip()

    def wait_for_pixel(self, name, x, y, colour):
        """Screenshots `name` until the pixel at (x, y) is `colour` ("RRGGBB")."""
        seen = []
        def matches():
            self.journey.screenshot(name)
            seen.append(self.journey.pixel(name, x, y))
            return seen[-1] == colour
        self.wait(matches, lambda: f"#{colour} at ({x}, {y}) (last seen #{seen[-1]})")

    def screenshot(self, name):
        """The screen once the window shows its latest frame and has stopped drawing new ones
        (animations ended)."""
        seen = []
        def settled():
            shown = self.window()
            seen.append(shown["frames"] if shown else None)
            if len(seen) < 2 or seen[-1] != seen[-2] or shown["painted"] != shown["frames"]:
                time.sleep(0.1)
                return False
            return True
        self.wait(settled, "the window to settle for a screenshot")
        self.journey.screenshot(name)

    # Ending.

    def quit(self):
        """Quits through the application menu's "Quit Orvandel" and expects status 0."""
        self.menu("Orvandel", "Quit Orvandel")
        self.wait_exit(0)

    def wait_exit(self, expected):
        try:
            status = self.process.wait(timeout=WAIT_SECONDS * 2)
        except subprocess.TimeoutExpired:
            self.fail("the program did not end")
        if status != expected:
            self.fail(f"the program ended with status {status}, not {expected}")

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()

    def error_lines(self):
        try:
            with open(self.log_path(), errors="replace") as log:
                return [line for line in log if "[ERROR" in line]
        except OSError:
            return []

    def fail(self, why):
        # A wait of the report's own screenshot that fails is not reported again.
        if not self.reporting:
            self.reporting = True
            self.report()
        raise JourneyFailed(why, reported=True)

    def report(self):
        """The failure's screenshot, the element map, the program's output and its log."""
        if self.process.poll() is None:
            try:
                self.screenshot("failure")
            except JourneyFailed:
                pass
        else:
            self.journey.screenshot("failure")
        print("element map:")
        try:
            with open(self.map_path) as f:
                print(f.read())
        except OSError:
            print("(none)")
        for title, path in (("program output", self.output_path), ("app.log", self.log_path())):
            print(f"{title}:")
            try:
                with open(path, errors="replace") as f:
                    print(f.read())
            except OSError:
                print("(none)")


class Journey:
    """What one journey owns: its work folder, its screenshots and the processes it started."""

    def __init__(self, binary, drop_tool, artefacts, work):
        self.binary = binary
        self.drop_tool = drop_tool
        self.artefacts = artefacts
        self.work = work
        self.started = []
        self.apps = []
        self.homes = 0

    def fresh_home(self, preferences=None):
        self.homes += 1
        home = os.path.join(self.work, f"home-{self.homes}")
        data = os.path.join(home, ".local/share/hu.zorvik.sound")
        os.makedirs(data)
        if preferences is not None:
            with open(os.path.join(data, "preferences.json"), "w") as f:
                json.dump(preferences, f)
        return home

    def screenshot(self, name):
        run("import", "-window", "root", os.path.join(self.artefacts, f"{name}.png"))

    def pixels(self, name, points):
        """The colours ("RRGGBB") at the points of the screenshot `name`."""
        spec = " ".join(f"%[hex:p{{{x},{y}}}]" for x, y in points)
        return run("identify", "-format", spec, os.path.join(self.artefacts, f"{name}.png")).split()

    def pixel(self, name, x, y):
        return self.pixels(name, [(x, y)])[0]

    def end_processes(self):
        for process in self.started:
            if process.poll() is None:
                process.kill()
                process.wait()


class Assistant:
    """An assistant speaking MCP to `orvandel --mcp` over its standard input and output, with the
    home of the program it reaches."""

    def __init__(self, journey, home):
        self.journey = journey
        self.next_id = 0
        environment = dict(os.environ, HOME=home)
        self.errors_path = os.path.join(journey.work, "mcp-errors.log")
        with open(self.errors_path, "w") as errors:
            self.process = subprocess.Popen([journey.binary, "--mcp"], env=environment, stdin=subprocess.PIPE,
                                            stdout=subprocess.PIPE, stderr=errors, text=True)
        journey.started.append(self.process)

    def send(self, method, params=None, notification=False):
        message = {"jsonrpc": "2.0", "method": method, "params": params or {}}
        if not notification:
            self.next_id += 1
            message["id"] = self.next_id
        self.process.stdin.write(json.dumps(message) + "\n")
        self.process.stdin.flush()

    def answer(self, seconds=WAIT_SECONDS):
        """The next message from the bridge."""
        ready, _, _ = select.select([self.process.stdout], [], [], seconds)
        if not ready:
            raise JourneyFailed(f"the bridge gave no answer in {seconds} s")
        line = self.process.stdout.readline()
        if not line:
            with open(self.errors_path) as errors:
                raise JourneyFailed("the bridge ended: " + errors.read())
        return json.loads(line)

    def request(self, method, params=None):
        self.send(method, params)
        return self.answer()

    def start(self):
        reply = self.request("initialize", {"protocolVersion": "2025-06-18", "capabilities": {},
                                            "clientInfo": {"name": "Journey", "version": "1"}})
        self.send("notifications/initialized", notification=True)
        return reply

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=WAIT_SECONDS)
