/*
 * Keeps names by entry id and turns them into JSON and back; decoding goes through rename, so
 * stored names are cleaned like typed ones.
 */
#include "CityNames.h"

#include "NameCleaning.h"

#include <QJsonDocument>
#include <QJsonObject>

QString CityNames::nameFor(const QUuid &id, const QString &catalogueName) const
{
    return m_names.value(id, catalogueName);
}

bool CityNames::rename(const QUuid &id, const QString &name)
{
    const QString text = cleanedName(name);
    if (text.isEmpty())
        return remove(id);
    // An id without a name gives an empty string here, which never equals the non-empty text, so a
    // first name counts as a change.
    if (m_names.value(id) == text)
        return false;
    m_names.insert(id, text);
    return true;
}

QByteArray CityNames::encode() const
{
    QJsonObject object;
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
        object.insert(it.key().toString(QUuid::WithoutBraces).toUpper(), it.value());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

CityNames CityNames::decode(const QByteArray &json)
{
    CityNames names;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Text that does not parse, or an array, gives an empty object and so no names.
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QUuid id = QUuid::fromString(it.key());
        if (!id.isNull() && it.value().isString())
            names.rename(id, it.value().toString());
    }
    return names;
}
