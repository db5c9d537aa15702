"""On a Wayland session (headless sway). Through XWayland (as Debian 12 runs it, and as QT_QPA_PLATFORM=xcb
asks): the program reaches waybar's tray as a StatusNotifierItem, and without a tray its troubleshooting
path and panel work from the keyboard. Where the program is built with LayerShellQt, in a session without
XWayland at 100 % and 150 %: the panel is a layer-shell surface, under the right end of the bar after a
click on the tray icon, out of sway's windows, with the keyboard in its search field at once (also while
another application had it), closed by Escape and by a click into another application, which then has the
keyboard again, moved by a drag of its header; without a tray "Show App Normally" makes it a window."""

import json
import os
import unittest

from harness import release, wait_settled, wait_until
from wayland import SwaySession, WaylandProfile

ANOTHER_APPLICATION = "Another application"
BAR_HEIGHT = SwaySession.BAR_HEIGHT


def stages(profile):
    return [(record["stage"], record["note"]) for record in profile.diagnostics()]


# Where the program is built with LayerShellQt it takes the layer shell on sway unless asked for XWayland.
XWAYLAND = ("QT_QPA_PLATFORM=xcb",)


@unittest.skipUnless(os.geteuid() == 0, "making the session's plain user needs root")
class WaylandSession(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = SwaySession()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def tearDown(self):
        self.session.kill(self.session.binary)
        self.session.kill(f"{self.session.root}/waybar.json")
        wait_until(lambda: "Horalune Panel" not in self.session.windows(), message="the program to end")

    def test_waybar_shows_the_icon(self):
        self.session.exec(f"waybar -c {self.session.root}/waybar.json")
        profile = WaylandProfile(self.session)
        # Once waybar's tray runs, as at a login where the panel starts first.
        profile.start(after_bus_name="org.kde.StatusNotifierWatcher", env=XWAYLAND)
        wait_until(lambda: "Horalune Panel" in self.session.windows(), timeout=20, message="the panel")
        wait_until(lambda: any(stage == "status-item-check" for stage, _ in stages(profile)), timeout=8,
                   message="the tray check")
        self.assertEqual(stages(profile)[-1], ("status-item-check", "initial-launch: visibility=visible"))
        self.assertNotIn("Horalune", self.session.windows())

    def test_without_a_tray_the_troubleshooting_path_reaches_the_panel(self):
        profile = WaylandProfile(self.session)
        profile.start(env=XWAYLAND)
        wait_until(lambda: "Horalune Panel" in self.session.windows(), timeout=10, message="the panel")
        wait_until(lambda: "Horalune" in self.session.windows(), timeout=8, message="the troubleshooting window")
        self.assertEqual(stages(profile)[-1],
                         ("status-item-check", "initial-launch-auto-retry: visibility=hidden"))
        # Escape closes the panel. On a loaded machine the focus's way to the new window may have taken
        # it away: another start shows it again.
        def focus_panel():
            if "Horalune Panel" not in self.session.windows():
                profile.start(env=XWAYLAND)
                return None
            return self.session.msg('[title="^Horalune Panel$"]', "focus", check=False)
        wait_until(focus_panel, timeout=15, interval=0.5, message="the panel focused")
        self.session.key("Escape", into="^Horalune Panel$")
        wait_until(lambda: "Horalune Panel" not in self.session.windows(), message="the panel to close")
        # ... and "Show App Normally" (the second button; the window opens with the first focused)
        # brings it back as an ordinary window.
        self.session.msg('[title="^Horalune$"]', "focus")
        self.session.key("Tab", "space", into="^Horalune$")
        wait_until(lambda: "Horalune Panel" in self.session.windows(), message="the panel again")
        self.assertIn(("activation-policy", "promoted to regular mode"), stages(profile))



@unittest.skipUnless(os.geteuid() == 0, "making the session's plain user needs root")
@unittest.skipIf(release("layer_shell") == "-", "this release has no LayerShellQt for Qt 6")
class LayerShellSession(unittest.TestCase):
    """A headless sway without XWayland, at the class's scale, with a keyboard and a pointer."""
    scale = 1.0

    @classmethod
    def setUpClass(cls):
        cls.session = SwaySession(xwayland=False, scale=cls.scale)
        cls.width = round(1280 / cls.scale)
        try:
            cls.session.hold_keyboard()
            cls.session.hold_pointer(cls.width, round(800 / cls.scale))
        except BaseException:
            cls.session.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def tearDown(self):
        for argument in (self.session.binary, f"{self.session.root}/waybar.json", ANOTHER_APPLICATION):
            self.session.kill(argument)
        wait_until(lambda: self.session.panel_rect() is None and not self.session.windows(),
                   message="the program to end")

    def wait_panel(self, shown):
        """Its rectangle once it shows, or True once it is gone."""
        def seen():
            rect = self.session.panel_rect()
            return (rect or True) if (rect is not None) == shown else None
        return wait_until(seen, timeout=10, message=f"the panel shown = {shown}")


class LayerShellPanel(LayerShellSession):
    def test_a_tray_click_opens_the_panel_under_the_bars_right_end_with_the_keyboard(self):
        self.session.exec(f"waybar -c {self.session.root}/waybar.json")
        profile = WaylandProfile(self.session)
        profile.start(after_bus_name="org.kde.StatusNotifierWatcher")
        # Shown at start, centred, a surface of the compositor's and no window of sway's.
        x, y, width, height = self.wait_panel(True)
        self.assertAlmostEqual(x + width / 2, self.width / 2, delta=2)
        self.assertEqual(self.session.windows(), {})
        self.assertIn(("panel-surface", "layer-shell"), stages(profile))
        self.session.type("-k", "Escape")
        self.wait_panel(False)
        # The icon at the bar's right end; waybar reports the click inside its own widget.
        wait_until(lambda: any(stage == "status-item-check" for stage, _ in stages(profile)), timeout=8,
                   message="the tray check")
        self.session.click(self.width - 12, BAR_HEIGHT // 2)
        x, y, width, height = self.wait_panel(True)
        self.assertAlmostEqual(x + width, self.width, delta=2)
        self.assertAlmostEqual(y, BAR_HEIGHT, delta=2)
        self.assertAlmostEqual(width, 320, delta=2)
        # The keyboard is in its search field at once; Escape closes it.
        self.session.type("Oslo", "-s", "400", "-k", "Return")
        wait_until(lambda: profile.stored_cities() == ["Tokyo", "Oslo"], message="Oslo added")
        self.session.type("-k", "Escape")
        self.wait_panel(False)

        # Opened while another application has the keyboard, it takes it and keeps it.
        self.session.exec(f"zenity --info --text '{ANOTHER_APPLICATION}'")
        # Once zenity has it: a new window takes the keyboard when it maps.
        wait_until(lambda: self.session.windows(focused=True), timeout=40, message="the other application")
        self.session.click(self.width - 12, BAR_HEIGHT // 2)
        self.wait_panel(True)
        self.session.type("Lima", "-s", "400", "-k", "Return")
        wait_until(lambda: profile.stored_cities() == ["Tokyo", "Oslo", "Lima"], message="Lima added")
        # A click into the other application closes it, and that application has the keyboard again: its
        # Return closes it.
        other = next(iter(self.session.windows().values()))
        self.session.click(other[0] + other[2] // 2, other[1] + other[3] // 2)
        self.wait_panel(False)
        self.session.type("-k", "Return")
        wait_until(lambda: not self.session.windows(), timeout=10, message="the other application closed by its Return")

    def test_the_header_drags_the_panel(self):
        self.session.exec(f"waybar -c {self.session.root}/waybar.json")
        profile = WaylandProfile(self.session)
        profile.start(after_bus_name="org.kde.StatusNotifierWatcher")
        self.wait_panel(True)
        self.session.type("-k", "Escape")
        self.wait_panel(False)
        wait_until(lambda: any(stage == "status-item-check" for stage, _ in stages(profile)), timeout=8,
                   message="the tray check")
        self.session.click(self.width - 12, BAR_HEIGHT // 2)
        self.wait_panel(True)
        x, y, width, height = wait_settled(self.session.panel_rect, message="the panel in its place")
        # The header's left margin lies on the drag handle, beside the search field; the panel goes where
        # the drag ends.
        self.session.pointer.drag([(x + 6, y + 15)] + [(x + 6 - 30 * step, y + 15 + 20 * step) for step in range(1, 6)])
        self.session.pointer.move(0, 0)
        # Moved once the program has taken the drag's end (later than two still looks, on a loaded machine).
        wait_until(lambda: self.session.panel_rect() not in (None, (x, y, width, height)), timeout=10,
                   message="the panel to move")
        moved = wait_settled(self.session.panel_rect, message="the panel moved")
        self.assertEqual(moved, (x - 150, y + 100, width, height))
        # It stays open, and opens at the icon again the next time.
        self.session.type("-k", "Escape")
        self.wait_panel(False)
        self.session.click(self.width - 12, BAR_HEIGHT // 2)
        self.wait_panel(True)
        self.assertEqual(wait_settled(self.session.panel_rect, message="the panel in its place"), (x, y, width, height))

    def test_without_a_tray_show_app_normally_makes_the_panel_a_window(self):
        profile = WaylandProfile(self.session)
        profile.start()
        wait_until(lambda: "Horalune" in self.session.windows(), timeout=10, message="the troubleshooting window")
        # The panel shown at start keeps the keyboard until it closes.
        self.wait_panel(True)
        self.session.type("-k", "Escape")
        self.wait_panel(False)
        self.session.msg('[title="^Horalune$"]', "focus")
        # "Show App Normally": the second button; the window opens with the first focused.
        self.session.type("-k", "Tab", "-k", "space")
        wait_until(lambda: "Horalune Panel" in self.session.windows(), message="the panel as a window")
        self.assertIn(("activation-policy", "promoted to regular mode"), stages(profile))


class LayerShellPanelOnTwoOutputs(LayerShellSession):
    """A session of its own: the output that comes and goes leaves sway's later presses elsewhere."""

    def test_a_click_on_another_output_closes_the_panel(self):
        self.session.exec(f"waybar -c {self.session.root}/waybar.json")
        profile = WaylandProfile(self.session)
        profile.start(after_bus_name="org.kde.StatusNotifierWatcher")
        self.wait_panel(True)
        self.session.type("-k", "Escape")
        self.wait_panel(False)
        # A second output, right of the first, where nothing else is.
        before = {output["name"] for output in json.loads(self.session.msg("-t", "get_outputs"))}
        self.session.msg("create_output")
        second = wait_until(lambda: next((output for output in json.loads(self.session.msg("-t", "get_outputs"))
                                          if output["name"] not in before), None), message="the second output")
        self.addCleanup(self.session.msg, "output", second["name"], "unplug")
        # As light as the first (the panel is found as the dark part of the screenshots).
        self.session.msg("output", second["name"], "resolution", "1280x800", "scale", str(self.scale),
                         "bg", f"{self.session.root}/background.png", "stretch")
        second = wait_until(lambda: next(output for output in json.loads(self.session.msg("-t", "get_outputs"))
                                         if output["name"] == second["name"]), message="the second output")
        wait_until(lambda: self.session.screenshot().convert("L").getpixel(
            (round((second["rect"]["x"] + 20) * self.scale), round(400))) > 200, timeout=20,
            message="the second output's background")
        area = second["rect"]
        pointer = self.session.pointer
        extent = pointer.extent
        pointer.extent = (area["x"] + area["width"], max(extent[1], area["height"]))
        self.addCleanup(setattr, pointer, "extent", extent)
        wait_until(lambda: any(stage == "status-item-check" for stage, _ in stages(profile)), timeout=8,
                   message="the tray check")
        self.session.click(self.width - 12, BAR_HEIGHT // 2)
        self.wait_panel(True)
        self.session.click(area["x"] + area["width"] // 2, area["y"] + area["height"] // 2)
        self.wait_panel(False)


class LayerShellPanelAt150Percent(LayerShellPanel):
    scale = 1.5


if __name__ == "__main__":
    unittest.main()
