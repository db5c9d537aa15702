"""A real GNOME Shell for the tests: Debian's gnome-shell, headless on a virtual monitor, run by a plain
user (as sway is) in a private session bus, with a private system bus of its own (the machine has
none). A small extension of the suite's own gives real input and reads the shell's windows and tray
items over D-Bus; the AppIndicator extension is the tray where a test asks for it."""

import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

from harness import BINARY, copy_program, kill_processes_with, wait_until
from wayland import ensure_user

APPINDICATOR = "ubuntu-appindicators@ubuntu.com"
HORALUNE = "horalune@horalune.app"
TESTS = "horalune-tests@horalune.app"
HERE = os.path.dirname(os.path.abspath(__file__))
# Run as the session's user: prints the extents of the showing node named argv[1] in Horalune's tree.
ACCESSIBLE_RECT = """
import json, sys, pyatspi
def walk(node):
    if node is None:
        return
    if node.name == sys.argv[1] and node.getState().contains(pyatspi.STATE_SHOWING):
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(json.dumps([extents.x, extents.y, extents.width, extents.height]))
        sys.exit()
    for child in node:
        walk(child)
for application in pyatspi.Registry.getDesktop(0):
    if application is not None and application.name == "Horalune":
        walk(application)
"""

# The accessible names of the program's showing controls, for a failure to say what the program showed.
SHOWING_NAMES = """
import json, pyatspi
names = []
def walk(node):
    if node is None:
        return
    if node.name and node.getState().contains(pyatspi.STATE_SHOWING):
        names.append(node.name)
    for child in node:
        walk(child)
for application in pyatspi.Registry.getDesktop(0):
    if application is not None and application.name == "Horalune":
        walk(application)
print(json.dumps(names))
"""


# The shell's two forms of an extension around the suite's one body (gnome-test-extension/test-shell.js):
# the imports before it and the entry point after it. GNOME 45 and later load extensions as ES modules.
LEGACY_FORM = ("const { Clutter, Gio, GLib, Meta } = imports.gi;\nconst Main = imports.ui.main;\n\n",
               "\nfunction init() {\n    return new TestExtension();\n}\n")
MODULE_FORM = ("import Clutter from 'gi://Clutter';\nimport Gio from 'gi://Gio';\nimport GLib from 'gi://GLib';\n"
               "import Meta from 'gi://Meta';\n"
               "import * as Main from 'resource:///org/gnome/shell/ui/main.js';\n"
               "import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';\n\n",
               "\nexport default class HoraluneTests extends Extension {\n"
               "    enable() {\n        this._tests = new TestExtension();\n        this._tests.enable();\n    }\n\n"
               "    disable() {\n        this._tests.disable();\n        this._tests = null;\n    }\n}\n")


def shell_major_version():
    output = subprocess.run(["gnome-shell", "--version"], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"(\d+)\.", output).group(1))


def install_test_extension(folder):
    """The suite's extension, declared for the running shell."""
    source = os.path.join(HERE, "gnome-test-extension")
    os.makedirs(folder)
    with open(os.path.join(source, "metadata.json")) as metadata:
        metadata = json.load(metadata)
    metadata["shell-version"] = [str(shell_major_version())]
    with open(os.path.join(folder, "metadata.json"), "w") as out:
        json.dump(metadata, out)
    head, tail = MODULE_FORM if shell_major_version() >= 45 else LEGACY_FORM
    with open(os.path.join(source, "test-shell.js")) as body, open(os.path.join(folder, "extension.js"), "w") as out:
        out.write(head + body.read() + tail)


def install_horalune_extension(folder):
    """Horalune's own top-bar button from the build tree, in the running shell's form."""
    form = "module" if shell_major_version() >= 45 else "legacy"
    shutil.copytree(os.path.join(os.path.dirname(BINARY), "gnome-shell", form, HORALUNE), folder)


class GnomeSession:
    """GNOME's Wayland session (the shell headless, XWayland for X11 programs), or with `x11` its X11
    session: the shell as the window manager of an X server of its own, with software GL."""

    def __init__(self, appindicator=True, top_bar_button=False, x11=False):
        self.x11 = x11
        self.user = ensure_user()
        self.root = tempfile.mkdtemp(prefix="horalune-gnome-")
        os.chmod(self.root, 0o755)
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "runtime")
        extensions = os.path.join(self.home, ".local", "share", "gnome-shell", "extensions")
        os.makedirs(extensions)
        install_test_extension(os.path.join(extensions, TESTS))
        install_horalune_extension(os.path.join(extensions, HORALUNE))
        os.makedirs(self.runtime, mode=0o700)
        self.dconf = os.path.join(self.home, ".config", "dconf")
        os.makedirs(self.dconf)
        # The plain user may not reach the build folder: it runs a copy.
        self.binary = copy_program(self.root)
        for base, folders, files in os.walk(self.root):
            for name in [base] + [os.path.join(base, entry) for entry in folders + files]:
                os.chown(name, self.user.pw_uid, self.user.pw_gid)
        self.address_file = os.path.join(self.runtime, "session-bus")
        enabled = [TESTS] + ([APPINDICATOR] if appindicator else []) + ([HORALUNE] if top_bar_button else [])
        self.display_file = os.path.join(self.runtime, "x11-display")
        x_server = f"""
            Xvfb -displayfd 3 -screen 0 1280x800x24 +extension GLX -nolisten tcp -noreset 3> {self.display_file} \
                > /dev/null 2>&1 &
            while [ ! -s {self.display_file} ]; do sleep 0.05; done
            export DISPLAY=:$(cat {self.display_file}) LIBGL_ALWAYS_SOFTWARE=1
        """ if x11 else ""
        shell = "gnome-shell --x11 --replace" if x11 else "gnome-shell --headless --wayland --virtual-monitor 1280x800"
        script = f"""{x_server}
            dbus-daemon --config-file=/usr/share/dbus-1/session.conf --address=unix:path=$XDG_RUNTIME_DIR/system-bus \
                --fork --nopidfile
            export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/system-bus
            exec dbus-run-session -- sh -c '
                gsettings set org.gnome.shell enabled-extensions "$ENABLED_EXTENSIONS"
                gsettings set org.gnome.shell disable-user-extensions false
                echo "$DBUS_SESSION_BUS_ADDRESS" > {self.address_file}.new && mv {self.address_file}.new {self.address_file}
                exec {shell}' > {self.root}/shell.log 2>&1
        """
        env = {"PATH": "/usr/bin:/bin", "HOME": self.home, "XDG_RUNTIME_DIR": self.runtime,
               "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
               "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"), "LANG": "C.UTF-8",
               # as gnome-session sets it for the session's programs
               "XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_TYPE": "x11" if x11 else "wayland"}
        extensions_env = {"ENABLED_EXTENSIONS": "[" + ", ".join(f"'{uuid}'" for uuid in enabled) + "]"}
        self.shell = subprocess.Popen(["runuser", "-u", self.user.pw_name, "--", "env", "-i",
                                       *[f"{k}={v}" for k, v in dict(env, **extensions_env).items()], "sh", "-c",
                                       script],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.env = env
        try:
            self._connect()
        except BaseException:
            # A session that did not come up ends all it started (no test class would close it) and says
            # what the shell said.
            print(self.log_tail(), file=sys.stderr)
            self.close()
            raise

    def _connect(self):
        """Waits for the shell to come up and learns its bus and displays."""
        self.bus = wait_until(self._bus, timeout=20, message="the session bus")
        self.env = dict(self.env, DBUS_SESSION_BUS_ADDRESS=self.bus)
        if not self.x11:
            self.env.update(WAYLAND_DISPLAY="wayland-0")
        wait_until(lambda: self.call("Windows", check=False) is not None, timeout=30, message="the shell's test extension")
        if self.x11:
            with open(self.display_file) as number:
                self.env.update(DISPLAY=":" + number.read().strip())
            self.run(["dbus-update-activation-environment", "DISPLAY"])
            return
        # XWayland's display and the key to it, as the shell announces them.
        display = wait_until(self._x11_display, message="the shell's X11 display")
        auth = wait_until(lambda: next(iter(glob.glob(os.path.join(self.runtime, ".mutter-Xwaylandauth.*"))), None),
                          message="XWayland's authority file")
        self.env.update(DISPLAY=display, XAUTHORITY=auth)
        self.run(["dbus-update-activation-environment", "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"])

    def _x11_display(self):
        with open(os.path.join(self.root, "shell.log"), errors="replace") as log:
            match = re.search(r"Using public X11 display (:\d+)", log.read())
        return match.group(1) if match else None

    def _bus(self):
        try:
            with open(self.address_file) as address:
                return address.read().strip() or None
        except FileNotFoundError:
            return None

    def run(self, command, check=True, **extra):
        env = dict(self.env, **extra)
        return subprocess.run(["runuser", "-u", self.user.pw_name, "--", "env", "-i",
                               *[f"{k}={v}" for k, v in env.items()], *command],
                              capture_output=True, text=True, check=check, timeout=30)

    def start(self, command, **extra):
        """A program in the session, in a process group of its own (see stop)."""
        env = dict(self.env, **extra)
        return subprocess.Popen(["runuser", "-u", self.user.pw_name, "--", "env", "-i",
                                 *[f"{k}={v}" for k, v in env.items()], *command],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)

    @staticmethod
    def stop(process, sig=signal.SIGTERM):
        """Ends a started program with its whole group (runuser and what it runs)."""
        try:
            os.killpg(process.pid, sig)
            process.wait(10)
        except ProcessLookupError:
            pass
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait(10)

    def program_pids(self):
        """The processes running this session's copy of the program, whoever started them."""
        program = os.path.realpath(os.path.join(os.path.dirname(self.binary), "libexec", "horalune", "horalune"))
        pids = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                if os.readlink(f"/proc/{pid}/exe") == program:
                    pids.append(int(pid))
            except OSError:
                continue
        return pids

    def call(self, method, *arguments, check=True):
        """A method of the test extension; its answer as gdbus prints it, or None."""
        result = self.run(["gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                           "/org/horalune/TestShell", "--method", f"org.horalune.TestShell.{method}",
                           *[str(argument) for argument in arguments]], check=False)
        if result.returncode != 0:
            if check:
                # A shell that is gone says why in its log.
                ended = "" if self.shell.poll() is None else f"; the shell ended: {self.log_tail()}"
                raise AssertionError(f"{method} failed: {result.stderr}{ended}")
            return None
        return result.stdout.strip()

    def log_tail(self, lines=30):
        with open(os.path.join(self.root, "shell.log"), errors="replace") as log:
            return "".join(log.readlines()[-lines:])

    def windows(self):
        """The shell's windows, bottom to top."""
        answer = self.call("Windows")
        return json.loads(answer[2:-3].encode().decode("unicode_escape")) if answer else []

    def window(self, title):
        return next((window for window in reversed(self.windows()) if window["title"] == title), None)

    def item_rect(self, part):
        answer = self.call("ItemRect", part)
        numbers = [int(n) for n in answer.strip("(),@ai[] ").replace(",", " ").split()] if answer else []
        return tuple(numbers) if len(numbers) == 4 else None

    def menu_labels(self, item="StatusNotifierItem"):
        """The labels of the top bar item's open menu (a separator reads "")."""
        answer = json.loads(self.call("MenuLabels")[2:-3].encode().decode("unicode_escape"))
        return next((labels for name, labels in answer if item in name), None)

    def menu_item_rect(self, label):
        answer = self.call("MenuItemRect", label)
        numbers = [int(n) for n in answer.strip("(),@ai[] ").replace(",", " ").split()] if answer else []
        return tuple(numbers) if len(numbers) == 4 else None

    def profile(self):
        """A private HOME with XDG folders for the program, the user's own."""
        root = tempfile.mkdtemp(prefix="profile-", dir=self.root)
        for folder in ("home", "config", "data", "runtime"):
            os.makedirs(os.path.join(root, folder), mode=0o700)
        for base, folders, _ in os.walk(root):
            os.chown(base, self.user.pw_uid, self.user.pw_gid)
        # The desktop's settings (dconf) are the session's, as for every program of a real session.
        os.symlink(self.dconf, os.path.join(root, "config", "dconf"))
        return root

    def diagnostics(self, profile):
        try:
            with open(os.path.join(profile, "data", "Horalune", "startup-diagnostics.jsonl")) as log:
                return [json.loads(line) for line in log if line.strip()]
        except FileNotFoundError:
            return []

    def start_program(self, profile, **extra):
        return self.start([self.binary], HOME=f"{profile}/home", XDG_CONFIG_HOME=f"{profile}/config",
                          XDG_DATA_HOME=f"{profile}/data", TZ="Asia/Tokyo", LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8",
                          QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **extra)

    def accessible_rect(self, name):
        """The screen rectangle of the program's showing control of this accessible name, read through
        AT-SPI on the session's own accessibility bus, or None."""
        found = self.run(["python3", "-c", ACCESSIBLE_RECT, name], check=False).stdout.strip()
        return json.loads(found) if found else None

    def showing_names(self):
        found = self.run(["python3", "-c", SHOWING_NAMES], check=False).stdout.strip()
        return json.loads(found) if found else []

    def panel_shown(self):
        panel = self.window("Horalune Panel")
        return bool(panel and panel["shown"])

    def click(self, x, y, button=1, count=1):
        self.call("Click", x, y, button, count)

    def click_program_window(self, x, y):
        """A click into one of the program's windows (X11 ones), through the X server's test extension:
        GNOME 50 takes the suite's virtual pointer for its own surfaces but passes it on to no XWayland
        window."""
        self.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])

    def _end_session_processes(self):
        """Ends what is left of this session (bus daemons, dconf, programs): every process started here
        carries its XDG_RUNTIME_DIR, which no other session shares."""
        kill_processes_with(f"XDG_RUNTIME_DIR={self.runtime}")

    def close(self):
        os.killpg(self.shell.pid, signal.SIGTERM)
        try:
            self.shell.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(self.shell.pid, signal.SIGKILL)
        self._end_session_processes()
        if not os.environ.get("HORALUNE_KEEP_GNOME"):
            shutil.rmtree(self.root, ignore_errors=True)
