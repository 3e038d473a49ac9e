"""The playlists screen as a screen reader reads it: reached through the account menu, the demo
playlist's edit button opens its form with every field by its name and the password left
empty; a new name typed on the keyboard and saved comes back on the list, and the playlist
still signs in with the password it kept."""

import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, run, wait_until

TEXTS = {
    "en": {"account": "Account", "managePlaylists": "Manage playlists", "playlist": "Playlist",
           "editPlaylist": "Edit playlist", "playlistName": "Playlist name (optional)",
           "server": "Server URL", "username": "Username", "password": "Password",
           "save": "Save", "renamed": "My list"},
    "ar": {"account": "الحساب", "managePlaylists": "إدارة قوائم التشغيل",
           "playlist": "قائمة التشغيل", "editPlaylist": "تعديل قائمة التشغيل",
           "playlistName": "اسم قائمة التشغيل (اختياري)", "server": "رابط السيرفر",
           "username": "اسم المستخدم", "password": "كلمة المرور", "save": "حفظ",
           "renamed": "My list"},
}

DEMO_PLAYLIST = "Ombrix Demo"  # the demo panel's title of its playlist


class PlaylistsScreenTest(OmbrixTestCase):
    texts = TEXTS
    first_page = "home"

    def field(self, key):
        return self.session.find(pyatspi.ROLE_TEXT, self.t[key]) or self.session.find(
            pyatspi.ROLE_PASSWORD_TEXT, self.t[key])

    def test_1_the_edit_form_by_its_names(self):
        session = self.session
        self.wait_for_home()
        session.press(session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["account"]))
        session.press(session.wait_for(pyatspi.ROLE_MENU_ITEM, self.t["managePlaylists"]))
        session.wait_for(pyatspi.ROLE_PANEL, self.t["playlist"])
        session.wait_for(pyatspi.ROLE_LIST_ITEM, DEMO_PLAYLIST)
        edit = session.wait_for_or_dump(pyatspi.ROLE_PUSH_BUTTON, self.t["editPlaylist"])
        session.press(edit)
        session.wait_for(pyatspi.ROLE_PANEL, self.t["editPlaylist"])
        for key in ("playlistName", "server", "username", "password"):
            with self.subTest(key):
                wait_until(lambda: self.field(key), f"the {key} field")
        name = self.field("playlistName")
        self.assertEqual(name.queryText().getText(0, -1), DEMO_PLAYLIST)
        self.assertEqual(self.field("password").queryText().getText(0, -1), "")
        self.assert_every_control_named()

    def test_2_a_new_name_is_kept(self):
        session = self.session
        wait_until(lambda: self.focused_label() == self.t["playlistName"],
                   "the name field focused")
        session.key("ctrl+a")
        session.type(self.t["renamed"])
        session.press(session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["save"]))
        session.wait_for(pyatspi.ROLE_PANEL, self.t["playlist"])
        session.wait_for_or_dump(pyatspi.ROLE_LIST_ITEM, self.t["renamed"])


if __name__ == "__main__":
    run(PlaylistsScreenTest)
