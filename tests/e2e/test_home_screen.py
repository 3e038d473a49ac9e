"""Home after the demo panel's automatic sign-in, as a screen reader reads it: the page, the
greeting, the section cards with the focus on Live, the tab bar, and sections switched through
the accessibility bus's press action."""

import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, describe, label, run, wait_until

TEXTS = {
    "en": {
        "movies": "Movies", "series": "Series",
        "downloads": "Downloads", "settings": "Settings", "liveSub": "All channels by category",
        "greetings": ("Good morning", "Good evening"), "recentlyAdded": "Recently added",
        "noDownloads": "No downloads yet. Press \"Download\" on a movie or next to an episode to "
                       "watch it later without internet.",
    },
    "ar": {
        "movies": "الأفلام", "series": "المسلسلات",
        "downloads": "التنزيلات", "settings": "الإعدادات", "liveSub": "كل القنوات حسب الفئة",
        "greetings": ("صباح الخير", "مساء الخير"), "recentlyAdded": "أُضيف حديثاً",
        "noDownloads": "لا توجد تنزيلات بعد. اضغط «تنزيل» على فيلم أو بجانب حلقة لتشاهدها لاحقاً "
                       "بدون إنترنت.",
    },
}

TABS = ("home", "live", "movies", "series", "downloads", "settings")


class HomeScreenTest(OmbrixTestCase):
    texts = TEXTS
    first_page = "home"

    def tab(self, key):
        return self.session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t[key])

    def test_1_lands_on_home_with_the_focus_on_live(self):
        live_card = f'{self.t["live"]}, {self.t["liveSub"]}'
        focused = wait_until(lambda: (f := self.session.focused()) and label(f) == live_card
                             and f, "the live card focused")
        self.assertEqual(focused.getRole(), pyatspi.ROLE_PUSH_BUTTON, describe(focused))
        greeting = wait_until(
            lambda: any(self.session.find(pyatspi.ROLE_HEADING, g) for g in self.t["greetings"]),
            "the greeting")
        self.assertTrue(greeting)

    def test_2_every_tab_by_its_name(self):
        for key in TABS:
            with self.subTest(key):
                self.assertTrue(self.tab(key).getState().contains(pyatspi.STATE_FOCUSABLE))

    def test_3_recently_added_arrives(self):
        self.session.wait_for(pyatspi.ROLE_HEADING, self.t["recentlyAdded"])

    def test_4_no_control_without_a_name(self):
        self.assert_every_control_named()

    def test_5_a_tab_switches_the_section_and_home_comes_back(self):
        self.session.press(self.tab("downloads"))
        self.session.wait_for(pyatspi.ROLE_HEADING, self.t["downloads"])
        self.session.wait_for(pyatspi.ROLE_LABEL, self.t["noDownloads"])
        self.session.press(self.tab("home"))
        wait_until(lambda: self.session.find(pyatspi.ROLE_LABEL, self.t["noDownloads"]) is None,
                   "the downloads section hidden")
        self.session.wait_for(pyatspi.ROLE_HEADING, self.t["recentlyAdded"])


if __name__ == "__main__":
    run(HomeScreenTest)
