#pragma once

#include <QString>

// The number with one decimal, rounded as C's printf("%.1f") rounds (an exact tie to even), always
// with a point: the labels and records are the same whatever the C library's locale (under de_DE
// printf writes "5,5").
QString oneDecimal(double value);
