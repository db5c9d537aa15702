/*
 * Turns the manager's search state into rows for a view. A change of results or time format
 * rebuilds the whole list through a model reset, while a change of selection only refreshes the
 * rows it touches. When results run out, the old rows stay until a single-shot timer empties them,
 * and new results before then cancel it. Row data is computed on request from the stored cities
 * and the manager.
 */
#include "SearchResultsModel.h"
#include "model/ManagerBinding.h"

#include "TimeZones.h"
#include "TimezoneManager.h"

SearchResultsModel::SearchResultsModel(QObject *parent)
    : QAbstractListModel(parent)
{
    m_leaving.setSingleShot(true);
    m_leaving.setInterval(leavingDuration);
    connect(&m_leaving, &QTimer::timeout, this, [this] { setRows({}, 0); });
}

void SearchResultsModel::setManager(TimezoneManager *manager)
{
    if (!rebindManager(m_manager, manager, this))
        return;
    if (m_manager) {
        connect(m_manager, &TimezoneManager::searchResultsChanged, this, &SearchResultsModel::reload);
        connect(m_manager, &TimezoneManager::timeFormatChanged, this, &SearchResultsModel::reload);
        connect(m_manager, &TimezoneManager::searchSelectionChanged, this, &SearchResultsModel::followSelection);
    }
    reload();
    Q_EMIT managerChanged();
}

void SearchResultsModel::reload()
{
    QList<CityTimezone> results;
    qsizetype catalogueRows = 0;
    if (m_manager) {
        const QList<CityTimezone> &catalogue = m_manager->searchResults();
        catalogueRows = std::min<qsizetype>(catalogue.size(), TimezoneManager::shownSearchResults);
        results = catalogue.first(catalogueRows) + m_manager->placeResults();
    }
    if (results.isEmpty() && !m_rows.isEmpty()) {
        setShown(false);
        // A further empty search leaves the running timer alone; restarting it would keep the old
        // rows longer than one closing transition.
        if (!m_leaving.isActive())
            m_leaving.start();
        return;
    }
    // A timer still pending from an earlier empty search would otherwise wipe the new rows.
    m_leaving.stop();
    setRows(results, catalogueRows);
    setShown(!results.isEmpty());
}

// The results are replaced as a whole by every search, so the rows are too.
void SearchResultsModel::setRows(const QList<CityTimezone> &rows, qsizetype catalogueRows)
{
    beginResetModel();
    m_rows = rows;
    m_catalogueRows = catalogueRows;
    // Read inside the reset, so the selection the views see belongs to the new rows.
    m_selection = m_manager ? m_manager->searchSelection() : -1;
    endResetModel();
}

void SearchResultsModel::followSelection()
{
    const int before = m_selection;
    m_selection = m_manager ? m_manager->searchSelection() : -1;
    // Both the row that lost the selection and the one that gained it are refreshed; -1, meaning
    // none, is skipped.
    for (const int row : { before, m_selection }) {
        if (row >= 0 && row < m_rows.size())
            Q_EMIT dataChanged(index(row), index(row), { SelectedRole });
    }
}

void SearchResultsModel::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    // The manager is held by a QPointer and can become null while rows remain, so it is checked on
    // every read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_manager)
        return {};
    const CityTimezone &city = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case CityRole:
        return city.city;
    case CountryRole:
        return city.country;
    case FlagRole:
        return city.flag();
    case PresentTimeRole:
        if (!timeZoneForIdentifier(city.timezoneIdentifier).isValid())
            return QString();
        return m_manager->labels().formattedTime(city.timezoneIdentifier, m_manager->presentInstant());
    case PlaceRole:
        // Places follow the catalogue's rows: with 3 catalogue rows and 2 places, rows 3 and 4 are
        // places and row 3 is the first.
        return index.row() >= m_catalogueRows;
    case FirstPlaceRole:
        return index.row() == m_catalogueRows;
    case SelectedRole:
        return index.row() == m_selection;
    }
    return {};
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const
{
    return {
        { CityRole, "city" },
        { CountryRole, "country" },
        { FlagRole, "flag" },
        { PresentTimeRole, "presentTime" },
        { PlaceRole, "place" },
        { FirstPlaceRole, "firstPlace" },
        { SelectedRole, "selected" },
    };
}

void SearchResultsModel::add(int row)
{
    if (m_manager && m_shown && row >= 0 && row < m_rows.size())
        m_manager->addTimezone(m_rows.at(row));
}
