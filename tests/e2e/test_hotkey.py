"""The global hotkey in the running program: recorded in the settings, used from another window."""

import json
import os
import re
import subprocess
import tempfile
import time
import unittest
from unittest import mock

import pyatspi

from harness import BINARY as BINARY_PATH, App, ProgramTest, Profile, wait_until


class HotkeySettings:
    """Steps in the settings card's hotkey row."""

    def stored(self):
        text = open(self.profile.settings_path).read()
        key = re.search(r"^HotkeyKeyCode=(\d+)$", text, re.M)
        modifiers = re.search(r"^HotkeyModifiers=(\d+)$", text, re.M)
        return (int(key.group(1)), int(modifiers.group(1))) if key and modifiers else None

    @staticmethod
    def open_settings(app):
        app.click_accessible(app.accessible("Settings", pyatspi.ROLE_PUSH_BUTTON))
        wait_until(lambda: any(node.name == "Global Hotkey" or node.name == "Check" for node in app.showing()),
                   message="the settings card")
        time.sleep(0.3)  # the card scales in

    def record(self, app, keys):
        self.open_settings(app)
        shown = wait_until(lambda: next((node for node in app.showing(pyatspi.ROLE_PUSH_BUTTON)
                                         if node.name == "Record" or node.name.startswith("⌃")), None),
                           message="the hotkey control")
        app.click_accessible(shown)
        wait_until(lambda: any(node.name == "Press keys…" for node in app.showing()), message="recording")
        self.desktop.key(keys)


class GlobalHotkey(HotkeySettings, ProgramTest):
    def setUp(self):
        super().setUp()
        # Another application's window, to give the focus to.
        self.other = subprocess.Popen(["xmessage", "-geometry", "+100+500", "another application"],
                                      env=self.desktop.env(), stdout=open("/tmp/xfsd.log", "w"), stderr=subprocess.STDOUT)
        wait_until(lambda: self.desktop.x(["xdotool", "search", "--onlyvisible", "--class", "xmessage"],
                                          check=False), message="the other window")

    def tearDown(self):
        self.other.terminate()
        self.other.wait()
        super().tearDown()

    def focus_other_window(self, app):
        x, y, width, height = self.desktop.geometry(
            self.desktop.x(["xdotool", "search", "--onlyvisible", "--class", "xmessage"]).split()[0])
        self.desktop.click(x + 10, y + 10)
        app.wait_panel(visible=False)

    def test_record_use_replace_and_clear(self):
        app = self.start()
        self.record(app, "ctrl+alt+space")
        wait_until(lambda: self.stored() == (49, 0x1800), message="Ctrl+Alt+Space stored")
        wait_until(lambda: any(node.name == "⌃⌥Space" for node in app.showing()), message="the combination shown")
        self.desktop.screenshot("hotkey-recorded")

        self.focus_other_window(app)
        self.desktop.key("ctrl+alt+space")
        app.wait_panel(visible=True)
        self.desktop.key("ctrl+alt+space")
        app.wait_panel(visible=False)

        self.desktop.key("ctrl+alt+space")
        app.wait_panel(visible=True)
        self.record(app, "ctrl+alt+k")
        wait_until(lambda: self.stored() == (40, 0x1800), message="Ctrl+Alt+K stored")
        self.focus_other_window(app)
        self.desktop.key("ctrl+alt+space")
        time.sleep(0.4)
        self.assertFalse(app.panel_visible(), "the old combination still works")
        self.desktop.key("ctrl+alt+k")
        app.wait_panel(visible=True)

        self.open_settings(app)
        clear = wait_until(lambda: next((node for node in app.showing(pyatspi.ROLE_PUSH_BUTTON)
                                         if node.name == "Clear hotkey"), None), message="the clear control")
        app.click_accessible(clear)
        wait_until(lambda: self.stored() is None, message="the hotkey cleared")
        self.focus_other_window(app)
        self.desktop.key("ctrl+alt+k")
        time.sleep(0.4)
        self.assertFalse(app.panel_visible(), "a cleared combination still works")

    def test_escape_while_recording_cancels_without_closing(self):
        app = self.start()
        self.record(app, "ctrl+Escape")
        wait_until(lambda: any(node.name == "Record" for node in app.showing()), message="recording over")
        self.assertTrue(app.panel_visible())
        self.assertIsNone(self.stored())

    def test_a_stored_combination_works_after_a_restart(self):
        app = self.start()
        self.record(app, "ctrl+alt+space")
        wait_until(lambda: self.stored() == (49, 0x1800), message="stored")
        app.quit()
        again = self.start()
        self.focus_other_window(again)
        self.desktop.key("ctrl+alt+space")
        again.wait_panel(visible=True)

    def test_keys_without_a_name_are_recorded_by_their_code(self):
        app = self.start()
        for keys, code in (("ctrl+alt+Home", 115), ("ctrl+alt+KP_End", 83)):
            self.record(app, keys)
            wait_until(lambda: self.stored() == (code, 0x1800), message=f"{keys} stored")
            wait_until(lambda: any(node.name == f"⌃⌥Key{code}" for node in app.showing()), message="shown")
            self.focus_other_window(app)
            self.desktop.key(keys)
            app.wait_panel(visible=True)

    def test_holding_the_combination_toggles_once(self):
        app = self.start()
        self.record(app, "ctrl+alt+space")
        wait_until(lambda: self.stored() == (49, 0x1800), message="stored")
        self.focus_other_window(app)
        # Held for two seconds the key repeats about twenty times; the panel must open once and stay.
        states = [app.panel_visible()]
        self.desktop.x(["xdotool", "keydown", "ctrl+alt+space"])
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            visible = app.panel_visible()
            if states[-1] != visible:
                states.append(visible)
            time.sleep(0.02)
        self.desktop.x(["xdotool", "keyup", "ctrl+alt+space"])
        self.assertEqual(states, [False, True])
        app.wait_panel(visible=True)

    def test_a_combination_another_program_holds_is_refused_quietly(self):
        first = self.start()
        self.record(first, "ctrl+alt+space")
        wait_until(lambda: self.stored() == (49, 0x1800), message="stored by the first program")

        # A second program that finds the same combination stored: the X server refuses its grab. It
        # runs on a session bus of its own, or it would hand over to the first and end.
        other_profile = Profile()
        self.addCleanup(other_profile.remove)
        with open(self.profile.settings_path) as settings:
            other_profile.write_settings(settings.read())
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             capture_output=True, text=True, check=True).stdout.split()
        self.addCleanup(lambda: subprocess.run(["kill", bus[1]]))
        second = App(self.desktop, other_profile, bus=bus[0])
        self.apps.append(second)
        # Only the system log hears of the refusal.
        time.sleep(0.5)
        second.quit()
        self.assertIn("could not be registered", second.process.stdout.read())
        # The first program keeps its combination.
        self.focus_other_window(first)
        self.desktop.key("ctrl+alt+space")
        first.wait_panel(visible=True)

class DesktopShortcutService(HotkeySettings, ProgramTest):
    """KDE's global shortcut service on the session bus takes the combination instead of an X11 grab."""

    def start_service(self, *arguments):
        service = subprocess.Popen(["/usr/bin/python3", "fake_kglobalaccel.py", *arguments], stdout=subprocess.PIPE,
                                   text=True)
        self.addCleanup(lambda: (service.terminate(), service.wait(5), service.stdout.close()))
        self.assertEqual(service.stdout.readline().strip(), "ready")
        return service

    @staticmethod
    def next_call(service, method):
        while True:
            call = json.loads(service.stdout.readline())
            if call["method"] == method:
                return call["arguments"]

    def press(self, context="default"):
        subprocess.run(["gdbus", "call", "--session", "--dest", "org.kde.kglobalaccel", "--object-path",
                        "/component/horalune", "--method", "org.kde.kglobalaccel.Component.invokeShortcut",
                        "toggle-panel", context], check=True, capture_output=True)

    def test_the_combination_becomes_the_services_shortcut(self):
        service = self.start_service()
        app = self.start()
        self.record(app, "ctrl+alt+space")
        # Ctrl+Alt+Space as Qt's key combination, on the component's one action.
        self.assertEqual(self.next_call(service, "setShortcut"),
                         [["horalune", "toggle-panel", "Horalune", "Toggle panel"], [0x0C000020], 6])
        app.click_accessible(app.accessible("Close settings", pyatspi.ROLE_PUSH_BUTTON))
        self.press()
        app.wait_panel(visible=False)
        self.press()
        app.wait_panel(visible=True)

        self.open_settings(app)
        clear = wait_until(lambda: next((node for node in app.showing(pyatspi.ROLE_PUSH_BUTTON)
                                         if node.name == "Clear hotkey"), None), message="the clear control")
        app.click_accessible(clear)
        self.assertEqual(self.next_call(service, "unregister"), ["horalune", "toggle-panel"])

    def test_a_held_combination_toggles_once_and_quitting_frees_it(self):
        service = self.start_service()
        app = self.start()
        self.record(app, "ctrl+alt+space")
        app.click_accessible(app.accessible("Close settings", pyatspi.ROLE_PUSH_BUTTON))
        self.press("held")
        app.wait_panel(visible=False)
        self.press("held")
        app.wait_panel(visible=True)
        app.quit()
        self.assertEqual(self.next_call(service, "setInactive"), [["horalune", "toggle-panel", "Horalune", "Toggle panel"]])

    def test_a_refused_combination_is_logged(self):
        self.start_service("--refuse")
        app = self.start()
        self.record(app, "ctrl+alt+space")
        wait_until(lambda: any(node.name == "⌃⌥Space" for node in app.showing()), message="shown as recorded")
        app.quit()
        self.assertIn("could not be registered", app.process.stdout.read())


class XfceApplicationShortcut(HotkeySettings, ProgramTest):
    """XFCE keeps the combination as an application shortcut in xfconf, which xfsettingsd runs."""

    SHORTCUTS = "xfce4-keyboard-shortcuts"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # xfconfd starts on this suite's own bus: its settings go to a folder of the suite's.
        cls.xfconf_home = tempfile.mkdtemp(prefix="horalune-xfconf-")
        subprocess.run(["dbus-update-activation-environment", f"XDG_CONFIG_HOME={cls.xfconf_home}"], check=True)

    def setUp(self):
        super().setUp()
        patch = mock.patch.dict(os.environ, {"XDG_CURRENT_DESKTOP": "XFCE"})
        patch.start()
        self.addCleanup(patch.stop)
        self.addCleanup(self.xfconf, "-c", self.SHORTCUTS, "-p", "/commands", "-r", "-R")

    def start_settings_daemon(self):
        """xfsettingsd runs the shortcut's command in the program's own environment, as in a session."""
        daemon = subprocess.Popen(["xfsettingsd", "--no-daemon", "--disable-wm-check"],
                                  env=self.desktop.env(**self.profile.env()),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (daemon.kill(), daemon.wait()))

    def xfconf(self, *arguments):
        return subprocess.run(["xfconf-query", *arguments], capture_output=True, text=True).stdout

    def shortcuts(self):
        lines = self.xfconf("-c", self.SHORTCUTS, "-p", "/commands/custom", "-l", "-v").splitlines()
        return dict(line.split(None, 1) if " " in line.strip() else (line.strip(), "") for line in lines)

    def test_the_combination_becomes_xfces_application_shortcut(self):
        self.start_settings_daemon()
        app = self.start()
        self.record(app, "ctrl+alt+space")
        entry = "/commands/custom/<Control><Alt>space"
        wait_until(lambda: entry in self.shortcuts(), message="the shortcut in xfconf")
        self.assertEqual(self.shortcuts()[entry], f"{os.path.realpath(BINARY_PATH)} --toggle")
        # XFCE's own shortcuts were copied into the custom set, which now overrides them.
        self.assertIn("/commands/custom/<Primary><Alt>Delete", self.shortcuts())
        app.click_accessible(app.accessible("Close settings", pyatspi.ROLE_PUSH_BUTTON))
        # Exactly one means delivers the keys: one press, one toggle.
        for visible in (False, True):
            self.desktop.key("ctrl+alt+space")
            app.wait_panel(visible=visible)

        self.open_settings(app)
        clear = wait_until(lambda: next((node for node in app.showing(pyatspi.ROLE_PUSH_BUTTON)
                                         if node.name == "Clear hotkey"), None), message="the clear control")
        app.click_accessible(clear)
        wait_until(lambda: entry not in self.shortcuts(), message="the shortcut removed")
        self.assertIn("/commands/custom/<Primary><Alt>Delete", self.shortcuts())

    def test_a_combination_xfce_uses_is_refused(self):
        # Without xfsettingsd, which would take the keys before the recorder sees them.
        app = self.start()
        self.record(app, "ctrl+alt+Delete")
        app.quit()
        self.assertIn("could not be registered", app.process.stdout.read())
        self.assertNotIn("horalune", " ".join(self.shortcuts().values()))


if __name__ == "__main__":
    unittest.main()
