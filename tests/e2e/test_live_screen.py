"""Live TV as a viewer with a remote uses it: from home into Live with the keyboard, a channel
played with moving video, zapping up and down, back to the list and home, quitting through the
confirmation, and a second start that comes back signed in without the panel's help."""

import re
import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, run, wait_until

TEXTS = {
    "en": {"yes": "Yes", "exit": "Close the app"},
    "ar": {"yes": "نعم", "exit": "إغلاق التطبيق"},
}

# A channel row reads "position, name".
CHANNEL_ROW = re.compile(r"^(\d+), (.+)$")


class LiveScreenTest(OmbrixTestCase):
    texts = TEXTS
    played = None

    def focused_channel(self):
        return CHANNEL_ROW.match(self.focused_label())

    def test_1_home_then_live_with_the_keyboard(self):
        session = self.session
        # Home's first control is the live card: OK on it opens the section.
        self.enter_section(self.t["live"])
        first = self.focused_channel() or wait_until(self.focused_channel, "a channel row focused")
        session.key("Down")
        second = wait_until(lambda: (m := self.focused_channel()) and m.group(1) != first.group(1)
                            and m, "the next channel row focused")
        type(self).channel_names = {first.group(2), second.group(2)}
        type(self).played = second.group(2)
        type(self).neighbour = first.group(2)

    def test_2_a_channel_plays_moving_video(self):
        self.assertTrue(self.played, "no channel was chosen")
        session = self.session
        session.key("Return")
        session.wait_for(pyatspi.ROLE_PANEL, self.played)
        session.wait_for_moving_video()

    def test_3_up_and_down_zap_through_the_list(self):
        self.assertTrue(self.played, "no channel was chosen")
        session = self.session
        # The second row went to the player: Up is the first row, Down comes back.
        session.key("Up")
        session.wait_for(pyatspi.ROLE_PANEL, self.neighbour)
        session.key("Down")
        session.wait_for(pyatspi.ROLE_PANEL, self.played)
        session.wait_for_moving_video()

    def test_4_back_to_the_list_home_and_out(self):
        session = self.session
        session.key("Escape")
        wait_until(lambda: (m := self.focused_channel()) and m.group(2) == self.played,
                   "the played channel focused in the list")
        session.key("Escape")
        session.wait_for(pyatspi.ROLE_PANEL, self.t["home"])
        wait_until(lambda: session.find(pyatspi.ROLE_PANEL, self.t["live"]) is None,
                   "the live section hidden")
        session.key("Escape")
        session.wait_for(pyatspi.ROLE_DIALOG, self.t["exit"])
        session.press(session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["yes"]))
        self.assertEqual(session.wait_exit(), 0)

    def test_5_a_second_start_comes_back_signed_in(self):
        session = self.session
        session.start_again()
        self.wait_for_home()


if __name__ == "__main__":
    run(LiveScreenTest)
