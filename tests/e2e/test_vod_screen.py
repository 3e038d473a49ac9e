"""Movies and series as a viewer with a remote uses them: from home into Movies, a movie opened
and played, back to its page which now offers to resume, "Continue watching" holding it with its
progress, then resumed and played to its end, which returns to its page with nothing left to
resume; then a series, an episode played and the series page offering to continue it, and that
episode played to its end offering the next one."""

import re
import time
import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, descendants, label, run, showing, wait_until

TEXTS = {
    "en": {"movies": "Movies", "series": "Series", "resumeFrom": "Resume from",
           "continue": "Continue", "continueWatching": "Continue watching", "episode": "Episode",
           "back": "Left", "forward": "Right", "nextEpisodeIn": "Next episode in ",
           "playNow": "Play now", "cancel": "Cancel"},
    "ar": {"movies": "الأفلام", "series": "المسلسلات", "resumeFrom": "استئناف من",
           "continue": "متابعة", "continueWatching": "متابعة المشاهدة", "episode": "الحلقة",
           "back": "Right", "forward": "Right", "nextEpisodeIn": "الحلقة التالية خلال ",
           "playNow": "شغّل الآن", "cancel": "إلغاء"},
}

# Positions are kept from 15 s on and dropped near the end of the 30-second demo films: the
# player is left while the position is safely between the two.
PLAY_SECONDS = 18


class VodScreenTest(OmbrixTestCase):
    texts = TEXTS
    movie = None
    episode = None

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
        # The grid keeps hidden posters for reuse: only what is shown counts.
        bars = [label(n) for n in descendants(grid)
                if n.getRole() == pyatspi.ROLE_PROGRESS_BAR and showing(n)]
        self.assertEqual(len(bars), 1, bars)
        percent = int(re.match(r"(\d+)%", bars[0]).group(1))
        self.assertTrue(40 <= percent <= 95, f"progress {percent}%")

    def resume_to_the_end(self):
        """Return on the focused resume button, then a jump of ten seconds from the saved
        position to a few seconds before the end of the 30-second demo clip."""
        session = self.session
        session.key("Return")
        session.wait_for_moving_video()
        # The seek keys are a timeline's: forward is right in either language.
        session.key(self.t["forward"])

    def test_3_a_movie_played_to_its_end_returns_to_its_page_without_resume(self):
        self.assertTrue(self.movie, "no movie was played")
        session = self.session
        session.key("Return")
        wait_until(lambda: self.focused_label().startswith(self.t["resumeFrom"]),
                   "the page's resume button focused")
        self.resume_to_the_end()
        # Nothing to press: the end itself closes the player.
        wait_until(lambda: self.focused_label() == self.t["play"], "the page's Play focused")
        self.assertEqual(self.panel_titled_like(self.movie), self.movie)
        resumes = [label(n) for n in descendants(session.app)
                   if showing(n) and label(n).startswith(self.t["resumeFrom"])]
        self.assertEqual(resumes, [])

    def test_4_an_episode_played_then_the_series_page_continues_it(self):
        session = self.session
        # From the movie's page to the section, then home.
        session.key("Escape")
        wait_until(lambda: self.panel_titled_like(self.movie) is None, "the movie's page gone")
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
        type(self).episode = int(number)

    def test_5_an_episode_played_to_its_end_offers_the_next(self):
        self.assertTrue(self.episode, "no episode was played")
        session = self.session
        self.resume_to_the_end()
        card = wait_until(lambda: session.find_like(
            pyatspi.ROLE_DIALOG, lambda name: name.startswith(self.t["nextEpisodeIn"])),
            "the next-episode card")
        self.assertRegex(label(card), r"\d+")
        self.assertTrue(session.find(pyatspi.ROLE_PUSH_BUTTON, self.t["cancel"]), session.dump())
        wait_until(lambda: self.focused_label() == self.t["playNow"], "Play now focused")
        session.key("Return")
        following = f" {self.episode + 1}"
        wait_until(lambda: session.find_like(pyatspi.ROLE_PANEL,
                                             lambda name: name.endswith(following)),
                   "the next episode playing")
        wait_until(lambda: session.find_like(
            pyatspi.ROLE_DIALOG, lambda name: name.startswith(self.t["nextEpisodeIn"])) is None,
            "the card gone")
        session.wait_for_moving_video()


if __name__ == "__main__":
    run(VodScreenTest)
