"""An M3U playlist as a viewer adds it: the M3U tile of the sign-in form, the demo's playlist
link typed into its field, Log In, then Live from the playlist's groups, a channel played with
moving video, and the guide line of the channel read beside the list."""

import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, run, wait_until

TEXTS = {
    "en": {"loginTitle": "Sign in", "m3uTile": "M3U link", "playlistLink": "Playlist link",
           "guideLink": "Guide link (optional)", "loginBtn": "Log In", "epgNow": "Now"},
    "ar": {"loginTitle": "تسجيل الدخول", "m3uTile": "رابط M3U", "playlistLink": "رابط القائمة",
           "guideLink": "رابط الدليل (اختياري)", "loginBtn": "تسجيل الدخول", "epgNow": "الآن"},
}


class M3uScreenTest(OmbrixTestCase):
    texts = TEXTS
    panel = False  # no account yet: the program stops at the form
    first_page = "loginTitle"

    def test_1_the_playlist_link_signs_in(self):
        session = self.session
        session.press(session.wait_for_or_dump(pyatspi.ROLE_PUSH_BUTTON, self.t["m3uTile"]))
        wait_until(lambda: self.focused_label() == self.t["playlistLink"],
                   "the playlist field focused")
        self.assertIsNotNone(session.find(pyatspi.ROLE_TEXT, self.t["guideLink"]),
                             session.dump())
        self.assertTrue(session.m3u_playlist, "the demo named no playlist")
        session.type(session.m3u_playlist)
        session.key("Return")
        self.wait_for_home()

    def test_2_live_plays_a_channel_of_the_playlist(self):
        session = self.session
        self.enter_section(self.t["live"])
        wait_until(lambda: self.focused_label() and ", " in self.focused_label(),
                   "a channel row focused")
        type(self).played = self.focused_label().split(", ", 1)[1]
        session.key("Return")
        session.wait_for(pyatspi.ROLE_PANEL, self.played)
        session.wait_for_moving_video()
        session.key("Escape")
        wait_until(lambda: self.focused_label() and self.focused_label().endswith(self.played),
                   "the played channel focused in the list")

    def test_3_the_guide_line_reads_the_programme_on_now(self):
        session = self.session
        prefix = self.t["epgNow"] + ", "
        now = wait_until(lambda: session.find_like(
            pyatspi.ROLE_LABEL, lambda name: name and name.startswith(prefix)
            and len(name) > len(prefix) + 2 and not name[len(prefix):].startswith(",")),
            "the programme on now in the guide")
        self.assertTrue(now.name[len(prefix):].strip(", "), now.name)


if __name__ == "__main__":
    run(M3uScreenTest)
