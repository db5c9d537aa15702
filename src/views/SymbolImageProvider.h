#pragma once

#include <QQuickImageProvider>

class QQmlEngine;

// The program's symbols for the views ("image://symbols/<name>"), read from the PNG images drawn from
// their SVG sources at build time. Through a provider Qt Quick reads the image directly; an Image with
// a file source first asks for every image format Qt knows, which loads every image plugin (Qt SVG,
// GIF, ICO, JPEG) at the first frame.
class SymbolImageProvider : public QQuickImageProvider
{
public:
    SymbolImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // Makes the symbols available to the views of that engine.
    static void install(QQmlEngine *engine);
};
