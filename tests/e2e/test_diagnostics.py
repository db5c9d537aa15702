"""The start-up diagnostics of the running program: the log, the tray icon's health check and the
troubleshooting window with its actions, with and without a tray host."""

import glob
import json
import os
import pathlib
import re
import subprocess
import time
import unittest

import pyatspi

from harness import PANEL_TITLE, ProgramTest, wait_until

WINDOW_TITLE = "Horalune"
HIDDEN_MESSAGE = "Horalune is running, but the desktop is not currently displaying its menu bar icon."


def stages(records):
    return [(record["stage"], record["note"]) for record in records]


class TroubleshootingTest(ProgramTest):
    tray = False

    def troubleshooting_window(self, app, timeout=6):
        return wait_until(lambda: (window := app.find_window(WINDOW_TITLE)) and self.desktop.is_viewable(window)
                          and window, timeout=timeout, message="the troubleshooting window")

    def press(self, app, title):
        button = app.accessible(title, pyatspi.ROLE_PUSH_BUTTON, frame_name=WINDOW_TITLE)
        app.click_accessible(button)


class WithoutTray(TroubleshootingTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.file_manager = subprocess.Popen(["/usr/bin/python3", "fake_file_manager.py"], stdout=subprocess.PIPE,
                                            text=True)
        assert cls.file_manager.stdout.readline().strip() == "ready"

    @classmethod
    def tearDownClass(cls):
        cls.file_manager.terminate()
        cls.file_manager.wait(5)
        super().tearDownClass()

    def file_manager_call(self):
        return json.loads(self.file_manager.stdout.readline())

    def test_the_window_opens_after_the_automatic_retry(self):
        started = time.monotonic()
        app = self.start()
        window = self.troubleshooting_window(app)
        self.assertGreater(time.monotonic() - started, 2.5)
        self.desktop.screenshot("troubleshooting")
        self.assertEqual(stages(self.profile.diagnostics()), [
            ("launch", "applicationDidFinishLaunching"),
            ("status-item-check", "initial-launch: visibility=hidden"),
            ("status-item-retry", "initial-launch-auto-retry"),
            ("status-item-check", "initial-launch-auto-retry: visibility=hidden"),
        ])
        last = self.profile.diagnostics()[-1]
        self.assertEqual((last["statusItemExists"], last["statusItemVisible"], last["activationPolicy"]),
                         (True, False, "accessory"))
        self.assertEqual(last["processID"], app.process.pid)
        # Centred on the screen, with the reason and the record it shows.
        x, y, width, height = self.desktop.geometry(window)
        self.assertEqual((x + width // 2, y + height // 2), (640, 400))
        app.accessible(HIDDEN_MESSAGE, frame_name=WINDOW_TITLE)
        summary = app.accessible("Startup Snapshot", pyatspi.ROLE_TEXT, frame_name=WINDOW_TITLE).queryText()
        self.assertIn("note: initial-launch-auto-retry: visibility=hidden",
                      summary.getText(0, summary.characterCount))

    def test_return_presses_the_first_button(self):
        app = self.start()
        self.troubleshooting_window(app)
        self.desktop.key("Return")
        wait_until(lambda: ("status-item-retry", "manual-retry") in stages(self.profile.diagnostics()),
                   message="the retry that Return pressed")

    def test_copy_export_and_reveal(self):
        app = self.start()
        self.troubleshooting_window(app)

        self.press(app, "Copy Snapshot")
        clipboard = wait_until(lambda: self.desktop.x(["xclip", "-o", "-selection", "clipboard"], check=False),
                               message="the snapshot on the clipboard")
        self.assertTrue(clipboard.startswith("Horalune Support Snapshot\n\nstage: status-item-check\n"
                                             "note: initial-launch-auto-retry: visibility=hidden\n"), clipboard)
        self.assertIn("diagnosticsLogPath: " + self.profile.diagnostics_path, clipboard)
        self.assertIn("\nRecent Diagnostics\n", clipboard)

        self.press(app, "Export Support File")
        call = self.file_manager_call()
        exports = glob.glob(os.path.join(self.profile.data, "Horalune", "SupportExports", "*"))
        self.assertEqual(len(exports), 1)
        self.assertRegex(os.path.basename(exports[0]),
                         r"^Horalune-support-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.\d{3}Z\.txt$")
        with open(exports[0]) as exported:
            self.assertEqual(exported.read(), clipboard)
        self.assertEqual(call, {"method": "ShowItems", "uris": [pathlib.Path(exports[0]).as_uri()],
                                "startupId": ""})
        # The window says where the file went; the file and the log are the user's alone.
        app.accessible(f"Support file saved to {exports[0]}.", frame_name=WINDOW_TITLE)
        for path in (exports[0], self.profile.diagnostics_path):
            self.assertEqual(os.stat(path).st_mode & 0o077, 0, path)

        self.press(app, "Reveal Diagnostics Log")
        self.assertEqual(self.file_manager_call()["uris"], ["file://" + self.profile.diagnostics_path])

    def test_show_app_normally_gives_the_panel_a_taskbar_entry(self):
        app = self.start()
        self.troubleshooting_window(app)
        self.assertIn("_NET_WM_WINDOW_TYPE_UTILITY", app.window_property(app.panel, "_NET_WM_WINDOW_TYPE"))
        self.press(app, "Show App Normally")

        def ordinary_panel():
            # The window system makes a new window for the new kind.
            app.panel = app.find_window(PANEL_TITLE)
            kind = app.window_property(app.panel, "_NET_WM_WINDOW_TYPE")
            return app.panel_visible() and "_NET_WM_WINDOW_TYPE_NORMAL" in kind and "UTILITY" not in kind
        wait_until(ordinary_panel, message="an ordinary panel window")
        self.assertNotIn("SKIP_TASKBAR", app.window_property(app.panel, "_NET_WM_STATE"))
        x, y, width, height = app.panel_geometry()
        self.assertEqual(x, (1280 - 320) // 2)
        wait_until(lambda: ("activation-policy", "promoted to regular mode") in stages(self.profile.diagnostics()),
                   message="the promotion in the log")
        self.assertEqual(len(wait_until(app.rows, message="rows")), 1)


class TrayHostStartsLater(TroubleshootingTest):
    # A light tray: an icon that took no colours from it would be near-white there.
    tray_tint = "0xEDEDED"

    def test_a_tray_that_starts_later_takes_the_icon_and_the_window_goes(self):
        app = self.start()
        window = self.troubleshooting_window(app)
        self.desktop.start_tray()
        wait_until(lambda: not self.desktop.is_viewable(window), timeout=3, message="the window to close by itself")
        self.assertEqual(stages(self.profile.diagnostics())[-1], ("status-item-check", "tray-change: visibility=visible"))
        # The icon takes the tray's colours when it docks, and again when the tray restarts.
        for docking in ("late", "again"):
            icon = app.tray_icon()
            wait_until(lambda: self.desktop.contrast_within(*icon) > 120, message=f"an icon that reads ({docking})")
            if docking == "late":
                self.desktop.stop_tray()
                self.desktop.start_tray()
        # The icon works: clicks toggle the panel, which opens under it.
        for _ in range(2):
            visible = app.panel_visible()
            app.click_tray_icon()
            app.wait_panel(visible=not visible)
            if not visible:
                break
        icon_x, icon_y, icon_width, icon_height = app.tray_icon()
        self.assertEqual(app.panel_geometry()[1], icon_y + icon_height)


class UnderAWindowManager(TroubleshootingTest):
    window_manager = True

    def above(self, upper, lower):
        """Whether the window manager stacks the window `upper` above `lower` (xdotool's decimal ids)."""
        text = self.desktop.x(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        order = [int(window, 16) for window in re.findall(r"0x[0-9a-f]+", text)]  # bottom to top
        upper, lower = int(upper), int(lower)
        return upper in order and lower in order and order.index(upper) > order.index(lower)

    def test_the_window_stays_in_front_and_show_app_normally_brings_the_panel_forward(self):
        app = self.start()
        window = self.troubleshooting_window(app)
        wait_until(lambda: self.above(window, app.panel), message="the window in front of the panel")
        self.assertIn("4294967295", app.window_property(window, "_NET_WM_DESKTOP"))
        # The panel is no application window of its own: no taskbar or pager entry.
        state = app.window_property(app.panel, "_NET_WM_STATE")
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", state)
        self.assertIn("_NET_WM_STATE_SKIP_PAGER", state)

        self.press(app, "Show App Normally")

        def ordinary_panel():
            app.panel = app.find_window(PANEL_TITLE)
            kind = app.window_property(app.panel, "_NET_WM_WINDOW_TYPE")
            return app.panel_visible() and "_NET_WM_WINDOW_TYPE_NORMAL" in kind
        wait_until(ordinary_panel, message="an ordinary panel window")
        # Shown again as an ordinary window, perhaps as a new X11 window.
        window = self.troubleshooting_window(app)
        wait_until(lambda: self.above(app.panel, window), message="the panel in front of the window")
        self.assertNotIn("SKIP_TASKBAR", app.window_property(app.panel, "_NET_WM_STATE"))
        # A click elsewhere leaves an ordinary window where it is.
        self.desktop.click(20, 780)
        time.sleep(0.5)
        self.assertTrue(app.panel_visible())


class WithTray(ProgramTest):
    def test_one_visible_check_and_no_window(self):
        app = self.start()
        checks = wait_until(lambda: [r for r in self.profile.diagnostics() if r["stage"] == "status-item-check"],
                            timeout=6, message="the health check")
        time.sleep(1)  # a retry would come 0.75 s after the check
        records = self.profile.diagnostics()
        self.assertEqual(stages(records), [("launch", "applicationDidFinishLaunching"),
                                           ("status-item-check", "initial-launch: visibility=visible")])
        check = records[-1]
        self.assertTrue(check["statusItemVisible"] and check["buttonWindowExists"])
        icon_x, icon_y, icon_width, icon_height = app.tray_icon()
        # The icon's place, counted from the bottom left of the screen.
        self.assertEqual(check["buttonFrame"],
                         f"{{{{{icon_x}, {800 - icon_y - icon_height}}}, {{{icon_width}, {icon_height}}}}}")
        window = app.find_window(WINDOW_TITLE)
        self.assertFalse(window and self.desktop.is_viewable(window))
        self.assertEqual(len(checks), 1)


if __name__ == "__main__":
    unittest.main()
