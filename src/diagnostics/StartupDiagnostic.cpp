/*
 * Turns a start-up record into one compact JSON object, reads such an object back, and renders the
 * same record as labelled text for people. Encoding puts the required keys in unconditionally and
 * an optional key just when it has a value. Decoding passes the keys through a Reader, which
 * gathers failures in a single flag tested once at the end, so a half-read record is not handed
 * out. The key names are spelled out separately in toJson and fromJson and have to stay in step.
 * The text form is one-way: nothing here parses it.
 */
#include "StartupDiagnostic.h"

#include "model/DecimalText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

QString timestampText(const QDateTime &instant)
{
    // The quoted 'Z' is plain text to the formatter, so without toUTC() a local time would be
    // labelled as UTC. Milliseconds are dropped here, so a record with a fraction of a second does
    // not compare equal to itself after being written and read back.
    return instant.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'"_s);
}

std::optional<QDateTime> parseTimestamp(const QString &text)
{
    // Fixes the exact shape, with two-digit fields and a closing Z, before the date parser sees
    // the text. It does not check ranges: month 13 matches here and is turned down by the
    // isValid() test below.
    static const QRegularExpression form(u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"_s);
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // The Z is cut off, so the result first counts as local time.
    QDateTime instant = QDateTime::fromString(text.chopped(1), u"yyyy-MM-dd'T'HH:mm:ss"_s);
    if (!instant.isValid())
        return std::nullopt;
    // Swaps the zone but keeps the clock reading: 10:00:00 stays 10:00:00 and becomes UTC. Calling
    // toUTC() here would shift it by the local offset instead.
    instant.setTimeZone(QTimeZone::utc());
    return instant;
}

template <typename T> void putOptional(QJsonObject &object, const QString &key, const std::optional<T> &value)
{
    // No value means no key at all, rather than a null; Reader takes both as an empty optional.
    if (value)
        object.insert(key, *value);
}

// Reads the keys of one record; the first missing or mistyped required key makes it unreadable.
class Reader
{
public:
    explicit Reader(const QJsonObject &object) : m_object(object) { }

    bool ok() const { return m_ok; }

    QString text(const QString &key)
    {
        // An absent key yields an undefined value, which fails the type test just as a wrong type
        // does. The caller then gets an empty string and goes on reading.
        const QJsonValue value = m_object.value(key);
        m_ok = m_ok && value.isString();
        return value.toString();
    }
    bool boolean(const QString &key)
    {
        const QJsonValue value = m_object.value(key);
        m_ok = m_ok && value.isBool();
        return value.toBool();
    }
    qint32 integer(const QString &key)
    {
        const QJsonValue value = m_object.value(key);
        // The fallback 0.5 has a fraction, so a value that is not a number fails the whole-number
        // test as well. A JSON 4.0 is accepted as 4, while 4.5 is refused.
        const double number = value.toDouble(0.5);
        m_ok = m_ok && value.isDouble() && std::trunc(number) == number
            && number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max();
        // Converting a double outside the qint32 range is undefined behaviour, so the cast runs
        // only after the range test has passed. An earlier failed key also makes this 0.
        return m_ok ? qint32(number) : 0;
    }
    QStringList textList(const QString &key)
    {
        const QJsonValue value = m_object.value(key);
        QStringList list;
        m_ok = m_ok && value.isArray();
        // A value that is not an array converts to an empty one, so the loop is skipped. An empty
        // array is valid and gives an empty list; one item that is not a string spoils the record.
        for (const QJsonValue &item : value.toArray()) {
            m_ok = m_ok && item.isString();
            list.append(item.toString());
        }
        return list;
    }
    // An absent key (or null) is an empty optional; any other type than the field's is an error.
    std::optional<QString> optionalText(const QString &key)
    {
        return optional<QString>(key, &QJsonValue::isString, [](const QJsonValue &v) { return v.toString(); });
    }
    std::optional<bool> optionalBoolean(const QString &key)
    {
        return optional<bool>(key, &QJsonValue::isBool, [](const QJsonValue &v) { return v.toBool(); });
    }
    std::optional<double> optionalNumber(const QString &key)
    {
        return optional<double>(key, &QJsonValue::isDouble, [](const QJsonValue &v) { return v.toDouble(); });
    }

private:
    // Shared by the three optional readers: isType is the QJsonValue test for the wanted type, and
    // convert extracts the value.
    template <typename T, typename Convert>
    std::optional<T> optional(const QString &key, bool (QJsonValue::*isType)() const, Convert convert)
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        // On a wrong type convert still returns its default, such as an empty string, but the
        // lowered flag makes fromJson drop the record.
        m_ok = m_ok && (value.*isType)();
        return convert(value);
    }

    // Held by reference, so the object must outlive the Reader.
    const QJsonObject &m_object;
    // Goes from true to false and is not raised again, so one test after the last read covers the
    // earlier ones.
    bool m_ok = true;
};

QString boolText(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

QString optionalText(const std::optional<QString> &value)
{
    // Tells a missing value ("nil") from one that is present but empty, which prints nothing after
    // its label.
    return value.value_or(u"nil"_s);
}

QString numberText(double value)
{
    // Format 'g' drops trailing zeros, so 24.0 gives "24" and 10.5 gives "10.5". Fifteen digits
    // also hide binary rounding: 0.1 + 0.2 gives "0.3".
    return QString::number(value, 'g', 15);
}

} // namespace

QString rectangleText(double x, double y, double width, double height)
{
    // The outer braces are literal text; (10, 5.5, 24, 24) gives "{{10, 5.5}, {24, 24}}".
    return u"{{%1, %2}, {%3, %4}}"_s.arg(numberText(x), numberText(y), numberText(width), numberText(height));
}

std::optional<QByteArray> StartupDiagnostic::toJson() const
{
    // JSON has no number for infinity or NaN. This is the record's one floating-point field, so it
    // is the one value that needs the test.
    if (statusItemLength && !std::isfinite(*statusItemLength))
        return std::nullopt;
    // These keys are required by fromJson: leaving one out here makes the written record
    // unreadable. QJsonObject sorts its keys, so the order of this list does not affect the
    // output.
    QJsonObject object {
        { u"timestamp"_s, timestampText(timestamp) },
        { u"stage"_s, stage },
        { u"note"_s, note },
        { u"appVersion"_s, appVersion },
        { u"macOSVersion"_s, macOSVersion },
        { u"activationPolicy"_s, activationPolicy },
        { u"lsuiElement"_s, lsuiElement },
        { u"launchSource"_s, launchSource },
        { u"launchedAtLoginHeuristic"_s, launchedAtLoginHeuristic },
        { u"launchAtLoginEnabled"_s, launchAtLoginEnabled },
        { u"appIsActive"_s, appIsActive },
        { u"processID"_s, processID },
        { u"parentProcessID"_s, parentProcessID },
        { u"bundlePath"_s, bundlePath },
        { u"processArguments"_s, QJsonArray::fromStringList(processArguments) },
        { u"statusItemExists"_s, statusItemExists },
        { u"statusButtonExists"_s, statusButtonExists },
        { u"buttonWindowExists"_s, buttonWindowExists },
    };
    putOptional(object, u"parentProcessName"_s, parentProcessName);
    putOptional(object, u"parentBundleIdentifier"_s, parentBundleIdentifier);
    putOptional(object, u"parentBundlePath"_s, parentBundlePath);
    putOptional(object, u"executablePath"_s, executablePath);
    putOptional(object, u"statusItemLength"_s, statusItemLength);
    putOptional(object, u"statusItemVisible"_s, statusItemVisible);
    putOptional(object, u"buttonFrame"_s, buttonFrame);
    putOptional(object, u"buttonWindowFrame"_s, buttonWindowFrame);
    // A "/" can stand only inside a string in JSON, so escaping every one escapes exactly those.
    return QJsonDocument(object).toJson(QJsonDocument::Compact).replace("/", "\\/");
}

std::optional<StartupDiagnostic> StartupDiagnostic::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The parser also reports text after the closing brace, so two objects run together on one
    // line are refused, as is an array.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // Reader refers to this named object; passing document.object() straight in would leave it
    // with a dangling reference.
    Reader read(object);
    StartupDiagnostic record;
    // Kept apart from the record because Reader checks only that the key holds a string; whether
    // that string is a time is decided in parseTimestamp.
    const std::optional<QDateTime> timestamp = parseTimestamp(read.text(u"timestamp"_s));
    record.stage = read.text(u"stage"_s);
    record.note = read.text(u"note"_s);
    record.appVersion = read.text(u"appVersion"_s);
    record.macOSVersion = read.text(u"macOSVersion"_s);
    record.activationPolicy = read.text(u"activationPolicy"_s);
    record.lsuiElement = read.boolean(u"lsuiElement"_s);
    record.launchSource = read.text(u"launchSource"_s);
    record.launchedAtLoginHeuristic = read.boolean(u"launchedAtLoginHeuristic"_s);
    record.launchAtLoginEnabled = read.boolean(u"launchAtLoginEnabled"_s);
    record.appIsActive = read.boolean(u"appIsActive"_s);
    record.processID = read.integer(u"processID"_s);
    record.parentProcessID = read.integer(u"parentProcessID"_s);
    record.parentProcessName = read.optionalText(u"parentProcessName"_s);
    record.parentBundleIdentifier = read.optionalText(u"parentBundleIdentifier"_s);
    record.parentBundlePath = read.optionalText(u"parentBundlePath"_s);
    record.bundlePath = read.text(u"bundlePath"_s);
    record.executablePath = read.optionalText(u"executablePath"_s);
    record.processArguments = read.textList(u"processArguments"_s);
    record.statusItemExists = read.boolean(u"statusItemExists"_s);
    record.statusItemLength = read.optionalNumber(u"statusItemLength"_s);
    record.statusItemVisible = read.optionalBoolean(u"statusItemVisible"_s);
    record.statusButtonExists = read.boolean(u"statusButtonExists"_s);
    record.buttonWindowExists = read.boolean(u"buttonWindowExists"_s);
    record.buttonFrame = read.optionalText(u"buttonFrame"_s);
    record.buttonWindowFrame = read.optionalText(u"buttonWindowFrame"_s);
    // Reading runs through to the end even after a failure, and the verdict falls here. Keys that
    // are not asked for are ignored.
    if (!read.ok() || !timestamp)
        return std::nullopt;
    record.timestamp = *timestamp;
    return record;
}

QString StartupDiagnostic::summaryText() const
{
    // Three outcomes: "true", "false", or "nil" when visibility is not known.
    const QString visible = statusItemVisible ? boolText(*statusItemVisible) : u"nil"_s;
    QString length = u"nil"_s;
    if (statusItemLength)
        length = oneDecimal(*statusItemLength);
    // This is the display order, independent of the order of keys in the JSON.
    const QStringList lines {
        u"stage: "_s + stage,
        u"note: "_s + note,
        u"appVersion: "_s + appVersion,
        u"macOS: "_s + macOSVersion,
        u"activationPolicy: "_s + activationPolicy,
        u"LSUIElement: "_s + boolText(lsuiElement),
        u"launchSource: "_s + launchSource,
        u"launchedAtLoginHeuristic: "_s + boolText(launchedAtLoginHeuristic),
        u"launchAtLoginEnabled: "_s + boolText(launchAtLoginEnabled),
        u"appIsActive: "_s + boolText(appIsActive),
        u"processID: "_s + QString::number(processID),
        u"parentProcessID: "_s + QString::number(parentProcessID),
        u"parentProcessName: "_s + optionalText(parentProcessName),
        u"parentBundleIdentifier: "_s + optionalText(parentBundleIdentifier),
        u"parentBundlePath: "_s + optionalText(parentBundlePath),
        u"bundlePath: "_s + bundlePath,
        u"executablePath: "_s + optionalText(executablePath),
        u"processArguments: "_s + processArguments.join(u' '),
        u"statusItemExists: "_s + boolText(statusItemExists),
        u"statusItemVisible: "_s + visible,
        u"statusItemLength: "_s + length,
        u"statusButtonExists: "_s + boolText(statusButtonExists),
        u"buttonWindowExists: "_s + boolText(buttonWindowExists),
        u"buttonFrame: "_s + optionalText(buttonFrame),
        u"buttonWindowFrame: "_s + optionalText(buttonWindowFrame),
    };
    return lines.join(u'\n');
}
