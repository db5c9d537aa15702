"""Scrubbing and finding in the running program: the slider, the bar, the search and the settings."""

import os
import re
import time
import unittest

import pyatspi

from harness import ProgramTest, wait_until

PARIS = ("Paris", "Europe/Paris", "FR")
TOKYO = ("Tokyo", "Asia/Tokyo", "JP")


def offset_minutes(text):
    """Minutes of an offset text: "+2h 30m from now" -> 150, "-45m from now" -> -45."""
    if text == "Current time":
        return 0
    match = re.fullmatch(r"([+-]?\d+)h(?: (\d+)m)? from now|([+-])(\d+)m from now", text)
    assert match, text
    if match.group(1) is not None:
        hours = int(match.group(1))
        minutes = int(match.group(2) or 0)
        return hours * 60 + (minutes if hours >= 0 and not match.group(1).startswith("-") else -minutes)
    return int(match.group(4)) * (1 if match.group(3) == "+" else -1)


class Scrubbing(ProgramTest):
    def setUp(self):
        super().setUp()
        self.profile.store_zones([PARIS, TOKYO])
        self.app = self.start(tz="Europe/Paris")
        track = self.app.accessible("Time offset slider", pyatspi.ROLE_SLIDER)
        x, y, width, height = self.app.extents(track)
        self.track_y = y + 9
        self.track_left, self.track_width = x, width

    def at(self, fraction):
        return (round(self.track_left + self.track_width * fraction), self.track_y)

    def test_slow_and_fast_drags_snap_to_their_steps_and_move_the_rows(self):
        before = self.app.rows()
        self.app.drag(self.at(0.5), self.at(0.62), steps=12, step_delay=0.08)
        slow = offset_minutes(self.app.slider_text())
        self.assertGreater(slow, 0)
        self.assertEqual(slow % 10, 0)
        wait_until(lambda: self.app.rows() != before, message="the rows to move")
        self.desktop.screenshot("scrubbed")

        self.app.drag(self.at(0.5), self.at(0.2), steps=6, step_delay=0.02)
        fast = offset_minutes(self.app.slider_text())
        self.assertLess(fast, 0)
        self.assertEqual(fast % 30, 0, self.app.slider_text())

        now = self.app.accessible("Now", pyatspi.ROLE_PUSH_BUTTON)
        self.app.click_accessible(now)
        wait_until(lambda: self.app.slider_text() == "Current time", message="back to now")
        wait_until(lambda: self.app.rows() == before, message="the rows back at now")

    def test_a_double_press_on_the_track_returns_to_now(self):
        self.desktop.click(*self.at(0.8))
        wait_until(lambda: self.app.slider_text() != "Current time", message="an offset")
        self.desktop.x(["xdotool", "mousemove", str(self.at(0.3)[0]), str(self.track_y), "click", "--repeat", "2",
                        "--delay", "80", "1"])
        wait_until(lambda: self.app.slider_text() == "Current time", message="back to now")

    def test_dragging_on_the_bar_moves_the_slider(self):
        bar = self.app.accessible("Working hours overview")
        x, y, width, height = self.app.extents(bar)
        # A drag beyond the bar's end stops at the end of the range.
        self.app.drag((x + width // 2, y + 4 + 3), (x + width + 40, y + 4 + 3), steps=5, step_delay=0.02)
        wait_until(lambda: self.app.slider_text() == "+24h from now", message="the right end")
        self.app.drag((x + width // 2 + 5, y + 4 + 3), (x + width // 2, y + 4 + 3), steps=2, step_delay=0.02)
        wait_until(lambda: self.app.slider_text() == "Current time", message="the middle")


class Finding(ProgramTest):
    def results(self):
        """The catalogue's results, top to bottom: the places under "More places" come after them."""
        found = []
        for node in self.app.showing(pyatspi.ROLE_PUSH_BUTTON):
            try:
                if node.name.startswith("Add "):
                    _, y, _, height = self.app.extents(node)
                    found.append((y, y + height, node.name))
            except Exception:
                continue  # gone meanwhile
        heading = next((node for node in self.app.showing() if node.name == "More places"), None)
        try:
            places_start = self.app.extents(heading)[1] if heading else float("inf")
        except Exception:
            places_start = float("inf")
        return [name for _, bottom, name in sorted(found) if bottom <= places_start]

    def stored_cities(self):
        return [zone["cityName"] for zone in self.profile.stored_zones() or []]

    def test_search_results_add_cities(self):
        self.profile.store_zones([TOKYO])
        self.app = self.start()
        self.app.wait_focused()
        self.desktop.type("par")
        expected = ["Add Paramaribo, Suriname", "Add Paris, France", "Add Asunción, Paraguay", "Add Lyon, France",
                    "Add Marseille, France"]
        wait_until(lambda: self.results() == expected, message="five results")
        time.sleep(0.3)  # the list fades in
        self.desktop.screenshot("search-results")

        self.desktop.key("Return")
        wait_until(lambda: self.stored_cities() == ["Tokyo", "Paramaribo"], message="Paramaribo stored")
        wait_until(lambda: not self.results(), message="the results to close")
        self.assertEqual(self.app.text_value("Search timezones"), "")

        self.desktop.type("par")
        wait_until(lambda: len(self.results()) == 4, message="the remaining results")
        lyon = next(node for node in self.app.showing(pyatspi.ROLE_PUSH_BUTTON) if node.name == "Add Lyon, France")
        self.app.click_accessible(lyon)
        wait_until(lambda: self.stored_cities() == ["Tokyo", "Paramaribo", "Lyon"], message="Lyon stored")
        wait_until(lambda: any(row.startswith("Lyon, ") for row in self.app.rows()), message="a Lyon row")

        self.desktop.type("ma")
        wait_until(self.results, message="results")
        self.app.click_accessible(self.app.accessible("Clear search", pyatspi.ROLE_PUSH_BUTTON))
        wait_until(lambda: self.app.text_value("Search timezones") == "", message="an empty field")
        wait_until(lambda: not self.results(), message="the results to close")

    def test_a_long_country_gives_way_to_the_time(self):
        self.app = self.start()
        self.desktop.type("kingstown")
        wait_until(lambda: self.results() == ["Add Kingstown, Saint Vincent and the Grenadines"], message="the result")
        time.sleep(0.3)  # the list fades in
        country = self.app.accessible("Saint Vincent and the Grenadines", pyatspi.ROLE_LABEL)
        clock = next(node for node in self.app.showing(pyatspi.ROLE_LABEL) if re.match(r"^\d", node.name))
        country_x, _, country_width, _ = self.app.extents(country)
        clock_x, _, _, _ = self.app.extents(clock)
        self.assertGreaterEqual(clock_x - (country_x + country_width), 8)

    def test_settings_are_stored_and_kept_after_a_restart(self):
        self.app = self.start()
        x, y, width, content_height = self.app.panel_geometry()
        self.app.click_accessible(self.app.accessible("Settings", pyatspi.ROLE_PUSH_BUTTON))
        haptics = self.app.accessible("Haptic Feedback", pyatspi.ROLE_CHECK_BOX)
        wait_until(lambda: self.app.is_showing(haptics), message="the settings card")
        time.sleep(0.3)
        self.desktop.screenshot("settings")
        # The side margin beside the card reads the same where the blurred content lies and below it.
        margin = [self.desktop.pixels(x + 4, y + top, 1, 1)[0] for top in (content_height - 12, content_height + 12)]
        self.assertLessEqual(max(abs(a - b) for a, b in zip(*margin)), 6, margin)
        # Subtitles wrap rather than lose their end, and stay inside the card.
        card_right = x + width - 10
        for subtitle in ("Vibrate when adjusting the time slider", "Download and install the latest version"):
            left, top, text_width, text_height = self.app.extents(self.app.accessible(subtitle, pyatspi.ROLE_LABEL))
            self.assertLessEqual(left + text_width, card_right)
        self.app.click_accessible(haptics)
        self.app.click_accessible(self.app.accessible("Launch at Login", pyatspi.ROLE_CHECK_BOX))
        settings = lambda: open(self.profile.settings_path).read()
        wait_until(lambda: "EnableHapticFeedback=false" in settings() and "LaunchAtLogin=true" in settings(),
                   message="both settings stored")
        autostart = os.path.join(self.profile.config, "autostart", "horalune.desktop")
        self.assertTrue(os.path.exists(autostart))

        self.app.click_accessible(self.app.accessible("Close settings", pyatspi.ROLE_PUSH_BUTTON))
        wait_until(lambda: not any(node.name == "Haptic Feedback" for node in self.app.showing()),
                   message="the card to close")
        self.assertTrue(self.app.panel_visible())

        self.app.quit()
        self.app = self.start()
        self.app.click_accessible(self.app.accessible("Settings", pyatspi.ROLE_PUSH_BUTTON))
        checked = lambda name: self.app.accessible(name, pyatspi.ROLE_CHECK_BOX).getState().contains(
            pyatspi.STATE_CHECKED)
        wait_until(lambda: checked("Launch at Login") and not checked("Haptic Feedback"), message="restored")
        self.app.click_accessible(self.app.accessible("Launch at Login", pyatspi.ROLE_CHECK_BOX))
        wait_until(lambda: not os.path.exists(autostart), message="the autostart entry removed")


if __name__ == "__main__":
    unittest.main()
