"""A Wayland session for the tests: headless sway (with XWayland) run by a plain user, since sway
refuses root. Programs start inside it through `swaymsg exec`, so they share its environment and its
private session bus; the tests read the windows from sway's tree and the program's files."""

import json
import os
import pwd
import shutil
import signal
import subprocess
import tempfile
import time

from harness import copy_program, wait_until

USER = "horalune-e2e"


def ensure_user():
    try:
        pwd.getpwnam(USER)
    except KeyError:
        subprocess.run(["useradd", "--create-home", "--shell", "/bin/sh", USER], check=True)
    return pwd.getpwnam(USER)


class SwaySession:
    def __init__(self):
        user = ensure_user()
        self.root = tempfile.mkdtemp(prefix="horalune-wayland-")
        os.chmod(self.root, 0o755)
        self.runtime = os.path.join(self.root, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        os.chown(self.runtime, user.pw_uid, user.pw_gid)
        # The plain user may not reach the build folder (a checkout under /root, say): it runs a copy.
        self.binary = copy_program(self.root)
        self.config = os.path.join(self.root, "sway.conf")
        with open(self.config, "w") as config:
            config.write("output HEADLESS-1 resolution 1280x800\nxwayland enable\n")
        with open(os.path.join(self.root, "waybar.json"), "w") as config:
            json.dump({"layer": "top", "position": "top", "height": 26, "modules-right": ["tray"],
                       "tray": {"icon-size": 18}}, config)
        env = {"PATH": "/usr/bin:/bin", "HOME": user.pw_dir, "XDG_RUNTIME_DIR": self.runtime,
               "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        self.sway = subprocess.Popen(["runuser", "-u", USER, "--", "env", "-i", *[f"{k}={v}" for k, v in env.items()],
                                      "dbus-run-session", "--", "sway", "-c", self.config],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.socket = wait_until(self._socket, timeout=20, message="sway's socket")
        wait_until(lambda: self.msg("-t", "get_outputs", check=False), message="sway answering")

    def _socket(self):
        names = [name for name in os.listdir(self.runtime) if name.startswith("sway-ipc.")]
        return os.path.join(self.runtime, names[0]) if names else None

    def msg(self, *arguments, check=True):
        result = subprocess.run(["swaymsg", "-s", self.socket, *arguments], capture_output=True, text=True)
        if check and result.returncode != 0:
            raise AssertionError(f"swaymsg {arguments} failed: {result.stdout} {result.stderr}")
        return result.stdout if result.returncode == 0 else ""

    def exec(self, command):
        self.msg("exec", command)

    def kill(self, argument):
        """Ends this session's processes that were started with `argument` (a path under the session's
        root), never another session's programs of the same user."""
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    if argument.encode() in cmdline.read().split(b"\0"):
                        os.kill(int(pid), signal.SIGTERM)
            except (OSError, ProcessLookupError):
                continue

    def windows(self):
        """The visible windows by title: {title: (x, y, width, height)}."""
        found = {}

        def walk(node):
            if node.get("name") and node.get("visible") and node.get("type") in ("con", "floating_con"):
                rect = node["rect"]
                found[node["name"]] = (rect["x"], rect["y"], rect["width"], rect["height"])
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(json.loads(self.msg("-t", "get_tree")))
        return found

    def key(self, *keys, into=None):
        """Keys for the focused XWayland window, through XWayland's own test extension (the program runs
        as an X11 client there; a Wayland virtual keyboard does not reach X11 clients). The XWayland of
        sway 1.12 may lose the first key a new client of that extension sends (always at the first, now
        and then later on a loaded machine): each call sends a Shift before its keys.
        into: the title of the X11 window the keys are for; they go once the X server has given it the
        focus (sway's focus reaches XWayland a moment after swaymsg returns)."""
        keys = ("shift",) + keys
        focus = f"search --sync --onlyvisible --name '{into}' windowfocus --sync " if into else ""
        self.exec(f"xdotool {focus}key --delay 100 {' '.join(keys)}")

    def close(self):
        self.msg("exit", check=False)
        try:
            self.sway.wait(10)
        except subprocess.TimeoutExpired:
            self.sway.kill()
        shutil.rmtree(self.root, ignore_errors=True)


class WaylandProfile:
    """A private HOME with XDG folders for the program, owned by the session's user."""

    def __init__(self, session):
        user = pwd.getpwnam(USER)
        self.root = os.path.join(session.root, f"profile-{time.monotonic_ns()}")
        self.data = os.path.join(self.root, "data")
        for folder in ("home", "config", "data", "runtime"):
            os.makedirs(os.path.join(self.root, folder), mode=0o700)
        for base, folders, _ in os.walk(self.root):
            os.chown(base, user.pw_uid, user.pw_gid)
        self.session = session

    def start(self, after_bus_name=None):
        """Starts the program in the session; with `after_bus_name`, once that name is on the session's
        bus (a tray that is still starting)."""
        env = " ".join([f"HOME={self.root}/home", f"XDG_CONFIG_HOME={self.root}/config",
                        f"XDG_DATA_HOME={self.root}/data", "TZ=Asia/Tokyo", "LANG=en_US.UTF-8",
                        "LC_ALL=en_US.UTF-8"])
        command = f"env {env} {self.session.binary}"
        if after_bus_name:
            # swaymsg takes ";" between its own commands: the pair goes to one shell.
            command = f"sh -c 'gdbus wait --session --timeout 20 {after_bus_name} && {command}'"
        self.session.exec(command)

    def diagnostics(self):
        try:
            with open(os.path.join(self.data, "Horalune", "startup-diagnostics.jsonl")) as log:
                return [json.loads(line) for line in log if line.strip()]
        except FileNotFoundError:
            return []
