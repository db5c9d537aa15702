"""The program on a real GNOME Shell (Wayland, with XWayland), as a GNOME user meets it: with Ubuntu's
AppIndicator extension, whose tray opens the item's menu on a left click, with Horalune's own top-bar
button (which places the panel, a Wayland window there, on GNOME 49 and later), and without any tray."""

import os
import pathlib
import signal
import subprocess
import time
import unittest

from gnome import APPINDICATOR, HORALUNE, GnomeSession, shell_major_version
from harness import release, wait_settled, wait_until

PANEL = "Horalune Panel"
# GNOME 49 and later have no X11 session; their X11 programs run in XWayland.
X11_SESSION = release("gnome_x11") == "yes"
TROUBLESHOOTING = "Horalune"
ESCAPE, TAB, SPACE, RETURN, MENU, RIGHT = 0xFF1B, 0xFF09, 0x20, 0xFF0D, 0xFF67, 0xFF53
CONTROL, ALT, SUPER, K = 0xFFE3, 0xFFE9, 0xFFEB, 0x6B
MEDIA_KEYS = "org.gnome.settings-daemon.plugins.media-keys"
CUSTOM = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/"


def centre(rect):
    x, y, width, height = rect
    return x + width // 2, y + height // 2


@unittest.skipUnless(os.geteuid() == 0, "making the session's plain user needs root")
class GnomeTest(unittest.TestCase):
    appindicator = True
    top_bar_button = False

    x11 = False

    @classmethod
    def setUpClass(cls):
        cls.session = GnomeSession(appindicator=cls.appindicator, top_bar_button=cls.top_bar_button, x11=cls.x11)

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def setUp(self):
        self.profile = self.session.profile()
        self.start_program()

    def start_program(self, **extra):
        self.program = self.session.start_program(self.profile, **extra)
        self.addCleanup(self.quit)
        # A start opens the panel.
        self.wait_panel(True)

    def quit(self):
        self.session.stop(self.program)
        # The shell lets a window go once it has seen its client end, which takes a loaded shell a while.
        wait_until(lambda: not self.session.window(PANEL), timeout=15, message="the program's windows to go")

    def wait_panel(self, shown):
        wait_until(lambda: self.session.panel_shown() == shown, timeout=10, message=f"panel shown = {shown}")

    # Each look at the program's controls runs a reader of the accessibility tree in the session, which
    # takes about a second on a loaded 2-core machine: a few looks are allowed for.
    control_wait = 15

    def click_control(self, name, opens=None):
        """A click on the program's control; with `opens`, the control that the click shows. A first click
        may meet a panel that the shell is still placing and miss: the control is clicked once more where
        the other did not show."""
        self.session.click_program_window(*centre(self.control_rect(name)))
        if opens is None:
            return
        try:
            wait_until(lambda: self.session.accessible_rect(opens), timeout=self.control_wait / 2,
                       message=f"the control {opens!r} after a click on {name!r}")
        except AssertionError:
            self.session.click_program_window(*centre(self.control_rect(name)))

    def control_rect(self, name):
        # Where two looks agree and the shell has one of the program's windows around it: a panel that the
        # shell is still placing moves its controls under a click aimed at an earlier look.
        def located():
            rect = self.session.accessible_rect(name)
            if not rect:
                return None
            x, y = centre(rect)
            for window in self.session.windows():
                if window["title"] in (PANEL, "Horalune") and window["shown"] and \
                        window["x"] <= x < window["x"] + window["width"] and window["y"] <= y < window["y"] + window["height"]:
                    return rect
            return None
        try:
            return wait_settled(located, timeout=self.control_wait, message=f"the control {name!r} in one place")
        except AssertionError as error:
            # What held it: a menu of the shell's left open takes the clicks meant for the program.
            raise AssertionError(f"{error}; the program shows {self.session.showing_names()}; the shell's open "
                                 f"menus: {self.session.call('MenuLabels')}; its windows: "
                                 f"{[(w['title'], w['shown'], w['focused'], w['x'], w['y'], w['width'], w['height']) for w in self.session.windows()]}") from None

    def stages(self):
        return [(record["stage"], record["note"]) for record in self.session.diagnostics(self.profile)]

    def another_application(self):
        """A window of another program: a native Wayland one in the Wayland session (GTK picks Wayland
        there), an X11 one in the X11 session. GTK takes up to tens of seconds to start on a loaded machine:
        the waits for its window allow a minute."""
        dialog = self.session.start(["zenity", "--info", "--text", "Another application"])
        self.addCleanup(self.session.stop, dialog)

    def is_another_application(self, window):
        """Whether the window is another program's, with the keyboard."""
        return window["focused"] and window["wayland"] != self.x11 and window["title"] not in (PANEL, TROUBLESHOOTING)

    def click_into(self, window):
        """A click into another program's window, where the shell has it once it stays there: a new window
        may still be moving to where the shell places it."""
        def place():
            found = next((w for w in self.session.windows() if w["title"] == window["title"] and w["wayland"] == window["wayland"]), None)
            return found and (found["x"], found["y"], found["width"], found["height"])
        x, y, width, height = wait_settled(place, timeout=20, message=f"{window['title']!r} in one place")
        self.session.click(x + 10, y + height // 2)

    def stacked_above(self, upper, lower):
        titles = [window["title"] for window in self.session.windows() if window["shown"]]
        return upper in titles and lower in titles and titles.index(upper) > titles.index(lower)


class WithTheAppIndicatorExtension(GnomeTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # GNOME's settings daemon runs the custom shortcuts.
        cls.media_keys = cls.session.start(["/usr/libexec/gsd-media-keys"])

    @classmethod
    def tearDownClass(cls):
        cls.session.stop(cls.media_keys)
        super().tearDownClass()

    def setUp(self):
        # Runs last: the item's menu, had a failed test left it open, would hold the input of every later one.
        self.addCleanup(self.session.call, "CloseMenus")
        super().setUp()

    def icon(self):
        return centre(wait_until(lambda: self.session.item_rect("StatusNotifierItem"), timeout=10,
                                 message="the tray item"))

    def test_one_click_and_the_menu_entry_open_the_panel_under_the_top_bar(self):
        icon = self.icon()
        self.session.run([self.session.binary, "--hide"])
        self.wait_panel(False)
        # A left click opens the item's menu once the double-click time has passed (the extension now and
        # then lets a first click after a start pass).
        for _ in range(3):
            self.session.click(*icon)
            try:
                wait_until(lambda: self.session.menu_item_rect("Show Horalune"), timeout=2)
                break
            except AssertionError:
                continue
        self.assertEqual(self.session.menu_labels(),
                         ["Show Horalune", "Check for Updates...", "", "Quit Horalune"])
        entry = wait_until(self.settled_menu_entry, message="the menu to finish opening")
        self.session.click(*centre(entry))
        self.wait_panel(True)
        panel = self.session.window(PANEL)
        top_bar = self.session.item_rect("StatusNotifierItem")
        self.assertIn(panel["y"], range(top_bar[1] + top_bar[3] - 2, top_bar[1] + top_bar[3] + 12))
        # Under the top bar's right end, where the shell puts tray items, kept on the screen.
        self.assertEqual(panel["x"] + panel["width"], 1280)
        self.assertLessEqual(abs(panel["x"] + panel["width"] // 2 - icon[0]), panel["width"])
        self.assertTrue(panel["skipTaskbar"])
        # The panel has the keyboard: Escape closes it.
        wait_until(lambda: self.session.window(PANEL)["focused"], message="the panel to have the focus")
        self.session.call("Key", ESCAPE)
        self.wait_panel(False)

    def settled_menu_entry(self):
        """The entry's place once the opening menu stands still."""
        place = self.session.menu_item_rect("Show Horalune")
        time.sleep(0.1)
        return place if place and place == self.session.menu_item_rect("Show Horalune") else None

    def test_a_double_click_and_a_middle_click_toggle_the_panel(self):
        icon = self.icon()
        for button, count in ((2, 1), (1, 2)):
            with self.subTest(button=button, count=count):
                self.session.click(*icon, button, count)
                self.wait_panel(False)
                self.session.click(*icon, button, count)
                self.wait_panel(True)

    def test_at_twice_the_scale_a_double_click_opens_the_panel_under_the_icon(self):
        """The extension reports the click in the shell's pixels, XWayland's device pixels; the program
        places in logical ones (the point taken as logical lay off the screen: the panel opened centred)."""
        self.quit()
        self.start_program(QT_SCALE_FACTOR="2")
        icon = self.icon()
        self.session.run([self.session.binary, "--hide"])
        self.wait_panel(False)
        # The extension now and then lets a first click after a start pass: a double click that comes
        # through as one click opens the item's menu instead, which Escape closes before the next try.
        for _ in range(3):
            self.session.click(*icon, 1, 2)
            try:
                wait_until(self.session.panel_shown, timeout=3, message="panel shown")
                break
            except AssertionError:
                self.session.call("Key", ESCAPE)
        self.wait_panel(True)
        panel = self.session.window(PANEL)
        top_bar = self.session.item_rect("StatusNotifierItem")
        self.assertEqual((panel["x"] + panel["width"], panel["width"]), (1280, 640))
        self.assertIn(panel["y"], range(top_bar[1] + top_bar[3] - 2, top_bar[1] + top_bar[3] + 12))

    def test_a_click_into_a_native_wayland_window_closes_the_panel(self):
        self.session.run([self.session.binary, "--hide"])
        self.wait_panel(False)
        self.another_application()
        other = wait_until(lambda: next((window for window in self.session.windows()
                                         if self.is_another_application(window)), None),
                           timeout=60, message="zenity's window")
        # A middle click on the icon (the extension now and then lets a click pass, or opens the item's
        # menu for it on a busy machine).
        for _ in range(3):
            self.session.click(*self.icon(), 2)
            try:
                wait_until(self.session.panel_shown, timeout=3, message="panel shown")
                break
            except AssertionError:
                self.session.call("CloseMenus")
        self.wait_panel(True)
        wait_until(lambda: self.session.window(PANEL)["focused"], message="the panel to have the focus")
        self.click_into(other)
        self.wait_panel(False)
        wait_until(lambda: ("status-item-check", "initial-launch: visibility=visible") in self.stages(),
                   timeout=10, message="the tray check to find the icon")


    def test_the_settings_card_offers_horalunes_top_bar_button_and_turns_it_on(self):
        self.icon()
        self.click_control("Settings", opens="Use Horalune's top-bar button")
        self.addCleanup(self.session.run, ["gnome-extensions", "disable", HORALUNE])
        self.click_control("Use Horalune's top-bar button")
        wait_until(lambda: self.session.item_rect("horalune"), timeout=10, message="Horalune's button")
        # The button takes the icon's place: no second icon beside it.
        wait_until(lambda: not self.session.item_rect("StatusNotifierItem"), timeout=10,
                   message="the tray icon to go")
        self.assertIn(("top-bar-button", "shown"), self.stages())

    def gsettings(self, *arguments):
        return self.session.run(["gsettings", *arguments]).stdout.strip()

    def reset_shortcuts(self):
        """GNOME's custom shortcuts as on a new account: the list and the entries' own keys. The program goes
        first: still running, it could write its entry back, and the next test's program would start with
        that combination (its card then offers no "Record")."""
        self.quit()
        for entry in range(3):
            self.gsettings("reset-recursively", f"{MEDIA_KEYS}.custom-keybinding:{CUSTOM}custom{entry}/")
        self.gsettings("reset-recursively", MEDIA_KEYS)

    def record_in_the_card(self):
        """Ctrl+Alt+Space recorded in the card."""
        self.addCleanup(self.reset_shortcuts)
        self.click_control("Settings", opens="Record")
        self.click_control("Record")
        wait_until(lambda: self.session.accessible_rect("Press keys…"), timeout=self.control_wait, message="recording")
        self.session.call("Keys", f"[{CONTROL}, {ALT}, {SPACE}]")
        # Named as GNOME's settings name a new entry: the first free "customN".
        own = f"{CUSTOM}custom0/"
        wait_until(lambda: self.gsettings("get", MEDIA_KEYS, "custom-keybindings") == f"['{own}']",
                   message="the program's entry in GNOME's list")
        self.assertEqual(self.gsettings("get", f"{MEDIA_KEYS}.custom-keybinding:{own}", "binding"),
                         "'<Control><Alt>space'")

    def go_to_another_application(self):
        """The panel closed and another application's window given the keyboard."""
        self.session.run([self.session.binary, "--hide"])
        self.wait_panel(False)
        self.another_application()
        wait_until(lambda: any(self.is_another_application(window) for window in self.session.windows()),
                   timeout=60, message="zenity to have the focus")

    def test_a_combination_recorded_in_the_card_toggles_the_panel_from_a_native_wayland_window(self):
        self.record_in_the_card()
        self.go_to_another_application()
        self.session.call("Keys", f"[{CONTROL}, {ALT}, {SPACE}]")
        self.wait_panel(True)

    def panel_maps_while_held(self, keyvals, hold):
        """How often the panel's X11 window was mapped and unmapped while the keys were held."""
        window = self.session.run(["xdotool", "search", "--name", f"^{PANEL}$"]).stdout.split()[0]
        events = subprocess.Popen(["runuser", "-u", self.session.user.pw_name, "--", "env", "-i",
                                   *[f"{k}={v}" for k, v in self.session.env.items()],
                                   "xev", "-id", window, "-event", "structure"], stdout=subprocess.PIPE, text=True)
        time.sleep(0.3)  # xev selects the events before it prints anything
        self.session.call("Hold", f"[{', '.join(map(str, keyvals))}]", int(hold * 1000))
        time.sleep(hold + 1)
        events.terminate()
        output = events.communicate()[0]
        return output.count("MapNotify"), output.count("UnmapNotify")

    def start_with_a_stored_combination(self):
        """Control+Alt+Space, recorded before this desktop ran the program (an upgrade, another desktop)."""
        self.session.stop(self.program)
        config = os.path.join(self.profile, "config", "Horalune", "Horalune.conf")
        with open(config, "w") as settings:
            settings.write("[General]\nHotkeyKeyCode=49\nHotkeyModifiers=6144\n")
        self.start_program()

    def test_a_held_combination_toggles_once_from_another_application(self):
        # GNOME's settings daemon runs the command on every key repeat. On Wayland the X server does not
        # see the keys while a native Wayland window has the keyboard; in the X11 session it does. (The
        # combination is the program's from its start: its recording in the card is tested above.)
        self.addCleanup(self.reset_shortcuts)
        self.start_with_a_stored_combination()
        wait_until(lambda: self.gsettings("get", MEDIA_KEYS, "custom-keybindings") == f"['{CUSTOM}custom0/']",
                   message="the program's entry in GNOME's list")
        self.go_to_another_application()
        for hold, change in ((0.5, (1, 0)), (1.5, (0, 1)), (3, (1, 0))):
            self.assertEqual(self.panel_maps_while_held([CONTROL, ALT, SPACE], hold), change, f"held for {hold} s")

    def test_the_recorded_combination_is_gnomes_own_shortcut_and_works_from_a_native_wayland_window(self):
        # Another custom shortcut of the user's, there before.
        other = f"{CUSTOM}custom0/"
        self.gsettings("set", f"{MEDIA_KEYS}.custom-keybinding:{other}", "binding", "<Super>t")
        self.gsettings("set", f"{MEDIA_KEYS}.custom-keybinding:{other}", "command", "x-terminal-emulator")
        self.gsettings("set", MEDIA_KEYS, "custom-keybindings", f"['{other}']")
        self.addCleanup(self.reset_shortcuts)
        self.start_with_a_stored_combination()
        config = os.path.join(self.profile, "config", "Horalune", "Horalune.conf")
        own = f"{CUSTOM}custom1/"
        wait_until(lambda: self.gsettings("get", MEDIA_KEYS, "custom-keybindings") == f"['{other}', '{own}']",
                   message="the program's entry in GNOME's list")
        self.assertEqual(self.gsettings("get", f"{MEDIA_KEYS}.custom-keybinding:{own}", "binding"),
                         "'<Control><Alt>space'")
        self.assertEqual(self.gsettings("get", f"{MEDIA_KEYS}.custom-keybinding:{own}", "command"),
                         f"'{self.session.binary} --toggle'")
        self.assertEqual(self.gsettings("get", f"{MEDIA_KEYS}.custom-keybinding:{other}", "binding"), "'<Super>t'")

        self.session.run([self.session.binary, "--hide"])
        self.wait_panel(False)
        self.another_application()
        wait_until(lambda: any(self.is_another_application(window) for window in self.session.windows()),
                   timeout=60, message="zenity to have the focus")
        for shown in (True, False):
            self.session.call("Keys", f"[{CONTROL}, {ALT}, {SPACE}]")
            self.wait_panel(shown)

        # The user changes it in GNOME's settings: the next start takes it.
        self.session.stop(self.program)
        self.gsettings("set", f"{MEDIA_KEYS}.custom-keybinding:{own}", "binding", "<Super>k")
        self.start_program()
        wait_until(lambda: "HotkeyKeyCode=40" in pathlib.Path(config).read_text(), message="the changed combination stored")
        self.assertIn("HotkeyModifiers=256", pathlib.Path(config).read_text())
        self.session.call("Keys", f"[{SUPER}, {K}]")
        self.wait_panel(False)

        # Cleared in the settings card: the entry goes, the user's other shortcut stays.
        self.session.call("Keys", f"[{SUPER}, {K}]")
        self.wait_panel(True)
        self.click_control("Settings", opens="Clear hotkey")
        self.click_control("Clear hotkey")
        wait_until(lambda: self.gsettings("get", MEDIA_KEYS, "custom-keybindings") == f"['{other}']",
                   message="the program's entry gone from GNOME's list")
        self.assertEqual(self.gsettings("get", f"{MEDIA_KEYS}.custom-keybinding:{other}", "binding"), "'<Super>t'")
        self.assertEqual(self.gsettings("get", f"{MEDIA_KEYS}.custom-keybinding:{other}", "command"),
                         "'x-terminal-emulator'")


@unittest.skipUnless(X11_SESSION, "this GNOME has no X11 session")
class WithTheAppIndicatorExtensionOnX11(WithTheAppIndicatorExtension):
    """The same in GNOME's X11 session, where another application's window is an X11 one."""
    x11 = True

    def test_a_click_on_the_desktop_or_the_top_bar_closes_the_panel(self):
        # The X server sees these presses in this session (on Wayland no program does).
        # Clear of the panel wherever it opened (centred at a start before the icon showed).
        for place in ((100, 700), (400, 16)):
            with self.subTest(place=place):
                self.session.run([self.session.binary, "--show"])
                self.wait_panel(True)
                wait_until(lambda: self.session.window(PANEL)["focused"], message="the panel to have the focus")
                self.session.click(*place)
                self.wait_panel(False)


class WithHoralunesTopBarButton(GnomeTest):
    """Horalune's own extension beside AppIndicator's: one click on its button opens the panel under it,
    a click anywhere else closes it, and no second icon shows."""
    top_bar_button = True

    def button(self):
        return wait_until(lambda: self.session.item_rect("horalune"), timeout=10, message="Horalune's button")

    def assert_under(self, button):
        x, y, width, height = button
        # A Wayland panel is placed by the shell as it shows; on a busy machine the shell's own first place
        # for it may come a moment before it (the button then moves it back).
        def placed():
            panel = self.session.window(PANEL)
            return panel if panel and panel["y"] in range(y + height - 2, y + height + 12) else None
        try:
            panel = wait_until(placed, message="the panel under the button")
        except AssertionError:
            panel = self.session.window(PANEL)
        self.assertIn(panel["y"], range(y + height - 2, y + height + 12))
        self.assertLessEqual(panel["x"] + panel["width"], 1280)
        self.assertLessEqual(panel["x"], x + width // 2)
        self.assertGreaterEqual(panel["x"] + panel["width"], x + width // 2)

    def test_one_click_opens_the_panel_under_the_button_and_another_closes_it(self):
        button = self.button()
        # The start opened it under the button, and the program shows no icon of its own.
        self.assert_under(button)
        self.assertIsNone(self.session.item_rect("StatusNotifierItem"))
        # Above the other windows and out of the shell's lists. On a Wayland session of a shell that keeps any
        # window out of its lists (GNOME 49 and later) it is a Wayland window that the button places.
        panel = self.session.window(PANEL)
        self.assertTrue(panel["above"])
        self.assertTrue(panel["skipTaskbar"])
        if not self.x11:
            native = shell_major_version() >= 49
            self.assertEqual(panel["wayland"], native)
            self.assertIn(("panel-surface", "shell-placed-window" if native else "window"), self.stages())
        self.session.click(*centre(button))
        self.wait_panel(False)
        self.session.click(*centre(button))
        self.wait_panel(True)
        self.assert_under(button)
        wait_until(lambda: self.session.window(PANEL)["focused"], message="the panel to have the focus")
        self.session.click(*centre(button))
        self.wait_panel(False)
        time.sleep(0.3)  # a second toggle would follow at once
        self.assertFalse(self.session.panel_shown())

    def test_a_click_on_the_desktop_or_the_top_bar_closes_the_panel(self):
        button = self.button()
        # The desktop, and an empty part of the top bar between the activities and the clock.
        for place in ((100, 700), (400, button[1] + button[3] // 2)):
            with self.subTest(place=place):
                if not self.session.panel_shown():
                    self.session.click(*centre(button))
                self.wait_panel(True)
                wait_until(lambda: self.session.window(PANEL)["focused"], message="the panel to have the focus")
                self.session.click(*place)
                self.wait_panel(False)

    def assert_a_click_into_another_window_closes_the_panel(self, wayland):
        button = self.button()
        self.session.click(*centre(button))
        self.wait_panel(False)
        # GTK picks Wayland on a Wayland session unless told.
        dialog = self.session.start(["zenity", "--info", "--text", "Another application"],
                                    **({} if wayland else {"GDK_BACKEND": "x11"}))
        self.addCleanup(self.session.stop, dialog)
        # GTK takes a few seconds to start on a loaded machine.
        other = wait_until(lambda: next((window for window in self.session.windows()
                                         if window["wayland"] == wayland and window["focused"]), None),
                           timeout=60, message="zenity's window")
        self.session.click(*centre(button))
        self.wait_panel(True)
        wait_until(lambda: self.session.window(PANEL)["focused"], message="the panel to have the focus")
        self.click_into(other)
        self.wait_panel(False)

    def test_a_click_into_a_native_wayland_window_closes_the_panel(self):
        self.assert_a_click_into_another_window_closes_the_panel(wayland=True)

    def test_a_click_into_an_x11_window_closes_the_panel(self):
        self.assert_a_click_into_another_window_closes_the_panel(wayland=False)

    def test_a_click_in_the_overview_closes_the_panel(self):
        self.button()
        self.session.call("Key", SUPER)
        self.addCleanup(self.session.call, "HideOverview")
        # An empty place of the overview, below the search entry and beside the workspace.
        self.session.click(20, 600)
        self.wait_panel(False)

    def test_a_click_while_horalune_is_not_running_starts_it_under_the_button(self):
        button = self.button()
        self.quit()
        # Horalune's bus name is activatable, as the package installs it.
        services = os.path.join(self.session.home, ".local", "share", "dbus-1", "services")
        self.session.run(["mkdir", "-p", services])
        self.session.run(["sh", "-c", f"printf '[D-BUS Service]\\nName=app.horalune.Horalune\\nExec={self.session.binary}\\n'"
                                      f" > {services}/app.horalune.Horalune.service"])
        # The shell lets a click pass now and then on a busy machine (as for the tray icon above): clicked
        # again only while nothing was started.
        for _ in range(3):
            self.session.click(*centre(button))
            try:
                wait_until(self.session.program_pids, timeout=8, message="the program started by the bus")
                break
            except AssertionError:
                continue
        wait_until(lambda: self.session.panel_shown(), timeout=20, message="the program started with its panel")
        self.assert_under(button)
        # Started by the bus, not by the test: found by its program file, the session's own copy.
        for pid in self.session.program_pids():
            os.kill(pid, signal.SIGTERM)
        wait_until(lambda: not self.session.window(PANEL), timeout=15, message="the started program to end")

    def focus_the_button(self):
        """Through the shell's keyboard navigation: Ctrl+Alt+Tab to the top bar, then along it to the item
        whose accessible name, which screen readers read there, is "Horalune"."""
        for _ in range(3):
            self.session.call("Hold", f"[{CONTROL}, {ALT}, {TAB}]", 300)
            time.sleep(0.5)
            for _ in range(12):
                if self.session.call("FocusedItem") == "('Horalune',)":
                    return
                self.session.call("Key", RIGHT)
                time.sleep(0.1)
        self.fail(f"the keyboard never reached the button: {self.session.call('FocusedItem')}")

    def test_the_button_from_the_keyboard(self):
        self.button()
        self.session.run([self.session.binary, "--hide"])
        self.wait_panel(False)
        for key in (RETURN, SPACE):
            self.focus_the_button()
            self.session.call("Key", key)
            self.wait_panel(True)
            wait_until(lambda: self.session.window(PANEL)["focused"], message="the panel to have the focus")
            self.session.call("Key", ESCAPE)
            self.wait_panel(False)
        self.focus_the_button()
        self.session.call("Key", MENU)
        labels = wait_until(lambda: self.session.menu_labels("horalune"), message="the button's menu")
        self.assertEqual(labels, ["Check for Updates...", "Quit Horalune"])
        self.session.call("Key", ESCAPE)

    def test_the_right_click_menu_is_the_trays(self):
        button = self.button()
        self.session.click(*centre(button), 3)
        labels = wait_until(lambda: self.session.menu_labels("horalune"), message="the button's menu")
        self.assertEqual(labels, ["Check for Updates...", "Quit Horalune"])
        self.session.call("Key", ESCAPE)

    def test_after_the_screen_is_locked_and_unlocked_the_button_is_back_alone(self):
        self.button()
        # Locked, the shell turns off the extensions (AppIndicator's as well).
        self.session.call("Lock")
        self.addCleanup(self.session.call, "Unlock", check=False)
        wait_until(lambda: ("top-bar-button", "gone") in self.stages(), timeout=20, message="the button gone")
        self.session.call("Unlock")
        self.assert_the_button_is_back_alone()
        self.assertEqual([stage for stage in self.stages() if stage[0] == "top-bar-button"][-2:],
                         [("top-bar-button", "gone"), ("top-bar-button", "shown")])

    def assert_the_button_is_back_alone(self):
        """The button again, counted as the icon: no tray icon of the program's, no troubleshooting window."""
        self.button()
        wait_until(lambda: self.stages()[-1] == ("status-item-check", "tray-change: visibility=visible"),
                   timeout=10, message="the button counted as the icon again")
        self.assertIsNone(self.session.item_rect("StatusNotifierItem"))
        self.assertFalse(any(window["title"] == TROUBLESHOOTING and window["shown"]
                             for window in self.session.windows()))

    def test_disabling_the_extension_brings_the_tray_icon_back(self):
        self.button()
        self.session.run(["gnome-extensions", "disable", HORALUNE])
        self.addCleanup(self.session.run, ["gnome-extensions", "enable", HORALUNE])
        wait_until(lambda: self.session.item_rect("StatusNotifierItem"), timeout=10, message="the tray item")
        self.session.run(["gnome-extensions", "enable", HORALUNE])
        self.button()
        wait_until(lambda: not self.session.item_rect("StatusNotifierItem"), timeout=10,
                   message="the tray item to go")
        self.assertIn(("top-bar-button", "shown"), self.stages())


@unittest.skipUnless(X11_SESSION, "this GNOME has no X11 session")
class WithHoralunesTopBarButtonOnX11(WithHoralunesTopBarButton):
    """The same in GNOME's X11 session, where every program's window is an X11 one."""
    x11 = True

    @unittest.skip("an X11 session has no native Wayland window")
    def test_a_click_into_a_native_wayland_window_closes_the_panel(self):
        pass

    def test_after_the_shell_restarts_the_button_is_back_alone(self):
        self.button()
        # In place, as Alt+F2 "r" restarts it (the X11 session only).
        self.session.call("Restart")
        wait_until(lambda: ("top-bar-button", "gone") in self.stages(), timeout=20, message="the button gone")
        wait_until(lambda: self.session.call("Windows", check=False) is not None, timeout=30,
                   message="the restarted shell")
        self.assert_the_button_is_back_alone()


class WithoutATray(GnomeTest):
    appindicator = False

    def troubleshooting_window(self):
        return wait_until(lambda: self.session.window(TROUBLESHOOTING), timeout=10,
                          message="the troubleshooting window")

    def test_the_troubleshooting_window_in_front_and_show_app_normally(self):
        window = self.troubleshooting_window()
        self.assertTrue(self.stacked_above(TROUBLESHOOTING, PANEL), self.session.windows())
        self.assertTrue(window["above"])
        # Its first button has the focus once it has the keyboard; the second is "Show App Normally".
        self.session.click_program_window(window["x"] + window["width"] // 2, window["y"] + 8)
        wait_until(lambda: self.session.window(TROUBLESHOOTING)["focused"], message="the window to have the focus")
        self.session.call("Key", TAB)
        self.session.call("Key", SPACE)
        wait_until(lambda: ("activation-policy", "promoted to regular mode") in self.stages(),
                   message="regular mode")
        wait_until(lambda: self.stacked_above(PANEL, TROUBLESHOOTING), message="the panel in front")
        panel = self.session.window(PANEL)
        self.assertFalse(panel["skipTaskbar"])
        self.assertFalse(panel["above"])
        # An ordinary window now: a click into another application leaves it on the screen.
        self.another_application()
        wait_until(lambda: any(window["wayland"] and window["focused"] for window in self.session.windows()),
                   timeout=60, message="zenity to have the focus")
        time.sleep(0.5)  # a wrong hide would follow the focus change at once
        self.assertTrue(self.session.panel_shown())

    def test_the_window_offers_horalunes_top_bar_button_and_turns_it_on(self):
        self.troubleshooting_window()
        self.addCleanup(self.session.run, ["gnome-extensions", "disable", HORALUNE])
        self.click_control("Use Horalune's top-bar button")
        wait_until(lambda: self.session.item_rect("horalune"), timeout=10, message="Horalune's button")
        wait_until(lambda: not self.session.window(TROUBLESHOOTING), timeout=10,
                   message="the troubleshooting window to go")
        self.assertIn(("top-bar-button", "shown"), self.stages())

    def test_the_extension_enabled_later_brings_the_icon_and_hides_the_window(self):
        self.troubleshooting_window()
        self.session.run(["gnome-extensions", "enable", APPINDICATOR])
        self.addCleanup(self.session.run, ["gnome-extensions", "disable", APPINDICATOR])
        wait_until(lambda: self.session.item_rect("StatusNotifierItem"), timeout=10, message="the tray item")
        wait_until(lambda: not self.session.window(TROUBLESHOOTING), timeout=10,
                   message="the troubleshooting window to go")
        self.assertEqual(self.stages()[-1], ("status-item-check", "tray-change: visibility=visible"))


if __name__ == "__main__":
    unittest.main()
