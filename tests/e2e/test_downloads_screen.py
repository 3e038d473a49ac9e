"""Downloads as a viewer uses them: a demo movie downloaded from its page, then, with the demo
server gone, played from the downloads section of home."""

import time
import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, label, run, wait_until

TEXTS = {
    "en": {"movies": "Movies", "downloads": "Downloads", "download": "Download",
           "downloaded": "Downloaded"},
    "ar": {"movies": "الأفلام", "downloads": "التنزيلات", "download": "تنزيل",
           "downloaded": "تم التنزيل"},
}


class DownloadsScreenTest(OmbrixTestCase):
    texts = TEXTS
    movie = None

    def test_1_a_movie_downloads_from_its_page(self):
        session = self.session
        movie = self.open_page(self.open_section(self.t["movies"]))
        session.press(session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["download"]))
        session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["downloaded"], timeout=90)
        type(self).movie = movie

    def test_2_it_plays_from_the_downloads_section_without_the_server(self):
        self.assertTrue(self.movie, "nothing was downloaded")
        session = self.session
        session.stop_demo()
        session.key("Escape")  # the page
        time.sleep(0.5)
        session.key("Escape")  # the section
        session.wait_for(pyatspi.ROLE_PANEL, self.t["home"])
        session.press(session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["downloads"]))
        row = wait_until(lambda: session.find_like(
            pyatspi.ROLE_PUSH_BUTTON, lambda name: name.startswith(self.movie + ", ")),
            "the movie's row in the downloads")
        self.assertIn(self.t["downloaded"], label(row))
        session.press(row)
        session.wait_for_moving_video()


if __name__ == "__main__":
    run(DownloadsScreenTest)
