"""A renewal while a section loads: the live section is opened while the server answers slowly,
the provider's panel moves the playlist to another server meanwhile, and the playlists screen
(which asks the panel what it assigns) brings the move in. Back on the section, the channels
arrive from the new server instead of the section loading for ever."""

import re
import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, label, run, wait_until

TEXTS = {
    "en": {"account": "Account", "managePlaylists": "Manage playlists", "playlist": "Playlist",
           "back": "Back"},
    "ar": {"account": "الحساب", "managePlaylists": "إدارة قوائم التشغيل",
           "playlist": "قائمة التشغيل", "back": "رجوع"},
}

# A channel row reads "position, name".
CHANNEL_ROW = re.compile(r"^(\d+), (.+)$")


class RenewalTest(OmbrixTestCase):
    texts = TEXTS
    first_page = "home"

    def channel_rows(self):
        return [node for node in self.session.controls() if CHANNEL_ROW.match(label(node))]

    def test_the_open_section_follows_the_moved_playlist(self):
        session = self.session
        self.wait_for_home()
        # Answers of the server in use come late: the section's lists are still on their way
        # when the move comes in.
        session.tell_demo(slow=6000, move=1)
        session.press(session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["live"]))
        session.wait_for(pyatspi.ROLE_PANEL, self.t["live"])
        session.press(session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["account"]))
        session.press(session.wait_for(pyatspi.ROLE_MENU_ITEM, self.t["managePlaylists"]))
        session.wait_for(pyatspi.ROLE_PANEL, self.t["playlist"])
        self.assertEqual(self.channel_rows(), [], "the lists came before the move")
        session.tell_demo(slow=0)
        session.press(session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["back"]))
        session.wait_for_or_dump(pyatspi.ROLE_PANEL, self.t["live"])
        try:
            wait_until(self.channel_rows, "channel rows from the new server")
        except AssertionError as error:
            raise AssertionError(f"{error}\n{session.dump()}") from None


if __name__ == "__main__":
    run(RenewalTest)
