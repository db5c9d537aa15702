#include "SearchResultsModel.h"
#include "model/ManagerBinding.h"

#include "TimeZones.h"
#include "TimezoneManager.h"

SearchResultsModel::SearchResultsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void SearchResultsModel::setManager(TimezoneManager *manager)
{
    if (!rebindManager(m_manager, manager, this))
        return;
    if (m_manager) {
        m_formatter.emplace(m_manager->locale());
        connect(m_manager, &TimezoneManager::searchResultsChanged, this, &SearchResultsModel::reload);
    }
    reload();
    Q_EMIT managerChanged();
}

// The results are replaced as a whole by every search, so the rows are too.
void SearchResultsModel::reload()
{
    beginResetModel();
    m_count = m_manager ? int(std::min<qsizetype>(m_manager->searchResults().size(), shownResults)) : 0;
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_manager)
        return {};
    const CityTimezone &city = m_manager->searchResults().at(index.row());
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
        return m_formatter->formattedTime(city.timezoneIdentifier, m_manager->presentInstant());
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
    if (m_manager && row >= 0 && row < m_count)
        m_manager->addTimezone(m_manager->searchResults().at(row));
}
