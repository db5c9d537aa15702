/*
 * Forwards the two feedback patterns to the current performer while the switch is on. The
 * performer pointer is never null, which lets the play methods call it unchecked.
 */
#include "HapticManager.h"

namespace {
SilentHapticPerformer silentPerformer;
}

HapticManager::HapticManager()
    : m_performer(&silentPerformer)
{
}

HapticManager &HapticManager::shared()
{
    static HapticManager instance;
    return instance;
}

void HapticManager::playAlignment()
{
    if (m_isEnabled)
        m_performer->perform(HapticPattern::alignment);
}

void HapticManager::playLevelChange()
{
    if (m_isEnabled)
        m_performer->perform(HapticPattern::levelChange);
}

void HapticManager::setPerformer(HapticPerformer *performer)
{
    m_performer = performer ? performer : &silentPerformer;
}
