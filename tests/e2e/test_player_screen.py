"""The player opened from the command line on one of the demo server's live channels: moving
video on the screen, the stream asked for with Ombrix's User-Agent, and Escape leaving the
program on its usual first screen (the sign-in form, as no account is stored)."""

import argparse
import sys
import unittest
import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import Session, wait_until

SERVER_FIELD = {"en": "Server URL", "ar": "رابط السيرفر"}


def bright_share(picture):
    """The share of pixels that are not near black."""
    return sum(1 for level in picture if level > 40) / max(1, len(picture))


def difference(a, b):
    """The share of pixels that changed visibly between two pictures of the same size."""
    return sum(1 for x, y in zip(a, b) if abs(x - y) > 24) / max(1, len(a))


class PlayerScreenTest(unittest.TestCase):
    ombrix = None
    demo_server = None
    language = "ar"

    @classmethod
    def setUpClass(cls):
        cls.session = Session(cls.ombrix, cls.demo_server, language=cls.language,
                              play_live=True)
        cls.session.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)

    def test_1_moving_video_with_our_user_agent(self):
        session = self.session
        name = session.live_channel.rsplit("/", 1)[-1]
        player = session.wait_for(pyatspi.ROLE_PANEL, name)
        self.assertTrue(player, session.dump())

        # The first pictures may still be the spinner: wait for a picture that is mostly video.
        first = wait_until(lambda: (p := session.grab()) and bright_share(p) > 0.2 and p,
                           "video on the screen")

        def moved():
            later = session.grab()
            return difference(first, later) > 0.01 and bright_share(later) > 0.2

        wait_until(moved, "the picture moving", timeout=10, interval=1.0)

        with open(session.request_log) as log:
            agents = [line.split(" ", 1)[1].strip() for line in log
                      if line.startswith("/live/")]
        self.assertTrue(agents, "the live stream was never asked for")
        self.assertEqual(set(agents), {"Ombrix/1.0"})

    def test_2_escape_leaves_the_player_for_the_first_screen(self):
        session = self.session
        session.key("Escape")
        try:
            session.wait_for(pyatspi.ROLE_TEXT, SERVER_FIELD[self.language])
        except AssertionError as error:
            raise AssertionError(f"{error}\n{session.dump()}") from None
        wait_until(lambda: session.find(pyatspi.ROLE_PANEL,
                                        session.live_channel.rsplit("/", 1)[-1]) is None,
                   "the player gone")
        self.assertIsNone(session.process.poll(), "ombrix quit instead of closing the player")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ombrix", required=True)
    parser.add_argument("--demo-server", required=True)
    parser.add_argument("--language", default="ar")
    args, rest = parser.parse_known_args()
    PlayerScreenTest.ombrix = args.ombrix
    PlayerScreenTest.demo_server = args.demo_server
    PlayerScreenTest.language = args.language
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
