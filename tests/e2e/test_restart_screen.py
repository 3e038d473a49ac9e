"""A second start from the lists kept on disk: Movies opened once keeps its lists; the program
started again while the server answers only after half a minute shows the same first poster at
once, with a quiet "updated" line under the categories' caption while the server's lists are on
their way."""

import glob
import os
import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, run, wait_until

TEXTS = {
    "en": {"movies": "Movies", "updated": "Updated just now"},
    "ar": {"movies": "الأفلام", "updated": "آخر تحديث قبل لحظات"},
}


class RestartTest(OmbrixTestCase):
    texts = TEXTS
    first_page = "home"

    def kept_movies(self):
        cache = os.path.join(self.session._dir.name, "xdg-cache")
        return glob.glob(os.path.join(cache, "**", "*.movies.catalogue"), recursive=True)

    def test_a_second_start_shows_the_kept_movies_at_once(self):
        session = self.session
        first = self.open_section(self.t["movies"])
        self.assertIsNone(session.find(pyatspi.ROLE_LABEL, self.t["updated"]),
                          "the server's own lists are marked as kept ones")
        wait_until(self.kept_movies, "the movies kept on disk")
        session.quit()
        # Slower than the wait for the poster below: only the kept lists can fill the grid.
        session.tell_demo(slow=45000)
        session.start_again()
        self.assertEqual(self.open_section(self.t["movies"]), first)
        session.wait_for_or_dump(pyatspi.ROLE_LABEL, self.t["updated"])
        session.tell_demo(slow=0)


if __name__ == "__main__":
    run(RestartTest)
