"""Recording live TV as a viewer does: a demo channel recorded for 20 s from the player's
overlay and stopped there, a second one left recording in the background when leaving the
player, then both in the "Recordings" group of the downloads section, where the first plays
with its length and seeks."""

import re
import time
import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, descendants, label, run, showing, wait_until

TEXTS = {
    "en": {"record": "Record", "stop": "Stop recording", "keep": "Keep recording",
           "keepTitle": "Keep recording?", "downloads": "Downloads", "recordings": "Recordings",
           "recorded": "Recorded", "recording": "Recording", "seekBar": "Playback position",
           "forward": "Forward 10 seconds"},
    "ar": {"record": "تسجيل البث", "stop": "إيقاف التسجيل", "keep": "متابعة التسجيل",
           "keepTitle": "متابعة التسجيل؟", "downloads": "التنزيلات", "recordings": "التسجيلات",
           "recorded": "مُسجَّل", "recording": "جارٍ التسجيل", "seekBar": "موضع التشغيل",
           "forward": "تقديم 10 ثوانٍ"},
}
CHANNEL_ROW = re.compile(r"^(\d+), (.+)$")
# "0:21 / 0:25": the seek bar's description.
POSITION = re.compile(r"^(?:(\d+):)?(\d+):(\d\d) / (?:(\d+):)?(\d+):(\d\d)$")
RECORDED_SECONDS = 20
# "Stop recording 00:21": the elapsed time at the end of the button's name.
ELAPSED = re.compile(r"(\d+):(\d\d)$")


def seconds(h, m, s):
    return int(h or 0) * 3600 + int(m) * 60 + int(s)


class RecordingScreenTest(OmbrixTestCase):
    texts = TEXTS
    channel = None
    recorded = 0.0  # seconds between Record and Stop

    def overlay_button(self, name, live=True):
        """The overlay's button of that name, with the overlay brought up: by a side key on a
        live channel (up and down change channels there), by up on a file."""
        session = self.session

        def shown():
            node = session.find_like(pyatspi.ROLE_PUSH_BUTTON,
                                     lambda text: text == name or text.startswith(name + " "))
            if node is None:
                session.key("Left" if live else "Up")
            return node
        return wait_until(shown, f"the overlay's {name!r}", interval=0.5)

    def open_channel(self, steps_down):
        session = self.session
        self.enter_section(self.t["live"])
        wait_until(lambda: CHANNEL_ROW.match(self.focused_label()), "a channel row focused")
        for _ in range(steps_down):
            session.key("Down")
            time.sleep(0.3)
        channel = wait_until(lambda: (m := CHANNEL_ROW.match(self.focused_label())) and m.group(2),
                             "a channel row focused")
        session.key("Return")
        session.wait_for(pyatspi.ROLE_PANEL, channel)
        session.wait_for_moving_video()
        return channel

    def back_home(self):
        session = self.session
        for _ in range(3):
            if session.find(pyatspi.ROLE_PANEL, self.t["home"]) is not None and \
                    session.find(pyatspi.ROLE_PANEL, self.t["live"]) is None:
                return
            session.key("Escape")
            time.sleep(0.8)
        session.wait_for(pyatspi.ROLE_PANEL, self.t["home"])

    def test_1_recorded_from_the_overlay_and_stopped(self):
        session = self.session
        type(self).channel = self.open_channel(0)
        # With the keys: OK into the overlay, up to its top row, then toward its start to
        # Record.
        session.key("Return")
        wait_until(lambda: self.focused_label() != self.channel, "a control of the overlay focused")
        session.key("Up")
        toward_start = "Left" if self.t["next"] == "Right" else "Right"
        self.step_until(toward_start, lambda text: text == self.t["record"], "Record focused",
                        steps=4)
        session.key("Return")
        began = time.monotonic()
        # The red dot's time runs in the button's name.
        wait_until(lambda: ELAPSED.search(label(self.overlay_button(self.t["stop"]))),
                   "the elapsed time")
        time.sleep(max(0.0, began + RECORDED_SECONDS - time.monotonic()))
        stop = self.overlay_button(self.t["stop"])
        shown = seconds(None, *ELAPSED.search(label(stop)).groups())
        session.press(stop)
        type(self).recorded = time.monotonic() - began
        self.assertLessEqual(abs(shown - (time.monotonic() - began)), 3, label(stop))
        self.overlay_button(self.t["record"])
        # Stopped: leaving asks nothing.
        session.key("Escape")
        wait_until(lambda: session.find(pyatspi.ROLE_PANEL, self.channel) is None,
                   "the player closed")
        self.assertIsNone(session.find(pyatspi.ROLE_DIALOG, self.t["keepTitle"]))

    def test_2_leaving_while_recording_keeps_it_in_the_background(self):
        session = self.session
        self.back_home()
        other = self.open_channel(1)
        session.press(self.overlay_button(self.t["record"]))
        self.overlay_button(self.t["stop"])
        session.key("Escape")
        session.wait_for(pyatspi.ROLE_DIALOG, self.t["keepTitle"])
        session.press(session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["keep"]))
        wait_until(lambda: session.find(pyatspi.ROLE_PANEL, other) is None, "the player closed")
        self.back_home()
        session.press(session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["downloads"]))
        session.wait_for(pyatspi.ROLE_HEADING, self.t["recordings"])
        row = wait_until(lambda: session.find_like(
            pyatspi.ROLE_PUSH_BUTTON, lambda name: name.startswith(other + ", ")),
            "the running recording's row")
        self.assertTrue(label(row).endswith(", " + self.t["recording"]), label(row))
        # Its row stops it.
        session.press(row)
        wait_until(lambda: (r := session.find_like(
            pyatspi.ROLE_PUSH_BUTTON, lambda name: name.startswith(other + ", "))) and
            label(r).endswith(", " + self.t["recorded"]), "the second recording stopped")

    def test_3_the_recording_plays_from_the_downloads_section_and_seeks(self):
        self.assertTrue(self.recorded, "nothing was recorded")
        session = self.session
        row = wait_until(lambda: session.find_like(
            pyatspi.ROLE_PUSH_BUTTON, lambda name: name.startswith(self.channel + ", ")),
            "the first recording's row")
        self.assertTrue(label(row).endswith(", " + self.t["recorded"]), label(row))
        session.press(row)
        session.wait_for_moving_video()

        def position():
            bar = session.find(pyatspi.ROLE_SLIDER, self.t["seekBar"])
            if bar is None:
                session.key("Up")
                return None
            m = POSITION.match(bar.description)
            return m and (seconds(*m.groups()[:3]), seconds(*m.groups()[3:]))

        at, length = wait_until(lambda: (p := position()) and p[1] > 0 and p, "a known length")
        # The recorded time, and the server's first second sent at once as live servers do.
        self.assertLessEqual(abs(length - (self.recorded + 1)), 2, (length, self.recorded))
        session.press(self.overlay_button(self.t["forward"], live=False))
        wait_until(lambda: (p := position()) and p[0] >= at + 8, "the position ten seconds on")
        self.assertIsNone(session.process.poll())


if __name__ == "__main__":
    run(RecordingScreenTest)
