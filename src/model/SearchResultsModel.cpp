/*
 * Copies the manager's leading search results into rows, again at each new search or change of
 * time format. New results replace the rows at once, while an empty result keeps the old rows,
 * turns `shown` off and starts a timer that empties them later. Visibility and content are
 * therefore separate, and they differ while the list closes.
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
    connect(&m_leaving, &QTimer::timeout, this, [this] { setRows({}); });
}

void SearchResultsModel::setManager(TimezoneManager *manager)
{
    if (!rebindManager(m_manager, manager, this))
        return;
    if (m_manager) {
        connect(m_manager, &TimezoneManager::searchResultsChanged, this, &SearchResultsModel::reload);
        // The present time in each row is formatted text, so a new format needs the rows read
        // again.
        connect(m_manager, &TimezoneManager::timeFormatChanged, this, &SearchResultsModel::reload);
    }
    reload();
    Q_EMIT managerChanged();
}

void SearchResultsModel::reload()
{
    // first() must not be asked for more than there is: 3 results give 3 rows, 12 give 5.
    const QList<CityTimezone> results
        = m_manager ? m_manager->searchResults().first(std::min<qsizetype>(m_manager->searchResults().size(), shownResults))
                    : QList<CityTimezone>();
    if (results.isEmpty() && !m_rows.isEmpty()) {
        setShown(false);
        // Another empty reload during the closing leaves the running timer alone, so the rows
        // still go on time.
        if (!m_leaving.isActive())
            m_leaving.start();
        return;
    }
    // Results that arrive during the closing must stop the timer, or it would empty the new rows.
    m_leaving.stop();
    setRows(results);
    setShown(!results.isEmpty());
}

// The results are replaced as a whole by every search, so the rows are too.
void SearchResultsModel::setRows(const QList<CityTimezone> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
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
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    // The rows can outlast the manager, whose QPointer then turns null.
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
    };
}

void SearchResultsModel::add(int row)
{
    // The range check covers a row number the list no longer has.
    if (m_manager && m_shown && row >= 0 && row < m_rows.size())
        m_manager->addTimezone(m_rows.at(row));
}
