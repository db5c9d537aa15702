"""The running program in a real X server: tray icon, panel, rows and typed times."""

import datetime
import os
import re
import stat
import subprocess
import time
import unittest
from unittest import mock
import zoneinfo

import pyatspi

from harness import ProgramTest, copy_program, wait_settled, wait_until

TOKYO = ("Tokyo", "Asia/Tokyo", "JP")
LONDON = ("London", "Europe/London", "GB")
NEW_YORK = ("New York", "America/New_York", "US")


class PanelAtTrayIcon(ProgramTest):
    def test_first_launch_shows_the_users_zone_under_the_icon(self):
        app = self.start(tz="Asia/Tokyo")
        self.desktop.screenshot("first-launch")
        icon_x, icon_y, icon_width, icon_height = app.tray_icon()
        x, y, width, height = app.panel_geometry()
        self.assertEqual(width, 320)
        self.assertGreaterEqual(height, 150)
        self.assertEqual(y, icon_y + icon_height)
        # Centred under the icon, kept inside the screen's right edge.
        self.assertEqual(x, min(icon_x + icon_width // 2 - 160, 1280 - 320))
        rows = wait_until(app.rows, message="rows")
        self.assertEqual(len(rows), 1)
        self.assertRegex(rows[0], r"^Tokyo, \d{1,2}:\d\d [AP]M, ")
        self.assertEqual([zone["identifier"] for zone in self.profile.stored_zones()], ["Asia/Tokyo"])

    def test_the_first_frame_maps_nothing_it_does_not_draw(self):
        # GIO is for desktops that keep their settings in GSettings, the image plugins for no symbol.
        app = self.start(env={"XDG_CURRENT_DESKTOP": ""})
        app.wait_panel(visible=True)
        with open(f"/proc/{app.process.pid}/maps") as maps:
            mapped = maps.read()
        self.assertIn("libQt6Quick.so", mapped)
        # Qt Network on Debian 13 links GIO itself (through libproxy 0.5): then it is Qt's, not the program's.
        network = next(line.split()[-1] for line in mapped.splitlines() if "libQt6Network.so" in line)
        if "libgio-2.0.so" not in subprocess.run(["ldd", network], capture_output=True, text=True).stdout:
            self.assertNotIn("libgio-2.0.so", mapped)
        self.assertNotIn("/imageformats/", mapped)

    def test_left_clicks_on_the_icon_toggle_the_panel(self):
        app = self.start()
        app.click_tray_icon()
        app.wait_panel(visible=False)
        app.click_tray_icon()
        app.wait_panel(visible=True)
        app.click_tray_icon()
        app.wait_panel(visible=False)

    def test_right_click_shows_the_menu_and_leaves_the_panel(self):
        app = self.start()
        for panel_visible in (True, False):
            app.click_tray_icon(button=3)
            wait_until(app.popup, message="the tray menu")
            if panel_visible:
                self.desktop.screenshot("tray-menu")
            self.desktop.key("Escape")
            wait_until(lambda: not app.popup(), message="the menu to close")
            app.wait_panel(visible=panel_visible)
            # A left click still toggles afterwards.
            app.click_tray_icon()
            app.wait_panel(visible=not panel_visible)

    def test_the_menus_items_check_for_updates_and_quit(self):
        app = self.start()
        app.click_tray_icon(button=3)
        x, y, width, height = wait_until(app.popup, message="the tray menu")
        self.desktop.click(x + width // 2, y + height // 4)
        update = wait_until(lambda: self.desktop.x(["xdotool", "search", "--onlyvisible", "--name",
                                                     "^Software Update$"], check=False), message="update window")
        self.assertTrue(app.panel_visible())
        self.desktop.x(["xdotool", "windowunmap", update])
        app.click_tray_icon(button=3)
        x, y, width, height = wait_until(app.popup, message="the tray menu")
        self.desktop.click(x + width // 2, y + height * 3 // 4)
        self.assertEqual(app.wait_exit(), 0)

    def test_escape_and_a_click_on_the_desktop_hide_the_panel(self):
        app = self.start()
        app.wait_focused()
        self.desktop.key("Escape")
        app.wait_panel(visible=False)
        app.click_tray_icon()
        app.wait_panel(visible=True)
        # A middle click (a paste into another window) and the wheel leave it open.
        self.desktop.click(300, 600, button=2)
        self.desktop.click(300, 600, button=4)
        app.wait_panel(visible=True)
        self.desktop.click(300, 600, button=3)
        app.wait_panel(visible=False)
        app.click_tray_icon()
        app.wait_panel(visible=True)
        self.desktop.click(300, 600)
        app.wait_panel(visible=False)

    def test_a_typed_time_moves_every_row(self):
        self.profile.store_zones([LONDON, TOKYO])
        app = self.start(tz="Asia/Tokyo")
        before = wait_until(lambda: len(app.rows()) == 2 and app.rows(), message="two rows")
        self.assertTrue(before[0].startswith("Tokyo, ") and before[1].startswith("London, "), before)

        app.click_row_time("Tokyo")
        field = app.accessible("Time", pyatspi.ROLE_TEXT)
        self.desktop.type("half past")
        self.desktop.key("Return")
        time.sleep(0.3)
        self.assertIn(field, app.accessibles(pyatspi.ROLE_TEXT), "a rejected text keeps the field open")
        self.desktop.key("ctrl+a", "BackSpace")
        self.desktop.type("9am")
        self.desktop.key("Return")

        tokyo_day = datetime.datetime.now(zoneinfo.ZoneInfo("Asia/Tokyo")).date()
        nine = datetime.datetime.combine(tokyo_day, datetime.time(9), zoneinfo.ZoneInfo("Asia/Tokyo"))
        london = nine.astimezone(zoneinfo.ZoneInfo("Europe/London"))
        london_text = f"{london.hour % 12 or 12}:{london.minute:02d} {'AM' if london.hour < 12 else 'PM'}"
        wait_until(lambda: app.rows()[0].startswith("Tokyo, 9:00 AM, Working hours"), message="Tokyo at 9")
        self.assertTrue(app.rows()[1].startswith(f"London, {london_text}, "), app.rows())
        self.assertTrue(app.panel_visible())
        self.desktop.screenshot("typed-time")

    def test_escape_in_the_time_field_cancels_without_closing(self):
        app = self.start()
        before = wait_until(app.rows, message="rows")
        app.click_row_time("Tokyo")
        app.accessible("Time", pyatspi.ROLE_TEXT)
        self.desktop.type("3pm")
        self.desktop.key("Escape")
        wait_until(lambda: not app.accessibles(pyatspi.ROLE_TEXT)[1:], message="the field to close")
        app.wait_panel(visible=True)
        self.assertEqual(app.rows(), before)

    def test_closing_the_panel_ends_the_time_edit(self):
        app = self.start()
        before = wait_until(app.rows, message="rows")
        app.click_row_time("Tokyo")
        app.accessible("Time", pyatspi.ROLE_TEXT)
        self.desktop.type("3")
        app.click_tray_icon()
        app.wait_panel(visible=False)
        app.click_tray_icon()
        app.wait_panel(visible=True)
        wait_until(lambda: not app.accessibles(pyatspi.ROLE_TEXT)[1:], message="no time field")
        self.assertEqual(app.rows(), before)

    def test_a_removed_row_leaves_the_stored_list_and_stays_removed_after_a_restart(self):
        self.profile.store_zones([TOKYO, LONDON, NEW_YORK])
        app = self.start()
        wait_until(lambda: len(app.rows()) == 3, message="three rows")
        app.remove_row("London")
        wait_until(lambda: len(app.rows()) == 2, message="two rows")
        stored = lambda: [(zone["cityName"], zone["order"]) for zone in self.profile.stored_zones() or []]
        wait_until(lambda: stored() == [("Tokyo", 0), ("New York", 1)], message="the stored list renumbered")

        rows = app.rows()
        app.quit()
        again = self.start()
        wait_until(lambda: [row.split(",")[0] for row in again.rows()] == [row.split(",")[0] for row in rows],
                   message="the same rows after a restart")

    def test_removing_the_last_row_leaves_an_empty_panel(self):
        app = self.start()
        app.remove_row("Tokyo")
        wait_until(lambda: not app.rows(), message="no rows")
        wait_until(lambda: self.profile.stored_zones() == [], message="an empty stored list")
        self.assertTrue(app.panel_visible())
        wait_until(lambda: app.panel_geometry()[3] == 150, message="the minimum height")

    def test_forty_zones_scroll_inside_the_tallest_panel(self):
        zones = [(f"City {i:02d}", "Etc/GMT" + (f"-{i % 14}" if i % 14 else ""), "ZZ") for i in range(39)]
        zones.append(("Nowhere", "Mars/Olympus_Mons", "ZZ"))
        self.profile.store_zones(zones)
        app = self.start()
        wait_until(lambda: app.panel_geometry()[3] == 500, message="a 500-high panel")
        rows = wait_until(lambda: len(app.rows()) == 40 and app.rows(), message="forty rows")
        self.assertIn("Nowhere, --:--, Sleeping hours", rows)
        x, y, width, height = app.panel_geometry()
        last = app.row(rows[-1].split(",")[0])
        self.assertGreater(app.extents(last)[1], y + height, "the last row starts below the panel")
        self.desktop.x(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2)])
        # One wheel click moves the list by three whole rows, whatever the Qt release.
        first_top = app.extents(app.row(rows[0].split(",")[0]))[1]
        fourth = app.row(rows[3].split(",")[0])
        self.desktop.x(["xdotool", "click", "5"])
        wait_until(lambda: abs(app.extents(fourth)[1] - first_top) <= 1, message="three rows moved by one click")
        # Thirteen clicks in all move 39 rows: the end of the forty.
        self.desktop.x(["xdotool", "click", "--repeat", "12", "--delay", "10", "5"])
        wait_until(lambda: app.extents(last)[1] + app.extents(last)[3] <= y + height,
                   message="the last row scrolled into the panel")
        self.desktop.screenshot("forty-zones")

    def test_the_header_drags_the_panel(self):
        app = self.start()
        x, y, width, height = wait_settled(app.panel_geometry, message="the panel in its place")
        # The left margin of the header lies on the drag handle, beside the search field.
        self.desktop.x(["xdotool", "mousemove", str(x + 5), str(y + 15), "mousedown", "1"])
        for step in range(1, 6):
            self.desktop.x(["xdotool", "mousemove", str(x + 5 - 40 * step), str(y + 15 + 40 * step)])
        self.desktop.x(["xdotool", "mouseup", "1"])
        wait_until(lambda: app.panel_geometry()[:2] == (x - 200, y + 200), message="the panel to move")
        self.assertTrue(app.panel_visible())

    def test_the_contrast_toggle_is_kept_after_a_restart(self):
        app = self.start()
        app.click_accessible(app.accessible("Toggle contrast", pyatspi.ROLE_PUSH_BUTTON))
        wait_until(lambda: "HighContrast=true" in open(self.profile.settings_path).read(), message="stored")
        app.quit()
        again = self.start()
        again.click_accessible(again.accessible("Toggle contrast", pyatspi.ROLE_PUSH_BUTTON))
        wait_until(lambda: "HighContrast=false" in open(self.profile.settings_path).read(), message="stored")

    def test_the_settings_card_opens_whole_and_recording_moves_no_row(self):
        self.profile.store_zones([TOKYO])
        app = self.start()
        app.click_accessible(app.accessible("Settings", pyatspi.ROLE_PUSH_BUTTON))
        # As soon as the card shows, the panel has its final height and the card lies within it.
        subtitle = app.accessible("Toggle panel from anywhere")
        opened = app.panel_geometry()
        x, y, width, height = opened
        _, title_y, _, _ = app.extents(app.accessible("Launch at Login", pyatspi.ROLE_CHECK_BOX))
        self.assertTrue(y < title_y < y + height, (opened, title_y))
        time.sleep(0.5)
        self.assertEqual(app.panel_geometry(), opened)

        # "Press keys…" is as wide as the control it replaces: the row's texts keep their lines.
        before = app.extents(subtitle)
        app.click_accessible(app.accessible("Record", pyatspi.ROLE_PUSH_BUTTON))
        wait_until(lambda: any(node.name == "Press keys…" for node in app.showing()), message="recording")
        self.assertEqual(app.extents(subtitle), before)

    def test_a_settings_file_in_another_encoding_is_kept_aside(self):
        text = '[General]\nSavedTimezones="@ByteArray([])"\n'
        utf16 = text.encode("utf-16")
        self.profile.write_settings("")
        with open(self.profile.settings_path, "wb") as settings:
            settings.write(utf16)
        app = self.start()
        self.assertEqual(len(wait_until(app.rows, message="rows")), 1)
        folder = os.path.dirname(self.profile.settings_path)
        kept = [name for name in os.listdir(folder) if name.startswith("Horalune.conf.unreadable-")]
        self.assertEqual(len(kept), 1)
        with open(os.path.join(folder, kept[0]), "rb") as aside:
            self.assertEqual(aside.read(), utf16)

    def test_a_fifo_in_the_settings_place_is_never_opened(self):
        self.profile.write_settings("")
        os.remove(self.profile.settings_path)
        os.mkfifo(self.profile.settings_path)
        app = self.start()
        self.assertEqual(len(wait_until(app.rows, message="rows")), 1)
        warning = wait_until(lambda: next((node.name for node in app.accessibles(pyatspi.ROLE_LABEL)
                                           if node.name.startswith("Changes cannot be saved to ")), None),
                             message="the line that changes cannot be saved")
        self.assertIn(self.profile.settings_path, warning)
        self.assertTrue(stat.S_ISFIFO(os.stat(self.profile.settings_path).st_mode))

    def test_the_cannot_be_saved_line_goes_once_saving_works_again(self):
        self.profile.store_zones([("Tokyo", "Asia/Tokyo", "JP")])
        app = self.start()
        wait_until(app.rows, message="the row")

        def warning():
            return next((node.name for node in app.showing(pyatspi.ROLE_LABEL)
                         if node.name.startswith("Changes cannot be saved to ")), None)
        # A folder in the settings file's place (the tests run as root, whom no permission stops).
        os.remove(self.profile.settings_path)
        os.mkdir(self.profile.settings_path)
        self.desktop.type("Lima")
        wait_until(lambda: any(node.name.startswith("Add Lima") for node in app.showing()), message="Lima")
        self.desktop.key("Return")
        wait_until(warning, message="the line that changes cannot be saved")
        os.rmdir(self.profile.settings_path)
        self.desktop.type("Oslo")
        wait_until(lambda: any(node.name.startswith("Add Oslo") for node in app.showing()), message="Oslo")
        self.desktop.key("Return")
        wait_until(lambda: warning() is None, message="the line to go")
        self.assertEqual([zone["cityName"] for zone in self.profile.stored_zones()], ["Tokyo", "Lima", "Oslo"])

    def test_a_refused_start_at_login_is_said_under_the_switch(self):
        # Run from a folder whose name is not UTF-8, which no autostart entry can name.
        folder = os.fsdecode(os.path.join(os.fsencode(self.profile.root), b"programs-\xff"))
        os.makedirs(folder)
        with mock.patch("harness.BINARY", copy_program(folder)):
            app = self.start()
        app.click_accessible(app.accessible("Settings", pyatspi.ROLE_PUSH_BUTTON))
        switch = app.accessible("Launch at Login", pyatspi.ROLE_CHECK_BOX)
        app.click_accessible(switch)
        wait_until(lambda: any(node.name.startswith("Horalune could not be added to start at login: ")
                               for node in app.showing(pyatspi.ROLE_LABEL)), message="the line under the switch")
        self.assertTrue(switch.getState().contains(pyatspi.STATE_CHECKED))
        self.assertFalse(os.path.exists(os.path.join(self.profile.config, "autostart")))

    def test_ctrl_q_quits(self):
        app = self.start()
        self.desktop.key("ctrl+q")
        self.assertEqual(app.wait_exit(), 0)


class PanelWithoutTray(ProgramTest):
    tray = False

    def test_the_panel_opens_centred_and_closes_on_escape(self):
        app = self.start()
        x, y, width, height = app.panel_geometry()
        self.assertEqual((x, width), ((1280 - 320) // 2, 320))
        self.assertIn(y, ((800 - height) // 2, (800 - height + 1) // 2))
        self.assertEqual(len(wait_until(app.rows, message="rows")), 1)
        self.desktop.key("Escape")
        app.wait_panel(visible=False)


class StatusDotAtEveryScale(ProgramTest):
    def dot(self, app, scale):
        """The first row's status dot as the rows of its solid pixels: (first, last) column per row."""
        x, y, width, height = app.panel_geometry()
        box = (x + width - round(40 * scale), y + round(30 * scale), round(40 * scale), round(70 * scale))
        pixels = self.desktop.pixels(*box)
        saturation = [max(pixel) - min(pixel) for pixel in pixels]
        solid = [s > 0.8 * max(saturation) for s in saturation]
        rows = []
        for row in range(box[3]):
            columns = [column for column in range(box[2]) if solid[row * box[2] + column]]
            if columns:
                rows.append((columns[0], columns[-1], len(columns)))
        return rows

    def test_the_dot_is_round_at_every_scale(self):
        """A circle's solid rows read the same from the top and from the bottom, each without gaps (at
        1.5x a rounded rectangle got a one-pixel bump on its right and bottom sides)."""
        for scale in ("1", "1.5", "2"):
            with self.subTest(scale=scale), mock.patch.dict(os.environ, {"QT_SCALE_FACTOR": scale}):
                app = self.start()
                try:
                    wait_until(app.rows, message="rows")
                    rows = self.dot(app, float(scale))
                finally:
                    app.quit()
                self.assertGreaterEqual(len(rows), round(5 * float(scale)))
                for first, last, count in rows:
                    self.assertEqual(count, last - first + 1, rows)
                widths = [count for _, _, count in rows]
                for top, bottom in zip(widths, reversed(widths)):
                    self.assertLessEqual(abs(top - bottom), 1, rows)
                # Left and right: the middle row reaches as far either way from the dot's centre.
                middle = rows[len(rows) // 2]
                centre = sum(first + last for first, last, _ in rows) / (2 * len(rows))
                self.assertLessEqual(abs((centre - middle[0]) - (middle[1] - centre)), 1, rows)


class AccessibilityAtEveryScale(ProgramTest):
    def test_the_accessible_places_are_the_windows(self):
        """Screen readers and magnifiers point where the accessibility tree says: in the X server's pixels,
        as the window is placed (Qt reported its logical pixels, half the place at 2x)."""
        for scale in ("1", "1.5", "2"):
            with self.subTest(scale=scale), mock.patch.dict(os.environ, {"QT_SCALE_FACTOR": scale}):
                app = self.start()
                try:
                    wait_until(app.rows, message="rows")
                    frame = next(node for node in (app.accessible_app().getChildAtIndex(index)
                                                   for index in range(app.accessible_app().childCount))
                                 if node.name == "Horalune Panel")
                    self.assertEqual(app.extents(frame), app.panel_geometry())
                    # A control's place is where a click reaches it.
                    app.click_accessible(app.accessible("Settings", pyatspi.ROLE_PUSH_BUTTON))
                    wait_until(lambda: any(node.name == "Launch at Login"
                                           for node in app.showing(pyatspi.ROLE_CHECK_BOX)), message="the settings")
                finally:
                    app.quit()


class IconOnATray:
    """The icon's strokes read on the tray: some of its pixels stand far from what surrounds it."""

    def test_the_icon_reads_on_the_tray(self):
        app = self.start()
        icon = app.tray_icon()
        wait_until(lambda: self.desktop.contrast_within(*icon) > 120, message="an icon that stands out from the tray")
        self.desktop.screenshot("tray-" + self.tray_tint)

    def test_at_every_scale_the_icon_reads_and_the_panel_opens_under_it(self):
        for scale in ("1.25", "1.5", "2"):
            with self.subTest(scale=scale), mock.patch.dict(os.environ, {"QT_SCALE_FACTOR": scale}):
                app = self.start()
                icon_x, icon_y, icon_width, icon_height = app.tray_icon()
                wait_until(lambda: self.desktop.contrast_within(icon_x, icon_y, icon_width, icon_height) > 120,
                           message="an icon that stands out from the tray")
                # Under the tray's bottom edge, within the rounding of one logical pixel.
                self.assertLessEqual(abs(app.panel_geometry()[1] - (icon_y + icon_height)), float(scale))
                app.quit()


class DarkTray(IconOnATray, ProgramTest):
    pass


class LightTray(IconOnATray, ProgramTest):
    tray_tint = "0xeeeeee"


class UnderAWindowManager(ProgramTest):
    window_manager = True

    def test_the_panel_follows_to_another_desktop(self):
        app = self.start()
        # The window manager lists it on desktop -1: every one.
        wait_until(lambda: re.search(r"^0x0*%x\s+-1\s" % int(app.panel), self.desktop.x(["wmctrl", "-l"]), re.M),
                   message="the panel on every desktop")
        self.desktop.x(["wmctrl", "-s", "1"])
        wait_until(lambda: "1" == self.desktop.x(["xprop", "-root", "_NET_CURRENT_DESKTOP"]).split()[-1],
                   message="the second desktop")
        app.wait_panel(visible=True)
        # The icon toggles what the user sees.
        app.click_tray_icon()
        app.wait_panel(visible=False)
        app.click_tray_icon()
        app.wait_panel(visible=True)
        self.desktop.x(["wmctrl", "-s", "0"])


class PanelOnABottomTray(ProgramTest):
    tray_edge = "bottom"

    def test_the_panel_keeps_its_bottom_edge_on_the_tray_as_its_height_changes(self):
        self.profile.store_zones([TOKYO])
        app = self.start()
        app.wait_panel(visible=True)
        icon_y = app.tray_icon()[1]
        wait_until(lambda: sum(app.panel_geometry()[1::2]) == icon_y, message="the panel above the icon")
        app.change_height_keeping_the_bottom_edge()


if __name__ == "__main__":
    unittest.main()
