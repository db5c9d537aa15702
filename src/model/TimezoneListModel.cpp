/*
 * Turns the manager's saved zones into list rows and keeps a cached copy of them, m_rows, for the
 * views. The manager's signals lead to update, which marks the cache stale while the model is
 * inactive and otherwise has sync build the wanted rows and apply the differences. rowCount and
 * data answer from the cache alone, so a view learns of a change only when sync announces it. The
 * row actions run the other way: they parse the id text and call the manager, whose signals then
 * bring the rows up to date.
 */
#include "TimezoneListModel.h"
#include "model/ManagerBinding.h"

#include "ClockChange.h"
#include "TimezoneManager.h"
#include "ZoneDisplayOrder.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

TimezoneListModel::TimezoneListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void TimezoneListModel::setManager(TimezoneManager *manager)
{
    if (!rebindManager(m_manager, manager, this))
        return;
    if (m_manager) {
        // Every text of a row depends on the list, the displayed instant or the open time field.
        for (auto signal : { &TimezoneManager::savedTimezonesChanged, &TimezoneManager::currentTimeChanged,
                 &TimezoneManager::sliderOffsetChanged, &TimezoneManager::editingTimezoneIdChanged,
                 &TimezoneManager::timeFormatChanged })
            connect(m_manager, signal, this, &TimezoneListModel::update);
        // A row's city name comes from scheduling()->displayName, so the assistant's signal is
        // needed beside the manager's own.
        connect(m_manager->scheduling(), &SchedulingAssistant::cityNamesChanged, this,
            &TimezoneListModel::update);
    }
    // Needed for a null manager too: buildRows then returns no rows, and an active model removes
    // the old ones.
    update();
    Q_EMIT managerChanged();
}

void TimezoneListModel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // m_active must already be true here, because update reads it both to clear m_stale and to
    // decide whether to sync.
    if (m_active && m_stale)
        update();
    Q_EMIT activeChanged();
}

QList<TimezoneListModel::Row> TimezoneListModel::buildRows() const
{
    QList<Row> rows;
    if (!m_manager)
        return rows;
    const auto editing = m_manager->editingTimezoneId();
    // Counts how often each id has come up. The first row keeps the plain id as its key, a second
    // gets "id#1", a third "id#2", so sync can tell them apart.
    QHash<QString, int> seen;
    // A change of the clocks is announced from now until a week after the shown instant.
    const QDateTime now = m_manager->currentTime();
    // The slider moves only the end of the span: a day ahead it ends 8 days from now, a day back 6
    // days from now.
    const QDateTime horizon = m_manager->displayDate().addDays(7);
    for (const SavedTimezone &zone : displayOrder(m_manager->savedTimezones(), m_manager->displayDate())) {
        Row row;
        row.id = zone.id.toString(QUuid::WithoutBraces);
        const int occurrence = seen[row.id]++;
        row.key = occurrence == 0 ? row.id : row.id + u'#' + QString::number(occurrence);
        row.flag = zone.flag();
        row.cityName = m_manager->scheduling()->displayName(zone);
        row.offsetLabel = m_manager->offsetLabel(zone);
        row.dayLabel = m_manager->dayLabel(zone).value_or(QString());
        row.formattedTime = m_manager->formattedTime(zone);
        row.category = m_manager->hourCategory(zone);
        row.editing = editing && *editing == zone.id;
        if (const auto change = nextClockChange(zone.identifier, now, horizon))
            row.clockChange = clockChangeText(*change, zone.identifier, m_manager->locale());
        rows.append(row);
    }
    return rows;
}

void TimezoneListModel::update()
{
    // A hidden panel need not follow the minute clock; it is brought up to date before it shows.
    m_stale = !m_active;
    if (m_active)
        sync();
}

// Brings m_rows to the new rows with removals, moves and inserts, so that views see what happened to
// each row instead of a reset.
void TimezoneListModel::sync()
{
    const QList<Row> wanted = buildRows();

    QHash<QString, int> wantedKeys;
    for (int i = 0; i < wanted.size(); ++i)
        wantedKeys.insert(wanted[i].key, i);
    // Runs backwards, so that a removal does not shift the rows still to be checked.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (!wantedKeys.contains(m_rows[i].key)) {
            beginRemoveRows({}, i, i);
            m_rows.removeAt(i);
            endRemoveRows();
        }
    }

    // Before step i, rows 0 to i-1 already match the wanted ones, so the search starts at i. With
    // A B C cached and C A B wanted, step 0 finds C at 2 and moves it to 0; A and B then stand
    // right, and one move is all the views see.
    for (int i = 0; i < wanted.size(); ++i) {
        int from = -1;
        for (int j = i; j < m_rows.size(); ++j) {
            if (m_rows[j].key == wanted[i].key) {
                from = j;
                break;
            }
        }
        if (from < 0) {
            beginInsertRows({}, i, i);
            m_rows.insert(i, wanted[i]);
            endInsertRows();
            continue;
        }
        if (from != i) {
            beginMoveRows({}, from, from, {}, i);
            m_rows.move(from, i);
            endMoveRows();
        }
        // The key matches by now, but the texts may not. An unchanged row sends no signal, so a
        // minute's tick repaints only what differs.
        if (m_rows[i] != wanted[i]) {
            m_rows[i] = wanted[i];
            Q_EMIT dataChanged(index(i), index(i));
        }
    }
}

int TimezoneListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TimezoneListModel::data(const QModelIndex &index, int role) const
{
    // Also turns away indexes of another model and rows past the end, which keeps the access to
    // m_rows below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case IdRole:
        return row.id;
    case FlagRole:
        return row.flag;
    case Qt::DisplayRole:
    case CityNameRole:
        return row.cityName;
    case OffsetLabelRole:
        return row.offsetLabel;
    case DayLabelRole:
        return row.dayLabel;
    case FormattedTimeRole:
        return row.formattedTime;
    case CategoryColorRole:
        return hourCategoryColor(row.category);
    case CategoryTextRole:
        return hourCategoryRowLabel(row.category);
    case EditingRole:
        return row.editing;
    case ClockChangeRole:
        return row.clockChange;
    }
    return {};
}

QHash<int, QByteArray> TimezoneListModel::roleNames() const
{
    return {
        { IdRole, "zoneId" },
        { FlagRole, "flag" },
        { CityNameRole, "cityName" },
        { OffsetLabelRole, "offsetLabel" },
        { DayLabelRole, "dayLabel" },
        { FormattedTimeRole, "formattedTime" },
        { CategoryColorRole, "categoryColor" },
        { CategoryTextRole, "categoryText" },
        { EditingRole, "editing" },
        { ClockChangeRole, "clockChange" },
    };
}

void TimezoneListModel::removeTimezone(const QString &id)
{
    if (m_manager)
        m_manager->removeTimezone(QUuid::fromString(id));
}

void TimezoneListModel::beginTimeEdit(const QString &id)
{
    if (m_manager)
        m_manager->beginTimeEdit(QUuid::fromString(id));
}

void TimezoneListModel::commitTimeEdit(const QString &id)
{
    if (!m_manager)
        return;
    // The manager needs the zone itself, for its identifier, so the id is looked up first; an id
    // no longer in the list does nothing.
    const QUuid uuid = QUuid::fromString(id);
    for (const SavedTimezone &zone : m_manager->savedTimezones()) {
        if (zone.id == uuid) {
            m_manager->commitTimeEdit(zone);
            return;
        }
    }
}
