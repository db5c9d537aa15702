/*
 * Converts the message to UTF-8 once for both outputs and opens the system log on the first call.
 */
#include "SystemLog.h"

#include <cstdio>
#include <syslog.h>

void systemLog(const QString &message)
{
    const QByteArray line = message.toUtf8();
    static const bool opened = [] {
        openlog("horalune", LOG_PID, LOG_USER);
        return true;
    }();
    Q_UNUSED(opened);
    syslog(LOG_NOTICE, "%s", line.constData());
    std::fprintf(stderr, "horalune: %s\n", line.constData());
}
