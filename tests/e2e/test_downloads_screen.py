"""Downloads as a viewer uses them: a demo movie downloaded from its page, then, with the demo
server gone, played from the downloads section of home."""

import time
import unittest
import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import Session, descendants, label, run, showing, wait_until

TEXTS = {
    "en": {"home": "Home", "live": "Live", "movies": "Movies", "downloads": "Downloads",
           "play": "Play", "download": "Download", "downloaded": "Downloaded", "items": "items",
           "next": "Right"},
    "ar": {"home": "الرئيسية", "live": "مباشر", "movies": "الأفلام", "downloads": "التنزيلات",
           "play": "تشغيل", "download": "تنزيل", "downloaded": "تم التنزيل", "items": "عنصر",
           "next": "Left"},
}


class DownloadsScreenTest(unittest.TestCase):
    ombrix = None
    demo_server = None
    language = "ar"

    @classmethod
    def setUpClass(cls):
        cls.t = TEXTS[cls.language]
        cls.session = Session(cls.ombrix, cls.demo_server, language=cls.language, panel=True)
        cls.session.__enter__()
        cls.movie = None

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)

    def focused_label(self):
        node = self.session.focused()
        return label(node) if node is not None else ""

    def in_grid(self, node):
        while node is not None:
            if node.getRole() == pyatspi.ROLE_LIST and label(node) == self.t["items"]:
                return True
            node = node.parent
        return False

    def panel_titled_like(self, text):
        for node in descendants(self.session.app):
            if node.getRole() == pyatspi.ROLE_PANEL and showing(node):
                name = label(node)
                if name and text.startswith(name) and name != self.t["home"]:
                    return name
        return None

    def test_1_a_movie_downloads_from_its_page(self):
        session = self.session
        session.wait_for(pyatspi.ROLE_PANEL, self.t["home"])
        wait_until(lambda: self.focused_label().startswith(self.t["live"] + ", "),
                   "the live card focused")
        session.key(self.t["next"])
        wait_until(lambda: self.focused_label().startswith(self.t["movies"] + ", "),
                   "the movies card focused")
        session.key("Return")
        wait_until(lambda: self.focused_label() and not self.focused_label().startswith(
            self.t["movies"] + ", "), "a category focused")
        session.key(self.t["next"])
        poster = wait_until(lambda: self.in_grid(session.focused()) and self.focused_label(),
                            "a poster focused")
        session.key("Return")
        wait_until(lambda: self.focused_label() == self.t["play"], "the page's Play focused")
        movie = wait_until(lambda: self.panel_titled_like(poster), "the movie page")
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
        row = wait_until(lambda: next(
            (n for n in descendants(session.app) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON
             and showing(n) and label(n).startswith(self.movie + ", ")), None),
            "the movie's row in the downloads")
        self.assertIn(self.t["downloaded"], label(row))
        session.press(row)
        session.wait_for_moving_video()


if __name__ == "__main__":
    run(DownloadsScreenTest)
