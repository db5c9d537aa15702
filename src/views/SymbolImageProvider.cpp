#include "SymbolImageProvider.h"

#include <QImageReader>
#include <QQmlEngine>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

SymbolImageProvider::SymbolImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage SymbolImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // Only a plain name: the id never reaches outside the symbols' folder.
    static const QRegularExpression name(u"^[a-z0-9-]+$"_s);
    QImage image;
    if (name.match(id).hasMatch()) {
        // Read as PNG and nothing else: left to find the format, the reader asks every image plugin.
        QImageReader reader(u":/qt/qml/Horalune/icons/%1.png"_s.arg(id), "png");
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
    }
    if (!image.isNull() && requestedSize.isValid() && requestedSize != image.size())
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (size)
        *size = image.size();
    return image;
}

void SymbolImageProvider::install(QQmlEngine *engine)
{
    if (!engine->imageProvider(u"symbols"_s))
        engine->addImageProvider(u"symbols"_s, new SymbolImageProvider);
}
