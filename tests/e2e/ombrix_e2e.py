"""End-to-end harness: the real Ombrix against the demo server, read through the accessibility
bus (AT-SPI) the way a screen reader reads it.

Controls are found by role and translated name, never by position or object name, so a test
passes only when a screen-reader user could find the same control.

    with Session(ombrix, demo_server, language="en") as ombrix:
        field = ombrix.wait_for(ROLE_ENTRY, "Server URL")
        assert ombrix.focused() == field

Runs inside the D-Bus session and on the X display of the caller (ctest runs it under
dbus-run-session and xvfb-run); starts the accessibility bus itself when the session has none.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
import unittest

# Pages, fields and buttons appear within this many seconds, or the test fails.
DEADLINE = 30.0

_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class Timeout(AssertionError):
    pass


def wait_until(probe, what, timeout=DEADLINE, interval=0.1):
    """Returns probe()'s first true value; fails naming `what` once the deadline passes."""
    deadline = time.monotonic() + timeout
    problem = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except Exception as error:  # objects vanish while a screen is rebuilt: look again
            problem = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {problem})" if problem else ""
            raise Timeout(f"no {what} within {timeout:g} s{detail}")
        time.sleep(interval)


def _die_with_parent():
    import ctypes
    import signal

    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def _a11y_bus_address():
    from gi.repository import Gio, GLib

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                          GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 2000, None)
    return reply.unpack()[0]


def descendants(root):
    """Every accessible below root (root included), depth first."""
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        for index in reversed(range(node.childCount)):
            stack.append(node.getChildAtIndex(index))


def showing(node):
    import pyatspi

    return node.getState().contains(pyatspi.STATE_SHOWING)


def label(node):
    """What a screen reader announces a control by: its name; for a hidden password, whose
    name Qt's bridge withholds, the first part of its description."""
    import pyatspi

    if node.getRole() == pyatspi.ROLE_PASSWORD_TEXT and not node.name:
        return node.description.split(", ")[0]
    return node.name


def describe(node):
    return f"{node.getRoleName()} {label(node)!r}"


def bright_share(picture):
    """The share of pixels that are not near black."""
    return sum(1 for level in picture if level > 40) / max(1, len(picture))


def difference(a, b):
    """The share of pixels that changed visibly between two pictures of the same size."""
    return sum(1 for x, y in zip(a, b) if abs(x - y) > 24) / max(1, len(a))


class Session:
    """The demo server and Ombrix, started for one test and stopped after it.

    language: the stored "language" setting ("ar", "en", or any other stored value).
    panel: with the demo panel (which signs the device in by itself); without it the program
    stops at the sign-in form with the server address field.
    """

    def __init__(self, ombrix, demo_server, language="ar", panel=False, play_live=False,
                 play_dead=False):
        self._ombrix_path = ombrix
        self._play_live = play_live
        self._play_dead = play_dead
        self._demo_path = demo_server
        self._language = language
        self._panel = panel
        self._started = []
        self._dir = None
        self.server = None  # the demo IPTV server's address
        self.live_channel = None  # the address of one of its live channels
        self.m3u_playlist = None  # its catalogue as an M3U playlist, with the guide it names
        self.dead_channel = None  # a live address it answers with 404
        self.panel_log = None  # the panel's requests, one line of "name=value" fields each
        self.request_log = None  # the streams it was asked for, "path user-agent" per line
        self.process = None
        self.app = None

    # --- lifetime -----------------------------------------------------------------------------

    def __enter__(self):
        try:
            self._dir = tempfile.TemporaryDirectory(prefix="ombrix-e2e-")
            self._start_a11y_bus()
            self._start_demo()
            self._start_ombrix()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self._started):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self._started.clear()
        if self._dir:
            self._dir.cleanup()
            self._dir = None
        return False

    def _spawn(self, args, **kwargs):
        # Children end with this process, even when a test runner kills it at its timeout.
        process = subprocess.Popen(args, preexec_fn=_die_with_parent, **kwargs)
        self._started.append(process)
        return process

    def _start_a11y_bus(self):
        if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            raise RuntimeError("no D-Bus session: run under dbus-run-session")
        try:
            _a11y_bus_address()
            return
        except Exception:
            pass
        self._spawn([_BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL)
        wait_until(_a11y_bus_address, "accessibility bus", timeout=10)

    def _start_demo(self):
        deployment = os.path.join(self._dir.name, "demo-deployment.json")
        self.request_log = os.path.join(self._dir.name, "requests.log")
        self.panel_log = os.path.join(self._dir.name, "panel.log")
        self._demo = demo = self._spawn([self._demo_path, "--write-deployment", deployment,
                            "--request-log", self.request_log, "--panel-log", self.panel_log],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        for line in demo.stdout:
            found = re.match(r"IPTV server: (\S+)", line)
            if found:
                self.server = found.group(1)
            found = re.match(r"a live channel: (\S+)", line)
            if found:
                self.live_channel = found.group(1)
            found = re.match(r"an M3U playlist: (\S+)", line)
            if found:
                self.m3u_playlist = found.group(1)
            found = re.match(r"a dead channel: (\S+)", line)
            if found:
                self.dead_channel = found.group(1)
            if line.startswith("deployment settings:"):
                break
        if not self.server or not os.path.exists(deployment):
            raise RuntimeError("the demo server did not start")
        # Its later lines (the timeshift requests) are kept for demo_said().
        self.demo_lines = []
        threading.Thread(target=self._read_demo, args=(demo.stdout,), daemon=True).start()
        self._demo_deployment = deployment
        # No panel address: every panel step is skipped, the program waits at the form.
        self._no_panel_deployment = os.path.join(self._dir.name, "deployment.json")
        with open(self._no_panel_deployment, "w") as out:
            json.dump({}, out)

    def _read_demo(self, stream):
        for line in stream:
            self.demo_lines.append(line)

    def _start_ombrix(self):
        config = os.path.join(self._dir.name, "config")
        if not os.path.exists(config):
            for folder in ("config", "xdg-config", "xdg-data", "xdg-cache"):
                os.makedirs(os.path.join(self._dir.name, folder))
            with open(os.path.join(config, "ombrix.ini"), "w") as out:
                out.write(f"[General]\nlanguage={self._language}\n")
        env = dict(os.environ,
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_QPA_PLATFORM="xcb",
                   OMBRIX_CONFIG_DIR=config,
                   OMBRIX_DEPLOYMENT=(self._demo_deployment if self._panel
                                      else self._no_panel_deployment),
                   XDG_CONFIG_HOME=os.path.join(self._dir.name, "xdg-config"),
                   XDG_DATA_HOME=os.path.join(self._dir.name, "xdg-data"),
                   XDG_CACHE_HOME=os.path.join(self._dir.name, "xdg-cache"))
        args = [self._ombrix_path]
        if self._play_live:
            args.append(self.live_channel)
        elif self._play_dead:
            args.append(self.dead_channel)
        self.process = self._spawn(args, env=env)
        self.app = wait_until(self._application, "Ombrix on the accessibility bus")

    def tell_demo(self, **fields):
        """Tells the demo through its panel's "demo" action: move=1 assigns the playlist on the
        demo's second address alone; slow=N makes the IPTV server answer N ms late."""
        import urllib.parse
        import urllib.request

        with open(self._demo_deployment) as settings:
            deployment = json.load(settings)
        form = {"k": deployment["panelAppKey"], "action": "demo",
                **{name: str(value) for name, value in fields.items()}}
        request = urllib.request.Request(deployment["panelUrls"][0] + "/api.php",
                                         data=urllib.parse.urlencode(form).encode())
        with urllib.request.urlopen(request, timeout=10) as answer:
            answer.read()

    def demo_said(self, pattern, timeout=DEADLINE):
        """The demo server's first later output line matching the pattern."""
        return wait_until(lambda: next((line.strip() for line in list(self.demo_lines)
                                        if re.search(pattern, line)), None),
                          f"the demo server's line {pattern!r}", timeout=timeout)

    def stop_demo(self):
        """Stops the demo server (its IPTV server and panel), as a lost connection would."""
        self._demo.terminate()
        self._demo.wait(timeout=10)

    def wait_exit(self, timeout=DEADLINE):
        """The program's exit status once it has quit by itself."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Timeout(f"ombrix still running after {timeout:g} s") from None

    def start_again(self, panel=False, play_dead=False):
        """Starts the program once more on the same folders, as a viewer opening it again;
        without the panel by default, so only what it stored can sign it in. play_dead: with
        the demo's dead channel on the command line."""
        self._panel = panel
        self._play_live = False
        self._play_dead = play_dead
        self._start_ombrix()

    def quit(self):
        """Ends the program as the system would at log-out."""
        self.process.terminate()
        self.process.wait(timeout=10)

    def _application(self):
        import pyatspi

        if self.process.poll() is not None:
            raise RuntimeError(f"ombrix exited with {self.process.returncode}")
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    # --- reading the screen ---------------------------------------------------------------

    def find(self, role, name):
        """The showing accessible with this role and label (see label()), or None."""
        for node in descendants(self.app):
            if node.getRole() == role and showing(node) and label(node) == name:
                return node
        return None

    def find_like(self, role, accept):
        """The first showing accessible with this role whose label passes accept, or None."""
        for node in descendants(self.app):
            if node.getRole() == role and showing(node) and accept(label(node)):
                return node
        return None

    def wait_for(self, role, name, timeout=DEADLINE):
        return wait_until(lambda: self.find(role, name), f"{role} {name!r}", timeout)

    def wait_for_or_dump(self, role, name, timeout=DEADLINE):
        """wait_for, failing with the showing tree in the message."""
        try:
            return self.wait_for(role, name, timeout)
        except AssertionError as error:
            raise AssertionError(f"{error}\n{self.dump()}") from None

    def focused(self):
        """The control that has the keyboard focus, or None. Qt also marks the focus scopes
        around it as focused: the deepest one is the control."""
        import pyatspi

        found = None
        for node in descendants(self.app):
            if node.getState().contains(pyatspi.STATE_FOCUSED) and showing(node):
                found = node  # depth first: a later hit inside an earlier one is deeper
        return found

    def focused_label(self):
        """The label of the control that has the focus; empty when none has it."""
        node = self.focused()
        return label(node) if node is not None else ""

    def controls(self):
        """Every showing accessible that can take the focus."""
        import pyatspi

        return [node for node in descendants(self.app)
                if node.getState().contains(pyatspi.STATE_FOCUSABLE) and showing(node)]

    def press(self, node):
        """Runs the control's "press" action, as a screen reader does."""
        actions = node.queryAction()
        for index in range(actions.nActions):
            if actions.getName(index) in ("press", "Press"):
                if not actions.doAction(index):
                    raise AssertionError(f"{describe(node)} refused its press action")
                return
        raise AssertionError(f"{describe(node)} has no press action")

    def key(self, name):
        """Presses and releases a key by its X keysym name (Escape, Return, Up, Down...), on
        the X server's keyboard, as a viewer would."""
        subprocess.run(["xdotool", "key", name], check=True)

    def type(self, text):
        """Types the text on the X server's keyboard, key by key."""
        subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)

    def grab(self):
        """The whole screen as 8-bit grey levels, one byte a pixel (ffmpeg's X11 grabber)."""
        picture = subprocess.run(
            ["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-i", os.environ["DISPLAY"],
             "-frames:v", "1", "-vf", "scale=320:-2", "-pix_fmt", "gray", "-f", "rawvideo", "-"],
            check=True, capture_output=True).stdout
        return picture

    def wait_for_moving_video(self):
        """Waits for a picture that is mostly video, then for the next ones to change."""
        # The first pictures may still be the spinner.
        first = wait_until(lambda: (p := self.grab()) and bright_share(p) > 0.2 and p,
                           "video on the screen")

        def moved():
            later = self.grab()
            return difference(first, later) > 0.01 and bright_share(later) > 0.2

        wait_until(moved, "the picture moving", timeout=10, interval=1.0)

    def dump(self):
        """The showing tree as text, for failure messages."""
        lines = []
        for node in descendants(self.app):
            if showing(node):
                lines.append(describe(node))
        return "\n".join(lines)


# The texts OmbrixTestCase's own steps read, in each language; a screen's test adds its own.
SHARED_TEXTS = {
    "en": {"home": "Home", "live": "Live", "play": "Play", "items": "items", "next": "Right"},
    "ar": {"home": "الرئيسية", "live": "مباشر", "play": "تشغيل", "items": "عنصر", "next": "Left"},
}


class OmbrixTestCase(unittest.TestCase):
    """A screen's tests on one Session, started before the first test and stopped after the
    last, so the tests run in order as steps of one visit. run() sets the program, the demo
    server and the languages; a screen's class says how the program starts.

    texts: the screen's own texts by language, read through self.t with SHARED_TEXTS.
    panel: started with the demo panel, which signs the device in by itself.
    play_live: started on one of the demo server's live channels.
    first_page: the key in self.t of the page the set-up waits for, if any.
    """

    ombrix = None
    demo_server = None
    stored_language = "ar"  # the stored "language" setting
    language = "ar"  # the language the texts should be in
    texts = {}
    panel = True
    play_live = False
    first_page = None

    @classmethod
    def setUpClass(cls):
        import pyatspi

        cls.t = {**SHARED_TEXTS[cls.language], **cls.texts.get(cls.language, {})}
        cls.session = Session(cls.ombrix, cls.demo_server, language=cls.stored_language,
                              panel=cls.panel, play_live=cls.play_live)
        cls.session.__enter__()
        try:
            if cls.first_page:
                cls.session.wait_for(pyatspi.ROLE_PANEL, cls.t[cls.first_page])
            cls.after_start()
        except BaseException:
            cls.session.__exit__(None, None, None)  # unittest skips tearDownClass here
            raise

    @classmethod
    def after_start(cls):
        """Takes the started program further before the first test."""

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)

    def focused_label(self):
        return self.session.focused_label()

    def in_grid(self, node):
        """Whether the node lies in a section's grid of posters."""
        import pyatspi

        while node is not None:
            if node.getRole() == pyatspi.ROLE_LIST and label(node) == self.t["items"]:
                return True
            node = node.parent
        return False

    def panel_titled_like(self, text):
        """The title of the showing page whose name begins the text (a poster's label may carry
        its rating after the title), home aside."""
        import pyatspi

        page = self.session.find_like(
            pyatspi.ROLE_PANEL, lambda name: name and text.startswith(name)
            and name != self.t["home"])
        return label(page) if page is not None else None

    def step_until(self, key, probe, what, steps=20):
        """Presses the key until the focused control's label passes the probe."""
        for _ in range(steps):
            if probe(self.focused_label()):
                return self.focused_label()
            self.session.key(key)
            time.sleep(0.3)
        return wait_until(lambda: probe(self.focused_label()) and self.focused_label(), what)

    def wait_for_home(self):
        """Home, with the focus on its first control, the live card."""
        import pyatspi

        self.session.wait_for(pyatspi.ROLE_PANEL, self.t["home"])
        wait_until(lambda: self.focused_label().startswith(self.t["live"] + ", "),
                   "the live card focused")

    def enter_section(self, title):
        """From home's first card along the cards to the section's, in with OK, then toward
        the section's list on the end side once a category has the focus."""
        import pyatspi

        session = self.session
        self.wait_for_home()
        self.step_until(self.t["next"], lambda text: text.startswith(title + ", "),
                        f"the {title} card focused", steps=4)
        session.key("Return")
        session.wait_for(pyatspi.ROLE_PANEL, title)
        # The focus lands on a category once the list has arrived.
        wait_until(lambda: self.focused_label() and not self.focused_label().startswith(
            title + ", "), "a category focused")
        session.key(self.t["next"])

    def open_section(self, title):
        """enter_section into a grid of posters: the label of the first focused poster."""
        self.enter_section(title)
        return wait_until(lambda: self.in_grid(self.session.focused()) and self.focused_label(),
                          "a poster focused")

    def open_page(self, poster):
        """OK on the focused poster: the title of its page, once Play has the focus."""
        self.session.key("Return")
        wait_until(lambda: self.focused_label() == self.t["play"], "the page's Play focused")
        return wait_until(lambda: self.panel_titled_like(poster), "the detail page")

    def assert_every_control_named(self):
        import pyatspi

        # The stock scroll bar follows the pointer only; it never takes the keyboard focus.
        unnamed = [describe(node) for node in self.session.controls()
                   if not label(node).strip() and node.getRole() != pyatspi.ROLE_SCROLL_BAR]
        self.assertEqual(unnamed, [], self.session.dump())


def run(test_class):
    """Runs a screen's tests with the program, the demo server and the languages of the command
    line (--ombrix, --demo-server, --language, --expect) set on the test class."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--ombrix", required=True)
    parser.add_argument("--demo-server", required=True)
    parser.add_argument("--language", default="ar", help="the stored language setting")
    parser.add_argument("--expect", help="the language the texts should be in (default: same)")
    args, rest = parser.parse_known_args()
    test_class.ombrix = args.ombrix
    test_class.demo_server = args.demo_server
    test_class.stored_language = args.language
    test_class.language = args.expect or args.language
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
