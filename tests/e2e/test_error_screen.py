"""A channel that is dead at its source, opened from the command line once signed in through
the demo panel: after the reconnections the error view says why (the server answers, so the
channel itself is at fault), with the focus on Retry; the panel hears of it by stream id and
reason without the address and its credentials; Escape leaves the player."""

import warnings

warnings.simplefilter("ignore", DeprecationWarning)  # pyatspi's own use of libatspi

import pyatspi

from ombrix_e2e import OmbrixTestCase, run, wait_until

TEXTS = {
    "en": {"stream": "This channel is not working at its source right now. Try another "
                     "channel or try again later.",
           "retry": "Retry"},
    "ar": {"stream": "هذه القناة لا تعمل حالياً من المصدر. جرّب قناة أخرى أو حاول لاحقاً.",
           "retry": "إعادة المحاولة"},
}

# Five reconnections 2, 4, 6, 8 and 10 s apart, each failing, then the diagnosis.
ERROR_VIEW_DEADLINE = 120


def fault_reports(path):
    """The fault reports in the demo panel's log, each as a dict of its form fields."""
    reports = []
    with open(path) as log:
        for line in log:
            fields = dict(field.split("=", 1) for field in line.rstrip("\n").split("\t")
                          if "=" in field)
            if fields.get("action") == "fault":
                reports.append(fields)
    return reports


class ErrorScreenTest(OmbrixTestCase):
    texts = TEXTS
    first_page = "home"

    @classmethod
    def after_start(cls):
        # Signed in once through the panel (which replaces every route), then started again
        # straight into the dead channel.
        cls.session.quit()
        cls.session.start_again(panel=True, play_dead=True)

    def test_1_the_error_view_says_why(self):
        session = self.session
        session.wait_for_or_dump(pyatspi.ROLE_ALERT, self.t["stream"],
                                 timeout=ERROR_VIEW_DEADLINE)
        wait_until(lambda: session.focused_label() == self.t["retry"], "Retry focused")

    def test_2_the_panel_heard_without_the_credentials(self):
        session = self.session
        reports = wait_until(lambda: fault_reports(session.panel_log), "a fault report")
        self.assertEqual(len(reports), 1, reports)
        report = reports[0]
        sid = session.dead_channel.rsplit("/", 1)[-1].split(".")[0]
        for name, value in (("kind", "stream"), ("type", "live"), ("sid", sid),
                            ("reason", "stream"), ("server", session.server)):
            self.assertEqual(report.get(name), value, report)
        # The demo account is demo/demo: no field but the app key may hold it.
        leaks = {name: value for name, value in report.items()
                 if name != "k" and "demo" in value}
        self.assertEqual(leaks, {}, report)

    def test_3_escape_leaves_the_player(self):
        session = self.session
        session.key("Escape")
        wait_until(lambda: session.find(pyatspi.ROLE_ALERT, self.t["stream"]) is None,
                   "the error view gone")
        session.wait_for(pyatspi.ROLE_PANEL, self.t["home"])
        self.assertIsNone(session.process.poll(), "ombrix quit instead of closing the player")


if __name__ == "__main__":
    run(ErrorScreenTest)
