"""The full TV guide as a viewer uses it: from the live section's header into the guide, back
in time with the keys, and a past programme of a channel that keeps an archive played again,
the demo server asked for it in its own time zone."""

import re
import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, run, wait_until

TEXTS = {
    "en": {"guide": "Full guide", "again": "Watch again", "earlier": "Left", "later": "Right",
           "remind": "Remind me", "cancel_reminder": "Cancel reminder", "close": "Close"},
    "ar": {"guide": "الدليل الكامل", "again": "مشاهدة من جديد", "earlier": "Right",
           "later": "Left", "remind": "ذكّرني", "cancel_reminder": "إلغاء التذكير",
           "close": "إغلاق"},
}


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

    def test_9_a_coming_programme_offers_a_reminder(self):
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
