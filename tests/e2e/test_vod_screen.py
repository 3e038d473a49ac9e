"""Movies and series as a viewer with a remote uses them: from home into Movies, a movie opened
and played, back to its page which now offers to resume, "Continue watching" holding it with its
progress; then a series, an episode played and the series page offering to continue it."""

import re
import time
import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, descendants, label, run, showing, wait_until

TEXTS = {
    "en": {"movies": "Movies", "series": "Series", "resumeFrom": "Resume from",
           "continue": "Continue", "continueWatching": "Continue watching", "episode": "Episode",
           "back": "Left"},
    "ar": {"movies": "الأفلام", "series": "المسلسلات", "resumeFrom": "استئناف من",
           "continue": "متابعة", "continueWatching": "متابعة المشاهدة", "episode": "الحلقة",
           "back": "Right"},
}

# Positions are kept from 15 s on and dropped near the end of the 30-second demo films: the
# player is left while the position is safely between the two.
PLAY_SECONDS = 18


class VodScreenTest(OmbrixTestCase):
    texts = TEXTS
    movie = None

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
