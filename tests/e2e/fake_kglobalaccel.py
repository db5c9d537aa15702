"""KDE's global shortcut service for the tests: owns org.kde.kglobalaccel, speaks its interfaces
(introspection included, through GDBus), prints each call as one JSON line and, with --refuse, gives
no key to any shortcut, as the service does for a combination another program owns."""

import json
import sys

from gi.repository import Gio, GLib

SERVICE = """
<node>
  <interface name="org.kde.KGlobalAccel">
    <method name="allComponents"><arg type="ao" direction="out"/></method>
    <method name="allMainComponents"><arg type="aas" direction="out"/></method>
    <method name="allActionsForComponent"><arg type="as" name="actionId" direction="in"/><arg type="aas" direction="out"/></method>
    <method name="action"><arg type="i" name="key" direction="in"/><arg type="as" direction="out"/></method>
    <method name="getComponent"><arg type="s" name="componentUnique" direction="in"/><arg type="o" direction="out"/></method>
    <method name="shortcut"><arg type="as" name="actionId" direction="in"/><arg type="ai" direction="out"/></method>
    <method name="defaultShortcut"><arg type="as" name="actionId" direction="in"/><arg type="ai" direction="out"/></method>
    <method name="setShortcut">
      <arg type="as" name="actionId" direction="in"/><arg type="ai" name="keys" direction="in"/>
      <arg type="u" name="flags" direction="in"/><arg type="ai" direction="out"/>
    </method>
    <method name="setForeignShortcut"><arg type="as" name="actionId" direction="in"/><arg type="ai" name="keys" direction="in"/></method>
    <method name="setInactive"><arg type="as" name="actionId" direction="in"/></method>
    <method name="doRegister"><arg type="as" name="actionId" direction="in"/></method>
    <method name="unRegister"><arg type="as" name="actionId" direction="in"/></method>
    <method name="activateGlobalShortcutContext">
      <arg type="s" name="component" direction="in"/><arg type="s" name="context" direction="in"/>
    </method>
    <method name="getGlobalShortcutsByKey"><arg type="i" name="key" direction="in"/><arg type="a(ssssssaiai)" direction="out"/></method>
    <method name="isGlobalShortcutAvailable">
      <arg type="i" name="key" direction="in"/><arg type="s" name="component" direction="in"/><arg type="b" direction="out"/>
    </method>
    <method name="unregister">
      <arg type="s" name="componentUnique" direction="in"/><arg type="s" name="shortcutUnique" direction="in"/>
      <arg type="b" direction="out"/>
    </method>
    <method name="blockGlobalShortcuts"><arg type="b" name="block" direction="in"/></method>
    <signal name="yourShortcutGotChanged"><arg type="as" name="actionId"/><arg type="ai" name="newKeys"/></signal>
  </interface>
</node>
"""

COMPONENT = """
<node>
  <interface name="org.kde.kglobalaccel.Component">
    <property name="friendlyName" type="s" access="read"/>
    <property name="uniqueName" type="s" access="read"/>
    <method name="cleanUp"><arg type="b" direction="out"/></method>
    <method name="isActive"><arg type="b" direction="out"/></method>
    <method name="shortcutNames"><arg type="s" name="context" direction="in"/><arg type="as" direction="out"/></method>
    <method name="invokeShortcut"><arg type="s" name="shortcutName" direction="in"/><arg type="s" name="context" direction="in"/></method>
    <signal name="globalShortcutPressed">
      <arg type="s" name="componentUnique"/><arg type="s" name="shortcutUnique"/><arg type="x" name="timestamp"/>
    </signal>
    <signal name="globalShortcutReleased">
      <arg type="s" name="componentUnique"/><arg type="s" name="shortcutUnique"/><arg type="x" name="timestamp"/>
    </signal>
  </interface>
</node>
"""

refuse = "--refuse" in sys.argv
shortcuts = {}
connection = None


def report(method, *arguments):
    print(json.dumps({"method": method, "arguments": arguments}), flush=True)


def service_call(conn, sender, path, interface, method, parameters, invocation):
    arguments = parameters.unpack()
    report(method, *arguments)
    if method == "setShortcut":
        action, keys, flags = arguments
        given = [] if refuse else list(keys)
        shortcuts[tuple(action[:2])] = given
        invocation.return_value(GLib.Variant("(ai)", (given,)))
    elif method in ("shortcut", "defaultShortcut"):
        invocation.return_value(GLib.Variant("(ai)", (shortcuts.get(tuple(arguments[0][:2]), []),)))
    elif method == "getComponent":
        invocation.return_value(GLib.Variant("(o)", ("/component/" + arguments[0],)))
    elif method == "unregister":
        invocation.return_value(GLib.Variant("(b)", (shortcuts.pop(tuple(arguments), None) is not None,)))
    elif method in ("isGlobalShortcutAvailable", ):
        invocation.return_value(GLib.Variant("(b)", (True,)))
    elif method in ("allComponents", ):
        invocation.return_value(GLib.Variant("(ao)", (["/component/" + c for c, _ in shortcuts],)))
    elif method in ("allMainComponents", "allActionsForComponent", "action", "getGlobalShortcutsByKey"):
        signature = {"allMainComponents": "(aas)", "allActionsForComponent": "(aas)", "action": "(as)",
                     "getGlobalShortcutsByKey": "(a(ssssssaiai))"}[method]
        invocation.return_value(GLib.Variant(signature, ([],)))
    else:
        invocation.return_value(None)


def component_call(conn, sender, path, interface, method, parameters, invocation):
    component = path.rsplit("/", 1)[1]
    if method == "invokeShortcut":
        name, context = parameters.unpack()
        if shortcuts.get((component, name)):
            # The tests' "held" context: what kglobalaccel5 sends for keys held for 2 s, a press for every
            # key repeat and one release.
            presses = 34 if context == "held" else 1
            for _ in range(presses):
                conn.emit_signal(None, path, "org.kde.kglobalaccel.Component", "globalShortcutPressed",
                                 GLib.Variant("(ssx)", (component, name, 0)))
            conn.emit_signal(None, path, "org.kde.kglobalaccel.Component", "globalShortcutReleased",
                             GLib.Variant("(ssx)", (component, name, 0)))
        invocation.return_value(None)
    elif method == "shortcutNames":
        invocation.return_value(GLib.Variant("(as)", ([n for c, n in shortcuts if c == component],)))
    else:
        invocation.return_value(GLib.Variant("(b)", (True,)))


def component_property(conn, sender, path, interface, name):
    return GLib.Variant("s", path.rsplit("/", 1)[1])


def bus_acquired(conn, name):
    conn.register_object("/kglobalaccel", Gio.DBusNodeInfo.new_for_xml(SERVICE).interfaces[0], service_call,
                         None, None)
    # The one component the tests use.
    conn.register_object("/component/horalune", Gio.DBusNodeInfo.new_for_xml(COMPONENT).interfaces[0],
                         component_call, component_property, None)


Gio.bus_own_name(Gio.BusType.SESSION, "org.kde.kglobalaccel", Gio.BusNameOwnerFlags.NONE, bus_acquired,
                 lambda conn, name: print("ready", flush=True), lambda conn, name: sys.exit("name taken"))
GLib.MainLoop().run()
