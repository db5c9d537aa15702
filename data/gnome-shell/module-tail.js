
export default class HoraluneExtension extends Extension {
    enable() {
        this._topBar = new HoraluneTopBar(this.path);
        this._topBar.enable();
    }

    disable() {
        this._topBar.disable();
        this._topBar = null;
    }
}
