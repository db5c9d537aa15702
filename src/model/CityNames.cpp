#include "CityNames.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A name is one line of reasonable length.
constexpr qsizetype maxNameLength = 64;

QString cleaned(const QString &name)
{
    QString line = name;
    for (QChar &c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line.simplified().left(maxNameLength);
}

} // namespace

QString CityNames::nameFor(const QUuid &id, const QString &catalogueName) const
{
    return m_names.value(id, catalogueName);
}

bool CityNames::rename(const QUuid &id, const QString &name)
{
    const QString text = cleaned(name);
    if (text.isEmpty())
        return remove(id);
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
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QUuid id = QUuid::fromString(it.key());
        if (!id.isNull() && it.value().isString())
            names.rename(id, it.value().toString());
    }
    return names;
}
