/*
 * Replaces the application's translation, then sets the layout direction from the first user
 * language alone.
 */
#include "UserLanguage.h"

#include <QGuiApplication>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace UserLanguage {

QString apply(const QLocale &locale)
{
    // Static because Qt keeps only a pointer to an installed translator; it is removed first so
    // that a repeated call starts without it.
    static QTranslator translator;
    QCoreApplication::removeTranslator(&translator);
    QString used;
    if (translator.load(locale, u"horalune"_s, u"_"_s, u":/i18n"_s)) {
        QCoreApplication::installTranslator(&translator);
        used = translator.language();
    }
    const QStringList languages = locale.uiLanguages();
    const bool rightToLeft
        = !languages.isEmpty() && QLocale(languages.first()).textDirection() == Qt::RightToLeft;
    QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    return used;
}

} // namespace UserLanguage
