#pragma once

#include <QLocale>

// The program speaks the user's language: the first of the user's languages (LANGUAGE, then the
// locale's) that the translations built into the program hold, and lays itself out right to left when
// the first language is written that way (Arabic, Hebrew), translated or not. Stored keys, file names,
// log stages and diagnostics records stay in English whatever the language.
namespace UserLanguage {

// Installs the translation and sets the application's layout direction; returns the language used
// ("de", "fr"), empty when the texts stay in English. Call once the application object exists.
QString apply(const QLocale &locale = QLocale());

} // namespace UserLanguage
