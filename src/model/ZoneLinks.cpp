#include "ZoneLinks.h"

#include <QFile>
#include <QHash>

namespace {

QHash<QString, QString> readLinks()
{
    QHash<QString, QString> links;
    QFile file(QStringLiteral(":/horalune/model/zone-links.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return links;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() == 3 && fields[0] == "Link")
            links.insert(QString::fromLatin1(fields[2]), QString::fromLatin1(fields[1]));
    }
    return links;
}

} // namespace

QString zoneLinkTarget(const QString &identifier)
{
    // Read on the first name the system does not know, which most sessions never meet.
    static const QHash<QString, QString> links = readLinks();
    return links.value(identifier);
}
