"""One program per session, and its command line: a second start hands over to the running program."""

import glob
import os
import shutil
import socket
import subprocess
import time
import unittest

from harness import BINARY, App, ProgramTest, wait_until

TOKYO = ("Tokyo", "Asia/Tokyo", "JP")
LIMA = ("Lima", "America/Lima", "PE")
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")


class OneInstance(ProgramTest):
    # Without a session bus the program falls back to a lock file and a local socket.
    bus = {}

    def env(self):
        return self.desktop.env(**self.profile.env(), **self.bus)

    def run_command(self, *arguments):
        return subprocess.run([BINARY, *arguments], env=self.env(), capture_output=True, text=True, timeout=20)

    def running(self):
        return self.profile.processes()

    def test_two_starts_at_once_leave_one_program_and_the_list(self):
        self.profile.store_zones([TOKYO, LIMA])
        for attempt in range(20):
            pair = [subprocess.Popen([BINARY], env=self.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    for _ in range(2)]
            # One of them hands over and ends at once; the other keeps running.
            wait_until(lambda: sum(process.poll() is not None for process in pair) == 1, timeout=10,
                       message=f"one of the two to end (attempt {attempt})")
            time.sleep(0.2)
            self.assertEqual(sum(process.poll() is None for process in pair), 1, f"attempt {attempt}")
            self.assertEqual([process.returncode for process in pair if process.poll() is not None], [0])
            for process in pair:
                if process.poll() is None:
                    process.terminate()
                    process.wait(5)
            self.assertEqual([zone["cityName"] for zone in self.profile.stored_zones()], ["Tokyo", "Lima"])

    def test_starts_with_and_without_a_session_bus_leave_one_program(self):
        # A terminal without the session's bus beside the desktop's own start, in either order and at once.
        self.profile.store_zones([TOKYO, LIMA])
        with_bus = self.desktop.env(**self.profile.env())
        without_bus = dict(with_bus, DBUS_SESSION_BUS_ADDRESS="disabled:")
        for attempt, order in enumerate([(with_bus, without_bus), (without_bus, with_bus)] * 3):
            pair = [subprocess.Popen([BINARY], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    for env in order]
            wait_until(lambda: sum(process.poll() is not None for process in pair) == 1, timeout=10,
                       message=f"one of the two to end (attempt {attempt})")
            self.assertEqual([process.returncode for process in pair if process.poll() is not None], [0])
            self.assertEqual(len(self.running()), 1)
            for process in pair:
                if process.poll() is None:
                    process.terminate()
                    process.wait(5)

    def test_hide_beside_a_plain_start_leaves_the_program_running(self):
        for attempt in range(10):
            plain = subprocess.Popen([BINARY], env=self.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            hide = subprocess.Popen([BINARY, "--hide"], env=self.env(), stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            self.assertEqual(hide.wait(10), 0, f"attempt {attempt}")
            time.sleep(0.5)
            self.assertIsNone(plain.poll(), f"the plain start ended (attempt {attempt})")
            self.assertEqual(self.running(), [plain.pid])
            plain.terminate()
            plain.wait(5)

    def test_a_second_start_shows_the_running_panel(self):
        app = self.start()
        app.wait_focused()
        self.desktop.key("Escape")
        app.wait_panel(visible=False)
        self.assertEqual(self.run_command().returncode, 0)
        app.wait_panel(visible=True)
        # Left open when it is open already.
        self.assertEqual(self.run_command("--show").returncode, 0)
        app.wait_panel(visible=True)
        self.assertEqual(len(self.running()), 1)

    def test_toggle_and_hide_from_a_shell(self):
        app = self.start()
        self.run_command("--toggle")
        app.wait_panel(visible=False)
        self.run_command("--toggle")
        app.wait_panel(visible=True)
        self.run_command("--hide")
        app.wait_panel(visible=False)

    def test_a_burst_of_toggles_is_answered_every_one(self):
        """A script or a storm of key repeats: every command is handed over, none starts a second program."""
        app = self.start()
        app.wait_panel(visible=True)
        for burst in range(3):
            commands = [subprocess.Popen([BINARY, "--toggle"], env=self.env(), stdout=subprocess.DEVNULL,
                                         stderr=subprocess.PIPE, text=True) for _ in range(200)]
            for command in commands:
                command.wait(60)
            failed = [command.stderr.read().strip() for command in commands if command.returncode != 0]
            for command in commands:
                command.stderr.close()
            self.assertEqual(failed, [], f"burst {burst}")
            self.assertEqual(len(self.running()), 1, f"burst {burst}")
        # Six hundred toggles leave the panel as it was; one more closes it.
        app.wait_panel(visible=True)
        self.assertEqual(self.run_command("--toggle").returncode, 0)
        app.wait_panel(visible=False)

    def test_commands_get_through_again_after_the_program_ran_out_of_descriptors(self):
        """Connections held open until the program has no file descriptor left: it drops the silent ones,
        listens again, and the next command is answered."""
        app = self.start()
        app.wait_panel(visible=True)
        # prlimit is util-linux's, on every Debian system: the limit of the running program, hard too.
        subprocess.run(["prlimit", f"--pid={app.process.pid}", "--nofile=256:256"], check=True)
        socket_path = glob.glob(os.path.join(self.profile.runtime, "horalune*.socket"))[0]
        held = []
        try:
            for _ in range(400):
                client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                client.setblocking(False)
                try:
                    client.connect(socket_path)
                except (BlockingIOError, ConnectionRefusedError, FileNotFoundError):
                    pass
                held.append(client)
            # Silent connections are dropped within a second or so, and those it could not take go with
            # the server that closed.
            wait_until(lambda: all(self.dropped(client) for client in held), timeout=10,
                       message="the program to drop the silent connections")
        finally:
            for client in held:
                client.close()
        result = self.run_command("--toggle")
        self.assertEqual(result.returncode, 0, result.stderr)
        app.wait_panel(visible=False)

    @staticmethod
    def dropped(client):
        """Whether the other end closed the connection (or it never was one)."""
        try:
            return client.recv(1, socket.MSG_PEEK | socket.MSG_DONTWAIT) == b""
        except BlockingIOError:
            return False
        except OSError:
            return True

    def test_the_desktop_convention_for_one_instance(self):
        if "DBUS_SESSION_BUS_ADDRESS" in self.bus:
            self.skipTest("speaks on the session bus")
        app = self.start()
        for action, visible in (("toggle", False), ("toggle", True), ("hide", False), ("show", True)):
            answer = subprocess.run(["gapplication", "action", "app.horalune.Horalune", action], env=self.env(),
                                    capture_output=True, text=True, timeout=20)
            self.assertEqual(answer.returncode, 0, answer.stderr)
            app.wait_panel(visible=visible)
        self.desktop.key("Escape")
        app.wait_panel(visible=False)
        # The desktop's launcher path: the entry is D-Bus activatable, so the running program is activated.
        entries = os.path.join(self.profile.root, "share")
        os.makedirs(os.path.join(entries, "applications"))
        shutil.copy(os.path.join(DATA, "app.horalune.Horalune.desktop"), os.path.join(entries, "applications"))
        subprocess.run(["gapplication", "launch", "app.horalune.Horalune"], env=dict(self.env(), XDG_DATA_DIRS=entries),
                       check=True, capture_output=True, timeout=20)
        app.wait_panel(visible=True)
        self.assertEqual(len(self.running()), 1)

    def test_show_starts_a_stopped_program(self):
        # --hide has nothing to close and starts nothing.
        self.assertEqual(self.run_command("--hide").returncode, 0)
        self.assertEqual(self.running(), [])
        app = App(self.desktop, self.profile, bus=self.bus.get("DBUS_SESSION_BUS_ADDRESS"), arguments=["--show"])
        self.apps.append(app)
        app.wait_panel(visible=True)

    def test_help_and_version_need_no_display(self):
        env = {key: value for key, value in self.env().items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        for argument, expected in (("--help", "--toggle"), ("--version", "Horalune 1.0.25")):
            answer = subprocess.run([BINARY, argument], env=env, capture_output=True, text=True, timeout=20)
            self.assertEqual(answer.returncode, 0, answer.stderr)
            self.assertIn(expected, answer.stdout)

    def test_help_version_and_unknown_options(self):
        self.assertIn("--toggle", self.run_command("--help").stdout)
        self.assertEqual(self.run_command("--version").stdout.strip(), "Horalune 1.0.25")
        wrong = self.run_command("--frobnicate")
        self.assertNotEqual(wrong.returncode, 0)
        self.assertIn("Unknown option 'frobnicate'", wrong.stderr)
        self.assertEqual(self.running(), [])


class OneInstanceWithoutSessionBus(OneInstance):
    bus = {"DBUS_SESSION_BUS_ADDRESS": "disabled:"}

    def start(self, tz="Asia/Tokyo"):
        app = App(self.desktop, self.profile, tz, bus=self.bus["DBUS_SESSION_BUS_ADDRESS"])
        self.apps.append(app)
        return app


if __name__ == "__main__":
    unittest.main()
