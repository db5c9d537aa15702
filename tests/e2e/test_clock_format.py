"""The desktop's 12/24-hour choice in the running program: read at start and followed live."""

import os
import re
import subprocess
import unittest
from unittest import mock

from harness import ProgramTest, wait_until

TOKYO = ("Tokyo", "Asia/Tokyo", "JP")


class GnomeClockFormat(ProgramTest):
    def setUp(self):
        super().setUp()
        # GNOME's settings in a key file of the profile's own, which GIO watches for changes.
        patch = mock.patch.dict(os.environ, {"XDG_CURRENT_DESKTOP": "GNOME", "GSETTINGS_BACKEND": "keyfile"})
        patch.start()
        self.addCleanup(patch.stop)

    def set_clock_format(self, value):
        subprocess.run(["gsettings", "set", "org.gnome.desktop.interface", "clock-format", value],
                       env=dict(os.environ, **self.profile.env()), check=True)

    def test_24_hours_in_an_english_us_locale_and_a_live_switch(self):
        self.profile.store_zones([TOKYO])
        self.set_clock_format("24h")
        app = self.start()
        twenty_four = re.compile(r"^Tokyo, \d\d:\d\d, ")
        wait_until(lambda: twenty_four.match(app.rows()[0]), message="24-hour times")
        self.set_clock_format("12h")
        wait_until(lambda: re.match(r"^Tokyo, \d{1,2}:\d\d [AP]M, ", app.rows()[0]), message="12-hour times")
        self.set_clock_format("24h")
        wait_until(lambda: twenty_four.match(app.rows()[0]), message="24-hour times again")


if __name__ == "__main__":
    unittest.main()
