"""A desktop's own session programs on the suite's bus and X server, in folders of their own. The
desktop keeps its settings in dconf, whose database a reader finds under its XDG_CONFIG_HOME, and the
commands it runs find the program through XDG_RUNTIME_DIR: the program shares both folders with the
session, as in a login session. One session per suite's bus: dconf's service, once started, keeps the
folders it started with."""

import os
import re
import shutil
import subprocess
import tempfile


class DesktopSession:
    def __init__(self, desktop, current_desktop, **env):
        self.desktop = desktop
        self.current_desktop = current_desktop
        self.root = tempfile.mkdtemp(prefix="horalune-session-")
        self.config = os.path.join(self.root, "config")
        self.runtime = os.path.join(self.root, "runtime")
        for folder in (self.config, self.runtime):
            os.makedirs(folder, mode=0o700)
        self.env = desktop.env(HOME=self.root, XDG_CONFIG_HOME=self.config, XDG_RUNTIME_DIR=self.runtime,
                               XDG_CURRENT_DESKTOP=current_desktop, **env)
        # The accessibility bus is started first, in the suite's own folders: started for the session, its
        # socket would lie in the session's runtime folder, gone with it while later tests still read the
        # program.
        subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                        "--method", "org.a11y.Bus.GetAddress"], capture_output=True, check=True)
        # dconf's service and the desktop's helpers start on the suite's bus, in the session's folders
        # (dconf tells its readers of a change through a file in the runtime folder).
        subprocess.run(["dbus-update-activation-environment", f"HOME={self.root}", f"XDG_CONFIG_HOME={self.config}",
                        f"XDG_RUNTIME_DIR={self.runtime}", f"DISPLAY={desktop.display}"], check=True)
        self.processes = []

    def run(self, command):
        self.processes.append(subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))

    def run_autostart(self, name):
        """A session program as the session manager starts it: by its autostart entry's command."""
        with open(f"/etc/xdg/autostart/{name}.desktop") as entry:
            self.run(re.search(r"^Exec=(.*)$", entry.read(), re.M).group(1).split())

    def gsettings(self, *arguments):
        return subprocess.run(["gsettings", *arguments], env=self.env, capture_output=True, text=True,
                              check=True).stdout.strip()

    def share_with(self, profile):
        """The program's settings beside the desktop's, its runtime folder the session's."""
        profile.config = self.config
        profile.runtime = self.runtime

    def close(self):
        for process in self.processes:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                # A daemon that does not end on the signal within its time (one busy on a loaded machine).
                process.kill()
                process.wait()
        config = os.environ.get("XDG_CONFIG_HOME", os.path.join(os.environ["HOME"], ".config"))
        subprocess.run(["dbus-update-activation-environment", f"HOME={os.environ['HOME']}",
                        f"XDG_CONFIG_HOME={config}", f"XDG_RUNTIME_DIR={os.environ['XDG_RUNTIME_DIR']}"], check=True)
        shutil.rmtree(self.root, ignore_errors=True)
