"""The program in the user's language: under LANGUAGE=de the panel, the settings card, the tray menu and
the troubleshooting window speak German (read through AT-SPI); right to left (Arabic) the panel is laid
out mirrored."""

import unittest

import pyatspi
from gi.repository import GLib

from harness import ProgramTest, wait_until

GERMAN = {"LANGUAGE": "de"}


def names(app, frame_name):
    return {node.name for node in app.accessibles(frame_name=frame_name) if node.name}


class GermanPanel(ProgramTest):
    def test_the_panel_the_settings_card_and_the_tray_menu(self):
        self.profile.store_zones([("Tokyo", "Asia/Tokyo", "JP")])
        with open(self.profile.settings_path, "a") as settings:
            settings.write("HotkeyKeyCode=49\nHotkeyModifiers=6144\n")
        app = self.start(env=GERMAN)
        wait_until(app.rows, message="the row")
        shown = names(app, "Horalune Panel")
        for text in ("Zeitzonen suchen", "Kontrast umschalten", "Einstellungen", "Panel schließen",
                     "Zeitversatz-Regler", "Jetzt", "Nächste gute Stunde", "Übersicht der Arbeitszeiten"):
            self.assertIn(text, shown)
        # The row: the city, its time and its hours in German.
        self.assertRegex(app.rows()[0], r"^Tokyo, .*, (Arbeitszeit|Randzeit|Späte Nacht|Schlafenszeit)$")

        app.click_accessible(app.accessible("Einstellungen", pyatspi.ROLE_PUSH_BUTTON))
        wait_until(lambda: "Bei Anmeldung starten" in names(app, "Horalune Panel"), message="the settings card")
        shown = names(app, "Horalune Panel")
        # The stored hotkey as German desktops write it.
        for text in ("Haptisches Feedback", "Panel von überall ein- und ausblenden", "Strg+Alt+Leertaste",
                     "Die neueste Version herunterladen und installieren", "Prüfen", "Einstellungen schließen"):
            self.assertIn(text, shown)
        self.desktop.key("Escape")

        # The tray icon's menu (a right click). Qt leaves pop-up menus out of the application's children,
        # so its entries are read from the focus events as the arrow keys walk them.
        focused = []

        def on_focus(event):
            if event.detail1 and event.source and event.source.name:
                focused.append(event.source.name)
        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        self.addCleanup(pyatspi.Registry.deregisterEventListener, on_focus, "object:state-changed:focused")
        app.click_tray_icon(button=3)
        wait_until(app.popup, message="the tray menu")

        def entries():
            GLib.MainContext.default().iteration(False)
            return {"Nach Aktualisierungen suchen …", "Horalune beenden"} <= set(focused)
        for _ in range(3):
            self.desktop.key("Down")
            try:
                wait_until(entries, timeout=1)
                break
            except AssertionError:
                continue
        self.assertTrue(entries(), f"the tray menu's entries in German: {focused}")
        self.desktop.key("Escape")

    def test_more_places_by_their_german_names(self):
        # The gazetteer's names follow the C library's locale, as a German session sets it.
        app = self.start(env={**GERMAN, "LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"})
        wait_until(app.rows, message="the row")
        self.desktop.type("München")
        app.accessible("Weitere Orte")
        app.accessible("München, Bayern, Deutschland hinzufügen", pyatspi.ROLE_PUSH_BUTTON)


class GermanTroubleshooting(ProgramTest):
    tray = False

    def test_the_troubleshooting_window(self):
        app = self.start(env=GERMAN)
        wait_until(lambda: "Symbol erneut anlegen" in names(app, "Horalune"), timeout=10,
                   message="the troubleshooting window in German")
        shown = names(app, "Horalune")
        for text in ("Horalune läuft, aber die Arbeitsumgebung zeigt sein Symbol in der Leiste derzeit nicht an.",
                     "Symbol erneut anlegen", "Als Fenster zeigen", "Momentaufnahme kopieren",
                     "Supportdatei exportieren", "Diagnoseprotokoll zeigen"):
            self.assertIn(text, shown)
        # The record stays in English.
        self.assertIn("initial-launch-auto-retry: visibility=hidden",
                      [record["note"] for record in self.profile.diagnostics()])


class RightToLeft(ProgramTest):
    def test_the_panel_is_mirrored_and_nothing_overlaps(self):
        self.profile.store_zones([("Tokyo", "Asia/Tokyo", "JP"), ("Lima", "America/Lima", "PE")])
        app = self.start(env={"LANGUAGE": "ar", "LANG": "ar_EG.UTF-8"})
        wait_until(lambda: len(app.rows()) == 2, message="the rows")
        panel_x, _, panel_width, _ = app.panel_geometry()

        def box(name, role=None):
            return app.extents(app.accessible(name, role))
        # The header's controls: the search field on the right, the close control on the left.
        search = box("Search timezones")
        close = box("Close panel")
        self.assertLess(close[0] + close[2], search[0])
        self.assertGreater(search[0] + search[2], panel_x + panel_width // 2)
        # "Now" on the left of the slider's line, and every control within the panel, none over another.
        now = box("Now")
        self.assertLess(now[0], panel_x + panel_width // 2)
        self.assert_laid_out_apart(app, panel_x, panel_width)
        self.desktop.screenshot("panel-right-to-left")

        # The settings card: each switch on the left of its row's text.
        app.click_accessible(app.accessible("Settings", pyatspi.ROLE_PUSH_BUTTON))
        switch = wait_until(lambda: next((app.extents(node) for node in app.showing(pyatspi.ROLE_CHECK_BOX)
                                          if node.name == "Launch at Login"), None), message="the settings card")
        subtitle = box("Start Horalune when you log in")
        self.assertLess(switch[0] + switch[2], subtitle[0])
        # The card's own (the panel's controls lie under it).
        self.assert_laid_out_apart(app, panel_x, panel_width, only={
            "Close settings", "Launch at Login", "Start Horalune when you log in", "Haptic Feedback",
            "Vibrate when adjusting the time slider", "Record", "Toggle panel from anywhere", "Check",
            "Download and install the latest version"})
        self.desktop.screenshot("settings-right-to-left")

    def assert_laid_out_apart(self, app, panel_x, panel_width, only=None):
        """Every shown control and text (or those named in `only`) within the panel, none over another."""
        roles = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)
        nodes = [node for role in roles for node in app.showing(role)
                 if node.name and (only is None or node.name in only)]
        boxes = [app.extents(node) + (node.name,) for node in nodes]
        for x, y, width, height, _ in boxes:
            self.assertGreaterEqual(x, panel_x)
            self.assertLessEqual(x + width, panel_x + panel_width)
        for index, first in enumerate(boxes):
            for second in boxes[index + 1:]:
                apart = (first[0] + first[2] <= second[0] or second[0] + second[2] <= first[0]
                         or first[1] + first[3] <= second[1] or second[1] + second[3] <= first[1])
                self.assertTrue(apart, f"{first} overlaps {second}")


if __name__ == "__main__":
    unittest.main()
