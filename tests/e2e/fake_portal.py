"""The desktop portal's global shortcuts for the tests: owns org.freedesktop.portal.Desktop and speaks
org.freedesktop.portal.GlobalShortcuts with its Request and Session objects, introspection included, from
the interface files xdg-desktop-portal installs. Prints "ready", then each call as one JSON line; reads
"press" and "release" lines, which it sends as Activated and Deactivated for the last bound shortcut. With
--decline, the user declines every binding."""

import json
import sys

from gi.repository import Gio, GLib

INTERFACES = "/usr/share/dbus-1/interfaces/"
PORTAL = "/org/freedesktop/portal/desktop"


def interface(name):
    with open(f"{INTERFACES}{name}.xml") as xml:
        return Gio.DBusNodeInfo.new_for_xml(xml.read()).lookup_interface(name)


SHORTCUTS = interface("org.freedesktop.portal.GlobalShortcuts")
REQUEST = interface("org.freedesktop.portal.Request")
SESSION = interface("org.freedesktop.portal.Session")

decline = "--decline" in sys.argv
connection = None
bound = None  # (sender, session path, shortcut id)


def report(method, *arguments):
    print(json.dumps({"method": method, "arguments": arguments}), flush=True)


def object_element(sender):
    return sender[1:].replace(".", "_")


def respond(sender, token, response, results):
    """The request object of the call, and its Response once the call has returned."""
    path = f"{PORTAL}/request/{object_element(sender)}/{token}"
    registration = connection.register_object(path, REQUEST, lambda *call: call[-1].return_value(None), None, None)

    def send():
        connection.emit_signal(sender, path, REQUEST.name, "Response", GLib.Variant("(ua{sv})", (response, results)))
        connection.unregister_object(registration)
        return GLib.SOURCE_REMOVE
    GLib.idle_add(send)
    return path


def session_call(conn, sender, path, interface_name, method, parameters, invocation):
    report(f"Session.{method}", path)
    global bound
    if bound and bound[1] == path:
        bound = None
    invocation.return_value(None)


def portal_call(conn, sender, path, interface_name, method, parameters, invocation):
    arguments = parameters.unpack()
    report(method, *arguments)
    global bound
    options = arguments[-1]
    if method == "CreateSession":
        session = f"{PORTAL}/session/{object_element(sender)}/{options['session_handle_token']}"
        connection.register_object(session, SESSION, session_call, None, None)
        handle = respond(sender, options["handle_token"], 0,
                         {"session_handle": GLib.Variant("o", session)})
    elif method == "BindShortcuts":
        session, shortcuts, _, _ = arguments
        if decline:
            handle = respond(sender, options["handle_token"], 1, {})
        else:
            given = [(shortcut_id, {"description": GLib.Variant("s", properties["description"]),
                                    "trigger_description": GLib.Variant("s", properties.get("preferred_trigger", ""))})
                     for shortcut_id, properties in shortcuts]
            bound = (sender, session, given[0][0]) if given else None
            handle = respond(sender, options["handle_token"], 0, {"shortcuts": GLib.Variant("a(sa{sv})", given)})
    else:
        handle = respond(sender, options["handle_token"], 0, {"shortcuts": GLib.Variant("a(sa{sv})", [])})
    invocation.return_value(GLib.Variant("(o)", (handle,)))


def portal_property(conn, sender, path, interface_name, name):
    return GLib.Variant("u", 1) if name == "version" else None


def command(channel, condition):
    line = channel.readline()
    if not line:
        loop.quit()
        return GLib.SOURCE_REMOVE
    if bound:
        sender, session, shortcut_id = bound
        signal = {"press": "Activated", "release": "Deactivated"}[line.strip()]
        connection.emit_signal(sender, PORTAL, SHORTCUTS.name, signal,
                               GLib.Variant("(osta{sv})", (session, shortcut_id, 0, {})))
    report("sent", line.strip(), bool(bound))
    return GLib.SOURCE_CONTINUE


def acquired(conn, name):
    print("ready", flush=True)


connection = Gio.bus_get_sync(Gio.BusType.SESSION)
connection.register_object(PORTAL, SHORTCUTS, portal_call, portal_property, None)
Gio.bus_own_name_on_connection(connection, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                               acquired, None)
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP, command)
loop = GLib.MainLoop()
loop.run()
