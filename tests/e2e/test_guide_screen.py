"""The full TV guide as a viewer uses it: from the live section's header into the guide, back
in time with the keys, and a past programme of a channel that keeps an archive played again,
the demo server asked for it in its own time zone."""

import datetime
import re
import time
import warnings
import zoneinfo

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, run, wait_until

TEXTS = {
    "en": {"guide": "Full guide", "again": "Watch again", "earlier": "Left", "later": "Right",
           "goLive": "Live", "epg": "TV guide", "programmes": "Programmes", "catchup": "catch-up",
           "earlierDay": "Previous day", "seekBar": "Playback position",
           "remind": "Remind me", "cancel_reminder": "Cancel reminder", "close": "Close"},
    "ar": {"guide": "الدليل الكامل", "again": "مشاهدة من جديد", "earlier": "Right",
           "later": "Left", "goLive": "مباشر", "epg": "دليل البرامج", "programmes": "البرامج",
           "catchup": "إعادة المشاهدة", "earlierDay": "اليوم السابق",
           "seekBar": "موضع التشغيل", "remind": "ذكّرني", "cancel_reminder": "إلغاء التذكير",
           "close": "إغلاق"},
}

# The demo server writes archive starts in its own zone.
SERVER_ZONE = zoneinfo.ZoneInfo("Asia/Riyadh")
TIMES = re.compile(r"(\d\d):(\d\d) [–-] (\d\d):(\d\d)")


class GuideScreenTest(OmbrixTestCase):
    texts = TEXTS

    def test_1_the_guide_opens_from_the_live_header(self):
        session = self.session
        self.enter_section(self.t["live"])
        session.press(session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["guide"]))
        session.wait_for(pyatspi.ROLE_PANEL, self.t["guide"])
        # Programmes are named "channel, title, start – end" once the guide is in.
        wait_until(lambda: session.find_like(pyatspi.ROLE_PUSH_BUTTON,
                                             lambda name: name and " – " in name),
                   "a programme of the guide")

    def test_2_a_past_programme_plays_again(self):
        session = self.session
        # Two hours back on the first channel: the window shows the past of every row.
        for _ in range(4):
            session.key(self.t["earlier"])
        suffix = ", " + self.t["again"]
        cell = wait_until(lambda: session.find_like(
            pyatspi.ROLE_PUSH_BUTTON, lambda name: name and name.endswith(suffix)),
            "a programme to watch again")
        title = re.match(r"^[^,]+, (.+), \d\d:\d\d – \d\d:\d\d", cell.name).group(1)
        session.press(cell)
        session.wait_for(pyatspi.ROLE_PANEL, title)
        line = session.demo_said(r"^timeshift: stream=\S+ start=\d{4}-\d\d-\d\d:\d\d-\d\d "
                                 r"duration=\d+")
        self.assertRegex(line, r"duration=[1-9]")

    # --- catch-up: the player's own time line and the way back to live ---------------------

    def _timeshift_after(self, mark):
        """The demo's first timeshift line after the first `mark` lines, with its fields."""
        pattern = re.compile(r"^timeshift: stream=(\S+) start=(\S+) duration=(\d+)")
        line = wait_until(lambda: next((found for line in list(self.session.demo_lines)[mark:]
                                        if (found := pattern.match(line.strip()))), None),
                          "a timeshift request")
        return line.group(1), line.group(2), int(line.group(3))

    def _assert_asked_for(self, label, start, duration):
        """The request's start and minutes are those of the programme the label shows."""
        hours, minutes, end_hours, end_minutes = map(int, TIMES.search(label).groups())
        asked = datetime.datetime.strptime(start, "%Y-%m-%d:%H-%M").replace(tzinfo=SERVER_ZONE)
        self.assertEqual(asked.astimezone().strftime("%H:%M"), f"{hours:02}:{minutes:02}")
        length = (end_hours * 60 + end_minutes - hours * 60 - minutes) % (24 * 60)
        self.assertEqual(duration, length)

    def _press_live(self):
        """Shows the overlay and presses its Live button."""
        session = self.session
        session.key("Return")
        button = session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["goLive"])
        session.press(button)

    def _live_requested(self, stream, mark):
        with open(self.session.request_log) as log:
            lines = log.read().splitlines()[mark:]
        return any(re.match(rf"^/live/[^/]+/[^/]+/{re.escape(stream)}\.\w+ ", line)
                   for line in lines)

    def _request_count(self):
        with open(self.session.request_log) as log:
            return len(log.read().splitlines())

    def test_5_a_past_programme_plays_on_its_time_line_then_live(self):
        session = self.session
        # Back in the guide from the player the grid opened.
        for _ in range(3):
            if session.find(pyatspi.ROLE_TABLE, self.t["guide"]):
                break
            session.key("Escape")
            time.sleep(0.5)
        suffix = ", " + self.t["again"]

        def watch_again():
            return session.find_like(pyatspi.ROLE_PUSH_BUTTON,
                                     lambda name: name and name.endswith(suffix))

        try:
            cell = wait_until(watch_again, "a programme to watch again", timeout=5)
        except AssertionError:
            # The steps before may have left the grid at the present: two hours back, the
            # window shows the past of every row.
            for _ in range(4):
                session.key(self.t["earlier"])
            cell = wait_until(watch_again, "a programme to watch again")
        channel, title = re.match(r"^([^,]+), (.+), \d\d:\d\d – \d\d:\d\d", cell.name).groups()
        mark = len(session.demo_lines)
        session.press(cell)
        session.wait_for(pyatspi.ROLE_PANEL, title)
        stream, start, duration = self._timeshift_after(mark)
        self._assert_asked_for(cell.name, start, duration)
        session.wait_for_moving_video()
        # The overlay names the programme and its channel, over a time line of the programme.
        session.key("Return")
        # The heading is the channel's number and the programme's title.
        wait_until(lambda: session.find_like(pyatspi.ROLE_HEADING,
                                             lambda name: name and name.endswith(" " + title)),
                   "the programme's title in the overlay")
        wait_until(lambda: session.find_like(pyatspi.ROLE_LABEL,
                                             lambda name: name and name.startswith(channel)),
                   "the programme's channel in the overlay")
        session.wait_for(pyatspi.ROLE_SLIDER, self.t["seekBar"])

        requests = self._request_count()
        self._press_live()
        session.wait_for(pyatspi.ROLE_PANEL, channel)
        wait_until(lambda: self._live_requested(stream, requests), "the channel's live stream")
        session.wait_for_moving_video()

    def test_6_the_programme_list_plays_a_past_programme(self):
        session = self.session
        # From the player to the guide, and from the guide to the live section.
        for _ in range(4):
            if session.find(pyatspi.ROLE_PANEL, self.t["epg"]):
                break
            session.key("Escape")
            time.sleep(0.5)
        # Down the channels to one whose card marks its programme for catch-up.
        mark_suffix = ", " + self.t["catchup"]
        card = None
        for _ in range(6):
            now = session.find_like(pyatspi.ROLE_LABEL,
                                    lambda name: name and name.endswith(mark_suffix))
            card = session.find(pyatspi.ROLE_PANEL, self.t["epg"])
            if now is not None and card is not None:
                break
            session.key("Down")
            time.sleep(0.5)
        self.assertIsNotNone(card, session.dump())
        session.press(card)
        session.wait_for(pyatspi.ROLE_PANEL, self.t["programmes"])

        def past_row():
            return session.find_like(pyatspi.ROLE_PUSH_BUTTON,
                                     lambda name: name and name.endswith(mark_suffix))
        row = None
        try:
            row = wait_until(past_row, "a programme to watch again", timeout=5)
        except AssertionError:
            session.press(session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["earlierDay"]))
            row = wait_until(past_row, "a programme of yesterday to watch again")
        title = re.match(r"^\u200e?\d\d:\d\d - \d\d:\d\d, (.+), ", row.name).group(1)
        mark = len(session.demo_lines)
        session.press(row)
        session.wait_for(pyatspi.ROLE_PANEL, title)
        _, start, duration = self._timeshift_after(mark)
        self._assert_asked_for(row.name.replace(" - ", " – "), start, duration)
        session.wait_for_moving_video()
    def test_3_a_coming_programme_offers_a_reminder(self):
        session = self.session
        # The steps before leave a programme playing over the guide: back closes it, and may
        # close the guide with it (then the live header's button, focused again, reopens it).
        session.key("Escape")

        def focus_place():
            label = session.focused_label() or ""
            if " – " in label:
                return "guide"  # a programme has the focus
            node = session.focused()
            if label == self.t["guide"] and node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                return node  # the live header's button
            return None

        place = wait_until(focus_place, "the guide or its button focused")
        if place != "guide":
            session.press(place)
            wait_until(lambda: focus_place() == "guide", "a programme of the guide focused")
        session.key("Home")
        session.key(self.t["later"])  # the programme after the one on now
        session.key("Return")
        remind = session.wait_for_or_dump(pyatspi.ROLE_PUSH_BUTTON, self.t["remind"])
        session.press(remind)
        cancel = session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["cancel_reminder"])
        session.press(cancel)
        session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["remind"])
        session.press(session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["close"]))
        wait_until(lambda: not session.find(pyatspi.ROLE_PUSH_BUTTON, self.t["remind"]),
                   "the details closed")


if __name__ == "__main__":
    run(GuideScreenTest)
