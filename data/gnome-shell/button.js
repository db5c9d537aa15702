/* Horalune's button on GNOME Shell's top bar. It draws the button, tells the program where the button is
 * and reports presses on the shell outside the panel, which no program sees; the program decides the
 * rest; where the program's panel is a Wayland window, which cannot place itself, the button places it. The
 * build puts the imports of the shell's form before this body (Clutter, Gio, GLib, GObject, Meta, St, Main,
 * PanelMenu) and its entry point after it, and the interface's description (the
 * program's app.horalune.Horalune.TopBar.xml) into INTERFACES. */

const PROGRAM_NAME = 'app.horalune.Horalune';
const PROGRAM_PATH = '/app/horalune/Horalune';
const TOP_BAR_PATH = '/app/horalune/Horalune/TopBar';
const TOP_BAR = 'app.horalune.Horalune.TopBar';
const BUTTON_NAME = 'app.horalune.Horalune.TopBarButton';
const BUTTON_PATH = '/app/horalune/Horalune/TopBarButton';
const BUTTON = 'app.horalune.Horalune.TopBarButton';
const PANEL_TITLE = 'Horalune Panel';
const INTERFACES = `@TOP_BAR_INTERFACES@`;

function rectOf(actor) {
    const [x, y] = actor.get_transformed_position();
    const [width, height] = actor.get_transformed_size();
    return [Math.round(x), Math.round(y), Math.round(width), Math.round(height)];
}

function contains([x, y, width, height], px, py) {
    return px >= x && px < x + width && py >= y && py < y + height;
}

// The program's methods, never starting it (a click on the button starts it through activation).
function callProgram(method, parameters, onReply) {
    Gio.DBus.session.call(PROGRAM_NAME, TOP_BAR_PATH, TOP_BAR, method, parameters, null,
        Gio.DBusCallFlags.NO_AUTO_START, 2000, null, (connection, result) => {
            try {
                const reply = connection.call_finish(result);
                if (onReply)
                    onReply(reply);
            } catch (error) {
                if (onReply)
                    onReply(null);
            }
        });
}

const HoraluneButton = GObject.registerClass(
class HoraluneButton extends PanelMenu.Button {
    _init(iconFile) {
        super._init(0.5, 'Horalune');
        // GNOME 50's buttons open their menu through a click gesture that takes the primary press before
        // the button's own events see it; here the press toggles the panel instead (vfunc_event).
        this._clickGesture?.set_enabled(false);
        this.accessible_name = 'Horalune';
        this.add_child(new St.Icon({
            gicon: Gio.icon_new_for_string(iconFile),
            style_class: 'system-status-icon',
        }));
        this._running = false;
        this._owner = null;
        this._pid = 0;
        this._panelShown = false;
        this._capture = 0;
        this._panelWait = null;
        this._watch = Gio.bus_watch_name_on_connection(Gio.DBus.session, PROGRAM_NAME,
            Gio.BusNameWatcherFlags.NONE, (connection, name, owner) => this._programAppeared(owner),
            () => this._programVanished());
        this._shownSignal = Gio.DBus.session.signal_subscribe(PROGRAM_NAME, TOP_BAR, 'PanelShownChanged',
            TOP_BAR_PATH, null, Gio.DBusSignalFlags.NONE,
            (connection, sender, path, iface, signal, parameters) => this._setPanelShown(parameters.deepUnpack()[0]));
    }

    place() {
        return [...rectOf(this), St.ThemeContext.get_for_stage(global.stage).scale_factor];
    }

    // A left click or a touch toggles the panel under the button, a right click opens the menu; from the
    // shell's keyboard navigation, Return or Space toggles and the menu key opens the menu.
    vfunc_event(event) {
        const type = event.type();
        if (type === Clutter.EventType.BUTTON_PRESS || type === Clutter.EventType.TOUCH_BEGIN) {
            if (type === Clutter.EventType.BUTTON_PRESS && event.get_button() === Clutter.BUTTON_SECONDARY)
                this._openMenu();
            else
                this._toggle();
            return Clutter.EVENT_STOP;
        }
        if (type === Clutter.EventType.KEY_PRESS) {
            const symbol = event.get_key_symbol();
            if (symbol === Clutter.KEY_Return || symbol === Clutter.KEY_KP_Enter || symbol === Clutter.KEY_space) {
                this._toggle();
                return Clutter.EVENT_STOP;
            }
            if (symbol === Clutter.KEY_Menu) {
                this._openMenu();
                return Clutter.EVENT_STOP;
            }
        }
        return Clutter.EVENT_PROPAGATE;
    }

    _toggle() {
        this.menu.close();
        if (this._running) {
            callProgram('Toggle', new GLib.Variant('(iiiid)', this.place()), null);
            return;
        }
        // Not running: the session bus starts it, and its panel opens under the button at its start.
        Gio.DBus.session.call(PROGRAM_NAME, PROGRAM_PATH, 'org.freedesktop.Application', 'Activate',
            new GLib.Variant('(a{sv})', [{}]), null, Gio.DBusCallFlags.NONE, 30000, null, () => {});
    }

    _openMenu() {
        if (!this._running)
            return;
        callProgram('MenuLabels', null, reply => {
            if (!reply)
                return;
            this.menu.removeAll();
            reply.deepUnpack()[0].forEach((label, index) => {
                this.menu.addAction(label,
                    () => callProgram('ActivateMenuEntry', new GLib.Variant('(u)', [index]), null));
            });
            this.menu.open();
        });
    }

    _programAppeared(owner) {
        this._running = true;
        this._owner = owner;
        this._askProcess(owner);
        Gio.DBus.session.call(PROGRAM_NAME, TOP_BAR_PATH, 'org.freedesktop.DBus.Properties', 'Get',
            new GLib.Variant('(ss)', [TOP_BAR, 'PanelShown']), null, Gio.DBusCallFlags.NO_AUTO_START, 2000, null,
            (connection, result) => {
                try {
                    this._setPanelShown(connection.call_finish(result).deepUnpack()[0].deepUnpack());
                } catch (error) {
                    this._setPanelShown(false);
                }
            });
    }

    _programVanished() {
        this._running = false;
        this._owner = null;
        this._pid = 0;
        this._stopWaitingForPanel();
        this._setPanelShown(false);
        this.menu.close();
    }

    // While the panel is shown, a press anywhere on the stage but on the panel and on this button (whose
    // own click closes it) is reported. Presses on other windows go to them, and the program sees those.
    _setPanelShown(shown) {
        this._panelShown = shown;
        if (shown && !this._capture) {
            this._capture = global.stage.connect('captured-event', (actor, event) => this._pressed(event));
        } else if (!shown && this._capture) {
            global.stage.disconnect(this._capture);
            this._capture = 0;
        }
    }

    _pressed(event) {
        const type = event.type();
        if (type !== Clutter.EventType.BUTTON_PRESS && type !== Clutter.EventType.TOUCH_BEGIN)
            return Clutter.EVENT_PROPAGATE;
        // On the button by the actor the press went to: its place on the screen may still be moving
        // (the shell's start animation scales the top bar).
        const actor = global.stage.get_event_actor?.(event) ?? event.get_source();
        if (actor && this.contains(actor))
            return Clutter.EVENT_PROPAGATE;
        const [x, y] = event.get_coords();
        const panel = global.get_window_actors().map(actor => actor.meta_window)
            .find(window => window.get_title() === PANEL_TITLE && window.showing_on_its_workspace());
        if (panel) {
            const frame = panel.get_frame_rect();
            if (contains([frame.x, frame.y, frame.width, frame.height], x, y))
                return Clutter.EVENT_PROPAGATE;
        }
        callProgram('PressedOutside', null, null);
        return Clutter.EVENT_PROPAGATE;
    }

    // The program's panel is about to show as a Wayland window of the caller's, the program: a window of its
    // application with the panel's title, and of its process once the bus has said which that is (asked as
    // the program appears). It goes under the button, above the other windows, out of the shell's window
    // lists (GNOME 49 and later), with the keyboard.
    placePanel(sender) {
        if (!this._owner || sender !== this._owner)
            return;
        this._stopWaitingForPanel();
        const isPanel = window => window.get_title() === PANEL_TITLE && window.get_wm_class() === PROGRAM_NAME &&
            window.get_client_type() === Meta.WindowClientType.WAYLAND && (!this._pid || window.get_pid() === this._pid);
        // One on the screen already (its actor mapped, the shell's own placing done) goes at once.
        const panel = global.display.list_all_windows().find(isPanel);
        if (panel && panel.get_compositor_private()?.is_mapped())
            this._putUnderButton(panel);
        else
            this._waitForPanel(isPanel);
    }

    _askProcess(owner) {
        this._pid = 0;
        Gio.DBus.session.call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
            'GetConnectionUnixProcessID', new GLib.Variant('(s)', [owner]), null, Gio.DBusCallFlags.NONE, 2000,
            null, (connection, result) => {
                try {
                    if (owner === this._owner)
                        this._pid = connection.call_finish(result).deepUnpack()[0];
                } catch (error) {
                    this._pid = 0;
                }
            });
    }

    // The panel's window, not yet made or not yet shown (its title may come after it is made): placed once
    // the shell has shown it, when the shell's own placing is done and before its first frame.
    _waitForPanel(isPanel) {
        const wait = { shown: new Map(), created: 0, timeout: 0 };
        this._panelWait = wait;
        const follow = window => {
            wait.shown.set(window, window.connect('shown', () => {
                if (!isPanel(window))
                    return;
                this._stopWaitingForPanel();
                this._putUnderButton(window);
            }));
        };
        global.display.list_all_windows().filter(window => window.get_client_type() === Meta.WindowClientType.WAYLAND)
            .forEach(follow);
        wait.created = global.display.connect('window-created', (display, window) => follow(window));
        // A program that starts on a busy machine may take some seconds to draw its first frame.
        wait.timeout = GLib.timeout_add_seconds(GLib.PRIORITY_DEFAULT, 60, () => {
            wait.timeout = 0;
            this._stopWaitingForPanel();
            return GLib.SOURCE_REMOVE;
        });
    }

    _stopWaitingForPanel() {
        const wait = this._panelWait;
        if (!wait)
            return;
        this._panelWait = null;
        if (wait.created)
            global.display.disconnect(wait.created);
        // A window gone meanwhile has no handlers left to take.
        wait.shown.forEach((id, window) => {
            if (window.get_display())
                window.disconnect(id);
        });
        if (wait.timeout)
            GLib.source_remove(wait.timeout);
    }

    _putUnderButton(window) {
        const place = () => {
            const monitor = Main.layoutManager.findIndexForActor(this);
            const area = Main.layoutManager.getWorkAreaForMonitor(monitor);
            const [x, , width] = rectOf(this);
            const frame = window.get_frame_rect();
            const left = Math.round(x + width / 2 - frame.width / 2);
            return [Math.max(area.x, Math.min(left, area.x + area.width - frame.width)), area.y];
        };
        const [x, y] = place();
        window.move_frame(false, x, y);
        window.make_above();
        window.hide_from_window_list?.();
        Main.activateWindow(window);
        // The shell's own first placing may still land after this, as the client answers its first
        // configure on a busy machine: for a moment the window is put back where it goes, unless the user
        // moves it (by its header).
        const settle = { moved: 0, grab: 0, timeout: 0 };
        const done = () => {
            if (settle.timeout)
                GLib.source_remove(settle.timeout);
            settle.timeout = 0;
            if (settle.grab)
                global.display.disconnect(settle.grab);
            settle.grab = 0;
            // A window gone meanwhile has no handlers left to take.
            if (settle.moved && window.get_display())
                window.disconnect(settle.moved);
            settle.moved = 0;
        };
        settle.moved = window.connect('position-changed', () => {
            const frame = window.get_frame_rect();
            const [wantedX, wantedY] = place();
            if (frame.x !== wantedX || frame.y !== wantedY)
                window.move_frame(false, wantedX, wantedY);
        });
        settle.grab = global.display.connect('grab-op-begin', done);
        settle.timeout = GLib.timeout_add(GLib.PRIORITY_DEFAULT, 2000, () => {
            settle.timeout = 0;
            done();
            return GLib.SOURCE_REMOVE;
        });
    }

    _onDestroy() {
        this._stopWaitingForPanel();
        this._setPanelShown(false);
        Gio.bus_unwatch_name(this._watch);
        Gio.DBus.session.signal_unsubscribe(this._shownSignal);
        super._onDestroy();
    }
});

class HoraluneTopBar {
    constructor(path) {
        this._path = path;
    }

    enable() {
        const interfaces = Gio.DBusNodeInfo.new_for_xml(INTERFACES);
        this._button = new HoraluneButton(`${this._path}/horalune-symbolic.svg`);
        Main.panel.addToStatusArea('horalune', this._button, 0, 'right');
        // The object first, then the name the program watches for.
        this._exported = Gio.DBusExportedObject.wrapJSObject(interfaces.lookup_interface(BUTTON),
            {
                Rect: () => this._button.place(),
                PlacePanelAsync: (parameters, invocation) => {
                    this._button.placePanel(invocation.get_sender());
                    invocation.return_value(null);
                },
            });
        this._exported.export(Gio.DBus.session, BUTTON_PATH);
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, BUTTON_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        this._exported.unexport();
        this._exported = null;
        this._button.destroy();
        this._button = null;
    }
}
