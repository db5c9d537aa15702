#pragma once

#include <QString>

// One line in the system log (ident "horalune"), echoed to standard error. The message is always
// passed as data, never as a format.
void systemLog(const QString &message);
