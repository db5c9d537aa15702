"""The tray icon on a StatusNotifierItem tray: xfce4-panel's notification area, a real host, under a
window manager, on the test's private session bus."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import BusCalls, ProgramTest, kill_processes_with, wait_settled, wait_until

WATCHER = ["--dest", "org.kde.StatusNotifierWatcher", "--object-path", "/StatusNotifierWatcher"]


def setUpModule():
    """The desktop services the suite's bus starts (xfconfd keeps xfce4-panel's layout) keep their settings
    in a folder of the suite's own, never in the account's."""
    global SETTINGS
    SETTINGS = tempfile.mkdtemp(prefix="horalune-tray-settings-")
    os.environ["XDG_CONFIG_HOME"] = SETTINGS
    subprocess.run(["dbus-update-activation-environment", "XDG_CONFIG_HOME"], check=True)


def tearDownModule():
    # xfconfd would write its channels back as the bus goes.
    kill_processes_with(f"XDG_CONFIG_HOME={SETTINGS}")
    shutil.rmtree(SETTINGS, ignore_errors=True)


def watcher_property(name):
    result = subprocess.run(["gdbus", "call", "--session", *WATCHER, "--method",
                             "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierWatcher", name],
                            capture_output=True, text=True)
    return result.stdout if result.returncode == 0 else ""


class XfcePanel:
    """xfce4-panel with its default layout (a top bar with the notification area) in a private home."""

    position = None  # the default layout's ("p=6": the top edge)

    def __init__(self, desktop):
        self.desktop = desktop
        self.home = tempfile.mkdtemp(prefix="horalune-xfce-")
        self.process = subprocess.Popen(["xfce4-panel"], env=desktop.env(HOME=self.home,
                                        XDG_CONFIG_HOME=os.path.join(self.home, "config")),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: "true" in watcher_property("IsStatusNotifierHostRegistered"), timeout=30,
                   message="the panel's StatusNotifierItem host")
        self.drop_tasklist()
        if self.position:
            # Moved as its preferences move it: through the settings service the suite's bus started.
            self.set_position(self.position)

    @staticmethod
    def drop_tasklist():
        """The default layout's window buttons go: their plugin (libwnck's) now and then takes the whole
        panel down as the program's windows come and go (Debian 12's 4.18 after "n == 6" failed in
        xfce_tasklist_window_removed), and the tests need the notification area alone."""
        def query(*arguments):
            return subprocess.run(["xfconf-query", "-c", "xfce4-panel", *arguments], capture_output=True,
                                  text=True).stdout
        ids = re.findall(r"^\d+$", query("-p", "/panels/panel-1/plugin-ids"), re.M)
        kept = [plugin for plugin in ids if query("-p", f"/plugins/plugin-{plugin}").strip() != "tasklist"]
        if kept != ids:
            subprocess.run(["xfconf-query", "-c", "xfce4-panel", "-p", "/panels/panel-1/plugin-ids", "--force-array",
                            *[argument for plugin in kept for argument in ("-t", "int", "-s", plugin)]], check=True)

    def set_position(self, position):
        subprocess.run(["xfconf-query", "-c", "xfce4-panel", "-p", "/panels/panel-1/position", "-s", position],
                       check=True)

    def notification_area(self):
        """The rectangle of the notification area plugin (a process of its own, running libsystray)."""
        tree = self.desktop.x(["xwininfo", "-root", "-tree"], check=False)
        for match in re.finditer(r'(0x[0-9a-f]+) "wrapper-2\.0": \("wrapper-2\.0" "Wrapper-2\.0"\)\s+'
                                 r'(\d+)x(\d+)\+0\+0\s+\+(\d+)\+(\d+)', tree):
            window, width, height, x, y = match.group(1), *map(int, match.groups()[1:])
            pid = re.search(r"= (\d+)", self.desktop.x(["xprop", "-id", window, "_NET_WM_PID"], check=False))
            if pid and b"libsystray" in open(f"/proc/{pid.group(1)}/cmdline", "rb").read():
                return (x, y, width, height)
        return None

    def close(self):
        if self.position:
            self.set_position("p=6;x=0;y=0")
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            # Now and then it waits on a plugin that is already gone; what the test checked is done.
            self.process.kill()
            self.process.wait()
        # Its plugins' processes end with it, and its StatusNotifierWatcher is gone before the next class's
        # host looks for one: a watcher still going away would take items.
        kill_processes_with(f"HOME={self.home}")
        wait_until(lambda: not watcher_property("IsStatusNotifierHostRegistered"), message="the panel's watcher gone")
        shutil.rmtree(self.home, ignore_errors=True)


class BottomXfcePanel(XfcePanel):
    position = "p=8;x=0;y=0"


class MatePanel:
    """mate-panel with its default layout (a top panel with the notification area, light by default) in a
    private home; its applets are started by the test's session bus, which gets the display first."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.home = tempfile.mkdtemp(prefix="horalune-mate-")
        env = desktop.env(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                          GSETTINGS_BACKEND="memory")
        # The accessibility bus is started first, in the suite's own HOME: started for the panel, its
        # socket would lie in the panel's home, gone with it while later tests still read the program.
        subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                        "--method", "org.a11y.Bus.GetAddress"], capture_output=True, check=True)
        subprocess.run(["dbus-update-activation-environment", "DISPLAY", "HOME", "XDG_CONFIG_HOME",
                        "GSETTINGS_BACKEND"], env=env, check=True)
        self.process = subprocess.Popen(["mate-panel"], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        wait_until(lambda: "true" in watcher_property("IsStatusNotifierHostRegistered"), timeout=30,
                   message="the panel's StatusNotifierItem host")

    def notification_area(self):
        """The notification area applet's rectangle in the top panel."""
        tree = self.desktop.x(["xwininfo", "-root", "-tree"], check=False)
        for match in re.finditer(r'"notification-area-applet": \("notification-area-applet" '
                                 r'"Notification-area-applet"\)\s+(\d+)x(\d+)\+0\+0\s+\+(\d+)\+(\d+)', tree):
            width, height, x, y = map(int, match.groups())
            if y == 0 and width >= 16:
                return (x, y, width, height)
        return None

    def close(self):
        self.process.terminate()
        self.process.wait(5)
        # What the bus started for it (with the panel's HOME) ends with it, and its StatusNotifierWatcher is
        # gone before the next class's host looks for one: a watcher still going away would take items.
        kill_processes_with(f"HOME={self.home}")
        wait_until(lambda: not watcher_property("IsStatusNotifierHostRegistered"), message="the panel's watcher gone")
        # Services started later on the suite's bus get the suite's folders again.
        subprocess.run(["dbus-update-activation-environment", f"HOME={os.environ['HOME']}",
                        f"XDG_CONFIG_HOME={os.environ.get('XDG_CONFIG_HOME', os.path.join(os.environ['HOME'], '.config'))}"],
                       check=True)
        shutil.rmtree(self.home, ignore_errors=True)


def contrast_ratio(first, second):
    """The contrast ratio of two grey levels (0-255), 1 to 21, as accessibility guidelines define it."""
    def luminance(level):
        channel = level / 255
        return channel / 12.92 if channel <= 0.03928 else ((channel + 0.055) / 1.055) ** 2.4
    light, dark = sorted((luminance(first), luminance(second)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


class StatusNotifierHostTest(ProgramTest):
    """A desktop panel with a StatusNotifierItem host, once per class, under a window manager."""
    tray = False
    window_manager = True
    host = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.panel = cls.host(cls.desktop)

    @classmethod
    def tearDownClass(cls):
        cls.panel.close()
        super().tearDownClass()

    def start_with_icon(self):
        app = self.start()
        try:
            wait_until(lambda: f"StatusNotifierItem-{app.process.pid}-" in watcher_property(
                "RegisteredStatusNotifierItems"), timeout=10, message="the item registered")
        except AssertionError:
            owner = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                                    "/org/freedesktop/DBus", "--method",
                                    "org.freedesktop.DBus.GetConnectionUnixProcessID",
                                    "org.kde.StatusNotifierWatcher"], capture_output=True, text=True)
            raise AssertionError(
                f"the item of process {app.process.pid} was not registered: the watcher (process "
                f"{owner.stdout.strip() or owner.stderr.strip()}) lists {watcher_property('RegisteredStatusNotifierItems')!r}, "
                f"host {watcher_property('IsStatusNotifierHostRegistered')!r}") from None
        # The area grows as the host lays out the item's icon.
        icon = wait_settled(self.panel.notification_area, message="the notification area")
        return app, icon

    def click_icon(self, icon, button=1):
        x, y, width, height = icon
        self.desktop.click(x + width // 2, y + height // 2, button)

    def reopen_with_clicks(self, app, icon, screenshot):
        """Closes the panel that opened at launch with a click on the icon, opens it with another; its
        place then."""
        self.click_icon(icon)
        app.wait_panel(visible=False)
        self.click_icon(icon)
        app.wait_panel(visible=True)
        self.desktop.screenshot(screenshot)
        return app.panel_geometry()


class StatusNotifierTray(StatusNotifierHostTest):
    host = XfcePanel

    def test_clicks_open_the_panel_under_the_icon_and_close_it_once(self):
        app, icon = self.start_with_icon()
        # At launch no click has said where the icon is: the panel opens centred.
        x, y, width, height = app.panel_geometry()
        self.assertEqual(x, (1280 - 320) // 2)
        x, y, width, height = self.reopen_with_clicks(app, icon, "status-notifier-panel")
        icon_x, icon_y, icon_width, icon_height = icon
        self.assertEqual(x, min(icon_x + icon_width // 2 - 160, 1280 - 320))
        # Under the panel bar that holds the icon.
        self.assertEqual(y, icon_y + icon_height + 1)
        # One click with the panel open closes it, and it stays closed.
        self.click_icon(icon)
        app.wait_panel(visible=False)

    def menu(self):
        """The host's pop-up menu drawn from the item's D-Bus menu: a window of the plugin's process."""
        tree = self.desktop.x(["xwininfo", "-root", "-children"], check=False)
        for match in re.finditer(r'(0x[0-9a-f]+) "wrapper-2\.0": \("wrapper-2\.0" "Wrapper-2\.0"\)\s+'
                                 r'(\d+)x(\d+)\+(-?\d+)\+(-?\d+)', tree):
            window, width, height, x, y = match.group(1), *map(int, match.groups()[1:])
            if width > 50 and self.desktop.is_viewable(window):
                return (x, y, width, height)
        return None

    def settled_menu(self):
        """The menu's rectangle once it stays put: the host maps it, then fills in the item's entries
        (its height grows) and places it."""
        first = self.menu()
        time.sleep(0.15)
        return first if first and self.menu() == first else None

    def right_click_icon(self, icon):
        """A right click on the icon, once the host has taken it: it tells the item over dbusmenu that it
        is about to show the item's menu (on a busy machine that comes seconds after the click), then
        maps the menu."""
        menu_calls = BusCalls("type=method_call,interface=com.canonical.dbusmenu,path=/MenuBar")
        self.addCleanup(menu_calls.close)
        self.click_icon(icon, button=3)
        try:
            menu_calls.wait_for("AboutToShowGroup", message="the host to take the right click")
        except AssertionError:
            self.desktop.screenshot("right-click-not-taken")
            raise

    def test_the_menu_checks_for_updates_and_quits(self):
        app, icon = self.start_with_icon()
        # The panel that opens at launch, first: shown later, it would take the focus from an open menu.
        app.wait_panel(visible=True)
        # "Check for Updates...", a separator, "Quit Horalune", chosen as from the keyboard: the menu holds
        # the keyboard once it shows, where a click may come before the host has laid out its entries.
        for keys, check in ((("Down", "Return"), lambda: app.find_window("Software Update")),
                            (("Down", "Down", "Return"), lambda: app.process.poll() is not None)):
            self.right_click_icon(icon)
            wait_until(self.settled_menu, message="the tray menu")
            self.desktop.screenshot("status-notifier-menu")
            self.desktop.key(*keys)
            wait_until(check, message="the menu entry's action")

    def test_a_right_click_opens_the_menu_and_leaves_the_panel_open(self):
        """The press on the host's icon lies outside the program's windows: it must not count as a click
        elsewhere when the host opens the item's menu for it."""
        app, icon = self.start_with_icon()
        app.wait_panel(visible=True)
        self.right_click_icon(icon)
        wait_until(self.menu, message="the tray menu")
        app.wait_panel(visible=True)
        self.desktop.key("Escape")
        wait_until(lambda: not self.menu(), timeout=10, message="the menu to close")
        app.wait_panel(visible=True)
        # A right click anywhere else, which opens no menu of the item's, hides it.
        self.desktop.click(200, 400, 3)
        app.wait_panel(visible=False)
        # The window manager's own menu, which that click opened, goes.
        self.desktop.key("Escape")

    def test_the_menu_answers_a_property_it_lacks_at_once(self):
        app, _ = self.start_with_icon()
        menu = ["gdbus", "call", "--session", "--dest", f"org.kde.StatusNotifierItem-{app.process.pid}-1",
                "--object-path", "/MenuBar", "--timeout", "20", "--method", "com.canonical.dbusmenu.GetProperty"]
        label = subprocess.run([*menu, "0", "children-display"], capture_output=True, text=True, timeout=30)
        self.assertEqual(label.returncode, 0, label.stderr)
        started = time.monotonic()
        missing = subprocess.run([*menu, "0", "no-such-property"], capture_output=True, text=True, timeout=30)
        self.assertNotEqual(missing.returncode, 0)
        self.assertIn("InvalidArgs", missing.stderr)
        self.assertLess(time.monotonic() - started, 5)


class StatusNotifierTrayAtTheBottom(StatusNotifierHostTest):
    host = BottomXfcePanel

    def test_the_panel_opens_above_the_icon_and_keeps_its_bottom_edge_there(self):
        self.profile.store_zones([("Tokyo", "Asia/Tokyo", "JP")])
        app, icon = self.start_with_icon()
        wait_until(lambda: self.panel.notification_area()[1] > 700, message="the notification area at the bottom")
        icon = self.panel.notification_area()
        x, y, width, height = self.reopen_with_clicks(app, icon, "status-notifier-panel-at-the-bottom")
        self.assertEqual(y + height, icon[1] - 1, "above the panel bar that holds the icon")
        app.change_height_keeping_the_bottom_edge()


class MateTray(StatusNotifierHostTest):
    """MATE: its tray reports clicks in its own widget's coordinates, and its default panel is light."""
    host = MatePanel

    def test_clicks_open_the_panel_under_the_icon_and_close_it_once(self):
        app, area = self.start_with_icon()
        x, y, width, height = self.reopen_with_clicks(app, area, "mate-panel")
        area_x, area_y, area_width, area_height = area
        # Under the click on the icon, below the top panel: never in the corner that the tray's own
        # coordinates would give.
        self.assertEqual(x, min(area_x + area_width // 2 - 160, 1280 - 320))
        self.assertIn(y, range(area_height, area_height + 4))
        state = app.window_property(app.panel, "_NET_WM_STATE")
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)
        self.click_icon(area)
        app.wait_panel(visible=False)

    def test_the_icon_reads_on_the_light_panel(self):
        _, area = self.start_with_icon()
        x, y, width, height = area

        def ratio():
            grey = [sum(pixel) // 3 for pixel in self.desktop.pixels(x, y, width, height)]
            background = sorted(grey)[len(grey) // 2]
            strongest = max(grey, key=lambda level: contrast_ratio(level, background))
            return contrast_ratio(strongest, background)
        wait_until(lambda: ratio() >= 3, message="an icon at 3:1 or more against the panel")


class TrayThatStartsLater(ProgramTest):
    tray = False
    window_manager = True

    def test_a_tray_started_after_the_program_gets_the_icon(self):
        app = self.start()
        panel = XfcePanel(self.desktop)
        self.addCleanup(panel.close)
        wait_until(lambda: f"StatusNotifierItem-{app.process.pid}-" in watcher_property(
            "RegisteredStatusNotifierItems"), message="the item registered with the late tray")
        x, y, width, height = wait_until(panel.notification_area, message="the notification area")
        app.wait_panel(visible=True)
        self.desktop.click(x + width // 2, y + height // 2)
        app.wait_panel(visible=False)



class UnderKWin(ProgramTest):
    """KWin, Plasma's window manager, which lists a tool window in its Alt+Tab switcher unless told."""
    window_manager = ["kwin_x11"]

    def test_the_panel_stays_out_of_the_taskbar_the_pager_and_the_switcher(self):
        app = self.start()
        states = ("_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_KDE_NET_WM_STATE_SKIP_SWITCHER")
        # KWin writes the window's states back as it takes them.
        wait_until(lambda: all(state in app.window_property(app.panel, "_NET_WM_STATE") for state in states),
                   message=f"KWin's states: {app.window_property(app.panel, '_NET_WM_STATE')}")

if __name__ == "__main__":
    unittest.main()
