"""The whole panel from the keyboard alone: keys sent with xdotool, the focus read through AT-SPI."""

import subprocess
import unittest

import pyatspi

from harness import BINARY, ProgramTest, plain_spaces, wait_settled, wait_until


def luminance(pixel):
    def linear(level):
        level /= 255
        return level / 12.92 if level <= 0.03928 else ((level + 0.055) / 1.055) ** 2.4
    red, green, blue = map(linear, pixel)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(first, second):
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


class KeyboardSteps:
    def focused(self, app, frame_name="Horalune Panel"):
        """The accessible name of the control with the keyboard focus."""
        def find():
            for node in app.accessibles(frame_name=frame_name):
                try:
                    if node.getState().contains(pyatspi.STATE_FOCUSED):
                        return plain_spaces(node.name)
                except Exception:
                    continue
            return None
        return wait_until(find, message="a focused control")

    def wait_focus(self, app, predicate, message):
        wait_until(lambda: predicate(self.focused(app)), message=message)

    def tab_to(self, app, predicate, message, key="Tab"):
        """Tab (or Shift+Tab) until the focus is on the control: each control is visited once a round."""
        seen = []
        for _ in range(30):
            name = self.focused(app)
            if predicate(name):
                return name
            if name in seen[1:]:
                break
            seen.append(name)
            self.desktop.key(key)
            # The focus moves on the next event round.
            wait_until(lambda: self.focused(app) != name, message=f"the focus to leave {name!r}")
        raise AssertionError(f"{message}: visited {seen}")


class KeyboardOnly(KeyboardSteps, ProgramTest):
    def test_add_edit_remove_scrub_and_settings_without_a_pointer(self):
        self.profile.store_zones([("London", "Europe/London", "GB")])
        app = self.start(tz="Europe/London")
        self.wait_focus(app, lambda name: name == "Search timezones", "the search field focused on opening")

        # Add a city: type, choose the first result.
        self.desktop.type("Tokyo")
        wait_until(lambda: any(node.name.startswith("Add Tokyo") for node in app.showing()), message="results")
        self.desktop.key("Return")
        row = wait_until(lambda: next((name for name in app.rows() if name.startswith("Tokyo, ")), None),
                         message="the Tokyo row")

        # Move to it; Return opens its time field; a typed time moves the slider there.
        self.tab_to(app, lambda name: name is not None and name.startswith("Tokyo, "), "the row")
        self.desktop.key("Return")
        self.wait_focus(app, lambda name: name == "Time", "the time field")
        self.desktop.type("9am")
        self.desktop.key("Return")
        wait_until(lambda: app.rows()[0].startswith("Tokyo, 9:00 AM"), message="Tokyo at 9:00")
        self.wait_focus(app, lambda name: name.startswith("Tokyo, 9:00 AM"), "the focus back on the row")

        # The row's menu from the keyboard: Escape closes the menu, not the panel.
        self.desktop.key("shift+F10")
        self.wait_focus(app, lambda name: name == "Copy Times", "the menu's first entry")
        self.desktop.key("Down")
        self.wait_focus(app, lambda name: name == "Rename…", "the menu's second entry")
        self.desktop.key("Escape")
        self.wait_focus(app, lambda name: name.startswith("Tokyo, "), "the focus back on the row")
        self.assertTrue(app.panel_visible())

        # The slider: Home to its start, Page Up an hour, the arrows a step.
        self.tab_to(app, lambda name: name == "Time offset slider", "the slider")
        slider = app.accessible("Time offset slider", pyatspi.ROLE_SLIDER)
        self.desktop.key("Home")
        wait_until(lambda: slider.queryValue().currentValue == -86400, message="the slider at its start")
        self.desktop.key("Page_Up")
        wait_until(lambda: slider.queryValue().currentValue == -82800, message="an hour on")
        self.desktop.key("Right")
        wait_until(lambda: slider.queryValue().currentValue == -82200, message="a step on")
        self.tab_to(app, lambda name: name == "Now", "Now after the slider")
        self.desktop.key("space")
        wait_until(lambda: slider.queryValue().currentValue == 0, message="back at now")

        # Remove the cities: the focus goes to the row taking the removed one's place, then, with no
        # row left, back to the search.
        self.tab_to(app, lambda name: name is not None and name.startswith("Tokyo, "), "the row", key="shift+Tab")
        self.desktop.key("Delete")
        wait_until(lambda: [name.split(",")[0] for name in app.rows()] == ["London"], message="Tokyo removed")
        self.wait_focus(app, lambda name: name.startswith("London, "), "the focus on the next row")
        self.desktop.key("Delete")
        wait_until(lambda: not app.rows(), message="London removed")
        self.wait_focus(app, lambda name: name == "Search timezones", "the search field after the last row")

        # The settings: the first switch takes the focus; Space flips it; Escape closes the card, then
        # the panel.
        self.tab_to(app, lambda name: name == "Settings", "the settings button")
        self.desktop.key("Return")
        self.wait_focus(app, lambda name: name == "Launch at Login", "the first switch")
        switch = app.accessible("Launch at Login", pyatspi.ROLE_CHECK_BOX)
        checked = switch.getState().contains(pyatspi.STATE_CHECKED)
        self.desktop.key("space")
        wait_until(lambda: switch.getState().contains(pyatspi.STATE_CHECKED) != checked, message="the switch flipped")
        self.tab_to(app, lambda name: name == "Check", "the update check's button")
        self.desktop.key("Escape")
        self.wait_focus(app, lambda name: name == "Settings", "the focus back on the settings button")
        self.desktop.key("Escape")
        app.wait_panel(visible=False)


class KeyboardRightToLeft(KeyboardSteps, ProgramTest):
    def test_the_arrows_follow_the_mirrored_slider_and_rows(self):
        """Right to left (Arabic) time runs leftwards: Left moves the slider on, Right back; Tab and the
        rows' keys work as left to right."""
        self.profile.store_zones([("Tokyo", "Asia/Tokyo", "JP"), ("Lima", "America/Lima", "PE")])
        app = self.start(env={"LANGUAGE": "ar", "LANG": "ar_EG.UTF-8"})
        self.wait_focus(app, lambda name: name == "Search timezones", "the search field focused on opening")
        self.tab_to(app, lambda name: name is not None and name.startswith("Tokyo, "), "the first row")
        self.desktop.key("Down")
        self.wait_focus(app, lambda name: name.startswith("Lima, "), "the next row")
        self.tab_to(app, lambda name: name == "Time offset slider", "the slider")
        slider = app.accessible("Time offset slider", pyatspi.ROLE_SLIDER)
        self.desktop.key("Left")
        wait_until(lambda: slider.queryValue().currentValue == 600, message="Left a step on")
        self.desktop.key("Right", "Right")
        wait_until(lambda: slider.queryValue().currentValue == -600, message="Right a step back, twice")
        self.tab_to(app, lambda name: name == "Now", "Now after the slider")
        self.desktop.key("space")
        wait_until(lambda: slider.queryValue().currentValue == 0, message="back at now")


class FocusRings(KeyboardSteps, ProgramTest):
    """Each focus ring stands out from what it covers and goes all the way round: along every side of the
    control (its rounded corners aside), the focused look against the unfocused one at the same pixels
    reaches 3:1 (the WCAG's focus appearance) on a line at least two pixels thick."""
    reach = 8  # how far outside the control a ring may lie; as far inside, its corners

    def assert_ring_reads(self, app, name, frame_name="Horalune Panel", role=None):
        node = app.accessible(name, role, frame_name=frame_name)
        x, y, width, height = app.extents(node)
        reach = FocusRings.reach
        box = (x - reach, y - reach, width + 2 * reach, height + 2 * reach)
        # Each look once it is drawn and still: on a loaded machine the ring comes and goes a frame or more
        # after the focus.
        focused = wait_settled(lambda: self.desktop.pixels(*box), message=f"{name!r} drawn with the focus")
        self.desktop.key("Tab")
        wait_until(lambda: self.focused(app, frame_name) != name, message=f"the focus to leave {name!r}")
        wait_until(lambda: self.desktop.pixels(*box) != focused, message=f"{name!r} drawn without the focus")
        unfocused = wait_settled(lambda: self.desktop.pixels(*box), message=f"{name!r} still without the focus")

        def strong(column, row):
            index = row * box[2] + column
            return contrast(focused[index], unfocused[index]) >= 3

        # Across each side, from the ring's farthest reach outside to as far inside the control.
        sides = {
            "top": [[(c, r) for r in range(0, 2 * reach)] for c in range(2 * reach, box[2] - 2 * reach)],
            "bottom": [[(c, r) for r in range(box[3] - 2 * reach, box[3])] for c in range(2 * reach, box[2] - 2 * reach)],
            "left": [[(c, r) for c in range(0, 2 * reach)] for r in range(2 * reach, box[3] - 2 * reach)],
            "right": [[(c, r) for c in range(box[2] - 2 * reach, box[2])] for r in range(2 * reach, box[3] - 2 * reach)],
        }
        for side, lines in sides.items():
            thin = [index for index, line in enumerate(lines) if sum(strong(*pixel) for pixel in line) < 2]
            self.assertEqual(thin, [], f"{name}: the ring's {side} side under two pixels at 3:1")

    def test_on_the_dark_panel_and_on_a_coloured_switch(self):
        app = self.start()
        self.tab_to(app, lambda name: name == "Settings", "the settings button")
        self.assert_ring_reads(app, "Settings")
        self.tab_to(app, lambda name: name == "Settings", "the settings button")
        self.desktop.key("Return")
        # Haptic feedback is on: a green switch.
        self.tab_to(app, lambda name: name == "Haptic Feedback", "the switch that is on")
        self.assert_ring_reads(app, "Haptic Feedback", role=pyatspi.ROLE_CHECK_BOX)


class FocusRingsWithoutTray(KeyboardSteps, ProgramTest):
    tray = False

    def test_on_the_troubleshooting_windows_filled_button(self):
        app = self.start()
        window = wait_until(lambda: app.find_window("Horalune"), message="the troubleshooting window")
        wait_until(lambda: self.desktop.is_viewable(window), message="the window shown")
        # The panel (open at the start) would cover part of the window here, without a window manager.
        subprocess.run([BINARY, "--hide"], env=self.desktop.env(**self.profile.env()), check=True, timeout=20)
        app.wait_panel(visible=False)
        wait_until(lambda: self.focused(app, "Horalune") == "Retry Menu Bar Icon", message="the first button")
        FocusRings.assert_ring_reads(self, app, "Retry Menu Bar Icon", frame_name="Horalune")


if __name__ == "__main__":
    unittest.main()
