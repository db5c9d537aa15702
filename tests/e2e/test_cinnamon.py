"""Cinnamon as its users meet it: the real shell (`cinnamon --replace`, software GL on the suite's X
server) with its tray's StatusNotifierItem watcher and its own custom shortcuts, which it runs itself,
on the suite's bus."""

import ast
import json
import os
import subprocess
import time
import unittest

from desktop_session import DesktopSession
from harness import BINARY, ProgramTest, wait_until
import test_hotkey

KEYBINDINGS = "org.cinnamon.desktop.keybindings"
ENTRY = "org.cinnamon.desktop.keybindings.custom-keybinding:/org/cinnamon/desktop/keybindings/custom-keybindings/"


class CinnamonSession(DesktopSession):
    """The shell, which starts its tray's watcher itself."""

    def __init__(self, desktop):
        # Cinnamon 6 runs only in an X11 session that says so.
        super().__init__(desktop, "X-Cinnamon", LIBGL_ALWAYS_SOFTWARE="1", XDG_SESSION_TYPE="x11")
        # Cinnamon 6.6 stops at its start without a system bus, which the machine may not have: the session
        # gets one of its own, as a login session has one.
        system_bus = os.path.join(self.runtime, "system-bus")
        self.run(["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf", f"--address=unix:path={system_bus}",
                  "--nofork", "--nopidfile"])
        wait_until(lambda: os.path.exists(system_bus), message="the session's system bus")
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = f"unix:path={system_bus}"
        # Without the fade-in at start, during which the shell takes every click.
        self.gsettings("set", "org.cinnamon", "startup-animation", "false")
        self.run(["cinnamon", "--replace"])
        # The tray's watcher, as the session manager starts it from its autostart entry (Cinnamon 5 also
        # starts it itself; a second one leaves at once).
        self.run_autostart("xapp-sn-watcher")
        wait_until(lambda: "true" in self.watcher("IsStatusNotifierHostRegistered"), timeout=60,
                   message="Cinnamon's tray")

    def watcher(self, name):
        result = subprocess.run(["gdbus", "call", "--session", "--dest", "org.kde.StatusNotifierWatcher",
                                 "--object-path", "/StatusNotifierWatcher", "--method",
                                 "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierWatcher", name],
                                capture_output=True, text=True)
        return result.stdout if result.returncode == 0 else ""

    def bound(self, name):
        """The keys the shell has bound for a custom entry, as its keybinding manager holds them."""
        return self.eval(f"[...Main.keybindingManager.bindings.values()].filter(b => b.name == '{name}')"
                         ".map(b => b.bindings.join(' '))")

    def eval(self, script):
        result = subprocess.run(["gdbus", "call", "--session", "--dest", "org.Cinnamon", "--object-path",
                                 "/org/Cinnamon", "--method", "org.Cinnamon.Eval", script],
                                capture_output=True, text=True)
        return result.stdout.strip()

    def status_icons(self):
        """The rectangles of the tray's StatusNotifierItem icons, as the shell lays them out."""
        found = self.eval("Object.values(imports.ui.appletManager.getRunningInstancesForUuid("
                          "'xapp-status@cinnamon.org')[0].statusIcons).map(i => [...i.actor.get_transformed_position(),"
                          " ...i.actor.get_transformed_size()].map(Math.round))")
        if not found.startswith("(true, '"):
            return []
        return json.loads(found.removeprefix("(true, '").removesuffix("')"))


class CinnamonSessionTest(test_hotkey.HotkeySettings, ProgramTest):
    tray = False

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.session = CinnamonSession(cls.desktop)
        except Exception:
            super().tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.close()
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        self.session.share_with(self.profile)
        self.addCleanup(lambda: os.path.exists(self.profile.settings_path) and os.remove(self.profile.settings_path))
        self.addCleanup(self.session.gsettings, "reset-recursively", KEYBINDINGS)

    def start(self, **kwargs):
        return super().start(env={"XDG_CURRENT_DESKTOP": "X-Cinnamon"}, **kwargs)

    def listed(self):
        return ast.literal_eval(self.session.gsettings("get", KEYBINDINGS, "custom-list").removeprefix("@as "))

    def entry(self, name, key):
        return self.session.gsettings("get", f"{ENTRY}{name}/", key)

    def add_as_cinnamons_settings_do(self, name, command, binding):
        """A custom shortcut as Cinnamon's keyboard settings (cs_keyboard.py) add one: the next number
        after every listed "customN", and a placeholder beside a lone entry."""
        listed = self.listed()
        numbers = [int(entry.replace("custom", "")) for entry in listed if entry != "__dummy__"]
        new = f"custom{next(n for n in range(len(numbers) + 1) if n not in numbers)}"
        listed.append(new)
        if len(listed) < 2:
            listed.append("__dummy__")
        self.session.gsettings("set", KEYBINDINGS, "custom-list", str(listed))
        for key, value in (("name", name), ("command", command), ("binding", str([binding]))):
            self.session.gsettings("set", f"{ENTRY}{new}/", key, value)
        return new

    def test_the_panel_opens_above_the_icon_and_keeps_its_bottom_edge_there(self):
        self.profile.store_zones([("Tokyo", "Asia/Tokyo", "JP")])
        app = self.start()
        x, y, width, height = wait_until(lambda: next(iter(self.session.status_icons()), None),
                                         message="the icon in Cinnamon's tray")
        # At launch no click has said where the icon is (centred); the icon's clicks close and open it.
        for visible in (False, True):
            time.sleep(0.5)  # apart by more than a double click's time, as two clicks of a user's
            self.desktop.click(x + width // 2, y + height // 2)
            app.wait_panel(visible=visible)
        self.desktop.screenshot("cinnamon-panel")
        panel_x, panel_y, panel_width, panel_height = app.panel_geometry()
        self.assertEqual(panel_y + panel_height, y, "on Cinnamon's bottom panel")
        # Centred on the point of the icon the shell reports with the click (Cinnamon 6 reports another than
        # Cinnamon 5), kept inside the screen's right edge.
        self.assertTrue(min(x - 160, 1280 - 320) <= panel_x <= min(x + width - 160, 1280 - 320),
                        (panel_x, x, width))
        app.change_height_keeping_the_bottom_edge()
        self.desktop.click(x + width // 2, y + height // 2)
        app.wait_panel(visible=False)

    def test_the_combination_is_cinnamons_own_shortcut_one_toggle_per_press(self):
        self.add_as_cinnamons_settings_do("Terminal", "x-terminal-emulator", "<Super>t")
        self.profile.write_settings("[General]\nHotkeyKeyCode=40\nHotkeyModifiers=6144\n")
        self.app = app = self.start()
        # Written as Cinnamon's settings write an entry: the next customN, beside the user's own.
        wait_until(lambda: "custom1" in self.listed(), message="the program's entry in Cinnamon's list")
        self.assertEqual(self.entry("custom1", "name"), "'Horalune'")
        self.assertEqual(self.entry("custom1", "command"), f"'{os.path.realpath(BINARY)} --toggle'")
        self.assertEqual(self.entry("custom1", "binding"), "['<Control><Alt>k']")
        wait_until(lambda: f"StatusNotifierItem-{app.process.pid}-" in self.session.watcher(
            "RegisteredStatusNotifierItems"), message="the icon in Cinnamon's tray")
        wait_until(lambda: "<Control><Alt>k" in self.session.bound("custom1"), message="the shell binding it")

        # Cinnamon runs the command on every key repeat: one toggle per press however long it is held.
        # The shell's grab may come a moment after it lists the binding.
        self.press_until_delivered(app, "ctrl+alt+k")
        self.assert_one_toggle_per_hold("ctrl+alt+k")
        self.assertEqual(app.text_value("Search timezones"), "", "the held keys typed into the panel")

        # Cinnamon's settings add a shortcut of their own beside it (they read every listed name as a number).
        self.add_as_cinnamons_settings_do("Files", "nemo", "<Super>e")

        # Recorded anew in the card: the new combination works at once, the old one no longer.
        self.record(app, "ctrl+alt+j")
        wait_until(lambda: self.stored() == (38, 0x1800), message="Ctrl+Alt+J stored")
        wait_until(lambda: self.entry("custom1", "binding") == "['<Control><Alt>j']", message="the entry rebound")
        wait_until(lambda: "<Control><Alt>j" in self.session.bound("custom1"), message="the shell rebinding it")
        self.desktop.key("Escape", "Escape")  # the card, then the panel
        app.wait_panel(visible=False)
        self.assertEqual(self.toggles("ctrl+alt+k"), (0, 0), "the old combination")
        self.assertEqual(self.toggles("ctrl+alt+j"), (1, 0), "the new combination")

        # Cleared in the card: the entry goes, and the combination with it at once; the user's stay.
        self.open_settings(app)
        self.clear(app)
        wait_until(lambda: "custom1" not in self.listed(), message="the entry gone from Cinnamon's list")
        wait_until(lambda: "Control" not in self.session.bound("custom1"), message="the shell unbinding it")
        self.assertEqual(sorted(set(self.listed()) - {"__dummy__"}), ["custom0", "custom2"])
        self.assertEqual(self.entry("custom0", "command"), "'x-terminal-emulator'")
        self.desktop.key("Escape", "Escape")  # the card, then the panel
        app.wait_panel(visible=False)
        self.assertEqual(self.toggles("ctrl+alt+j"), (0, 0), "the cleared combination")


    def test_a_combination_cinnamon_keeps_for_itself_leaves_the_recorder_saying_so(self):
        app = self.start()
        # Ctrl+Alt+T opens Cinnamon's terminal: the shell takes it before any window sees it.
        self.record(app, "ctrl+alt+t")
        wait_until(lambda: any(node.name.startswith("No keys have arrived") for node in app.showing()),
                   timeout=10, message="the recorder saying no key came")
        self.desktop.key("Escape")
        wait_until(lambda: not any(node.name.startswith("No keys have arrived") for node in app.showing()),
                   message="the message gone with the recording")
        self.assertIsNone(self.stored())

if __name__ == "__main__":
    unittest.main()
