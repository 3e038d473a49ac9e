"""The full TV guide as a viewer uses it: from the live section's header into the guide, back
in time with the keys, and a past programme of a channel that keeps an archive played again,
the demo server asked for it in its own time zone."""

import re
import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, run, wait_until

TEXTS = {
    "en": {"guide": "Full guide", "again": "Watch again", "earlier": "Left"},
    "ar": {"guide": "الدليل الكامل", "again": "مشاهدة من جديد", "earlier": "Right"},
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


if __name__ == "__main__":
    run(GuideScreenTest)
