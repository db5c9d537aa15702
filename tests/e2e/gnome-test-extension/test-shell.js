/* Exports org.horalune.TestShell on the shell's own session bus connection (name org.gnome.Shell):
 * a virtual pointer and keyboard that the shell takes as real input, the windows it manages, and the
 * place of a tray item shown by the AppIndicator extension. For Horalune's end-to-end tests only.
 * The body of the extension in either of the shell's forms: the suite's gnome.py puts the imports of the
 * running shell's form before it (Clutter, Gio, GLib, Meta, Main) and its entry point after it. */

const INTERFACE = `
<node>
  <interface name="org.horalune.TestShell">
    <method name="Click">
      <arg type="i" name="x" direction="in"/><arg type="i" name="y" direction="in"/>
      <arg type="u" name="button" direction="in"/><arg type="u" name="count" direction="in"/>
    </method>
    <method name="Key"><arg type="u" name="keyval" direction="in"/></method>
    <method name="Keys"><arg type="au" name="keyvals" direction="in"/></method>
    <method name="Hold">
      <arg type="au" name="keyvals" direction="in"/><arg type="u" name="milliseconds" direction="in"/>
    </method>
    <method name="Windows"><arg type="s" name="json" direction="out"/></method>
    <method name="HideOverview"/>
    <method name="CloseMenus"/>
    <method name="FocusedItem"><arg type="s" name="accessibleName" direction="out"/></method>
    <method name="Restart"/>
    <method name="Lock"/>
    <method name="Unlock"/>
    <method name="MenuLabels"><arg type="s" name="json" direction="out"/></method>
    <method name="ItemRect">
      <arg type="s" name="part" direction="in"/><arg type="ai" name="rect" direction="out"/>
    </method>
    <method name="MenuItemRect">
      <arg type="s" name="label" direction="in"/><arg type="ai" name="rect" direction="out"/>
    </method>
  </interface>
</node>`;

function rectOf(actor) {
    const [x, y] = actor.get_transformed_position();
    const [width, height] = actor.get_transformed_size();
    return [Math.round(x), Math.round(y), Math.round(width), Math.round(height)];
}

class TestShell {
    constructor() {
        const seat = Clutter.get_default_backend().get_default_seat();
        this._pointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
        this._keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
    }

    // Events 20 ms apart, as a quick hand makes them (the shell counts a double click by their times),
    // the last one now: a time in the future becomes the shell's latest user time, and the shell then
    // refuses to move the focus before that time comes (GNOME 43 and 48 abort when a window that has the
    // focus goes meanwhile), which no real device does.
    Click(x, y, button, count) {
        let time = GLib.get_monotonic_time() - 2 * count * 20000;
        const next = () => (time += 20000);
        this._pointer.notify_absolute_motion(time, x, y);
        for (let i = 0; i < count; i++) {
            this._pointer.notify_button(next(), button, Clutter.ButtonState.PRESSED);
            this._pointer.notify_button(next(), button, Clutter.ButtonState.RELEASED);
        }
    }

    Key(keyval) {
        const now = GLib.get_monotonic_time();
        this._keyboard.notify_keyval(now, keyval, Clutter.KeyState.PRESSED);
        this._keyboard.notify_keyval(now, keyval, Clutter.KeyState.RELEASED);
    }

    // A combination: each key pressed in turn, then released in the reverse order.
    Keys(keyvals) {
        const now = GLib.get_monotonic_time();
        for (const keyval of keyvals)
            this._keyboard.notify_keyval(now, keyval, Clutter.KeyState.PRESSED);
        for (const keyval of [...keyvals].reverse())
            this._keyboard.notify_keyval(now, keyval, Clutter.KeyState.RELEASED);
    }

    // A combination held down: pressed now, released in the reverse order after that long (the shell
    // repeats the last key meanwhile, as it does for a real keyboard).
    Hold(keyvals, milliseconds) {
        for (const keyval of keyvals)
            this._keyboard.notify_keyval(GLib.get_monotonic_time(), keyval, Clutter.KeyState.PRESSED);
        GLib.timeout_add(GLib.PRIORITY_DEFAULT, milliseconds, () => {
            for (const keyval of [...keyvals].reverse())
                this._keyboard.notify_keyval(GLib.get_monotonic_time(), keyval, Clutter.KeyState.RELEASED);
            return GLib.SOURCE_REMOVE;
        });
    }

    HideOverview() {
        Main.overview.hide();
    }

    // What a test left open in the shell (a tray item's menu, the overview) closed before the next one:
    // an open menu holds the pointer and the keyboard.
    CloseMenus() {
        for (const item of Object.values(Main.panel.statusArea)) {
            if (item && item.menu && item.menu.isOpen)
                item.menu.close();
        }
        Main.overview.hide();
    }

    // The shell restarted in place, as Alt+F2 "r" does in the X11 session.
    Restart() {
        Meta.restart('Restarting…', global.context);
    }

    // The shell's mode while the screen is locked, as its screen shield sets it, and back: the shell
    // turns off the extensions that do not stay on in it (this one does). The headless shell has no
    // screen shield of its own.
    Lock() {
        Main.sessionMode.pushMode('unlock-dialog');
    }

    Unlock() {
        Main.sessionMode.popMode('unlock-dialog');
    }

    Windows() {
        // GNOME 48 keeps the window actors on the compositor.
        const actors = global.compositor?.get_window_actors?.() ?? global.get_window_actors();
        const windows = global.display.sort_windows_by_stacking(actors.map(actor => actor.meta_window));
        return JSON.stringify(windows.map(window => {
            const rect = window.get_frame_rect();
            return {
                title: window.get_title(), x: rect.x, y: rect.y, width: rect.width, height: rect.height,
                shown: window.showing_on_its_workspace() && !window.minimized, focused: window.has_focus(),
                skipTaskbar: window.is_skip_taskbar(), above: window.is_above(),
                wayland: window.get_client_type() === 0,
            };
        }));
    }

    // The rectangle of a shown entry of any top bar item's menu, by its label, or an empty list.
    MenuItemRect(label) {
        for (const item of Object.values(Main.panel.statusArea)) {
            if (!item || !item.menu || !item.menu.isOpen || !item.menu._getMenuItems)
                continue;
            for (const entry of item.menu._getMenuItems()) {
                if (entry.label && entry.label.text === label && entry.actor.visible)
                    return rectOf(entry.actor);
            }
        }
        return [];
    }

    // The labels of every open top bar menu, for a test's messages.
    MenuLabels() {
        const labels = [];
        for (const [name, item] of Object.entries(Main.panel.statusArea)) {
            if (item && item.menu && item.menu.isOpen && item.menu._getMenuItems)
                labels.push([name, item.menu._getMenuItems().map(entry => entry.label ? entry.label.text : '')]);
        }
        return JSON.stringify(labels);
    }

    // The accessible name of the top bar's item that has the keyboard focus (the shell's keyboard
    // navigation: Ctrl+Alt+Tab, then the arrows), or an empty text.
    FocusedItem() {
        const focus = global.stage.get_key_focus();
        for (const item of Object.values(Main.panel.statusArea)) {
            if (item && focus && (item === focus || item.contains(focus)))
                return item.accessible_name ?? '';
        }
        return '';
    }

    // The rectangle of the top bar's item whose status-area name holds `part`, or an empty list.
    ItemRect(part) {
        for (const [name, item] of Object.entries(Main.panel.statusArea)) {
            if (!name.includes(part) || !item || !item.visible)
                continue;
            return rectOf(item.container || item);
        }
        return [];
    }
}

class TestExtension {
    enable() {
        // The shell starts in the overview, as after a login; the tests start from the desktop.
        if (Main.layoutManager._startingUp)
            this._startup = Main.layoutManager.connect('startup-complete', () => Main.overview.hide());
        else
            Main.overview.hide();
        this._shell = new TestShell();
        this._exported = Gio.DBusExportedObject.wrapJSObject(INTERFACE, this._shell);
        this._exported.export(Gio.DBus.session, '/org/horalune/TestShell');
    }

    disable() {
        if (this._startup)
            Main.layoutManager.disconnect(this._startup);
        this._exported.unexport();
        this._exported = null;
        this._shell = null;
    }
}
