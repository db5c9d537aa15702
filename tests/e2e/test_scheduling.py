"""Scheduling help in the running panel: the next good hour, copied moments, typed moments and names."""

import datetime
import time
import unittest
import zoneinfo

import pyatspi

from harness import ProgramTest, wait_until

TOKYO = ("Tokyo", "Asia/Tokyo", "JP")
LONDON = ("London", "Europe/London", "GB")
CHICAGO = ("Chicago", "America/Chicago", "US")
OSLO = ("Oslo", "Europe/Oslo", "NO")
NEW_YORK = ("New York", "America/New_York", "US")


class Scheduling(ProgramTest):
    def press(self, app, name, role=pyatspi.ROLE_PUSH_BUTTON):
        app.click_accessible(app.accessible(name, role))

    def test_next_good_hour_finds_an_hour_every_row_works(self):
        self.profile.store_zones([TOKYO, LONDON])
        app = self.start()
        wait_until(lambda: len(app.rows()) == 2, message="two rows")
        self.press(app, "Next good hour")
        wait_until(lambda: all(row.endswith(", Working hours") for row in app.rows()),
                   message="every row at work", timeout=8)
        self.assertNotEqual(app.slider_text(), "Current time")
        self.desktop.screenshot("next-good-hour")

    def test_without_a_common_hour_the_slider_says_so(self):
        self.profile.store_zones([TOKYO, LONDON, NEW_YORK])
        app = self.start()
        wait_until(lambda: len(app.rows()) == 3, message="three rows")
        self.desktop.key("alt+Right")
        wait_until(lambda: app.slider_text().startswith("No common working hour: best at "),
                   message="the notice", timeout=8)
        self.assertFalse(any(row.endswith(", Sleeping hours") for row in app.rows()), app.rows())

    def test_ctrl_c_copies_the_shown_moment(self):
        self.profile.store_zones([TOKYO, LONDON])
        app = self.start()
        rows = wait_until(lambda: len(app.rows()) == 2 and app.rows(), message="two rows")
        self.desktop.key("ctrl+c")
        text = wait_until(lambda: self.desktop.x(["xclip", "-o", "-selection", "clipboard"], check=False),
                          message="the moment on the clipboard")
        lines = text.replace("\u202f", " ").split("\n")
        instant = datetime.datetime.fromisoformat(lines[0].replace("Z", "+00:00"))
        self.assertLess(abs((instant - datetime.datetime.now(datetime.timezone.utc)).total_seconds()), 120)
        self.assertEqual([line.split(" — ")[0] for line in lines[1:]], ["Tokyo", "London"])
        # Each line holds the time its row shows.
        for line, row in zip(lines[1:], rows):
            self.assertIn(", " + row.split(", ")[1] + " (UTC", line)

    def test_a_typed_moment_moves_the_slider_there(self):
        self.profile.store_zones([LONDON, TOKYO])
        app = self.start()
        wait_until(lambda: len(app.rows()) == 2, message="two rows")
        self.desktop.type("9am Tokyo")
        app.accessible("Show 9:00 AM in Tokyo", pyatspi.ROLE_PUSH_BUTTON)
        self.desktop.screenshot("typed-moment")
        self.desktop.key("Return")
        wait_until(lambda: app.rows()[0].startswith("Tokyo, 9:00 AM, "), message="Tokyo at 9", timeout=8)
        self.assertEqual(app.text_value("Search timezones"), "")

    def test_a_place_from_the_gazetteer_is_added_with_the_keyboard_and_kept(self):
        self.profile.store_zones([CHICAGO, TOKYO])
        app = self.start()
        wait_until(lambda: len(app.rows()) == 2, message="two rows")
        self.desktop.type("Springfield")
        # No catalogue city is called so: five places, biggest first, told apart by their divisions.
        places = wait_until(lambda: [node.name for node in app.showing(pyatspi.ROLE_PUSH_BUTTON)
                                     if node.name.startswith("Add Springfield")] or None, message="more places")
        self.assertEqual(places, [f"Add Springfield, {division}, United States of America"
                                  for division in ("Missouri", "Massachusetts", "Illinois", "Oregon", "Ohio")])
        app.accessible("More places")
        self.desktop.screenshot("more-places")
        for _ in range(3):
            self.desktop.key("Down")
        self.desktop.key("Return")
        wait_until(lambda: any(row.startswith("Springfield, ") for row in app.rows()), message="the Springfield row")
        # At Chicago's time, and stored as any other city.
        times = {row.split(", ")[0]: row.split(", ")[1] for row in app.rows()}
        self.assertEqual(times["Springfield"], times["Chicago"])
        self.assertIn({"cityName": "Springfield", "identifier": "America/Chicago", "countryCode": "US"},
                      [{key: zone[key] for key in ("cityName", "identifier", "countryCode")}
                       for zone in self.profile.stored_zones()])
        app.quit()
        again = self.start()
        wait_until(lambda: sorted(row.split(",")[0] for row in again.rows()) == ["Chicago", "Springfield", "Tokyo"],
                   message="Springfield after a restart")

    def test_a_typed_moment_at_a_place_of_the_gazetteer(self):
        self.profile.store_zones([OSLO, TOKYO])
        app = self.start()
        wait_until(lambda: len(app.rows()) == 2, message="two rows")
        self.desktop.type("3pm Tromsø")
        app.accessible("Show 3:00 PM in Tromsø, Troms og Finnmark", pyatspi.ROLE_PUSH_BUTTON)
        self.desktop.key("Return")
        wait_until(lambda: any(row.startswith("Oslo, 3:00 PM, ") for row in app.rows()), message="Oslo at 3 PM",
                   timeout=8)
        self.assertNotEqual(app.slider_text(), "Current time")

    def test_a_renamed_city_keeps_its_name_after_a_restart(self):
        self.profile.store_zones([TOKYO, LONDON])
        app = self.start()
        wait_until(lambda: len(app.rows()) == 2, message="two rows")
        x, y, width, height = app.extents(app.row("London"))
        self.desktop.click(x + 40, y + height // 2, button=3)
        rename = wait_until(lambda: next((item for item in app.showing(pyatspi.ROLE_MENU_ITEM)
                                          if item.name == "Rename…"), None), message="the row's menu")
        self.desktop.screenshot("row-menu")
        app.click_accessible(rename)
        app.accessible("City name", pyatspi.ROLE_TEXT)
        self.desktop.type("Mum")
        self.desktop.key("Return")
        wait_until(lambda: any(row.startswith("Mum, ") for row in app.rows()), message="the new name")
        # Renamed again, the field starts from the name the row shows now.
        self.desktop.click(x + 40, y + height // 2, button=3)
        app.click_accessible(wait_until(lambda: next((item for item in app.showing(pyatspi.ROLE_MENU_ITEM)
                                                      if item.name == "Rename…"), None), message="the menu again"))
        wait_until(lambda: app.text_value("City name") == "Mum", message="the field with the shown name")
        self.desktop.key("Escape")
        wait_until(lambda: not any(node.name == "City name" for node in app.showing()), message="the field closed")
        # Typing goes to the search again.
        self.desktop.type("par")
        wait_until(lambda: app.text_value("Search timezones") == "par", message="typing in the search field")
        # The stored list keeps the catalogue's name.
        self.assertEqual([zone["cityName"] for zone in self.profile.stored_zones()], ["Tokyo", "London"])
        app.quit()
        again = self.start()
        wait_until(lambda: sorted(row.split(",")[0] for row in again.rows()) == ["Mum", "Tokyo"],
                   message="the name after a restart")


if __name__ == "__main__":
    unittest.main()
