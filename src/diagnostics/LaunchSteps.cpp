#include "LaunchSteps.h"

#include <QLoggingCategory>
#include <chrono>

namespace {

Q_LOGGING_CATEGORY(launchSteps, "horalune.launch", QtInfoMsg)

} // namespace

void markLaunchStep(const char *step)
{
    if (!launchSteps().isDebugEnabled())
        return;
    // The same clock as the monotonic one of any other process, so a benchmark that started the program
    // counts from its own start.
    const double milliseconds
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    qCDebug(launchSteps, "%.1f %s", milliseconds, step);
}
