"""How soon the panel shows after a click on the tray icon, on a Wayland session at 150 %: as a
layer-shell surface and as an X11 window through XWayland. Each of ten clicks on waybar's icon is timed
until a small patch where the panel opens turns dark in grim's captures of that patch (a capture takes a
few milliseconds, which both figures carry alike). Prints the median and the range in milliseconds. A
benchmark, run by hand as root in a release built with LayerShellQt:

    HORALUNE_BINARY=build/horalune dbus-run-session -- python3 tests/e2e/bench_first_frame.py
"""

import os
import statistics
import subprocess
import time

from PIL import Image

from harness import wait_settled, wait_until
from wayland import SwaySession, WaylandProfile

SCALE = 1.5
CLICKS = 10
# waybar (GTK) takes a second click within its double-click time as a double click, which opens nothing.
APART = 0.5


def patch_is_dark(session, patch):
    """Whether the 4 × 4 patch at this point (logical pixels) is the panel's dark, captured by grim on the
    session's own socket."""
    x, y = patch
    path = os.path.join(session.root, "patch.png")
    display = next(name for name in os.listdir(session.runtime) if name.startswith("wayland-") and "." not in name)
    subprocess.run(["grim", "-g", f"{x},{y} 4x4", path], check=True,
                   env={"WAYLAND_DISPLAY": display, "XDG_RUNTIME_DIR": session.runtime})
    with Image.open(path) as image:
        return image.convert("L").getpixel((0, 0)) < 70


def measure(session, env):
    """The times from each click to the panel's first frame, in milliseconds."""
    profile = WaylandProfile(session)
    profile.start(after_bus_name="org.kde.StatusNotifierWatcher", env=env)
    wait_settled(session.panel_rect, timeout=20, message="the panel drawn and still")
    icon = (round(1280 / SCALE) - 12, SwaySession.BAR_HEIGHT // 2)
    session.click(*icon)
    wait_until(lambda: session.panel_rect() is None, message="the panel closed by the icon")
    time.sleep(APART)
    session.click(*icon)
    x, y, width, height = wait_settled(session.panel_rect, message="the panel at the icon")
    # Inside the panel, a little way in from its top left, where the first frame is already dark.
    patch = (x + 8, y + 8)
    times = []
    for _ in range(CLICKS):
        time.sleep(APART)
        session.click(*icon)
        wait_until(lambda: not patch_is_dark(session, patch), message="the panel closed")
        time.sleep(APART)
        start = time.monotonic()
        session.click(*icon)
        wait_until(lambda: patch_is_dark(session, patch), interval=0, message="the panel's first frame")
        times.append((time.monotonic() - start) * 1000)
    session.kill(session.binary)
    wait_until(lambda: session.panel_rect() is None, message="the program to end")
    return times


def main():
    session = SwaySession(xwayland=True, scale=SCALE)
    try:
        session.hold_pointer(round(1280 / SCALE), round(800 / SCALE))
        session.exec(f"waybar -c {session.root}/waybar.json")
        print(f"at {SCALE:.0%}      median  fastest  slowest (ms, {CLICKS} clicks)")
        for name, env in (("layer shell", ()), ("XWayland", ("QT_QPA_PLATFORM=xcb",))):
            times = measure(session, env)
            print(f"{name:12} {statistics.median(times):7.0f}  {min(times):7.0f}  {max(times):7.0f}")
    finally:
        session.close()


if __name__ == "__main__":
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    main()
