"""Movies and series as a viewer with a remote uses them: from home into Movies, a movie opened
and played, back to its page which now offers to resume, "Continue watching" holding it with its
progress; then a series, an episode played and the series page offering to continue it."""

import re
import time
import unittest
import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import Session, descendants, label, run, showing, wait_until

TEXTS = {
    "en": {"home": "Home", "live": "Live", "movies": "Movies", "series": "Series",
           "play": "Play", "resumeFrom": "Resume from", "continue": "Continue",
           "continueWatching": "Continue watching", "items": "items", "episode": "Episode",
           "next": "Right", "back": "Left"},
    "ar": {"home": "الرئيسية", "live": "مباشر", "movies": "الأفلام", "series": "المسلسلات",
           "play": "تشغيل", "resumeFrom": "استئناف من", "continue": "متابعة",
           "continueWatching": "متابعة المشاهدة", "items": "عنصر", "episode": "الحلقة",
           "next": "Left", "back": "Right"},
}

# Positions are kept from 15 s on and dropped near the end of the 30-second demo films: the
# player is left while the position is safely between the two.
PLAY_SECONDS = 18


class VodScreenTest(unittest.TestCase):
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

    def step_until(self, key, probe, what, steps=20):
        """Presses the key until the focused control's label passes the probe."""
        for _ in range(steps):
            if probe(self.focused_label()):
                return self.focused_label()
            self.session.key(key)
            time.sleep(0.3)
        return wait_until(lambda: probe(self.focused_label()) and self.focused_label(), what)

    def panel_titled_like(self, text):
        """The title of the showing page whose name begins the text (a poster's label may carry
        its rating after the title)."""
        for node in descendants(self.session.app):
            if node.getRole() == pyatspi.ROLE_PANEL and showing(node):
                name = label(node)
                if name and text.startswith(name) and name not in (self.t["home"],):
                    return name
        return None

    def open_section(self, title):
        """From home's first card along the cards to the section's, in with OK, into the grid:
        the label of the first focused poster."""
        session = self.session
        session.wait_for(pyatspi.ROLE_PANEL, self.t["home"])
        wait_until(lambda: self.focused_label().startswith(self.t["live"] + ", "),
                   "the live card focused")
        self.step_until(self.t["next"], lambda text: text.startswith(title + ", "),
                        f"the {title} card focused", steps=4)
        session.key("Return")
        session.wait_for(pyatspi.ROLE_PANEL, title)
        # The focus lands on a category once the list has arrived; the grid is on the end side.
        wait_until(lambda: self.focused_label() and not self.focused_label().startswith(
            title + ", "), "a category focused")
        session.key(self.t["next"])
        return wait_until(lambda: self.in_grid(session.focused()) and self.focused_label(),
                          "a poster focused")

    def in_grid(self, node):
        while node is not None:
            if node.getRole() == pyatspi.ROLE_LIST and label(node) == self.t["items"]:
                return True
            node = node.parent
        return False

    def open_page(self, poster):
        self.session.key("Return")
        wait_until(lambda: self.focused_label() == self.t["play"], "the page's Play focused")
        return wait_until(lambda: self.panel_titled_like(poster), "the detail page")

    def play_a_while(self):
        session = self.session
        session.key("Return")
        session.wait_for_moving_video()
        time.sleep(PLAY_SECONDS)
        session.key("Escape")

    def test_1_a_movie_played_from_its_page_can_be_resumed(self):
        poster = self.open_section(self.t["movies"])
        movie = self.open_page(poster)
        self.play_a_while()
        # Back on the page, the main button resumes from the saved position.
        resume = wait_until(lambda: self.focused_label().startswith(self.t["resumeFrom"])
                            and self.focused_label(), "the resume button focused")
        self.assertRegex(resume, r"\d+:\d\d$")
        type(self).movie = movie

    def test_2_continue_watching_holds_it_with_its_progress(self):
        self.assertTrue(self.movie, "no movie was played")
        session = self.session
        session.key("Escape")
        wait_until(lambda: self.focused_label().startswith(self.movie), "its poster focused")
        session.key(self.t["back"])
        self.step_until("Up", lambda text: text.startswith(self.t["continueWatching"]),
                        "the continue-watching category focused")
        session.key("Return")
        session.key(self.t["next"])
        wait_until(lambda: self.in_grid(session.focused())
                   and self.focused_label().startswith(self.movie), "the movie in the grid")
        grid = session.focused().parent
        while grid is not None and grid.getRole() != pyatspi.ROLE_LIST:
            grid = grid.parent
        posters = [n for n in descendants(grid)
                   if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(n)]
        self.assertEqual([label(n) for n in posters], [self.focused_label()])
        bars = [label(n) for n in descendants(grid) if n.getRole() == pyatspi.ROLE_PROGRESS_BAR]
        self.assertEqual(len(bars), 1, bars)
        percent = int(re.match(r"(\d+)%", bars[0]).group(1))
        self.assertTrue(40 <= percent <= 95, f"progress {percent}%")

    def test_3_an_episode_played_then_the_series_page_continues_it(self):
        session = self.session
        session.key("Escape")
        session.wait_for(pyatspi.ROLE_PANEL, self.t["home"])
        wait_until(lambda: session.find(pyatspi.ROLE_PANEL, self.t["movies"]) is None,
                   "the movies section hidden")
        poster = self.open_section(self.t["series"])
        series = self.open_page(poster)
        episode = self.step_until("Down", lambda text: text.startswith(self.t["episode"] + " "),
                                  "an episode focused", steps=6)
        self.play_a_while()
        carry_on = wait_until(lambda: self.focused_label().startswith(self.t["continue"] + " ")
                              and self.focused_label(), "the continue button focused")
        self.assertRegex(carry_on, r"\(\d+:\d\d\)$")
        number = re.match(r"\S+ (\d+)", episode).group(1)
        self.assertIn(number, carry_on)


if __name__ == "__main__":
    run(VodScreenTest)
