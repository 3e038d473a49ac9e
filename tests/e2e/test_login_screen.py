"""The first-run sign-in form as a screen reader reads it: the page, its texts, every field
and button by its translated name, the field that has the focus, and a press through the
accessibility bus doing what Enter does."""

import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, describe, run, wait_until

# What the form says, in each language.
TEXTS = {
    "en": {
        "loginTitle": "Sign in",
        "loginSubtitle": "Enter your Xtream subscription details",
        "playlistName": "Playlist name (optional)",
        "server": "Server URL",
        "username": "Username",
        "password": "Password",
        "showPassword": "Show password",
        "hidePassword": "Hide password",
        "loginBtn": "Log In",
        "macAutoHint": "Once your provider activates the MAC, the app signs in by itself",
    },
    "ar": {
        "loginTitle": "تسجيل الدخول",
        "loginSubtitle": "أدخل بيانات اشتراك Xtream",
        "playlistName": "اسم قائمة التشغيل (اختياري)",
        "server": "رابط السيرفر",
        "username": "اسم المستخدم",
        "password": "كلمة المرور",
        "showPassword": "إظهار كلمة المرور",
        "hidePassword": "إخفاء كلمة المرور",
        "loginBtn": "تسجيل الدخول",
        "macAutoHint": "بمجرد أن يفعّل مزوّد الخدمة عنوان MAC، يسجّل التطبيق دخولك تلقائياً",
    },
}

FIELDS = ("playlistName", "server", "username", "password")


class LoginScreenTest(OmbrixTestCase):
    texts = TEXTS
    panel = False  # no account yet: the program stops at the form
    first_page = "loginTitle"

    def field(self, key):
        return self.session.find(pyatspi.ROLE_TEXT, self.t[key]) or self.session.find(
            pyatspi.ROLE_PASSWORD_TEXT, self.t[key])

    def test_texts_are_readable(self):
        for key in ("loginTitle", "loginSubtitle", "macAutoHint"):
            with self.subTest(key):
                self.assertIsNotNone(self.session.find(pyatspi.ROLE_LABEL, self.t[key]),
                                     self.session.dump())

    def test_every_field_and_button_by_its_name(self):
        for key in FIELDS:
            with self.subTest(key):
                self.assertIsNotNone(self.field(key), self.session.dump())
        for key in ("loginBtn", "showPassword"):
            with self.subTest(key):
                button = self.session.find(pyatspi.ROLE_PUSH_BUTTON, self.t[key])
                self.assertIsNotNone(button, self.session.dump())
                self.assertTrue(button.getState().contains(pyatspi.STATE_FOCUSABLE))

    def test_no_control_without_a_name(self):
        self.assert_every_control_named()

    def test_the_server_field_has_the_focus(self):
        focused = wait_until(self.session.focused, "focused control")
        self.assertEqual(focused.name, self.t["server"], describe(focused))
        self.assertEqual(focused.getRole(), pyatspi.ROLE_TEXT)

    def test_password_is_announced_as_a_password(self):
        password = self.field("password")
        self.assertIsNotNone(password, self.session.dump())
        self.assertEqual(password.getRole(), pyatspi.ROLE_PASSWORD_TEXT, describe(password))

    def test_press_shows_and_hides_the_password(self):
        show = self.session.find(pyatspi.ROLE_PUSH_BUTTON, self.t["showPassword"])
        self.assertIsNotNone(show, self.session.dump())
        self.session.press(show)
        hide = self.session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["hidePassword"])
        self.assertEqual(self.field("password").getRole(), pyatspi.ROLE_TEXT)
        self.session.press(hide)
        self.session.wait_for(pyatspi.ROLE_PUSH_BUTTON, self.t["showPassword"])
        self.assertEqual(self.field("password").getRole(), pyatspi.ROLE_PASSWORD_TEXT)


if __name__ == "__main__":
    run(LoginScreenTest)
