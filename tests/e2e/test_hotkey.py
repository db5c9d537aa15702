"""The global hotkey in the running program: recorded in the settings, used from another window."""

import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest
from unittest import mock

import pyatspi
from gi.repository import Gio, GLib

from harness import BINARY as BINARY_PATH, App, ProgramTest, Profile, wait_settled, wait_until


class HotkeySettings:
    """Steps in the settings card's hotkey row."""

    def stored(self):
        text = open(self.profile.settings_path).read()
        key = re.search(r"^HotkeyKeyCode=(\d+)$", text, re.M)
        modifiers = re.search(r"^HotkeyModifiers=(\d+)$", text, re.M)
        return (int(key.group(1)), int(modifiers.group(1))) if key and modifiers else None

    @staticmethod
    def open_settings(app):
        def card():
            return any(node.name == "Global Hotkey" or node.name == "Check" for node in app.showing())
        # Clicked where the button has come to rest (the window manager may still be placing a panel that
        # just opened); a click that still met it on its way shows nothing and is made once more.
        for _ in range(2):
            button = app.accessible("Settings", pyatspi.ROLE_PUSH_BUTTON)
            wait_settled(lambda: app.extents(button), message="the settings button in one place")
            app.click_accessible(button)
            try:
                wait_until(card, timeout=7, message="the settings card")
                break
            except AssertionError:
                continue
        wait_until(card, message="the settings card")
        time.sleep(0.3)  # the card scales in

    def record(self, app, keys):
        self.open_settings(app)
        shown = wait_until(lambda: next((node for node in app.showing(pyatspi.ROLE_PUSH_BUTTON)
                                         if node.name == "Record" or "+" in node.name), None),
                           message="the hotkey control")
        app.click_accessible(shown)
        wait_until(lambda: any(node.name == "Press keys…" for node in app.showing()), message="recording")
        self.desktop.key(keys)

    def panel_maps_while(self, action):
        """How often the panel was mapped and unmapped while the action ran."""
        events = subprocess.Popen(["xev", "-id", self.app.panel, "-event", "structure"], env=self.desktop.env(),
                                  stdout=subprocess.PIPE, text=True)
        time.sleep(0.3)  # xev selects the events before it prints anything
        action()
        time.sleep(1)
        events.terminate()
        output = events.communicate()[0]
        return output.count("MapNotify") - output.count("UnmapNotify"), output.count("UnmapNotify")

    def toggles(self, keys, hold=0.0):
        """How the panel's mapping changed while the keys were pressed (and held)."""
        def press():
            self.desktop.x(["xdotool", "keydown", keys])
            time.sleep(hold)
            self.desktop.x(["xdotool", "keyup", keys])
        return self.panel_maps_while(press)

    def press_until_delivered(self, app, keys):
        """Presses the keys until the panel opens or closes: a desktop may take a new binding a moment
        after it is written."""
        visible = app.panel_visible()
        for attempt in range(10):
            self.desktop.key(keys)
            try:
                wait_until(lambda: app.panel_visible() != visible, timeout=1, message="a press delivered")
                break
            except AssertionError:
                continue
        app.wait_panel(visible=not visible)

    def assert_one_toggle_per_hold(self, keys):
        """Held for 0.5, 1.5 and 3 s with the panel closed: it opens, closes and opens, once each."""
        for hold, change in ((0.5, (1, 0)), (1.5, (-1, 1)), (3, (1, 0))):
            self.assertEqual(self.toggles(keys, hold), change, f"held for {hold} s")

    @staticmethod
    def clear(app):
        clear = wait_until(lambda: next((node for node in app.showing(pyatspi.ROLE_PUSH_BUTTON)
                                         if node.name == "Clear hotkey"), None), message="the clear control")
        app.click_accessible(clear)


class GlobalHotkey(HotkeySettings, ProgramTest):
    def setUp(self):
        super().setUp()
        # Another application's window, to give the focus to.
        self.other = subprocess.Popen(["xmessage", "-geometry", "+100+500", "another application"],
                                      env=self.desktop.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
        wait_until(lambda: any(node.name == "Ctrl+Alt+Space" for node in app.showing()), message="the combination shown")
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
        self.clear(app)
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

    def test_keys_beyond_letters_are_recorded_and_named_as_the_desktop_names_them(self):
        app = self.start()
        for keys, code, name in (("ctrl+alt+Home", 115, "Ctrl+Alt+Home"), ("ctrl+alt+KP_End", 83, "Ctrl+Alt+Keypad 1")):
            self.record(app, keys)
            wait_until(lambda: self.stored() == (code, 0x1800), message=f"{keys} stored")
            wait_until(lambda: any(node.name == name for node in app.showing()), message=f"{name} shown")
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
        # Its system log hears of the refusal (its settings card says so too, on its own bus).
        time.sleep(0.5)
        second.quit()
        self.assertIn("could not be registered", second.process.stdout.read())
        # The first program keeps its combination.
        self.focus_other_window(first)
        self.desktop.key("ctrl+alt+space")
        first.wait_panel(visible=True)

def kde_shortcut_service():
    """KDE's shortcut service as the release installs it: kglobalaccel5 (KDE 5, Debian 12) or kglobalacceld
    (KDE 6, Debian 13, in the library's libexec folder); both speak org.kde.kglobalaccel."""
    found = shutil.which("kglobalaccel5")
    for candidate in ("/usr/lib/x86_64-linux-gnu/libexec/kglobalacceld", "/usr/libexec/kglobalacceld"):
        if not found and os.access(candidate, os.X_OK):
            found = candidate
    return found or "kglobalaccel5"


class KdeShortcutService(HotkeySettings, ProgramTest):
    """KDE's global shortcut service, the real one of the release on this suite's bus, takes the combination
    instead of an X11 grab."""

    ACTION = ["horalune", "toggle-panel", "Horalune", "Toggle panel"]
    CONTROL_ALT_SPACE = 0x0C000020  # as a Qt key combination

    def setUp(self):
        super().setUp()
        # Its shortcuts file in a folder of the test's own.
        self.service_home = tempfile.mkdtemp(prefix="horalune-kglobalaccel-")
        self.addCleanup(shutil.rmtree, self.service_home, ignore_errors=True)
        self.service = subprocess.Popen(
            [kde_shortcut_service()], env=self.desktop.env(HOME=self.service_home, XDG_CONFIG_HOME=self.service_home,
                                                    QT_QPA_PLATFORM="xcb"),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (self.service.terminate(), self.service.wait(5)))
        wait_until(self.service_owned, message="KDE's shortcut service on the bus")

    @staticmethod
    def service_owned():
        bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "NameHasOwner", GLib.Variant("(s)", ("org.kde.kglobalaccel",)), None, 0, 1000,
                             None).unpack()[0]

    @staticmethod
    def call_service(method, signature, *arguments):
        bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        try:
            reply = bus.call_sync("org.kde.kglobalaccel", "/kglobalaccel", "org.kde.KGlobalAccel", method,
                                  GLib.Variant(signature, arguments), None, Gio.DBusCallFlags.NO_AUTO_START,
                                  3000, None)
        except GLib.Error:
            return None
        return reply.unpack()

    def held(self):
        """Whether some program holds Ctrl+Alt+Space, asked as another program would, without taking it: a
        probe that took it while the program registers would keep the program from it, and KDE 6.7's service
        gives it to every program that sets it."""
        available = self.call_service("isGlobalShortcutAvailable", "(is)", self.CONTROL_ALT_SPACE, "other-program")
        return available is not None and not available[0]

    def test_recorded_cleared_held_once_and_free_after_quit(self):
        self.app = app = self.start()
        self.record(app, "ctrl+alt+space")
        wait_until(lambda: self.stored() == (49, 0x1800), message="Ctrl+Alt+Space stored")
        self.assertTrue(self.held())
        app.click_accessible(app.accessible("Close settings", pyatspi.ROLE_PUSH_BUTTON))
        self.desktop.key("ctrl+alt+space")
        app.wait_panel(visible=False)

        # Held for 2 s: the service sends a press for each key repeat, and the panel opens once.
        def hold():
            self.desktop.x(["xdotool", "keydown", "ctrl+alt+space"])
            time.sleep(2)
            self.desktop.x(["xdotool", "keyup", "ctrl+alt+space"])
        self.assertEqual(self.panel_maps_while(hold), (1, 0))
        self.assertTrue(app.panel_visible())
        # The held keys' repeats did not type into the panel that opened under them.
        self.assertEqual(app.text_value("Search timezones"), "")

        self.open_settings(app)
        self.clear(app)
        wait_until(lambda: not self.held(), message="the combination free once cleared")

    def test_quitting_frees_the_combination_and_a_new_start_takes_it_again(self):
        self.profile.write_settings("[General]\nHotkeyKeyCode=49\nHotkeyModifiers=6144\n")
        app = self.start()
        wait_until(self.held, message="the combination taken")
        self.assertTrue(self.held())
        app.quit()
        self.assertFalse(self.held())
        app = self.start()
        wait_until(self.held, message="the combination taken again")
        self.assertTrue(self.held())

    def test_a_combination_another_program_has_is_refused(self):
        # Another program's, which is not running: the service holds the keys for it without taking
        # them from the keyboard (a running one's never reach the recorder).
        other = ["other-program", "its-action", "Other Program", "Its action"]
        self.call_service("doRegister", "(as)", other)
        self.call_service("setShortcut", "(asaiu)", other, [self.CONTROL_ALT_SPACE], 6)
        self.call_service("setInactive", "(as)", other)
        app = self.start()
        self.record(app, "ctrl+alt+space")
        taken = "Ctrl+Alt+Space is used by another application"
        wait_until(lambda: any(node.name == taken for node in app.showing()), message="the card saying so")
        # Another combination, which the service gives: the message goes.
        app.click_accessible(app.accessible("Ctrl+Alt+Space", pyatspi.ROLE_PUSH_BUTTON))
        wait_until(lambda: any(node.name == "Press keys…" for node in app.showing()), message="recording")
        self.desktop.key("ctrl+alt+j")
        wait_until(lambda: self.stored() == (38, 0x1800), message="Ctrl+Alt+J stored")
        wait_until(lambda: not any(node.name == taken for node in app.showing()), message="the message gone")
        app.quit()
        self.assertIn("could not be registered", app.process.stdout.read())


class PortalGlobalShortcuts(HotkeySettings, ProgramTest):
    """On a Wayland session without KDE's service or a desktop that keeps custom shortcuts, the desktop
    portal's global shortcuts take the combination, never an X11 grab."""

    def setUp(self):
        super().setUp()
        # The program runs through XWayland, as on a Wayland session.
        patch = mock.patch.dict(os.environ, {"WAYLAND_DISPLAY": "wayland-horalune-test", "XDG_CURRENT_DESKTOP": "Hyprland"})
        patch.start()
        self.addCleanup(patch.stop)

    def start_portal(self, *arguments):
        portal = subprocess.Popen(["/usr/bin/python3", "fake_portal.py", *arguments], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)
        self.addCleanup(lambda: (portal.stdin.close(), portal.wait(5), portal.stdout.close()))
        self.assertEqual(portal.stdout.readline().strip(), "ready")
        return portal

    @staticmethod
    def next_call(portal, method):
        while True:
            call = json.loads(portal.stdout.readline())
            if call["method"] == method:
                return call["arguments"]

    @classmethod
    def send(cls, portal, *lines):
        for line in lines:
            portal.stdin.write(line + "\n")
            portal.stdin.flush()
            cls.next_call(portal, "sent")

    def test_the_combination_becomes_the_portals_shortcut(self):
        portal = self.start_portal()
        app = self.start()
        self.record(app, "ctrl+alt+space")
        self.next_call(portal, "CreateSession")
        session, shortcuts, _, _ = self.next_call(portal, "BindShortcuts")
        self.assertEqual(shortcuts, [["toggle-panel", {"description": "Toggle panel",
                                                        "preferred_trigger": "CTRL+ALT+space"}]])
        app.click_accessible(app.accessible("Close settings", pyatspi.ROLE_PUSH_BUTTON))
        # No X11 grab beside it.
        self.desktop.key("ctrl+alt+space")
        app.wait_panel(visible=True)
        # A held combination, with the repeats some portals report, is one toggle.
        self.send(portal, "press", "press", "press", "release")
        app.wait_panel(visible=False)
        self.send(portal, "press", "release")
        app.wait_panel(visible=True)

        # A new combination is bound in a new session; clearing it closes that one.
        self.record(app, "ctrl+alt+k")
        self.assertEqual(self.next_call(portal, "Session.Close"), [session])
        session, shortcuts, _, _ = self.next_call(portal, "BindShortcuts")
        self.assertEqual(shortcuts[0][1]["preferred_trigger"], "CTRL+ALT+k")
        self.clear(app)
        self.assertEqual(self.next_call(portal, "Session.Close"), [session])

    def test_a_declined_binding_is_said_in_the_card_and_logged(self):
        self.start_portal("--decline")
        app = self.start()
        self.record(app, "ctrl+alt+space")
        wait_until(lambda: self.stored() == (49, 0x1800), message="Ctrl+Alt+Space stored")
        # The portal's answer comes after the registration.
        declined = "Ctrl+Alt+Space was declined when the desktop asked"
        wait_until(lambda: any(node.name == declined for node in app.showing()), message="the card saying so")
        app.quit()
        self.assertIn("could not be registered with the desktop portal: it was declined", app.process.stdout.read())


class XfceApplicationShortcut(HotkeySettings, ProgramTest):
    """XFCE keeps the combination as an application shortcut in xfconf, which xfsettingsd runs."""

    SHORTCUTS = "xfce4-keyboard-shortcuts"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # xfconfd starts on this suite's own bus: its settings go to a folder of the suite's.
        cls.xfconf_home = tempfile.mkdtemp(prefix="horalune-xfconf-")
        subprocess.run(["dbus-update-activation-environment", f"XDG_CONFIG_HOME={cls.xfconf_home}"], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.xfconf_home, ignore_errors=True)
        super().tearDownClass()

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
        # Exactly one means delivers the keys: one press, one toggle, also where xfsettingsd runs the
        # command on every key repeat.
        self.app = app
        self.desktop.key("ctrl+alt+space")
        app.wait_panel(visible=False)
        self.assert_one_toggle_per_hold("ctrl+alt+space")

        self.open_settings(app)
        self.clear(app)
        wait_until(lambda: entry not in self.shortcuts(), message="the shortcut removed")
        self.assertIn("/commands/custom/<Primary><Alt>Delete", self.shortcuts())

    def test_a_held_combination_is_one_toggle_however_often_the_desktop_runs_the_command(self):
        # As a settings daemon does on every key repeat: the command 30 times a second, the keys held.
        self.profile.write_settings("[General]\nHotkeyKeyCode=49\nHotkeyModifiers=6144\n")
        self.app = app = self.start()
        env = self.desktop.env(**self.profile.env())
        # Closed by the command (an Escape could come before the panel shown at start has the focus).
        subprocess.run([BINARY_PATH, "--hide"], env=env, check=True, timeout=20)
        app.wait_panel(visible=False)

        def held_with_commands():
            self.desktop.x(["xdotool", "keydown", "ctrl+alt+space"])
            commands = []
            for _ in range(30):
                commands.append(subprocess.Popen([BINARY_PATH, "--toggle"], env=env, stdout=subprocess.DEVNULL,
                                                 stderr=subprocess.DEVNULL))
                time.sleep(0.033)
            self.desktop.x(["xdotool", "keyup", "ctrl+alt+space"])
            self.assertEqual([command.wait(20) for command in commands], [0] * 30)
        self.assertEqual(self.panel_maps_while(held_with_commands), (1, 0))
        # The held keys' repeats did not type into the panel that opened under them.
        self.assertEqual(app.text_value("Search timezones"), "")
        # Released and pressed again: the next toggle.
        self.assertEqual(self.panel_maps_while(held_with_commands), (-1, 1))

    def test_a_combination_xfce_uses_is_refused(self):
        # Without xfsettingsd, which would take the keys before the recorder sees them.
        app = self.start()
        self.record(app, "ctrl+alt+Delete")
        app.quit()
        self.assertIn("could not be registered", app.process.stdout.read())
        self.assertNotIn("horalune", " ".join(self.shortcuts().values()))


if __name__ == "__main__":
    unittest.main()
