/*
 * Turns one key press into the stored key code and modifiers, and works out from the model what
 * the hotkey control shows. A recording begins with startRecording(); handleKeyPress() then ends
 * it on a capture or a cancel and leaves it open on an ignored press. No copy of the hotkey is
 * kept here: text and problem are read from the manager at each call, so the manager's change
 * signals are passed on as the recorder's own.
 */
#include "HotkeyRecorder.h"

#include "model/HotkeyManager.h"
#include "model/ManagerBinding.h"

#include "model/HotkeyKeyMap.h"
#include "model/HotkeyText.h"
#include "model/TimezoneManager.h"

using namespace Qt::Literals::StringLiterals;

namespace {

HotkeyRecorder::KeysymLookup &defaultKeysymLookup()
{
    // Empty until the program sets one. Each recorder copies it when constructed, so a later
    // change does not reach recorders that already exist.
    static HotkeyRecorder::KeysymLookup lookup;
    return lookup;
}

} // namespace

HotkeyRecorder::HotkeyRecorder(QObject *parent)
    : QObject(parent)
    , m_keysymLookup(defaultKeysymLookup())
{
    // Single-shot, so that a wait that has run out leaves the timer inactive: that, while
    // recording, is how problem() knows no key came.
    m_keyWait.setSingleShot(true);
    m_keyWait.setInterval(std::chrono::seconds(4));
    connect(&m_keyWait, &QTimer::timeout, this, &HotkeyRecorder::problemChanged);
    connect(this, &HotkeyRecorder::hotkeyChanged, this, &HotkeyRecorder::problemChanged);
}

void HotkeyRecorder::setDefaultKeysymLookup(KeysymLookup lookup)
{
    defaultKeysymLookup() = std::move(lookup);
}

void HotkeyRecorder::setManager(TimezoneManager *manager)
{
    if (!rebindManager(m_manager, manager, this))
        return;
    if (m_manager) {
        connect(m_manager, &TimezoneManager::hotkeyKeyCodeChanged, this, &HotkeyRecorder::hotkeyChanged);
        connect(m_manager, &TimezoneManager::hotkeyModifiersChanged, this, &HotkeyRecorder::hotkeyChanged);
        connect(m_manager, &TimezoneManager::hotkeyRefusedChanged, this, &HotkeyRecorder::problemChanged);
    }
    Q_EMIT managerChanged();
    // The new manager may hold another hotkey, or be null, which reads as "Record". Through the
    // constructor's connection this renews the problem too.
    Q_EMIT hotkeyChanged();
}

bool HotkeyRecorder::hasHotkey() const
{
    return m_manager && m_manager->hotkeyKeyCode().has_value();
}

QString HotkeyRecorder::displayText() const
{
    if (!hasHotkey())
        return tr("Record");
    return HotkeyText::hotkeyDisplayString(*m_manager->hotkeyKeyCode(), m_manager->hotkeyModifiers());
}

QString HotkeyRecorder::problem() const
{
    // A desktop may take a combination for itself before any window sees it (Cinnamon's Ctrl+Alt+T).
    if (m_recording && !m_keyWait.isActive())
        return tr("No keys have arrived: the desktop may keep that combination for itself. Press another one, or Escape to stop.");
    if (!m_recording && hasHotkey() && m_manager->hotkeyRefused()) {
        if (HotkeyManager::shared().refusal() == HotkeyRefusal::declined)
            return tr("%1 was declined when the desktop asked").arg(displayText());
        return tr("%1 is used by another application").arg(displayText());
    }
    return {};
}

bool HotkeyRecorder::globalHotkeysAvailable()
{
    return HotkeyManager::shared().backend().isAvailable();
}

void HotkeyRecorder::startRecording()
{
    setRecording(true);
}

quint64 HotkeyRecorder::modifierFlags(int qtModifiers)
{
    quint64 flags = 0;
    if (qtModifiers & Qt::MetaModifier)
        flags |= HotkeyText::commandFlag;
    if (qtModifiers & Qt::AltModifier)
        flags |= HotkeyText::optionFlag;
    if (qtModifiers & Qt::ControlModifier)
        flags |= HotkeyText::controlFlag;
    if (qtModifiers & Qt::ShiftModifier)
        flags |= HotkeyText::shiftFlag;
    return flags;
}

std::optional<quint16> HotkeyRecorder::keyCodeForPress(int qtKey, std::optional<quint32> keysym)
{
    // A symbol missing from the table still falls back to Qt's key. On a US layout Ctrl+Shift+1
    // reaches Qt as the exclamation mark, while its unshifted symbol is 1.
    if (keysym) {
        if (const auto keyCode = HotkeyKeyMap::keyCodeForKeysym(*keysym))
            return keyCode;
    }
    return HotkeyKeyMap::keyCodeForQtKey(qtKey);
}

void HotkeyRecorder::handleKeyPress(int qtKey, quint32 nativeScanCode, int qtModifiers)
{
    if (!m_recording)
        return;
    // Calling an empty std::function throws, so the lookup is tested first.
    const std::optional<quint32> keysym
        = nativeScanCode && m_keysymLookup ? m_keysymLookup(nativeScanCode) : std::nullopt;
    const std::optional<quint16> keyCode = keyCodeForPress(qtKey, keysym);
    const quint64 flags = modifierFlags(qtModifiers);
    // A key outside the table cannot be stored; like a press without modifiers, it is passed over.
    const auto action = keyCode ? HotkeyText::captureAction(*keyCode, flags) : HotkeyText::CaptureAction::ignore;
    switch (action) {
    case HotkeyText::CaptureAction::cancel:
        setRecording(false);
        break;
    case HotkeyText::CaptureAction::ignore:
        break;
    case HotkeyText::CaptureAction::capture:
        // Stored before the recording ends: problem() hides a refusal while recording, and
        // setRecording(false) then has it read again.
        if (m_manager)
            m_manager->setHotkey(*keyCode, HotkeyText::carbonModifiers(HotkeyText::deviceIndependentFlags(flags)));
        setRecording(false);
        break;
    }
}

void HotkeyRecorder::setRecording(bool recording)
{
    if (recording == m_recording)
        return;
    m_recording = recording;
    // The timer changes before the signals go out: a listener that read problem() while recording
    // with the timer still idle would be told that no keys have arrived.
    if (recording)
        m_keyWait.start();
    else
        m_keyWait.stop();
    Q_EMIT recordingChanged();
    Q_EMIT problemChanged();
}
