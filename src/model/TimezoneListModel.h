#pragma once

#include "HourCategory.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

class TimezoneManager;
Q_MOC_INCLUDE("model/TimezoneManager.h")

// The rows of the zone list: the saved zones in display order (east to west at the displayed instant)
// with every text a row shows. Rows keep their identity across updates, so that a re-ordering is a
// move and a removal removes exactly one row, and the views keep their hover state and animate.
class TimezoneListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TimezoneManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    // While false (the panel is hidden) the rows are not kept current; they catch up when it turns true.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        FlagRole,
        CityNameRole,
        OffsetLabelRole,
        DayLabelRole, // "" when the zone's date is the user's date
        FormattedTimeRole,
        CategoryColorRole,
        CategoryTextRole,
        EditingRole,
        ClockChangeRole, // "Clocks go forward 1 h on Sun 29 Mar", or "" when none comes within a week
    };
    Q_ENUM(Role)

    explicit TimezoneListModel(QObject *parent = nullptr);

    TimezoneManager *manager() const { return m_manager; }
    void setManager(TimezoneManager *manager);
    bool isActive() const { return m_active; }
    void setActive(bool active);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row actions, by the zone's id.
    Q_INVOKABLE void removeTimezone(const QString &id);
    Q_INVOKABLE void beginTimeEdit(const QString &id);
    Q_INVOKABLE void commitTimeEdit(const QString &id);

Q_SIGNALS:
    void managerChanged();
    void activeChanged();

private:
    struct Row
    {
        QString key; // the id, made unique for a damaged list that holds an id twice
        QString id;
        QString flag;
        QString cityName;
        QString offsetLabel;
        QString dayLabel;
        QString formattedTime;
        HourCategory category = HourCategory::sleeping;
        bool editing = false;
        QString clockChange;
        bool operator==(const Row &) const = default;
    };

    QList<Row> buildRows() const;
    void update();
    void sync();

    QPointer<TimezoneManager> m_manager;
    QList<Row> m_rows;
    bool m_active = true;
    bool m_stale = false;
};
