#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Shows a still image of other items, blurred. Qt Quick's software renderer has no shader effects, so
// the panel blurs a snapshot of its content this way while the settings card lies over it.
class BlurView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(int radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)

public:
    explicit BlurView(QQuickItem *parent = nullptr);

    QImage image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }
    void setImage(const QImage &image);
    int radius() const { return m_radius; }
    void setRadius(int radius);

    void paint(QPainter *painter) override;
    // Hidden, it lets its snapshot go: the next showing takes a new one.
    void itemChange(ItemChange change, const ItemChangeData &value) override;

    // A Gaussian-like blur (three box passes each way) that keeps the alpha channel.
    static QImage blurred(const QImage &image, int radius);
    // The software renderer hands out snapshots without an alpha channel, drawn over black: each pixel
    // then holds the content's premultiplied colour. Its opacity is taken as its strongest channel,
    // exact for the panel's white text and lines, and close for its coloured marks.
    static QImage withAlphaFromBlack(const QImage &image);

Q_SIGNALS:
    void imageChanged();
    void radiusChanged();

private:
    void updateBlur();

    QImage m_image;
    QImage m_blurred;
    int m_radius = 8;
};
