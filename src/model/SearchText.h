#pragma once

#include <QString>

// How a query meets a name: case folded with full Unicode lower-casing, both sides in their composed
// form (a precomposed letter equals the letter with a combining mark), diacritics kept.
QString searchForm(const QString &text);

// A match must not split a letter from its combining marks: "jose" is not found in "josé" even when
// the accent is stored as a separate mark. Both texts in their search form.
bool isMatchBoundary(QStringView text, qsizetype position);
bool containsWhole(QStringView haystack, QStringView needle);
bool startsWithWhole(QStringView haystack, QStringView needle);
