"""Drives the real Horalune program in a private X server with a real tray host.

Each Desktop is an Xvfb display (with an XEmbed tray host on the top edge unless asked otherwise: trayer, or
stalonetray where the release has no trayer); each App is one
run of the program with its own HOME and XDG folders, read through AT-SPI and driven with xdotool.
Run inside a D-Bus session (dbus-run-session) so that the accessibility bus is private too.
"""

import atexit
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import unittest


def _private_runtime_folder():
    """The suite's own XDG_RUNTIME_DIR, for the services its bus starts: the accessibility bus puts its
    socket there (else in ~/.cache, named by the display's number), where suites running at once on one
    machine would meet."""
    folder = tempfile.mkdtemp(prefix="horalune-suite-")
    os.environ["XDG_RUNTIME_DIR"] = folder
    subprocess.run(["dbus-update-activation-environment", f"XDG_RUNTIME_DIR={folder}"], check=True)
    atexit.register(shutil.rmtree, folder, ignore_errors=True)


_private_runtime_folder()

import pyatspi  # noqa: E402 (after the runtime folder: it may start the accessibility bus)

BINARY = os.environ.get("HORALUNE_BINARY", "build/horalune")
# What the launcher (BINARY) becomes when no program runs: the program, in the build tree's libexec folder.
PROGRAM = os.path.join(os.path.dirname(BINARY), "libexec", "horalune", "horalune")
SCREENSHOTS = os.environ.get("HORALUNE_SCREENSHOTS", "build/e2e-screenshots")
PANEL_TITLE = "Horalune Panel"
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def release(column):
    """What scripts/debian-releases holds in this column for the release the tests run on."""
    return subprocess.run([os.path.join(SOURCE, "scripts", "debian-release"), column], capture_output=True,
                          text=True, check=True).stdout.strip()


XEMBED_TRAY = release("xembed_tray")


def xembed_tray_command(edge, tint):
    """The release's XEmbed tray host as a dock at the right end of the screen's top or bottom edge, its
    icons 24 px high, in the colour given ("0x333333")."""
    if XEMBED_TRAY == "trayer":
        return ["trayer", "--edge", edge, "--align", "right", "--widthtype", "request", "--height", "24",
                "--SetDockType", "true", "--transparent", "false", "--tint", tint]
    corner = "-0+0" if edge == "top" else "-0-0"
    return ["stalonetray", "--geometry", "1x1" + corner, "--grow-gravity", "E", "--icon-gravity", "E",
            "--icon-size", "24", "--slot-size", "24", "--background", "#" + tint[2:], "--window-type", "dock",
            "--window-strut", edge, "--dockapp-mode", "none", "--decorations", "none"]


def copy_program(folder):
    """The launcher and the program in a folder of their own, laid out as in the build tree (for a plain
    user who may not reach the build folder); returns the launcher's path."""
    launcher = os.path.join(folder, "horalune")
    shutil.copy(BINARY, launcher)
    program = os.path.join(folder, "libexec", "horalune", "horalune")
    os.makedirs(os.path.dirname(program))
    shutil.copy(PROGRAM, program)
    helper = os.path.join(os.path.dirname(program), "horalune-places")
    shutil.copy(os.path.join(os.path.dirname(PROGRAM), "horalune-places"), helper)
    for path in (launcher, program, helper):
        os.chmod(path, 0o755)
    return launcher


def plain_spaces(name):
    """An accessible name as tests write it: times read "9:00\u202fAM" with newer locale data."""
    return name.replace("\u202f", " ")


def kill_processes_with(variable):
    """Ends every process whose environment holds `variable` ("NAME=value"): what a session or a
    desktop's bus started with folders of its own, which no other holds."""
    marker = variable.encode()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as environ:
                if marker in environ.read().split(b"\0"):
                    os.kill(int(pid), signal.SIGKILL)
        except OSError:
            continue


def wait_until(condition, timeout=5.0, interval=0.02, message="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {message}")
        time.sleep(interval)


def wait_settled(read, timeout=5.0, message="condition"):
    """What read() gives once two reads 0.15 s apart agree on it (and it is something): the place of a
    window or control that its program or the window manager may still be moving, where a click or a
    drag aimed at a first look would miss it."""
    looks = [None]

    def settled():
        looks.append(read())
        if looks[-1] and looks[-1] == looks[-2]:
            return looks[-1]
        time.sleep(0.15)
        return None
    return wait_until(settled, timeout=timeout, message=message)


class BusCalls:
    """The method calls on the suite's session bus that match a rule (dbus-monitor's), as they happen:
    a test waits for a peer's own call rather than for what it draws after it."""

    def __init__(self, rule):
        self.members = []
        self.changed = threading.Condition()
        self.process = subprocess.Popen(["dbus-monitor", "--session", rule], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        threading.Thread(target=self._read, daemon=True).start()
        # The bus tells a new monitor it lost its own name once it watches.
        self.wait_for("NameLost", message="dbus-monitor to watch")

    def _read(self):
        for line in self.process.stdout:
            match = re.search(r"member=(\w+)", line)
            if match:
                with self.changed:
                    self.members.append(match.group(1))
                    self.changed.notify_all()

    def wait_for(self, member, timeout=30, message=None):
        """Waits until `member` has been called."""
        with self.changed:
            if not self.changed.wait_for(lambda: member in self.members, timeout):
                raise AssertionError(f"timed out waiting for {message or member}")

    def close(self):
        self.process.terminate()
        self.process.wait()


class Desktop:
    def __init__(self, tray=True, size="1280x800", window_manager=False, tray_tint="0x333333", tray_edge="top"):
        self.tray_tint = tray_tint
        self.tray_edge = tray_edge
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{size}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            self.display = ":" + pipe.readline().strip()
        self.window_manager = None
        self.window_manager_home = None
        self.tray = None
        try:
            self._start_desktop(window_manager, tray)
        except BaseException:
            # A desktop that did not come up ends what it started: no test class would close it.
            self.close()
            raise

    def _start_desktop(self, window_manager, tray):
        if window_manager:
            # A window manager with virtual desktops, for what only a managed desktop does: openbox, or
            # the command given (in a home of its own, for the settings it writes).
            command = ["openbox", "--sm-disable"] if window_manager is True else window_manager
            self.window_manager_home = tempfile.mkdtemp(prefix="horalune-wm-")
            self.window_manager = subprocess.Popen(command, env=self.env(HOME=self.window_manager_home,
                                                   XDG_CONFIG_HOME=self.window_manager_home),
                                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_until(lambda: self.x(["wmctrl", "-m"], check=False), timeout=30, message="the window manager")
        if tray:
            self.start_tray()

    def start_tray(self):
        # The host now and then dies while it sets itself up on a loaded machine, and a window manager that
        # has only just started may drop the request to map its window (openbox then leaves it unmapped
        # and unmanaged): such a host is started again, and one that still fails is reported.
        shown = lambda: self.x(["xdotool", "search", "--onlyvisible", "--class", XEMBED_TRAY], check=False)
        for attempt in range(4):
            errors = tempfile.TemporaryFile(mode="w+")
            self.tray = subprocess.Popen(xembed_tray_command(self.tray_edge, self.tray_tint),
                                         env=self.env(), stdout=subprocess.DEVNULL, stderr=errors)
            try:
                wait_until(lambda: shown() or self.tray.poll() is not None, timeout=8 if self.window_manager else 15,
                           message="the tray host")
            except AssertionError:
                if attempt == 3:
                    raise
            finally:
                errors.seek(0)
                printed = errors.read()
                errors.close()
            if self.tray.poll() is None and shown():
                if XEMBED_TRAY == "stalonetray" and self.window_manager:
                    # On every desktop, as trayer is: stalonetray's own --sticky does not take under openbox.
                    self.x(["xdotool", "set_desktop_for_window", shown().split()[0], "-1"])
                return
            if self.tray.poll() is None:
                self.tray.kill()
                self.tray.wait()
        raise AssertionError(f"the tray host exited ({self.tray.returncode}): {printed}")

    def env(self, **extra):
        env = dict(os.environ, DISPLAY=self.display)
        env.update(extra)
        return env

    def x(self, command, check=True):
        result = subprocess.run(command, env=self.env(), capture_output=True, text=True)
        if check and result.returncode != 0:
            raise AssertionError(f"{command} failed: {result.stderr}")
        return result.stdout.strip() if result.returncode == 0 else ""

    def geometry(self, window):
        info = self.x(["xwininfo", "-id", window])
        value = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                value("Height"))

    def is_viewable(self, window):
        return "IsViewable" in self.x(["xwininfo", "-id", window], check=False)

    def click(self, x, y, button=1):
        self.x(["xdotool", "mousemove", str(x), str(y), "click", str(button)])

    def key(self, *keys):
        self.x(["xdotool", "key", "--delay", "30", *keys])

    def type(self, text):
        self.x(["xdotool", "type", "--delay", "30", text])

    def pixels(self, x, y, width, height):
        """The screen's colours in a rectangle as (r, g, b) tuples, row by row."""
        text = self.x(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "-depth", "8", "txt:-"])
        return [tuple(int(value) for value in match.groups())
                for match in re.finditer(r"^\d+,\d+: \((\d+),(\d+),(\d+)", text, re.M)]

    def contrast_within(self, x, y, width, height):
        """How far the brightest or darkest pixel of the rectangle stands from what surrounds it (0-255)."""
        grey = [sum(pixel) // 3 for pixel in self.pixels(x - 1, y - 1, width + 2, height + 2)]
        ring = sorted(value for index, value in enumerate(grey)
                      if index // (width + 2) in (0, height + 1) or index % (width + 2) in (0, width + 1))
        around = ring[len(ring) // 2]
        return max(abs(value - around) for value in grey)

    def stop_tray(self):
        self.tray.terminate()
        self.tray.wait(5)
        self.tray = None

    def screenshot(self, name):
        os.makedirs(SCREENSHOTS, exist_ok=True)
        path = os.path.join(SCREENSHOTS, name + ".png")
        self.x(["import", "-window", "root", path])
        return path

    def close(self):
        for process in (self.tray, self.window_manager, self.xvfb):
            if process:
                process.terminate()
                process.wait(5)
        if self.window_manager_home:
            shutil.rmtree(self.window_manager_home, ignore_errors=True)


class Profile:
    """A private HOME with XDG folders; lives across restarts of the program."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="horalune-e2e-")
        self.home = os.path.join(self.root, "home")
        self.config = os.path.join(self.root, "config")
        self.data = os.path.join(self.root, "data")
        self.runtime = os.path.join(self.root, "runtime")
        for folder in (self.home, self.config, self.data, self.runtime):
            os.makedirs(folder, mode=0o700)

    def env(self, tz="Asia/Tokyo"):
        return dict(HOME=self.home, XDG_CONFIG_HOME=self.config, XDG_DATA_HOME=self.data,
                    XDG_RUNTIME_DIR=self.runtime, TZ=tz, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8", LANGUAGE="en",
                    QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")

    @property
    def diagnostics_path(self):
        return os.path.join(self.data, "Horalune", "startup-diagnostics.jsonl")

    def diagnostics(self):
        """The records of the start-up diagnostics log, oldest first."""
        try:
            with open(self.diagnostics_path) as log:
                return [json.loads(line) for line in log if line.strip()]
        except FileNotFoundError:
            return []

    @property
    def settings_path(self):
        return os.path.join(self.config, "Horalune", "Horalune.conf")

    def store_zones(self, zones):
        """Writes a saved list as the program stores it: (city, identifier, country code) tuples."""
        records = [{"cityName": city, "countryCode": code, "id": f"00000000-0000-4000-8000-{i:012d}",
                    "identifier": identifier, "order": i} for i, (city, identifier, code) in enumerate(zones)]
        text = json.dumps(records, separators=(",", ":")).replace("\\", "\\\\").replace('"', '\\"')
        self.write_settings(f'[General]\nSavedTimezones="@ByteArray({text})"\n')

    def write_settings(self, text):
        os.makedirs(os.path.dirname(self.settings_path), exist_ok=True)
        with open(self.settings_path, "w") as settings:
            settings.write(text)

    def stored_zones(self):
        """The saved list as stored, or None while the file holds none."""
        try:
            with open(self.settings_path) as settings:
                match = re.search(r'^SavedTimezones="?@ByteArray\((.*)\)"?$', settings.read(), re.M)
        except FileNotFoundError:
            return None
        if not match:
            return None
        return json.loads(match.group(1).replace('\\"', '"').replace("\\\\", "\\"))

    def processes(self):
        """The process ids of the programs started with this profile: by their HOME, never by a name that
        another test or user shares."""
        found = []
        binaries = {os.path.realpath(BINARY), os.path.realpath(PROGRAM)}
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                if os.path.realpath(f"/proc/{pid}/exe") not in binaries:
                    continue
                with open(f"/proc/{pid}/environ", "rb") as environ:
                    if b"HOME=" + self.home.encode() in environ.read().split(b"\0"):
                        found.append(int(pid))
            except OSError:
                continue
        return found

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class App:
    def __init__(self, desktop, profile, tz="Asia/Tokyo", bus=None, arguments=(), env=None):
        """bus: another session bus's address, for a second program that must not hand over to the first;
        env: more of the program's environment (LANGUAGE, say)."""
        self.desktop = desktop
        self.profile = profile
        env = desktop.env(**{**profile.env(tz), **(env or {})})
        if bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = bus
        self.process = subprocess.Popen([BINARY, *arguments], env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
        self.panel = wait_until(self._find_panel, timeout=10, message="the panel window")
        wait_until(self.panel_visible, message="the panel on screen")

    def _find_panel(self):
        return self.find_window(PANEL_TITLE)

    def find_window(self, title):
        if self.process.poll() is not None:
            raise AssertionError("the program ended: " + self.process.stdout.read())
        ids = self.desktop.x(["xdotool", "search", "--all", "--pid", str(self.process.pid),
                              "--name", f"^{title}$"], check=False).split()
        return ids[-1] if ids else None

    def window_property(self, window, name):
        return self.desktop.x(["xprop", "-id", window, name], check=False)

    # Windows

    def panel_visible(self):
        return self.desktop.is_viewable(self.panel)

    def wait_focused(self):
        """Until the X server gives the panel the keyboard (a moment after it shows, on a busy machine)."""
        wait_until(lambda: self.desktop.x(["xdotool", "getwindowfocus"], check=False) == self.panel,
                   message="the panel to have the keyboard")

    def wait_panel(self, visible):
        wait_until(lambda: self.panel_visible() == visible, message=f"panel visible = {visible}")
        # The panel's state must hold, not flicker back.
        time.sleep(0.3)
        assert self.panel_visible() == visible, "the panel changed state again"

    def panel_geometry(self):
        return self.desktop.geometry(self.panel)

    def tray_icon(self):
        """The icon's rectangle; xdotool does not look into the tray host's windows, xwininfo does."""
        def find():
            # A window that goes away during the listing makes xwininfo fail: ask again.
            tree = self.desktop.x(["xwininfo", "-root", "-tree"], check=False)
            pattern = r'"Horalune": \("horalune" "Horalune"\)\s+(\d+)x(\d+)\S*\s+\+(-?\d+)\+(-?\d+)'
            for match in re.finditer(pattern, tree):
                width, height, x, y = map(int, match.groups())
                if width > 1:
                    return (x, y, width, height)
            return None
        return wait_until(find, message="the tray icon")

    def popup(self):
        """The rectangle of a window of the program other than the panel and the icon (the tray menu)."""
        tree = self.desktop.x(["xwininfo", "-root", "-children"], check=False)
        for match in re.finditer(r'(0x[0-9a-f]+) "Horalune": \("horalune" "Horalune"\)\s+(\d+)x(\d+)', tree):
            window, width, height = match.group(1), int(match.group(2)), int(match.group(3))
            if width > 1 and self.desktop.is_viewable(window):
                return self.desktop.geometry(window)
        return None

    def click_tray_icon(self, button=1):
        x, y, width, height = self.tray_icon()
        self.desktop.click(x + width // 2, y + height // 2, button)

    # Accessibility

    def accessible_app(self):
        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount - 1, -1, -1):
                app = desktop.getChildAtIndex(index)
                try:
                    if app is not None and app.name == "Horalune" and app.get_process_id() == self.process.pid:
                        return app
                except Exception:
                    continue
            return None
        return wait_until(find, message="the accessible application")

    def accessibles(self, role=None, frame_name=PANEL_TITLE):
        """The accessible nodes under the window of that name (None: under every window and menu)."""
        found = []

        def walk(node):
            # The tree changes under the walk while the panel animates: gone nodes are passed over.
            if node is None:
                return
            try:
                if role is None or node.getRole() == role:
                    found.append(node)
                for index in range(node.childCount):
                    walk(node.getChildAtIndex(index))
            except Exception:
                pass
        for index in range(self.accessible_app().childCount):
            frame = self.accessible_app().getChildAtIndex(index)
            if frame_name is None or frame.name == frame_name:
                walk(frame)
        return found

    def rows(self):
        """The zone rows' labels, top to bottom: "Tokyo, 9:00 AM, Working hours"."""
        found = []
        for item in self.accessibles(pyatspi.ROLE_LIST_ITEM):
            try:
                found.append((self.extents(item)[1], item.name))
            except Exception:
                continue  # a row that went away meanwhile
        return [plain_spaces(name) for _, name in sorted(found)]

    def accessible(self, name, role=None, frame_name=PANEL_TITLE):
        return wait_until(lambda: next((node for node in self.accessibles(role, frame_name)
                                        if plain_spaces(node.name) == name), None),
                          message=f"accessible {name!r}")

    @staticmethod
    def extents(node):
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (box.x, box.y, box.width, box.height)

    def click_accessible(self, node, dx=None):
        x, y, width, height = self.extents(node)
        self.desktop.click(x + (width // 2 if dx is None else dx), y + height // 2)

    def row(self, city):
        return wait_until(lambda: next((item for item in self.accessibles(pyatspi.ROLE_LIST_ITEM)
                                        if item.name.startswith(city + ", ")), None), message=f"row {city}")

    def change_height_keeping_the_bottom_edge(self):
        """Opens and closes the settings card, searches, adds the first result and removes the first row,
        checking each time that the panel's height settles (it animates) with its bottom edge where it
        was. The panel starts open with one city."""
        bottom = sum(self.panel_geometry()[1::2])
        heights = [self.panel_geometry()[3]]

        def settled(message, changed=True):
            def same_twice():
                first = self.panel_geometry()
                time.sleep(0.15)
                x, y, width, height = self.panel_geometry()
                return (x, y, width, height) == first and y + height == bottom and not (changed and height == heights[-1])
            wait_until(same_twice, message=f"{message}: {self.panel_geometry()}, bottom edge at {bottom}, was {heights}")
            heights.append(self.panel_geometry()[3])

        self.click_accessible(self.accessible("Settings", pyatspi.ROLE_PUSH_BUTTON))
        settled("the taller panel with the settings")
        self.desktop.key("Escape")
        settled("the panel without the settings")
        self.desktop.type("par")
        wait_until(lambda: any(node.name.startswith("Add Paris") for node in self.showing()), message="results")
        settled("the panel with results", changed=False)
        self.desktop.key("Return")
        wait_until(lambda: len(self.rows()) == 2, message="a city added")
        settled("the panel with two cities")
        first = self.rows()[0].split(",")[0]
        self.remove_row(first)
        wait_until(lambda: len(self.rows()) == 1, message="a city removed")
        settled("the panel with one city")

    def click_row_time(self, city):
        x, y, width, height = self.extents(self.row(city))
        # The time slot: 72 wide, left of the 16-wide status slot and its 2-point margin.
        self.desktop.click(x + width - 2 - 16 - 6 - 30, y + height // 2)

    def remove_row(self, city):
        x, y, width, height = self.extents(self.row(city))
        # The remove control shows while the pointer is over the row.
        self.desktop.x(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2)])
        button = self.accessible("Remove " + city, pyatspi.ROLE_PUSH_BUTTON)
        time.sleep(0.2)
        self.click_accessible(button)

    @staticmethod
    def is_showing(node):
        try:
            return node.getState().contains(pyatspi.STATE_SHOWING)
        except Exception:
            return False  # gone meanwhile

    def showing(self, role=None):
        return [node for node in self.accessibles(role) if self.is_showing(node)]

    def slider_text(self):
        """The offset text ("Current time", "+2h 30m from now"), the slider's accessible description."""
        return self.accessible("Time offset slider", pyatspi.ROLE_SLIDER).description

    def text_value(self, name):
        text = self.accessible(name, pyatspi.ROLE_TEXT).queryText()
        return text.getText(0, text.characterCount)

    def drag(self, start, end, steps, step_delay):
        """Presses at start, moves to end in equal steps with a pause between them, releases."""
        (x0, y0), (x1, y1) = start, end
        self.desktop.x(["xdotool", "mousemove", str(x0), str(y0), "mousedown", "1"])
        for step in range(1, steps + 1):
            time.sleep(step_delay)
            x = round(x0 + (x1 - x0) * step / steps)
            y = round(y0 + (y1 - y0) * step / steps)
            self.desktop.x(["xdotool", "mousemove", str(x), str(y)])
        self.desktop.x(["xdotool", "mouseup", "1"])

    # Life

    def wait_exit(self, timeout=5):
        return self.process.wait(timeout)

    def quit(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class ProgramTest(unittest.TestCase):
    """One desktop per test class, one profile per test; start() runs the program on them."""
    tray = True
    tray_tint = "0x333333"
    tray_edge = "top"
    window_manager = False

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop(tray=cls.tray, window_manager=cls.window_manager, tray_tint=cls.tray_tint,
                              tray_edge=cls.tray_edge)

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def setUp(self):
        self.profile = Profile()
        self.apps = []

    def tearDown(self):
        for app in self.apps:
            app.quit()
        self.profile.remove()
        # A QML error shows only at run time, as a warning naming the view's file.
        for app in self.apps:
            output = app.process.stdout.read()
            self.assertNotIn("qrc:/", output, "the views reported errors")

    def start(self, tz="Asia/Tokyo", env=None):
        app = App(self.desktop, self.profile, tz, env=env)
        self.apps.append(app)
        return app


