"""Search as a viewer uses it: from home's search entry, a part of a demo movie's name typed on
the keyboard, the movie found among the results and opened on its page."""

import json
import re
import urllib.request
import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, label, run, wait_until

TEXTS = {
    "en": {"search": "Search channels, movies or series"},
    "ar": {"search": "ابحث في القنوات أو الأفلام أو المسلسلات"},
}


def demo_movies(server):
    """The demo server's movies, as any Xtream client reads them."""
    address = f"{server}/player_api.php?username=demo&password=demo&action=get_vod_streams"
    with urllib.request.urlopen(address, timeout=10) as answer:
        return json.load(answer)


class SearchScreenTest(OmbrixTestCase):
    texts = TEXTS

    def test_a_movie_found_by_part_of_its_name_opens(self):
        session = self.session
        # Eleven letters from inside a Latin title that only a few titles hold, typed in another
        # case: the search must find them from a fragment.
        names = [m["name"] for m in demo_movies(session.server)]
        fragment, found = None, []
        for name in names:
            if re.fullmatch(r"[A-Za-z ]{14,}", name):
                candidate = name[2:13].lower()
                found = [n for n in names if candidate in n.lower()]
                if len(found) <= 3:
                    fragment = candidate
                    break
        self.assertTrue(fragment, "no demo title to search for")
        fragment = fragment.upper()

        self.wait_for_home()
        session.press(session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["search"]))
        wait_until(lambda: (node := session.focused()) is not None
                   and node.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT),
                   "the search field focused")
        session.type(fragment)

        tile = wait_until(lambda: session.find_like(
            pyatspi.ROLE_PUSH_BUTTON, lambda name: any(name.startswith(title) for title in found)),
            f"one of {found!r} among the results for {fragment!r}")
        title = next(t for t in found if label(tile).startswith(t))
        session.press(tile)
        wait_until(lambda: self.focused_label() == self.t["play"], "the movie page's Play")
        session.wait_for(pyatspi.ROLE_PANEL, title)


if __name__ == "__main__":
    run(SearchScreenTest)
