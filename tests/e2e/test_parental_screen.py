"""Parental control as a parent sets it up: a PIN set in Settings (typed twice on the keyboard
into boxes that never tell a digit), the demo's adult film category then shown locked in Movies
and its films absent from the search, opened with the PIN, and locked again once the program
has started anew."""

import time
import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, descendants, label, run, showing, wait_until

PIN = "5790"  # none of its digits is in the boxes' names
CATEGORY = "Late Night"  # the demo's category that only the server's mark calls adult
FILM = "Velvet Hour"

TEXTS = {
    "en": {"settings": "Settings", "movies": "Movies", "parental": "Parental control",
           "setPin": "Set a PIN", "enterNewPin": "Enter a new PIN",
           "confirmNewPin": "Enter the new PIN again", "enterPin": "Enter PIN",
           "lockOn": "The lock is on", "locked": "Locked", "all": "All", "digit": "PIN digit {n} of 4",
           "search": "Search channels, movies or series", "noResults": "No results"},
    "ar": {"settings": "الإعدادات", "movies": "الأفلام", "parental": "الرقابة الأبوية",
           "setPin": "تعيين رمز سري", "enterNewPin": "أدخل رمزاً سرياً جديداً",
           "confirmNewPin": "أدخل الرمز السري الجديد مرة أخرى", "enterPin": "أدخل الرمز السري",
           "lockOn": "القفل مفعّل", "locked": "مقفلة", "all": "الكل", "digit": "الرقم {n} من 4 في الرمز السري",
           "search": "ابحث في القنوات أو الأفلام أو المسلسلات", "noResults": "لا توجد نتائج"},
}


class ParentalScreenTest(OmbrixTestCase):
    texts = TEXTS
    first_page = "home"

    def named(self, name):
        """The showing control with this label, whatever its role."""
        for node in descendants(self.session.app):
            if showing(node) and label(node) == name:
                return node
        return None

    def tab(self, key):
        return self.session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t[key])

    def locked_category(self):
        """The category row of the adult category, when it reads as locked; the last of the
        list, it may lie below the shown rows."""
        for node in descendants(self.session.app):
            name = label(node)
            if (node.getRole() == pyatspi.ROLE_PUSH_BUTTON and name.startswith(CATEGORY + ", ")
                    and name.endswith(", " + self.t["locked"])):
                return node
        return None

    def wait_for_pad(self, prompt):
        """The PIN dialog asking this, once its pad has the focus and takes the digits."""
        self.session.wait_for(pyatspi.ROLE_DIALOG, prompt)
        wait_until(lambda: self.focused_label() == "1", "the pad's first key focused")

    def boxes(self):
        return [self.named(self.t["digit"].replace("{n}", str(n))) for n in range(1, 5)]

    def test_1_a_pin_is_set_in_settings(self):
        session = self.session
        session.press(self.tab("settings"))
        session.press(wait_until(lambda: self.named(self.t["parental"]), "the parental link"))
        session.press(wait_until(lambda: self.named(self.t["setPin"]), "Set a PIN"))
        self.wait_for_pad(self.t["enterNewPin"])
        boxes = wait_until(lambda: all(self.boxes()) and self.boxes(), "the four digit boxes")
        session.type(PIN[:2])
        time.sleep(0.5)  # the boxes show nothing a reader could wait for
        # Two digits typed: the boxes still say only where they are, never what they hold.
        for box in self.boxes():
            told = label(box) + box.name + box.description
            self.assertFalse(any(d in told for d in PIN), told)
            try:
                text = box.queryText().getText(0, -1)
            except NotImplementedError:
                text = ""
            self.assertFalse(any(d in text for d in PIN), text)
        self.assertEqual(len(boxes), 4)
        session.type(PIN[2:])
        self.wait_for_pad(self.t["confirmNewPin"])
        session.type(PIN)
        session.wait_for(pyatspi.ROLE_LABEL, self.t["lockOn"])
        session.key("Escape")
        self.tab("movies")

    def test_2_the_adult_category_is_locked_in_movies(self):
        self.session.press(self.tab("movies"))
        wait_until(self.locked_category, f"{CATEGORY} locked")
        # "All" counts the films it shows: those of the locked category are not among them.
        self.session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["all"] + ", 600")

    def test_3_its_films_are_not_found(self):
        session = self.session
        session.press(self.tab("home"))
        session.press(session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["search"]))
        wait_until(lambda: (node := session.focused()) is not None
                   and node.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT),
                   "the search field focused")
        session.type(FILM.lower())
        session.wait_for(pyatspi.ROLE_LABEL, self.t["noResults"])
        session.key("Escape")
        session.wait_for(pyatspi.ROLE_PANEL, self.t["home"])

    def test_4_the_pin_opens_it(self):
        session = self.session
        session.press(self.tab("movies"))
        session.press(wait_until(self.locked_category, f"{CATEGORY} locked"))
        self.wait_for_pad(self.t["enterPin"])
        session.type(PIN)
        wait_until(lambda: session.find_like(pyatspi.ROLE_PUSH_BUTTON,
                                             lambda name: name.startswith(FILM)),
                   "its films in the grid")
        self.assertIsNone(self.locked_category())

    def test_5_locked_again_after_a_restart(self):
        session = self.session
        session.quit()
        session.start_again()
        session.wait_for(pyatspi.ROLE_PANEL, self.t["home"])
        session.press(self.tab("movies"))
        wait_until(self.locked_category, f"{CATEGORY} locked after the restart")


if __name__ == "__main__":
    run(ParentalScreenTest)
