"""A Wayland session for the tests: headless sway (with XWayland) run by a plain user, since sway
refuses root. Programs start inside it through `swaymsg exec`, so they share its environment and its
private session bus; the tests read the windows from sway's tree and the program's files."""

import json
import os
import pwd
import re
import shutil
import signal
import struct
import subprocess
import tempfile
import time

from harness import copy_program, wait_until
from wayland_wire import WaylandWire

USER = "horalune-e2e"
BUTTON_LEFT = 0x110


class VirtualPointer(WaylandWire):
    """A pointer of wlroots' virtual-pointer protocol: while it is connected, the seat has a pointer (the
    headless session has none), and clients get its motion and buttons."""

    def __init__(self, path, width, height):
        """width, height: the output's, in logical pixels; motion is given within them."""
        super().__init__(path, "zwlr_virtual_pointer_manager_v1", 1)
        self.extent = (width, height)
        self.device = self.new_id()
        self.send(self.bound, 0, struct.pack("<II", 0, self.device))  # create_virtual_pointer, the default seat
        list(self.roundtrip())

    def move(self, x, y):
        self.send(self.device, 1, struct.pack("<IIIII", self._stamp(), int(x), int(y), *self.extent))  # motion_absolute
        self.send(self.device, 4, struct.pack("<I", self._stamp()))  # frame
        list(self.roundtrip())

    def click(self, x, y):
        self.move(x, y)
        for pressed in (1, 0):
            self.send(self.device, 2, struct.pack("<III", self._stamp(), BUTTON_LEFT, pressed))  # button
            self.send(self.device, 4, struct.pack("<I", self._stamp()))
        list(self.roundtrip())

    def drag(self, points):
        """The left button pressed at the first point, moved through the others and let go at the last."""
        self.move(*points[0])
        self.send(self.device, 2, struct.pack("<III", self._stamp(), BUTTON_LEFT, 1))
        self.send(self.device, 4, struct.pack("<I", self._stamp()))
        for point in points[1:]:
            self.move(*point)
        self.send(self.device, 2, struct.pack("<III", self._stamp(), BUTTON_LEFT, 0))
        self.send(self.device, 4, struct.pack("<I", self._stamp()))
        list(self.roundtrip())

    @staticmethod
    def _stamp():
        return int(time.monotonic() * 1000) & 0xFFFFFFFF


def ensure_user():
    try:
        pwd.getpwnam(USER)
    except KeyError:
        subprocess.run(["useradd", "--create-home", "--shell", "/bin/sh", USER], check=True)
    return pwd.getpwnam(USER)


def dark_rect(image, scale, bar_height):
    """See SwaySession.panel_rect."""
    from PIL import Image
    image = image.convert("L")
    top = round(bar_height * scale)
    dark = image.crop((0, top, image.width, image.height)).point(lambda value: 255 if value < 70 else 0)
    width, height = dark.size
    rows = [y for y, mean in enumerate(dark.resize((1, height), Image.BOX).getdata())
            if mean >= 255 * 200 * scale / width]
    if not rows:
        return None
    band = dark.crop((0, rows[0], width, rows[-1] + 1))
    columns = [x for x, mean in enumerate(band.resize((width, 1), Image.BOX).getdata()) if mean >= 128]
    box = (columns[0], rows[0] + top, columns[-1] + 1, rows[-1] + 1 + top)
    return tuple(round(value / scale) for value in (box[0], box[1], box[2] - box[0], box[3] - box[1]))


class SwaySession:
    BAR_HEIGHT = 26  # waybar's, at the top
    def __init__(self, xwayland=True, scale=1.0):
        """xwayland: whether sway runs XWayland (without it every program is a native Wayland client);
        scale: the output's."""
        self.scale = scale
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
            # A light grey background, as an image of the output's size: swaybg draws a colour alone as one
            # pixel stretched, which the software renderer fades to black at the edges at a fractional scale.
            background = os.path.join(self.root, "background.png")
            subprocess.run(["convert", "-size", "1280x800", "xc:#d8d8d8", background], check=True)
            config.write(f"output HEADLESS-1 resolution 1280x800 scale {scale} bg {background} stretch\n"
                         f"xwayland {'enable' if xwayland else 'disable'}\n")
        with open(os.path.join(self.root, "waybar.json"), "w") as config:
            json.dump({"layer": "top", "position": "top", "height": self.BAR_HEIGHT, "modules-right": ["tray"],
                       "tray": {"icon-size": 18}}, config)
        env = {"PATH": "/usr/bin:/bin", "HOME": user.pw_dir, "XDG_RUNTIME_DIR": self.runtime,
               "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        self.sway = subprocess.Popen(["runuser", "-u", USER, "--", "env", "-i", *[f"{k}={v}" for k, v in env.items()],
                                      "dbus-run-session", "--", "sway", "-c", self.config],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.socket = wait_until(self._socket, timeout=20, message="sway's socket")
        wait_until(lambda: self.msg("-t", "get_outputs", check=False), message="sway answering")
        # The light background drawn (swaybg starts a moment after sway; the output is dark until then),
        # before anything looks for the dark panel on it.
        wait_until(lambda: self.screenshot().convert("L").getpixel((640, 400)) > 200, timeout=20,
                   message="the background drawn")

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

    def windows(self, focused=False):
        """The visible windows by title: {title: (x, y, width, height)}; with `focused`, the one that has the
        keyboard alone, if a window has it."""
        found = {}

        def walk(node):
            if node.get("name") and node.get("visible") and node.get("type") in ("con", "floating_con") \
                    and (node.get("focused") or not focused):
                rect = node["rect"]
                found[node["name"]] = (rect["x"], rect["y"], rect["width"], rect["height"])
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(json.loads(self.msg("-t", "get_tree")))
        return found

    def hold_keyboard(self):
        """A keyboard for the seat (the headless session has none) that stays until the session ends: a
        Wayland client has the keyboard only while the seat has one, and each call of wtype brings its own
        that goes when it ends."""
        self.exec("wtype -s 86400000")
        wait_until(lambda: "keyboard" in self.msg("-t", "get_inputs"), message="the seat's keyboard")

    def type(self, *arguments):
        """Keys from a Wayland virtual keyboard, for the client that has the keyboard (wtype's arguments)."""
        self.exec("wtype -d 20 " + " ".join(arguments))

    def hold_pointer(self, width, height):
        """A pointer for the seat until the session ends (see VirtualPointer); width, height: the output's
        in logical pixels."""
        name = next(name for name in os.listdir(self.runtime) if name.startswith("wayland-") and "." not in name)
        self.pointer = VirtualPointer(os.path.join(self.runtime, name), width, height)
        self.pointer.move(0, 0)

    def click(self, x, y):
        """A left click at a point of the output in its logical pixels; then the pointer, which sway draws
        into its screenshots, goes back to the top left corner, where a top bar holds it."""
        self.pointer.click(x, y)
        self.pointer.move(0, 0)

    def screenshot(self):
        """The output as a PIL image of its pixels (grim, through the compositor's screencopy)."""
        from PIL import Image
        name = os.path.join(self.runtime, f"shot-{time.monotonic_ns()}")
        self.exec(f"sh -c 'grim {name}.part && mv {name}.part {name}.png'")
        wait_until(lambda: os.path.exists(f"{name}.png"), message="grim's screenshot")
        with Image.open(f"{name}.png") as image:
            image.load()
        os.remove(f"{name}.png")
        return image

    def panel_rect(self):
        """The program's panel on the output in its logical pixels, from a screenshot, or None: the rows
        below the bar with 200 dark pixels or more (another application's dark text has
        fewer), and the columns dark in most of those rows. The panel is dark, the session's background
        light grey and its bar mid-grey."""
        return dark_rect(self.screenshot(), self.scale, self.BAR_HEIGHT)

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
        if getattr(self, "pointer", None):
            self.pointer.close()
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

    def start(self, after_bus_name=None, env=()):
        """Starts the program in the session; with `after_bus_name`, once that name is on the session's
        bus (a tray that is still starting); env: more NAME=value settings."""
        env = " ".join([f"HOME={self.root}/home", f"XDG_CONFIG_HOME={self.root}/config",
                        f"XDG_DATA_HOME={self.root}/data", "TZ=Asia/Tokyo", "LANG=en_US.UTF-8",
                        "LC_ALL=en_US.UTF-8", *env])
        command = f"env {env} {self.session.binary}"
        if after_bus_name:
            # swaymsg takes ";" between its own commands: the pair goes to one shell.
            command = f"sh -c 'gdbus wait --session --timeout 20 {after_bus_name} && {command}'"
        self.session.exec(command)

    def stored_cities(self):
        try:
            with open(os.path.join(self.root, "config", "Horalune", "Horalune.conf")) as settings:
                return re.findall(r'\\"cityName\\":\\"([^"\\]+)', settings.read())
        except FileNotFoundError:
            return []

    def diagnostics(self):
        try:
            with open(os.path.join(self.data, "Horalune", "startup-diagnostics.jsonl")) as log:
                return [json.loads(line) for line in log if line.strip()]
        except FileNotFoundError:
            return []
