#pragma once

#include "HapticPerformer.h"

// The process-wide haptics switch. It mirrors the "Haptic Feedback" setting and decides whether the
// slider's ticks are played at all.
class HapticManager
{
public:
    static HapticManager &shared();

    bool isEnabled() const { return m_isEnabled; }
    void setEnabled(bool enabled) { m_isEnabled = enabled; }

    void playAlignment();
    void playLevelChange();

    // Not owned. nullptr restores the silent performer.
    void setPerformer(HapticPerformer *performer);

private:
    HapticManager();

    bool m_isEnabled = true;
    HapticPerformer *m_performer;
};
