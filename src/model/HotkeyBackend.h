#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

// A combination in the stored encoding.
struct HotkeyCombination
{
    quint32 keyCode;
    quint32 modifiers;
    friend bool operator==(const HotkeyCombination &, const HotkeyCombination &) = default;
};

// Why the system does not deliver a registered combination.
enum class HotkeyRefusal {
    none,
    taken, // another application holds it, or the system refused it
    declined, // the user declined it where the desktop asks (the portal's dialog)
};

// The system facility that delivers a global key combination to the program. The combination is in
// the stored encoding: a macOS virtual key code and a Carbon modifier mask.
class HotkeyBackend
{
public:
    // Called for every press with the identifier the combination was registered under.
    using PressHandler = std::function<void(quint32 hotkeyId)>;
    // Called when the system refuses the registered combination after registerHotkey has returned (a
    // portal answers later, after the user's confirmation where the desktop asks for one).
    using RefusalHandler = std::function<void(HotkeyRefusal)>;

    virtual ~HotkeyBackend() = default;
    virtual bool isAvailable() const = 0;
    virtual void installHandler(PressHandler handler) = 0;
    virtual void installRefusalHandler(RefusalHandler) { }
    // Returns false when the system refuses the combination (another client holds it, no display).
    virtual bool registerHotkey(quint32 keyCode, quint32 modifiers, quint32 hotkeyId) = 0;
    virtual void unregisterHotkey() = 0;
    // Where the desktop keeps the combination in its own settings, the user may change it there: the
    // combination it holds now when that differs from the stored one (an empty inner value: cleared
    // there). Nothing when there is nothing to follow.
    virtual std::optional<std::optional<HotkeyCombination>> changedByDesktop(std::optional<HotkeyCombination>) const
    {
        return std::nullopt;
    }
};

// The backend of a session without a facility for global keys: nothing is ever delivered.
class UnavailableHotkeyBackend final : public HotkeyBackend
{
public:
    bool isAvailable() const override { return false; }
    void installHandler(PressHandler) override { }
    bool registerHotkey(quint32, quint32, quint32) override { return false; }
    void unregisterHotkey() override { }
};
