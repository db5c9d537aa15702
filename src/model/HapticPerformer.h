#pragma once

// The two feedback patterns of the time slider, with their platform values.
enum class HapticPattern { alignment = 1, levelChange = 2 };

// Whatever plays haptic feedback. Linux desktops have no haptic device, so the shipped performer plays
// nothing; tests record the calls.
class HapticPerformer
{
public:
    virtual ~HapticPerformer() = default;
    virtual void perform(HapticPattern pattern) = 0;
};

class SilentHapticPerformer final : public HapticPerformer
{
public:
    void perform(HapticPattern) override { }
};
