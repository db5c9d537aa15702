#pragma once

#include "ZoneLabels.h"

#include "CityTimezone.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

class TimezoneManager;
Q_MOC_INCLUDE("model/TimezoneManager.h")

// The first five search results and the gazetteer's places under them ("More places"), each with the
// present time in its zone (the present, not the slider's instant), for the results list under the
// search field. When the results go away the rows stay for the list's closing transition, no longer
// shown and no longer taking clicks.
class SearchResultsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TimezoneManager *manager READ manager WRITE setManager NOTIFY managerChanged)
    // Whether there are results: false while the last ones are leaving.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    // The list's closing transition.
    static constexpr int leavingDuration = 200;

    enum Role {
        CityRole = Qt::UserRole + 1,
        CountryRole,
        FlagRole,
        PresentTimeRole, // "" when the zone is unknown
        PlaceRole, // a place of the gazetteer, under "More places"
        FirstPlaceRole, // the first of them, under the heading
        SelectedRole, // chosen with Up and Down
    };
    Q_ENUM(Role)

    explicit SearchResultsModel(QObject *parent = nullptr);

    TimezoneManager *manager() const { return m_manager; }
    void setManager(TimezoneManager *manager);
    bool shown() const { return m_shown; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void add(int row);

Q_SIGNALS:
    void managerChanged();
    void shownChanged();

private:
    void reload();
    void setRows(const QList<CityTimezone> &rows, qsizetype catalogueRows);
    void followSelection();
    void setShown(bool shown);

    QPointer<TimezoneManager> m_manager;
    QList<CityTimezone> m_rows; // the catalogue's, then the places
    qsizetype m_catalogueRows = 0;
    int m_selection = -1;
    bool m_shown = false;
    QTimer m_leaving;
};
