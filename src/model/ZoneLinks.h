#pragma once

#include <QString>

// The current name of a former zone name, from the tz database's own links (zone-links.txt); empty when
// the name is no link. Debian 13 installs the zone files of former names ("Asia/Calcutta", "US/Eastern")
// only with tzdata-legacy, while stored lists, other programs and people still use them.
QString zoneLinkTarget(const QString &identifier);
