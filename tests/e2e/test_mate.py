"""MATE's own custom shortcuts, which its settings daemon (`mate-settings-daemon`) binds and runs, on the
suite's bus and X server, with its dconf database shared with the program."""

import os
import unittest

from desktop_session import DesktopSession
from harness import BINARY, ProgramTest, wait_until
import test_hotkey

ENTRY = "org.mate.control-center.keybinding:/org/mate/desktop/keybindings/"


class MateShortcuts(test_hotkey.HotkeySettings, ProgramTest):
    tray = False

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.session = DesktopSession(cls.desktop, "MATE")
        cls.session.run_autostart("mate-settings-daemon")

    @classmethod
    def tearDownClass(cls):
        cls.session.close()
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        self.session.share_with(self.profile)

    def start(self, **kwargs):
        return super().start(env={"XDG_CURRENT_DESKTOP": "MATE"}, **kwargs)

    def entry(self, name, key):
        return self.session.gsettings("get", f"{ENTRY}{name}/", key)

    def test_the_combination_is_mates_own_shortcut_one_toggle_per_press(self):
        # The user's own, as MATE's keyboard shortcuts tool writes one: "custom0".
        for key, value in (("name", "Terminal"), ("action", "x-terminal-emulator"), ("binding", "<Mod4>t")):
            self.session.gsettings("set", f"{ENTRY}custom0/", key, value)
        self.profile.write_settings("[General]\nHotkeyKeyCode=40\nHotkeyModifiers=6144\n")
        self.app = app = self.start()
        wait_until(lambda: self.entry("custom1", "action") == f"'{os.path.realpath(BINARY)} --toggle'",
                   message="the program's entry as MATE's tool names the next one")
        self.assertEqual(self.entry("custom1", "name"), "'Horalune'")
        self.assertEqual(self.entry("custom1", "binding"), "'<Control><Alt>k'")

        # The daemon runs the command on every key repeat: one toggle per press however long it is held.
        self.press_until_delivered(app, "ctrl+alt+k")
        self.assert_one_toggle_per_hold("ctrl+alt+k")
        self.assertEqual(app.text_value("Search timezones"), "", "the held keys typed into the panel")

        # Recorded anew in the card: the new combination works at once, the old one no longer.
        self.record(app, "ctrl+alt+j")
        wait_until(lambda: self.entry("custom1", "binding") == "'<Control><Alt>j'", message="the entry rebound")
        self.desktop.key("Escape", "Escape")  # the card, then the panel
        app.wait_panel(visible=False)
        self.assertEqual(self.toggles("ctrl+alt+k"), (0, 0), "the old combination")
        self.press_until_delivered(app, "ctrl+alt+j")

        # Cleared in the card: the entry goes, and the combination with it at once; the user's stays.
        self.open_settings(app)
        self.clear(app)
        wait_until(lambda: self.entry("custom1", "action") == "''", message="the entry gone")
        self.assertEqual(self.entry("custom0", "action"), "'x-terminal-emulator'")
        self.desktop.key("Escape", "Escape")
        app.wait_panel(visible=False)
        self.assertEqual(self.toggles("ctrl+alt+j"), (0, 0), "the cleared combination")


if __name__ == "__main__":
    unittest.main()
