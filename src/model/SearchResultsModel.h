#pragma once

#include "ZoneLabels.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class TimezoneManager;
Q_MOC_INCLUDE("model/TimezoneManager.h")

// The first five search results, each with the present time in its zone (the present, not the slider's
// instant), for the results list under the search field.
class SearchResultsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TimezoneManager *manager READ manager WRITE setManager NOTIFY managerChanged)

public:
    static constexpr int shownResults = 5;

    enum Role {
        CityRole = Qt::UserRole + 1,
        CountryRole,
        FlagRole,
        PresentTimeRole, // "" when the zone is unknown
    };
    Q_ENUM(Role)

    explicit SearchResultsModel(QObject *parent = nullptr);

    TimezoneManager *manager() const { return m_manager; }
    void setManager(TimezoneManager *manager);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void add(int row);

Q_SIGNALS:
    void managerChanged();

private:
    void reload();

    QPointer<TimezoneManager> m_manager;
    std::optional<ZoneLabelFormatter> m_formatter;
    int m_count = 0;
};
