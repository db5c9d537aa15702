"""A file manager on the session bus for the tests: it owns org.freedesktop.FileManager1, speaks that
interface (introspection included, through GDBus) and prints each call as one JSON line."""

import json
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowFolders">
      <arg type="as" name="URIs" direction="in"/>
      <arg type="s" name="StartupId" direction="in"/>
    </method>
    <method name="ShowItems">
      <arg type="as" name="URIs" direction="in"/>
      <arg type="s" name="StartupId" direction="in"/>
    </method>
    <method name="ShowItemProperties">
      <arg type="as" name="URIs" direction="in"/>
      <arg type="s" name="StartupId" direction="in"/>
    </method>
  </interface>
</node>
"""


def called(connection, sender, path, interface, method, parameters, invocation):
    uris, startup_id = parameters.unpack()
    print(json.dumps({"method": method, "uris": uris, "startupId": startup_id}), flush=True)
    invocation.return_value(None)


def bus_acquired(connection, name):
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
    connection.register_object("/org/freedesktop/FileManager1", info, called, None, None)


def name_acquired(connection, name):
    print("ready", flush=True)


def name_lost(connection, name):
    sys.exit("the name org.freedesktop.FileManager1 is taken")


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.FileManager1", Gio.BusNameOwnerFlags.NONE,
                 bus_acquired, name_acquired, name_lost)
GLib.MainLoop().run()
