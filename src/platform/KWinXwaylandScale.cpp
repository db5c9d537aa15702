/*
 * Reads one number from kwinrc and falls back to 1.
 */
#include "KWinXwaylandScale.h"

#include "KdeSettingsFile.h"

using namespace Qt::Literals::StringLiterals;

qreal kwinXwaylandScale(const QString &configFolder)
{
    // Stays false for a missing or non-numeric Scale.
    bool ok = false;
    const qreal scale
        = KdeSettingsFile::read(configFolder + u"/kwinrc"_s).value(u"[Xwayland]"_s).value(u"Scale"_s).toDouble(&ok);
    // KWin offers 50 % to 300 %.
    return ok && scale >= 0.5 && scale <= 3 ? scale : 1;
}
