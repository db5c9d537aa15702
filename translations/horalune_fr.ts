<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AppDelegate</name>
    <message>
        <source>No file manager could show %1.</source>
        <translation>Aucun gestionnaire de fichiers n’a pu afficher %1.</translation>
    </message>
    <message>
        <source>Support file saved to %1.</source>
        <translation>Fichier d’assistance enregistré dans %1.</translation>
    </message>
    <message>
        <source>The support file could not be saved: %1</source>
        <translation>Le fichier d’assistance n’a pas pu être enregistré : %1</translation>
    </message>
</context>
<context>
    <name>ClockChange</name>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Clocks go forward %1 on %2</source>
        <translation>Les horloges avancent de %1 le %2</translation>
    </message>
    <message>
        <source>Clocks go back %1 on %2</source>
        <translation>Les horloges reculent de %1 le %2</translation>
    </message>
</context>
<context>
    <name>Hotkey</name>
    <message>
        <source>Toggle panel</source>
        <translation>Afficher ou masquer le panneau</translation>
    </message>
</context>
<context>
    <name>HotkeyRecorder</name>
    <message>
        <source>Record</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>No keys have arrived: the desktop may keep that combination for itself. Press another one, or Escape to stop.</source>
        <translation>Aucune touche reçue : le bureau garde peut-être cette combinaison pour lui. Appuyez sur une autre, ou sur Échap pour arrêter.</translation>
    </message>
    <message>
        <source>%1 is used by another application</source>
        <translation>%1 est utilisé par une autre application</translation>
    </message>
    <message>
        <source>%1 was declined when the desktop asked</source>
        <translation>%1 a été refusé lorsque le bureau l’a demandé</translation>
    </message>
</context>
<context>
    <name>HotkeyRecorderButton</name>
    <message>
        <source>Press keys…</source>
        <translation>Appuyez sur les touches…</translation>
    </message>
    <message>
        <source>Clear hotkey</source>
        <translation>Effacer le raccourci</translation>
    </message>
</context>
<context>
    <name>HotkeyText</name>
    <message>
        <source>Return</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Suppr</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Maj</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Retour arrière</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Échap</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Keypad Enter</source>
        <translation>Pavé num. Entrée</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Inser</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Page Up</source>
        <translation>Page préc.</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Page Down</source>
        <translation>Page suiv.</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Keypad %1</source>
        <extracomment>A key of the numeric keypad: &quot;Keypad +&quot;, &quot;Keypad 1&quot;.</extracomment>
        <translation>Pavé num. %1</translation>
    </message>
</context>
<context>
    <name>HourCategory</name>
    <message>
        <source>Working</source>
        <translation>Travail</translation>
    </message>
    <message>
        <source>Awake</source>
        <translation>Éveillé</translation>
    </message>
    <message>
        <source>Annoying</source>
        <translation>Gênant</translation>
    </message>
    <message>
        <source>Sleeping</source>
        <translation>Sommeil</translation>
    </message>
    <message>
        <source>Working hours</source>
        <translation>Heures de travail</translation>
    </message>
    <message>
        <source>Transition hours</source>
        <translation>Heures de transition</translation>
    </message>
    <message>
        <source>Late night</source>
        <translation>Tard dans la nuit</translation>
    </message>
    <message>
        <source>Sleeping hours</source>
        <translation>Heures de sommeil</translation>
    </message>
</context>
<context>
    <name>HttpGet</name>
    <message>
        <source>Redirected to an address that is not secure</source>
        <translation>Redirigé vers une adresse non sécurisée</translation>
    </message>
    <message>
        <source>Too many redirects</source>
        <translation>Trop de redirections</translation>
    </message>
</context>
<context>
    <name>Moment</name>
    <message>
        <source>Show %1</source>
        <translation>Afficher %1</translation>
    </message>
    <message>
        <source>%1 is more than a day away</source>
        <translation>%1 est à plus d’un jour</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 à %2</translation>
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
        <translation>Basculer le contraste</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Close panel</source>
        <translation>Fermer le panneau</translation>
    </message>
</context>
<context>
    <name>RenameField</name>
    <message>
        <source>City name</source>
        <translation>Nom de la ville</translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>City menu</source>
        <translation>Menu de la ville</translation>
    </message>
    <message>
        <source>Copy Times</source>
        <translation>Copier les heures</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Renommer…</translation>
    </message>
</context>
<context>
    <name>SchedulingAssistant</name>
    <message>
        <source>No common working hour: best at %1</source>
        <translation>Aucune heure de travail commune : au mieux à %1</translation>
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
        <translation>Ajouter un fuseau horaire…</translation>
    </message>
    <message>
        <source>Search timezones</source>
        <translation>Rechercher des fuseaux horaires</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Effacer la recherche</translation>
    </message>
</context>
<context>
    <name>SearchResultsView</name>
    <message>
        <source>Add %1, %2</source>
        <translation>Ajouter %1, %2</translation>
    </message>
    <message>
        <source>More places</source>
        <translation>Autres lieux</translation>
    </message>
    <message>
        <source>Places from GeoNames, geonames.org, under CC BY 4.0</source>
        <translation>Lieux de GeoNames, geonames.org, sous licence CC BY 4.0</translation>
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
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Close settings</source>
        <translation>Fermer les réglages</translation>
    </message>
    <message>
        <source>Launch at Login</source>
        <translation>Lancer à l’ouverture de session</translation>
    </message>
    <message>
        <source>Start Horalune when you log in</source>
        <translation>Démarrer Horalune à l’ouverture de session</translation>
    </message>
    <message>
        <source>Haptic Feedback</source>
        <translation>Retour haptique</translation>
    </message>
    <message>
        <source>Vibrate when adjusting the time slider</source>
        <translation>Vibrer en réglant le curseur de l’heure</translation>
    </message>
    <message>
        <source>Global Hotkey</source>
        <translation>Raccourci global</translation>
    </message>
    <message>
        <source>Toggle panel from anywhere</source>
        <translation>Afficher ou masquer le panneau de partout</translation>
    </message>
    <message>
        <source>This desktop offers Horalune no global hotkey: bind the command “horalune --toggle” to keys in its keyboard settings.</source>
        <translation>Ce bureau n’offre à Horalune aucun raccourci global : associez la commande « horalune --toggle » à des touches dans ses réglages du clavier.</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Download and install the latest version</source>
        <translation>Télécharger et installer la dernière version</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Vérifier</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Use Horalune&apos;s top-bar button</source>
        <translation>Utiliser le bouton Horalune de la barre supérieure</translation>
    </message>
    <message>
        <source>One click on the top bar opens the panel</source>
        <translation>Un clic dans la barre supérieure ouvre le panneau</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>Activer</translation>
    </message>
</context>
<context>
    <name>StartupDiagnosticsStore</name>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>Le dossier %1 n’a pas pu être créé.</translation>
    </message>
    <message>
        <source>There is no folder for application data.</source>
        <translation>Il n’y a aucun dossier pour les données d’application.</translation>
    </message>
</context>
<context>
    <name>StatusItemHealthCheck</name>
    <message>
        <source>Horalune could not create its menu bar item.</source>
        <translation>Horalune n’a pas pu créer son élément dans la barre.</translation>
    </message>
    <message>
        <source>Horalune created a status item, but the desktop did not attach a visible menu bar button to it.</source>
        <translation>Horalune a créé un élément d’état, mais le bureau ne lui a attaché aucun bouton visible dans la barre.</translation>
    </message>
    <message>
        <source>Horalune is running, but the desktop is not currently displaying its menu bar icon.</source>
        <translation>Horalune est en cours d’exécution, mais le bureau n’affiche pas son icône dans la barre.</translation>
    </message>
</context>
<context>
    <name>TimeEditField</name>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
</context>
<context>
    <name>TimeSliderController</name>
    <message>
        <source>Current time</source>
        <translation>Heure actuelle</translation>
    </message>
    <message>
        <source>+%1h %2m from now</source>
        <translation>+%1 h %2 min à partir de maintenant</translation>
    </message>
    <message>
        <source>%1h %2m from now</source>
        <translation>%1 h %2 min à partir de maintenant</translation>
    </message>
    <message>
        <source>%1%2m from now</source>
        <translation>%1%2 min à partir de maintenant</translation>
    </message>
    <message>
        <source>+%1h from now</source>
        <translation>+%1 h à partir de maintenant</translation>
    </message>
    <message>
        <source>%1h from now</source>
        <translation>%1 h à partir de maintenant</translation>
    </message>
</context>
<context>
    <name>TimeSliderView</name>
    <message>
        <source>Time offset slider</source>
        <translation>Curseur de décalage horaire</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Maintenant</translation>
    </message>
</context>
<context>
    <name>TimezoneManager</name>
    <message>
        <source>Changes cannot be saved to %1.</source>
        <translation>Les modifications ne peuvent pas être enregistrées dans %1.</translation>
    </message>
    <message>
        <source>Horalune could not be added to start at login: %1</source>
        <translation>Horalune n’a pas pu être ajouté au démarrage de la session : %1</translation>
    </message>
</context>
<context>
    <name>TimezoneRowView</name>
    <message>
        <source>Remove %1</source>
        <translation>Retirer %1</translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>Check for Updates...</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message>
        <source>Quit Horalune</source>
        <translation>Quitter Horalune</translation>
    </message>
    <message>
        <source>Show Horalune</source>
        <translation>Afficher Horalune</translation>
    </message>
</context>
<context>
    <name>TroubleshootingView</name>
    <message>
        <source>Menu Bar Icon Missing</source>
        <translation>Icône absente de la barre</translation>
    </message>
    <message>
        <source>Horalune is still running. If the desktop refuses to display the menu bar icon, you can retry creation or temporarily show the app as a normal windowed app for this launch.</source>
        <translation>Horalune fonctionne toujours. Si le bureau refuse d’afficher l’icône dans la barre, vous pouvez réessayer de la créer ou afficher l’application dans une fenêtre normale pour ce lancement.</translation>
    </message>
    <message>
        <source>Retry Menu Bar Icon</source>
        <translation>Réessayer l’icône</translation>
    </message>
    <message>
        <source>Show App Normally</source>
        <translation>Afficher dans une fenêtre</translation>
    </message>
    <message>
        <source>Copy Snapshot</source>
        <translation>Copier l’instantané</translation>
    </message>
    <message>
        <source>Export Support File</source>
        <translation>Exporter le fichier d’assistance</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Diagnostic</translation>
    </message>
    <message>
        <source>Reveal Diagnostics Log</source>
        <translation>Afficher le journal de diagnostic</translation>
    </message>
    <message>
        <source>Startup Snapshot</source>
        <translation>Instantané du démarrage</translation>
    </message>
    <message>
        <source>Use Horalune&apos;s top-bar button</source>
        <translation>Utiliser le bouton Horalune de la barre supérieure</translation>
    </message>
</context>
<context>
    <name>UpdateController</name>
    <message>
        <source>The update information could not be read.</source>
        <translation>Les informations de mise à jour n’ont pas pu être lues.</translation>
    </message>
    <message>
        <source>The update server did not answer in time.</source>
        <translation>Le serveur de mise à jour n’a pas répondu à temps.</translation>
    </message>
    <message>
        <source>The update address is not a secure address.</source>
        <translation>L’adresse de mise à jour n’est pas une adresse sécurisée.</translation>
    </message>
    <message>
        <source>The update server answered with an error (HTTP %1).</source>
        <translation>Le serveur de mise à jour a répondu par une erreur (HTTP %1).</translation>
    </message>
    <message>
        <source>The update server could not be reached: %1</source>
        <translation>Le serveur de mise à jour est injoignable : %1</translation>
    </message>
</context>
<context>
    <name>UpdateWindow</name>
    <message>
        <source>Open Download Page</source>
        <translation>Ouvrir la page de téléchargement</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Mise à jour du logiciel</translation>
    </message>
    <message>
        <source>Checking for updates…</source>
        <translation>Recherche de mises à jour…</translation>
    </message>
    <message>
        <source>Horalune %1</source>
        <translation>Horalune %1</translation>
    </message>
    <message>
        <source>You’re up to date.</source>
        <translation>Vous êtes à jour.</translation>
    </message>
    <message>
        <source>Horalune %1 is the newest version available.</source>
        <translation>Horalune %1 est la version la plus récente.</translation>
    </message>
    <message>
        <source>A new version of Horalune is available.</source>
        <translation>Une nouvelle version d’Horalune est disponible.</translation>
    </message>
    <message>
        <source>Horalune %1 is available; you have %2.</source>
        <translation>Horalune %1 est disponible ; vous avez %2.</translation>
    </message>
    <message>
        <source>The update check did not succeed.</source>
        <translation>La recherche de mises à jour a échoué.</translation>
    </message>
    <message>
        <source>The download page is on %1.</source>
        <translation>La page de téléchargement se trouve sur %1.</translation>
    </message>
</context>
<context>
    <name>WorkingHoursBar</name>
    <message>
        <source>Working hours overview</source>
        <translation>Aperçu des heures de travail</translation>
    </message>
    <message>
        <source>Clocks change</source>
        <translation>Changement d’heure</translation>
    </message>
    <message>
        <source>Next good hour</source>
        <translation>Prochaine bonne heure</translation>
    </message>
    <message>
        <source>Next good hour ›</source>
        <translation>Prochaine bonne heure ›</translation>
    </message>
</context>
<context>
    <name>ZoneLabels</name>
    <message>
        <source>Same time</source>
        <translation>Même heure</translation>
    </message>
    <message>
        <source>%1h</source>
        <extracomment>A difference in hours from the user&apos;s own zone, with its sign: &quot;+9h&quot;, &quot;-5.5h&quot;.</extracomment>
        <translation>%1 h</translation>
    </message>
</context>
</TS>
