<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AppDelegate</name>
    <message>
        <source>No file manager could show %1.</source>
        <translation>Keine Dateiverwaltung konnte %1 anzeigen.</translation>
    </message>
    <message>
        <source>Support file saved to %1.</source>
        <translation>Supportdatei unter %1 gespeichert.</translation>
    </message>
    <message>
        <source>The support file could not be saved: %1</source>
        <translation>Die Supportdatei konnte nicht gespeichert werden: %1</translation>
    </message>
</context>
<context>
    <name>ClockChange</name>
    <message>
        <source>%1 h</source>
        <translation>%1 Std.</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 Min.</translation>
    </message>
    <message>
        <source>Clocks go forward %1 on %2</source>
        <translation>Uhren werden am %2 um %1 vorgestellt</translation>
    </message>
    <message>
        <source>Clocks go back %1 on %2</source>
        <translation>Uhren werden am %2 um %1 zurückgestellt</translation>
    </message>
</context>
<context>
    <name>Hotkey</name>
    <message>
        <source>Toggle panel</source>
        <translation>Panel ein-/ausblenden</translation>
    </message>
</context>
<context>
    <name>HotkeyRecorder</name>
    <message>
        <source>Record</source>
        <translation>Aufnehmen</translation>
    </message>
    <message>
        <source>No keys have arrived: the desktop may keep that combination for itself. Press another one, or Escape to stop.</source>
        <translation>Keine Tasten angekommen: Die Arbeitsumgebung behält diese Kombination vielleicht für sich. Drücken Sie eine andere oder Escape zum Beenden.</translation>
    </message>
    <message>
        <source>%1 is used by another application</source>
        <translation>%1 wird von einer anderen Anwendung verwendet</translation>
    </message>
    <message>
        <source>%1 was declined when the desktop asked</source>
        <translation>%1 wurde abgelehnt, als die Arbeitsumgebung nachfragte</translation>
    </message>
</context>
<context>
    <name>HotkeyRecorderButton</name>
    <message>
        <source>Press keys…</source>
        <translation>Tasten drücken …</translation>
    </message>
    <message>
        <source>Clear hotkey</source>
        <translation>Tastenkürzel entfernen</translation>
    </message>
</context>
<context>
    <name>HotkeyText</name>
    <message>
        <source>Return</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Keypad Enter</source>
        <translation>Ziffernblock Eingabe</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfg</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation>Bild auf</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation>Bild ab</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Keypad %1</source>
        <extracomment>A key of the numeric keypad: &quot;Keypad +&quot;, &quot;Keypad 1&quot;.</extracomment>
        <translation>Ziffernblock %1</translation>
    </message>
</context>
<context>
    <name>HourCategory</name>
    <message>
        <source>Working</source>
        <translation>Arbeit</translation>
    </message>
    <message>
        <source>Awake</source>
        <translation>Wach</translation>
    </message>
    <message>
        <source>Annoying</source>
        <translation>Störend</translation>
    </message>
    <message>
        <source>Sleeping</source>
        <translation>Schlaf</translation>
    </message>
    <message>
        <source>Working hours</source>
        <translation>Arbeitszeit</translation>
    </message>
    <message>
        <source>Transition hours</source>
        <translation>Randzeit</translation>
    </message>
    <message>
        <source>Late night</source>
        <translation>Späte Nacht</translation>
    </message>
    <message>
        <source>Sleeping hours</source>
        <translation>Schlafenszeit</translation>
    </message>
</context>
<context>
    <name>HttpGet</name>
    <message>
        <source>Redirected to an address that is not secure</source>
        <translation>Weitergeleitet an eine nicht sichere Adresse</translation>
    </message>
    <message>
        <source>Too many redirects</source>
        <translation>Zu viele Weiterleitungen</translation>
    </message>
</context>
<context>
    <name>Moment</name>
    <message>
        <source>Show %1</source>
        <translation>%1 anzeigen</translation>
    </message>
    <message>
        <source>%1 is more than a day away</source>
        <translation>%1 liegt mehr als einen Tag entfernt</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>PanelHeaderView</name>
    <message>
        <source>Toggle contrast</source>
        <translation>Kontrast umschalten</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Close panel</source>
        <translation>Panel schließen</translation>
    </message>
</context>
<context>
    <name>RenameField</name>
    <message>
        <source>City name</source>
        <translation>Name der Stadt</translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>City menu</source>
        <translation>Menü der Stadt</translation>
    </message>
    <message>
        <source>Copy Times</source>
        <translation>Zeiten kopieren</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Umbenennen …</translation>
    </message>
</context>
<context>
    <name>SchedulingAssistant</name>
    <message>
        <source>No common working hour: best at %1</source>
        <translation>Keine gemeinsame Arbeitsstunde: am besten um %1</translation>
    </message>
</context>
<context>
    <name>Search</name>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>SearchCapsule</name>
    <message>
        <source>Add timezone...</source>
        <translation>Zeitzone hinzufügen …</translation>
    </message>
    <message>
        <source>Search timezones</source>
        <translation>Zeitzonen suchen</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Suche leeren</translation>
    </message>
</context>
<context>
    <name>SearchResultsView</name>
    <message>
        <source>Add %1, %2</source>
        <translation>%1, %2 hinzufügen</translation>
    </message>
    <message>
        <source>More places</source>
        <translation>Weitere Orte</translation>
    </message>
    <message>
        <source>Places from GeoNames, geonames.org, under CC BY 4.0</source>
        <translation>Orte von GeoNames, geonames.org, unter CC BY 4.0</translation>
    </message>
    <message>
        <source>GeoNames, CC BY 4.0</source>
        <translation>GeoNames, CC BY 4.0</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Close settings</source>
        <translation>Einstellungen schließen</translation>
    </message>
    <message>
        <source>Launch at Login</source>
        <translation>Bei Anmeldung starten</translation>
    </message>
    <message>
        <source>Start Horalune when you log in</source>
        <translation>Horalune beim Anmelden starten</translation>
    </message>
    <message>
        <source>Haptic Feedback</source>
        <translation>Haptisches Feedback</translation>
    </message>
    <message>
        <source>Vibrate when adjusting the time slider</source>
        <translation>Beim Verstellen des Zeitreglers vibrieren</translation>
    </message>
    <message>
        <source>Global Hotkey</source>
        <translation>Globales Tastenkürzel</translation>
    </message>
    <message>
        <source>Toggle panel from anywhere</source>
        <translation>Panel von überall ein- und ausblenden</translation>
    </message>
    <message>
        <source>This desktop offers Horalune no global hotkey: bind the command “horalune --toggle” to keys in its keyboard settings.</source>
        <translation>Diese Arbeitsumgebung bietet Horalune kein globales Tastenkürzel: Weisen Sie den Befehl „horalune --toggle“ in ihren Tastatureinstellungen einer Tastenkombination zu.</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>Download and install the latest version</source>
        <translation>Die neueste Version herunterladen und installieren</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Use Horalune&apos;s top-bar button</source>
        <translation>Horalunes Knopf in der oberen Leiste verwenden</translation>
    </message>
    <message>
        <source>One click on the top bar opens the panel</source>
        <translation>Ein Klick in der oberen Leiste öffnet das Panel</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>Einschalten</translation>
    </message>
</context>
<context>
    <name>StartupDiagnosticsStore</name>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>There is no folder for application data.</source>
        <translation>Es gibt keinen Ordner für Anwendungsdaten.</translation>
    </message>
</context>
<context>
    <name>StatusItemHealthCheck</name>
    <message>
        <source>Horalune could not create its menu bar item.</source>
        <translation>Horalune konnte sein Symbol in der Leiste nicht anlegen.</translation>
    </message>
    <message>
        <source>Horalune created a status item, but the desktop did not attach a visible menu bar button to it.</source>
        <translation>Horalune hat ein Statussymbol angelegt, aber die Arbeitsumgebung zeigt keine sichtbare Schaltfläche dafür in der Leiste.</translation>
    </message>
    <message>
        <source>Horalune is running, but the desktop is not currently displaying its menu bar icon.</source>
        <translation>Horalune läuft, aber die Arbeitsumgebung zeigt sein Symbol in der Leiste derzeit nicht an.</translation>
    </message>
</context>
<context>
    <name>TimeEditField</name>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
</context>
<context>
    <name>TimeSliderController</name>
    <message>
        <source>Current time</source>
        <translation>Aktuelle Zeit</translation>
    </message>
    <message>
        <source>+%1h %2m from now</source>
        <translation>+%1 Std. %2 Min. ab jetzt</translation>
    </message>
    <message>
        <source>%1h %2m from now</source>
        <translation>%1 Std. %2 Min. ab jetzt</translation>
    </message>
    <message>
        <source>%1%2m from now</source>
        <translation>%1%2 Min. ab jetzt</translation>
    </message>
    <message>
        <source>+%1h from now</source>
        <translation>+%1 Std. ab jetzt</translation>
    </message>
    <message>
        <source>%1h from now</source>
        <translation>%1 Std. ab jetzt</translation>
    </message>
</context>
<context>
    <name>TimeSliderView</name>
    <message>
        <source>Time offset slider</source>
        <translation>Zeitversatz-Regler</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Jetzt</translation>
    </message>
</context>
<context>
    <name>TimezoneManager</name>
    <message>
        <source>Changes cannot be saved to %1.</source>
        <translation>Änderungen können nicht in %1 gespeichert werden.</translation>
    </message>
    <message>
        <source>Horalune could not be added to start at login: %1</source>
        <translation>Horalune konnte nicht zum Start bei der Anmeldung hinzugefügt werden: %1</translation>
    </message>
</context>
<context>
    <name>TimezoneRowView</name>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>Check for Updates...</source>
        <translation>Nach Aktualisierungen suchen …</translation>
    </message>
    <message>
        <source>Quit Horalune</source>
        <translation>Horalune beenden</translation>
    </message>
    <message>
        <source>Show Horalune</source>
        <translation>Horalune anzeigen</translation>
    </message>
</context>
<context>
    <name>TroubleshootingView</name>
    <message>
        <source>Menu Bar Icon Missing</source>
        <translation>Symbol in der Leiste fehlt</translation>
    </message>
    <message>
        <source>Horalune is still running. If the desktop refuses to display the menu bar icon, you can retry creation or temporarily show the app as a normal windowed app for this launch.</source>
        <translation>Horalune läuft weiterhin. Wenn die Arbeitsumgebung das Symbol in der Leiste nicht anzeigt, können Sie es erneut anlegen lassen oder die Anwendung für diesen Start als normales Fenster zeigen.</translation>
    </message>
    <message>
        <source>Retry Menu Bar Icon</source>
        <translation>Symbol erneut anlegen</translation>
    </message>
    <message>
        <source>Show App Normally</source>
        <translation>Als Fenster zeigen</translation>
    </message>
    <message>
        <source>Copy Snapshot</source>
        <translation>Momentaufnahme kopieren</translation>
    </message>
    <message>
        <source>Export Support File</source>
        <translation>Supportdatei exportieren</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>Reveal Diagnostics Log</source>
        <translation>Diagnoseprotokoll zeigen</translation>
    </message>
    <message>
        <source>Startup Snapshot</source>
        <translation>Momentaufnahme beim Start</translation>
    </message>
    <message>
        <source>Use Horalune&apos;s top-bar button</source>
        <translation>Horalunes Knopf in der oberen Leiste verwenden</translation>
    </message>
</context>
<context>
    <name>UpdateController</name>
    <message>
        <source>The update information could not be read.</source>
        <translation>Die Aktualisierungsinformationen konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The update server did not answer in time.</source>
        <translation>Der Aktualisierungsserver hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The update address is not a secure address.</source>
        <translation>Die Aktualisierungsadresse ist keine sichere Adresse.</translation>
    </message>
    <message>
        <source>The update server answered with an error (HTTP %1).</source>
        <translation>Der Aktualisierungsserver hat mit einem Fehler geantwortet (HTTP %1).</translation>
    </message>
    <message>
        <source>The update server could not be reached: %1</source>
        <translation>Der Aktualisierungsserver war nicht erreichbar: %1</translation>
    </message>
</context>
<context>
    <name>UpdateWindow</name>
    <message>
        <source>Open Download Page</source>
        <translation>Downloadseite öffnen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Softwareaktualisierung</translation>
    </message>
    <message>
        <source>Checking for updates…</source>
        <translation>Suche nach Aktualisierungen …</translation>
    </message>
    <message>
        <source>Horalune %1</source>
        <translation>Horalune %1</translation>
    </message>
    <message>
        <source>You’re up to date.</source>
        <translation>Sie sind auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>Horalune %1 is the newest version available.</source>
        <translation>Horalune %1 ist die neueste verfügbare Version.</translation>
    </message>
    <message>
        <source>A new version of Horalune is available.</source>
        <translation>Eine neue Version von Horalune ist verfügbar.</translation>
    </message>
    <message>
        <source>Horalune %1 is available; you have %2.</source>
        <translation>Horalune %1 ist verfügbar; Sie haben %2.</translation>
    </message>
    <message>
        <source>The update check did not succeed.</source>
        <translation>Die Suche nach Aktualisierungen ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The download page is on %1.</source>
        <translation>Die Download-Seite liegt auf %1.</translation>
    </message>
</context>
<context>
    <name>WorkingHoursBar</name>
    <message>
        <source>Working hours overview</source>
        <translation>Übersicht der Arbeitszeiten</translation>
    </message>
    <message>
        <source>Clocks change</source>
        <translation>Zeitumstellung</translation>
    </message>
    <message>
        <source>Next good hour</source>
        <translation>Nächste gute Stunde</translation>
    </message>
    <message>
        <source>Next good hour ›</source>
        <translation>Nächste gute Stunde ›</translation>
    </message>
</context>
<context>
    <name>ZoneLabels</name>
    <message>
        <source>Same time</source>
        <translation>Gleiche Zeit</translation>
    </message>
    <message>
        <source>%1h</source>
        <extracomment>A difference in hours from the user&apos;s own zone, with its sign: &quot;+9h&quot;, &quot;-5.5h&quot;.</extracomment>
        <translation>%1 Std.</translation>
    </message>
</context>
</TS>
