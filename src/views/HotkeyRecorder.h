#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class TimezoneManager;
Q_MOC_INCLUDE("model/TimezoneManager.h")

// The hotkey control's logic: what it shows, and the next key press while recording, turned into the
// stored encoding and handed to the model (which stores and registers it).
class HotkeyRecorder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TimezoneManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    Q_PROPERTY(bool recording READ isRecording NOTIFY recordingChanged)
    Q_PROPERTY(bool hasHotkey READ hasHotkey NOTIFY hotkeyChanged)
    Q_PROPERTY(QString displayText READ displayText NOTIFY hotkeyChanged)
    // What keeps the combination from working, or what to do while no key arrives; empty otherwise.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
    // False where nothing delivers global keys (no X11, no desktop shortcut service): the settings then
    // say how to bind "horalune --toggle" instead.
    Q_PROPERTY(bool globalHotkeysAvailable READ globalHotkeysAvailable CONSTANT)

public:
    // The unshifted symbol of a native key (the X keycode), if the desktop tells.
    using KeysymLookup = std::function<std::optional<quint32>(quint32 nativeScanCode)>;

    explicit HotkeyRecorder(QObject *parent = nullptr);

    // The lookup every new recorder starts with: the program sets the display's own at start (none in
    // tests, where the recorder goes by Qt's key alone).
    static void setDefaultKeysymLookup(KeysymLookup lookup);

    TimezoneManager *manager() const { return m_manager; }
    void setManager(TimezoneManager *manager);
    void setKeysymLookup(KeysymLookup lookup) { m_keysymLookup = std::move(lookup); }

    bool isRecording() const { return m_recording; }
    static bool globalHotkeysAvailable();
    bool hasHotkey() const;
    QString displayText() const;
    QString problem() const;

    // How long the recorder waits for a key before it says the desktop may have taken it (4 s).
    void setKeyWait(std::chrono::milliseconds wait) { m_keyWait.setInterval(wait); }

    Q_INVOKABLE void startRecording();
    // A key press while recording, as Qt reports it (key, native scan code, keyboard modifiers).
    Q_INVOKABLE void handleKeyPress(int qtKey, quint32 nativeScanCode, int qtModifiers);

    // The stored key code of a press: by its unshifted symbol where known (so Ctrl+Shift+1 is the 1
    // key), otherwise by Qt's key.
    static std::optional<quint16> keyCodeForPress(int qtKey, std::optional<quint32> keysym);
    // Event modifier flags of Qt's modifiers: Super is Command, Alt is Option.
    static quint64 modifierFlags(int qtModifiers);

Q_SIGNALS:
    void managerChanged();
    void recordingChanged();
    void hotkeyChanged();
    void problemChanged();

private:
    void setRecording(bool recording);

    QPointer<TimezoneManager> m_manager;
    KeysymLookup m_keysymLookup;
    bool m_recording = false;
    QTimer m_keyWait;
};
