#include "DecimalText.h"

#include <charconv>

QString oneDecimal(double value)
{
    // Room for the largest double written out in full.
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    if (error != std::errc())
        return QString();
    return QString::fromLatin1(text, end - text);
}
