"""Plasma's Wayland session (KWin as the compositor, the program through its XWayland): KWin keeps the
panel out of its switcher, taskbar and pager, the panel keeps the gap of Plasma's floating panel, a click
into another application closes it, times follow Plasma's region setting, and the hotkey is KWin's own
global shortcut, one toggle per press however KWin delivers a held key. At 100 %, 125 %, 150 % and 200 %,
with X11 programs scaling themselves as Plasma 6 sets it up, a click on the tray icon opens the panel at
the icon."""

import os
import re
import subprocess
import time
import unittest

from harness import BINARY, ProgramTest, release, wait_until
from kwin import KWinWaylandSession
import test_hotkey


class UnderKWinWayland(test_hotkey.HotkeySettings, ProgramTest):
    @classmethod
    def setUpClass(cls):
        cls.desktop = KWinWaylandSession()
        cls.desktop.start_waybar()

    def panel_in_kwin(self):
        return next((window for window in self.desktop.windows() if window["caption"] == "Horalune Panel"), None)

    def start_active(self, **kwargs):
        """The program, once KWin has given its panel the keyboard (a moment after it is shown)."""
        app = self.start(**kwargs)
        wait_until(lambda: (self.panel_in_kwin() or {}).get("active"), message="the panel active in KWin")
        return app

    def test_kwin_keeps_the_panel_out_of_its_switcher_taskbar_and_pager(self):
        self.start()
        panel = wait_until(self.panel_in_kwin, message="the panel among KWin's windows")
        self.assertEqual((panel["skipSwitcher"], panel["skipTaskbar"], panel["skipPager"]), (True, True, True))

    def test_above_a_floating_bottom_panel_the_panel_keeps_plasmas_gap(self):
        # Plasma's settings for its default panel, floating at the bottom, as plasmashell writes them; the
        # bottom bar reserves its strip of the screen as that panel does (KWin's work area ends at it).
        os.makedirs(self.profile.config, exist_ok=True)
        with open(os.path.join(self.profile.config, "plasma-org.kde.plasma.desktop-appletsrc"), "w") as applets:
            applets.write("[Containments][2]\nformfactor=2\nlocation=4\nplugin=org.kde.panel\n")
        with open(os.path.join(self.profile.config, "plasmashellrc"), "w") as views:
            views.write("[PlasmaViews][Panel 2]\nfloating=1\n")
        app = self.start_active()
        work_area = [int(value) for value in
                     self.desktop.x(["xprop", "-root", "_NET_WORKAREA"]).split("=")[1].split(",")[:4]]
        bar_top = work_area[1] + work_area[3]
        self.assertLess(bar_top, 800, "the bar reserves its strip")
        self.desktop.key("Escape")
        app.wait_panel(visible=False)
        self.desktop.activate_item(1250, bar_top + 10)
        app.wait_panel(visible=True)
        x, y, width, height = app.panel_geometry()
        # Where the floating panel's window would begin: two of Plasma's 8-pixel margins inside the work area.
        self.assertEqual(y + height, bar_top - 16)

    def test_times_follow_plasmas_region_setting(self):
        # Plasma's region settings hand their time format to programs as LC_TIME.
        self.profile.store_zones([("Tokyo", "Asia/Tokyo", "JP")])
        for time_locale, pattern in (("en_GB.UTF-8", r"^Tokyo, \d\d:\d\d, "),
                                     ("en_US.UTF-8", r"^Tokyo, \d{1,2}:\d\d\s[AP]M, ")):
            app = self.start(env={"LC_ALL": "", "LANG": "en_US.UTF-8", "LC_TIME": time_locale})
            wait_until(lambda: re.match(pattern, app.rows()[0]), message=f"the times of {time_locale}")
            app.quit()

    def test_a_click_into_another_application_closes_the_panel(self):
        other = subprocess.Popen(["xmessage", "-geometry", "+100+500", "another application"],
                                 env=self.desktop.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(other.wait)
        self.addCleanup(other.terminate)
        window = wait_until(lambda: self.desktop.x(["xdotool", "search", "--onlyvisible", "--class", "xmessage"],
                                                   check=False), message="the other window")
        app = self.start_active()
        x, y, width, height = self.desktop.geometry(window.split()[0])
        self.desktop.click(x + width // 2, y + height // 2)
        app.wait_panel(visible=False)

    def test_the_hotkey_is_kwins_shortcut_one_toggle_per_press_however_it_is_held(self):
        self.profile.write_settings("[General]\nHotkeyKeyCode=49\nHotkeyModifiers=6144\n")
        self.app = app = self.start()
        # The program registers its combination once it runs: a press before that goes nowhere.
        wait_until(lambda: test_hotkey.KdeShortcutService.call_service(
            "isGlobalShortcutAvailable", "(is)", test_hotkey.KdeShortcutService.CONTROL_ALT_SPACE, "other-program")
            == (False,), message="the combination taken in KWin's shortcut service")
        self.desktop.key("ctrl+alt+space")
        app.wait_panel(visible=False)

        def hold():
            self.desktop.key_down("ctrl+alt+space")
            time.sleep(1.5)
            self.desktop.key_up("ctrl+alt+space")

        def hold_as_release_and_press_pairs():
            # How KWin passed on a key held in a nested session: a release and a press every 40 ms.
            self.desktop.key_down("ctrl+alt+space")
            for repeat in range(37):
                time.sleep(0.04)
                self.desktop.input.repeat("space")
            self.desktop.key_up("ctrl+alt+space")

        self.assertEqual(self.panel_maps_while(hold), (1, 0))
        # The held keys never typed into the panel that opened under them.
        self.assertEqual(self.app.text_value("Search timezones"), "")
        self.assertEqual(self.panel_maps_while(hold_as_release_and_press_pairs), (-1, 1))
        self.assertEqual(self.panel_maps_while(hold_as_release_and_press_pairs), (1, 0))


class TrayClickAtScale(ProgramTest):
    """Plasma 6 above 100 %: X11 programs scale themselves, and Plasma's tray, a Wayland client, reports a
    click in the compositor's logical coordinates. The panel opens above the clicked icon at the bottom bar,
    as at 100 %."""
    scale = 1.0

    @classmethod
    def setUpClass(cls):
        cls.desktop = KWinWaylandSession(scale=cls.scale)
        cls.desktop.start_waybar()

    def test_a_tray_click_opens_the_panel_above_the_icon(self):
        # The user's kwinrc, which KWin wrote: the program reads the user's settings.
        os.makedirs(self.profile.config, exist_ok=True)
        with open(os.path.join(self.profile.config, "kwinrc"), "w") as kwinrc:
            kwinrc.write(self.desktop.kwinrc())
        app = self.start()
        scale = self.desktop.scale
        # The output in the compositor's logical pixels: the X server's over XWayland's scale.
        screen_width = int(re.search(r"dimensions:\s+(\d+)x", self.desktop.x(["xdpyinfo"])).group(1)) / scale
        work_area = [int(value) for value in
                     self.desktop.x(["xprop", "-root", "_NET_WORKAREA"]).split("=")[1].split(",")[:4]]
        bar_top = (work_area[1] + work_area[3]) / scale
        self.assertLess(bar_top, work_area[3] / scale + 40, "the bar reserves its strip")
        # The panel that opened at launch, centred, closed; then a click on the icon at the bar's right end.
        subprocess.run([BINARY, "--hide"], env=self.desktop.env(**self.profile.env("Asia/Tokyo")), check=True,
                       timeout=20)
        app.wait_panel(visible=False)
        self.desktop.activate_item(round(screen_width) - 30, round(bar_top) + 10)
        app.wait_panel(visible=True)
        x, y, width, height = (value / scale for value in app.panel_geometry())
        self.assertAlmostEqual(width, 320, delta=1)
        self.assertAlmostEqual(x, screen_width - 320, delta=1)
        self.assertAlmostEqual(y + height, bar_top, delta=1)


class TrayClickAt125Percent(TrayClickAtScale):
    scale = 1.25


class TrayClickAt150Percent(TrayClickAtScale):
    scale = 1.5


class TrayClickAt200Percent(TrayClickAtScale):
    scale = 2.0



@unittest.skipIf(release("layer_shell") == "-", "this release has no LayerShellQt for Qt 6")
class LayerShellPanelUnderKWin(ProgramTest):
    """KWin's session without XWayland: the panel is a layer-shell surface, which KWin keeps out of its
    switcher, taskbar and pager, above the bottom bar at the clicked icon (Plasma's tray reports the click
    in the compositor's logical pixels, which the test sends as it would) and clear of a floating Plasma
    panel's window, with the keyboard in its search field at once; Escape and a click into another
    application close it."""
    scale = 1.0

    @classmethod
    def setUpClass(cls):
        cls.desktop = KWinWaylandSession(scale=cls.scale, xwayland=False)
        cls.desktop.start_waybar()

    def window(self, resource_class):
        return next((window for window in self.desktop.windows() if window["resourceClass"] == resource_class),
                    None)

    def wait_panel(self, shown):
        """KWin's record of the panel once it is shown and has the keyboard, or True once it is gone.
        KWin names a layer-shell surface by its program alone."""
        def seen():
            panel = self.window("horalune")
            return not panel if not shown else (panel if panel and panel["active"] else None)
        return wait_until(seen, timeout=10, message=f"the panel shown = {shown}")

    def start_native(self):
        # The platform as the program chooses it.
        env = self.desktop.env(**self.profile.env("Asia/Tokyo"))
        del env["QT_QPA_PLATFORM"]
        process = subprocess.Popen([BINARY], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(process.wait, 10)
        self.addCleanup(process.terminate)

    def test_a_tray_click_opens_the_panel_above_the_icon_with_the_keyboard(self):
        self.start_native()
        panel = self.wait_panel(True)
        # The bottom bar spans the output (in the compositor's logical pixels, whatever the scale).
        bar_left, bar_top, output_width, _ = wait_until(lambda: self.window("waybar"), message="the bar")["geometry"]
        # Shown at start, centred.
        x, y, width, height = panel["geometry"]
        self.assertAlmostEqual(x + width / 2, output_width / 2, delta=1)
        self.assertEqual((panel["skipSwitcher"], panel["skipTaskbar"], panel["skipPager"]), (True, True, True))
        self.assertIn(("panel-surface", "layer-shell"),
                      [(record["stage"], record["note"]) for record in self.profile.diagnostics()])
        self.desktop.key("Escape")
        self.wait_panel(False)
        self.desktop.activate_item(output_width - 30, bar_top + 10)
        x, y, width, height = self.wait_panel(True)["geometry"]
        self.assertEqual((x + width, y + height, width), (output_width, bar_top, 320))
        # The keyboard is in its search field.
        self.desktop.key("o", "s", "l", "o", "Return")
        wait_until(lambda: [zone["cityName"] for zone in self.profile.stored_zones() or []] == ["Tokyo", "Oslo"],
                   message="Oslo added")
        self.desktop.key("Escape")
        self.wait_panel(False)
        # A click into another application closes it.
        other = subprocess.Popen(["zenity", "--info", "--text", "Another application"], env=self.desktop.env(),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(other.wait)
        self.addCleanup(other.terminate)
        # GTK takes a while to start on a loaded machine.
        window = wait_until(lambda: self.window("zenity"), timeout=40, message="the other application")
        self.desktop.activate_item(output_width - 30, bar_top + 10)
        self.wait_panel(True)
        # It has the keyboard (and has told KWin that it need keep it only until a click elsewhere).
        self.desktop.key("l", "i", "m", "a", "Return")
        wait_until(lambda: [zone["cityName"] for zone in self.profile.stored_zones() or []] == ["Tokyo", "Oslo", "Lima"],
                   message="Lima added")
        x, y, width, height = window["geometry"]
        self.desktop.click(x + width // 2, y + height // 2)
        self.wait_panel(False)


    def test_above_a_floating_bottom_panel_the_panel_keeps_plasmas_gap(self):
        # Plasma's settings for its default panel, floating at the bottom, as plasmashell writes them.
        os.makedirs(self.profile.config, exist_ok=True)
        with open(os.path.join(self.profile.config, "plasma-org.kde.plasma.desktop-appletsrc"), "w") as applets:
            applets.write("[Containments][2]\nformfactor=2\nlocation=4\nplugin=org.kde.panel\n")
        with open(os.path.join(self.profile.config, "plasmashellrc"), "w") as views:
            views.write("[PlasmaViews][Panel 2]\nfloating=1\n")
        self.start_native()
        self.wait_panel(True)
        _, bar_top, output_width, _ = wait_until(lambda: self.window("waybar"), message="the bar")["geometry"]
        self.desktop.key("Escape")
        self.wait_panel(False)
        self.desktop.activate_item(output_width - 30, bar_top + 10)
        x, y, width, height = self.wait_panel(True)["geometry"]
        # Where the floating panel's window would begin: two of Plasma's 8-pixel margins above its strip.
        self.assertEqual((x + width, y + height), (output_width, bar_top - 16))


class LayerShellPanelUnderKWinAt150Percent(LayerShellPanelUnderKWin):
    scale = 1.5


if __name__ == "__main__":
    unittest.main()
