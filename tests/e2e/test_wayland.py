"""On a Wayland session (headless sway): the program runs through XWayland, reaches waybar's tray as a
StatusNotifierItem, and without a tray its troubleshooting path and panel work from the keyboard."""

import os
import unittest

from harness import wait_until
from wayland import SwaySession, WaylandProfile


def stages(profile):
    return [(record["stage"], record["note"]) for record in profile.diagnostics()]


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
        profile.start(after_bus_name="org.kde.StatusNotifierWatcher")
        wait_until(lambda: "Horalune Panel" in self.session.windows(), timeout=20, message="the panel")
        wait_until(lambda: any(stage == "status-item-check" for stage, _ in stages(profile)), timeout=8,
                   message="the tray check")
        self.assertEqual(stages(profile)[-1], ("status-item-check", "initial-launch: visibility=visible"))
        self.assertNotIn("Horalune", self.session.windows())

    def test_without_a_tray_the_troubleshooting_path_reaches_the_panel(self):
        profile = WaylandProfile(self.session)
        profile.start()
        wait_until(lambda: "Horalune Panel" in self.session.windows(), timeout=10, message="the panel")
        wait_until(lambda: "Horalune" in self.session.windows(), timeout=8, message="the troubleshooting window")
        self.assertEqual(stages(profile)[-1],
                         ("status-item-check", "initial-launch-auto-retry: visibility=hidden"))
        # Escape closes the panel...
        self.session.msg('[title="^Horalune Panel$"]', "focus")
        self.session.key("Escape", into="^Horalune Panel$")
        wait_until(lambda: "Horalune Panel" not in self.session.windows(), message="the panel to close")
        # ... and "Show App Normally" (the second button; the window opens with the first focused)
        # brings it back as an ordinary window.
        self.session.msg('[title="^Horalune$"]', "focus")
        self.session.key("Tab", "space", into="^Horalune$")
        wait_until(lambda: "Horalune Panel" in self.session.windows(), message="the panel again")
        self.assertIn(("activation-policy", "promoted to regular mode"), stages(profile))


if __name__ == "__main__":
    unittest.main()
