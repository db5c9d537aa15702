#pragma once

#include "model/HapticPerformer.h"

#include <QList>

// Keeps the patterns played, in order: 1 alignment, 2 level change.
class RecordingHapticPerformer final : public HapticPerformer
{
public:
    void perform(HapticPattern pattern) override { patterns.append(int(pattern)); }
    QList<int> patterns;
};
