"""The player opened from the command line on one of the demo server's live channels: moving
video on the screen, the stream asked for with Ombrix's User-Agent, a pause that shows no
spinner, and Escape leaving the program on its usual first screen (the sign-in form, as no
account is stored)."""

import time
import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, descendants, label, run, showing, wait_until

SERVER_FIELD = {"en": "Server URL", "ar": "رابط السيرفر"}
# The spinner's spoken name.
LOADING = {"en": "Loading…", "ar": "جارٍ التحميل…"}


class PlayerScreenTest(OmbrixTestCase):
    panel = False
    play_live = True

    def test_1_moving_video_with_our_user_agent(self):
        session = self.session
        name = session.live_channel.rsplit("/", 1)[-1]
        player = session.wait_for(pyatspi.ROLE_PANEL, name)
        self.assertTrue(player, session.dump())

        session.wait_for_moving_video()

        with open(session.request_log) as log:
            agents = [line.split(" ", 1)[1].strip() for line in log
                      if line.startswith("/live/")]
        self.assertTrue(agents, "the live stream was never asked for")
        self.assertEqual(set(agents), {"Ombrix/1.0"})

    def spinners(self):
        return [node for node in descendants(self.session.app)
                if showing(node) and label(node) == LOADING[self.language]]

    def test_2_a_pause_shows_no_spinner(self):
        session = self.session
        self.assertEqual(self.spinners(), [])
        session.key("space")
        # The overlay comes up with play in place of pause.
        session.wait_for_or_dump(pyatspi.ROLE_PUSH_BUTTON, self.t["play"])
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            self.assertEqual(self.spinners(), [], "a spinner over the paused picture")
            time.sleep(0.2)
        session.key("space")
        session.wait_for_moving_video()

    def test_3_escape_leaves_the_player_for_the_first_screen(self):
        session = self.session
        session.key("Escape")
        session.wait_for_or_dump(pyatspi.ROLE_TEXT, SERVER_FIELD[self.language])
        wait_until(lambda: session.find(pyatspi.ROLE_PANEL,
                                        session.live_channel.rsplit("/", 1)[-1]) is None,
                   "the player gone")
        self.assertIsNone(session.process.poll(), "ombrix quit instead of closing the player")


if __name__ == "__main__":
    run(PlayerScreenTest)
