
function init() {
    return new HoraluneTopBar(ExtensionUtils.getCurrentExtension().path);
}
