"""How sharp the panel is on a Wayland session at 100 %, 150 % and 200 %: as a layer-shell surface drawn
at the output's scale, and as an X11 window through XWayland, which sway scales up. Prints the mean
absolute Laplacian of the panel's pixels in grim's screenshots (higher is sharper; comparable within one
scale). A benchmark, run by hand as root in a release built with LayerShellQt:

    HORALUNE_BINARY=build/horalune dbus-run-session -- python3 tests/e2e/bench_sharpness.py
"""

import os

from PIL import ImageFilter, ImageStat

from harness import wait_settled, wait_until
from wayland import SwaySession, WaylandProfile

LAPLACIAN = ImageFilter.Kernel((3, 3), [0, 1, 0, 1, -4, 1, 0, 1, 0], scale=1, offset=128)


def sharpness(image, rect, scale):
    """The mean absolute Laplacian inside rect (logical pixels), a pixel in from its edges."""
    x, y, width, height = (round(value * scale) for value in rect)
    panel = image.convert("L").crop((x + 1, y + 1, x + width - 1, y + height - 1))
    edges = panel.filter(LAPLACIAN).point(lambda value: abs(value - 128))
    return ImageStat.Stat(edges).mean[0]


def measure(session, env):
    profile = WaylandProfile(session)
    profile.start(after_bus_name="org.kde.StatusNotifierWatcher", env=env)
    rect = wait_settled(session.panel_rect, timeout=20, message="the panel drawn and still")
    image = session.screenshot()
    session.kill(session.binary)
    wait_until(lambda: session.panel_rect() is None, message="the program to end")
    return sharpness(image, rect, session.scale)


def main():
    print("scale  layer shell  XWayland  XWayland / layer shell")
    for scale in (1.0, 1.5, 2.0):
        session = SwaySession(xwayland=True, scale=scale)
        try:
            session.exec(f"waybar -c {session.root}/waybar.json")
            native = measure(session, ())
            xwayland = measure(session, ("QT_QPA_PLATFORM=xcb",))
        finally:
            session.close()
        print(f"{scale:5.2f}  {native:11.2f}  {xwayland:8.2f}  {xwayland / native:22.2f}")


if __name__ == "__main__":
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    main()
