"""Plasma's Wayland session for the tests: KWin as the compositor (its virtual output, no GPU) with
XWayland and waybar's tray, on the suite's own bus, where KWin's built-in global shortcut service
(org.kde.kglobalaccel) is the one the program meets. Input enters as a device's would, through KWin's own
fake-input protocol (org_kde_kwin_fake_input, spoken by hand), which KWin keeps for trusted clients: the session runs with
KWin's switch that trusts every client, as KWin's own tests do. What KWin makes of the windows is read
with a KWin script."""

import json
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time

from gi.repository import Gio, GLib

from harness import Desktop, kill_processes_with, wait_until
from wayland_wire import WaylandWire

# Linux input event codes (linux/input-event-codes.h), what the fake keyboard and pointer send.
KEY_CODES = {"ctrl": 29, "alt": 56, "space": 57, "Escape": 1, "Return": 28, "o": 24, "s": 31, "l": 38, "i": 23, "m": 50, "a": 30}
BUTTON_LEFT = 0x110


class FakeInput(WaylandWire):
    """A client of KWin's fake-input protocol."""

    def __init__(self, path):
        super().__init__(path, "org_kde_kwin_fake_input", 4)
        self.device = self.bound
        self._request(0, self.pack_string("Horalune's tests") + self.pack_string("the tests' input"))

    def _request(self, opcode, body):
        self.send(self.device, opcode, body)
        list(self.roundtrip())

    def move(self, x, y):
        self._request(9, struct.pack("<ii", int(x * 256), int(y * 256)))  # pointer_motion_absolute

    def button(self, button, pressed):
        self._request(2, struct.pack("<II", button, int(pressed)))

    def key(self, name, pressed):
        self._request(10, struct.pack("<II", KEY_CODES[name], int(pressed)))  # keyboard_key

    def repeat(self, name):
        """A held key's repeat as a nested compositor passes it on: its release and a new press, sent
        together so that KWin handles them at once."""
        for pressed in (False, True):
            self.send(self.device, 10, struct.pack("<II", KEY_CODES[name], int(pressed)))
        list(self.roundtrip())


def runs_xwayland_session_scripts():
    """Whether KWin runs XWayland's session scripts (Debian's Xwayland-session.d) as XWayland starts: KWin 6
    does, KWin 5 does not."""
    version = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", "kwin-wayland"], capture_output=True,
                             text=True).stdout
    major = re.match(r"(?:\d+:)?(\d+)\.", version)
    return os.path.exists("/etc/xdg/Xwayland-session.d/00-xrdb") and bool(major) and int(major.group(1)) >= 6


class KWinWaylandSession(Desktop):
    """Stands where the harness's Desktop does: its X server is KWin's XWayland, its clicks and keys go
    through KWin."""

    def __init__(self, scale=1.0, xwayland=True):
        """scale: the output's; above 1, X11 programs scale themselves, as Plasma 6 sets it up: KWin runs
        XWayland at the scale (kwinrc's [Xwayland] Scale) and Xft.dpi says it to them.
        xwayland: with XWayland, where the program runs as an X11 client (as Debian 12 runs it, and as
        QT_QPA_PLATFORM=xcb asks); without, every program is a native Wayland client."""
        self.scale = scale
        self.xwayland = xwayland
        self.root = tempfile.mkdtemp(prefix="horalune-kwin-")
        self.home = os.path.join(self.root, "home")
        os.makedirs(os.path.join(self.home, ".config"))
        if scale != 1:
            with open(os.path.join(self.home, ".config", "kwinrc"), "w") as kwinrc:
                kwinrc.write(self.kwinrc())
            # Xft.dpi tells X11 programs the scale, from the user's resources.
            with open(os.path.join(self.home, ".Xresources"), "w") as resources:
                resources.write(f"Xft.dpi: {round(96 * scale)}\n")
        # The package gives kwin_wayland a file capability (to raise its priority), which a container may
        # not grant, and then it cannot start at all: a copy has none.
        kwin = os.path.join(self.root, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), kwin)
        self.socket_name = f"horalune-kwin-{os.getpid()}"
        self.wayland_display = os.path.join(os.environ["XDG_RUNTIME_DIR"], self.socket_name)
        self.log = open(os.path.join(self.root, "kwin.log"), "w+")
        self.input = self.tray = None
        self.marker = f"HORALUNE_KWIN_SESSION={self.root}"
        # KWin starts the programs it is given once XWayland is there, with its display in their environment.
        x11 = os.path.join(self.root, "x11")
        self.kwin = subprocess.Popen(
            [kwin, "--virtual", "--socket", self.socket_name, "--width", "1280", "--height", "800",
             "--scale", str(scale), "--no-lockscreen",
             *(["--xwayland", f"sh -c 'printf \"%s\\n%s\\n\" \"$DISPLAY\" \"$XAUTHORITY\" > {x11}'"] if xwayland else [])],
            env=dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                     KWIN_WAYLAND_NO_PERMISSION_CHECKS="1", QT_QPA_PLATFORM="offscreen",
                     QT_LOGGING_RULES="kwin_scripting=true", HORALUNE_KWIN_SESSION=self.root),
            stdout=self.log, stderr=subprocess.STDOUT)
        try:
            self._start(x11)
        except BaseException:
            # A session that does not come up ends all it started.
            self.close()
            raise

    def _start(self, x11):
        if not self.xwayland:
            self.display = self.xauthority = None
            wait_until(self._wayland, timeout=30, message="KWin's socket")
            self.input = FakeInput(self.wayland_display)
            wait_until(lambda: self.name_has_owner("org.kde.KWin"), message="KWin on the bus")
            return
        self.display, self.xauthority = wait_until(lambda: self._xwayland(x11), timeout=30, message="KWin's XWayland")
        self.input = FakeInput(self.wayland_display)
        wait_until(lambda: self.x(["xdpyinfo"], check=False), timeout=10, message="XWayland answering")
        if self.scale != 1:
            # XWayland's session scripts load the system's and the user's resources a moment after it
            # starts, replacing what was there; where KWin runs none, they are merged here.
            if not runs_xwayland_session_scripts():
                subprocess.run(["xrdb", "-merge", os.path.join(self.home, ".Xresources")], env=self.env(), check=True)
            wait_until(lambda: "Xft.dpi" in self.x(["xrdb", "-query"], check=False), timeout=15,
                       message="Xft.dpi among the X resources")

    def _ended(self):
        if self.kwin.poll() is not None:
            self.log.seek(0)
            raise AssertionError(f"KWin ended ({self.kwin.returncode}): {self.log.read()[-3000:]}")

    def _wayland(self):
        self._ended()
        return os.path.exists(self.wayland_display)

    def _xwayland(self, x11):
        self._ended()
        try:
            with open(x11) as written:
                display, xauthority = written.read().split("\n")[:2]
        except (OSError, ValueError):
            return None
        return (display, xauthority) if display else None

    def kwinrc(self):
        """What KWin writes to kwinrc where X11 programs scale themselves."""
        return f"[Xwayland]\nScale={self.scale}\n"

    def env(self, **extra):
        env = dict(os.environ, WAYLAND_DISPLAY=self.wayland_display, XDG_SESSION_TYPE="wayland",
                   XDG_CURRENT_DESKTOP="KDE")
        env.pop("DISPLAY", None)
        if self.display:
            env["DISPLAY"] = self.display
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        env.update(extra)
        return env

    def start_waybar(self):
        """waybar's tray as the StatusNotifierItem host, a bar at the bottom that reserves its strip of the
        screen, as Plasma's default panel does."""
        with open(os.path.join(self.root, "waybar.json"), "w") as config:
            json.dump({"layer": "top", "position": "bottom", "height": 26, "modules-right": ["tray"],
                       "tray": {"icon-size": 18}}, config)
        self.tray = subprocess.Popen(["waybar", "-c", os.path.join(self.root, "waybar.json")],
                                     env=self.env(HOME=self.home), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        wait_until(lambda: self.name_has_owner("org.kde.StatusNotifierWatcher"), timeout=15,
                   message="waybar's tray")

    @staticmethod
    def name_has_owner(name):
        bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                             "NameHasOwner", GLib.Variant("(s)", (name,)), None, 0, 1000, None).unpack()[0]

    def activate_item(self, x, y):
        """What Plasma's tray does with a click on the program's icon: the item's Activate with the click's
        place on the screen."""
        bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        items = bus.call_sync("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                              "org.freedesktop.DBus.Properties", "Get",
                              GLib.Variant("(ss)", ("org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems")),
                              None, 0, 5000, None).unpack()[0]
        service, _, path = items[0].partition("/")
        bus.call_sync(service, "/" + path, "org.kde.StatusNotifierItem", "Activate", GLib.Variant("(ii)", (x, y)),
                      None, 0, 5000, None)

    def click(self, x, y, button=1):
        self.input.move(x, y)
        self.input.button(BUTTON_LEFT, True)
        self.input.button(BUTTON_LEFT, False)

    def key_down(self, keys):
        for name in keys.split("+"):
            self.input.key(name, True)

    def key_up(self, keys):
        for name in reversed(keys.split("+")):
            self.input.key(name, False)

    def key(self, *combinations):
        for keys in combinations:
            self.key_down(keys)
            self.key_up(keys)
            time.sleep(0.03)

    def windows(self):
        """KWin's own record of each window: caption, resource class and the states it keeps."""
        script = os.path.join(self.root, f"windows-{time.monotonic_ns()}.js")
        tag = os.path.basename(script)
        with open(script, "w") as source:
            # KWin 6 names the list windowList, KWin 5 clientList.
            source.write(f"""
var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
print("{tag} " + JSON.stringify(windows.map(function (w) {{
    var frame = w.frameGeometry || w.geometry;
    return {{caption: w.caption, resourceClass: String(w.resourceClass), skipSwitcher: w.skipSwitcher,
             skipTaskbar: w.skipTaskbar, skipPager: w.skipPager, active: w.active,
             normalWindow: w.normalWindow, geometry: [frame.x, frame.y, frame.width, frame.height]}};
}})));
""")
        bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        bus.call_sync("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                      GLib.Variant("(ss)", (script, tag)), None, 0, 5000, None)
        # Runs the scripts loaded and not yet running: this one.
        bus.call_sync("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "start", None, None, 0, 5000, None)

        def printed():
            self.log.seek(0)
            for line in self.log:
                if tag + " " in line:
                    return json.loads(line.split(tag + " ", 1)[1])
            return None
        found = wait_until(printed, message="the KWin script's answer")
        bus.call_sync("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                      GLib.Variant("(s)", (tag,)), None, 0, 5000, None)
        return found

    def close(self):
        if self.input:
            self.input.close()
        for process in (self.tray, self.kwin):
            if process:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        kill_processes_with(self.marker)
        self.log.close()
        shutil.rmtree(self.root, ignore_errors=True)
