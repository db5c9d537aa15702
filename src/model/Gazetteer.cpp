/*
 * Builds the index once on a low-priority thread; the finished signal brings it back to this
 * object's thread.
 */
#include "Gazetteer.h"

#include <QThread>

Gazetteer::Gazetteer(GazetteerReader read, QObject *parent)
    : QObject(parent)
    , m_read(std::move(read))
{
}

Gazetteer::~Gazetteer()
{
    if (m_building) {
        // Destroying a QThread that still runs would abort the program.
        m_building->wait();
        delete m_building;
    }
}

const GazetteerIndex *Gazetteer::index()
{
    if (m_index || m_building)
        return m_index.get();
    auto built = std::make_shared<GazetteerIndex>();
    // The thread works on its own copy of the reader and a shared result, not on this object.
    m_building = QThread::create([read = m_read, built] { *built = GazetteerIndex::build(read); });
    connect(m_building, &QThread::finished, this, [this, built] {
        m_index = std::make_unique<GazetteerIndex>(std::move(*built));
        m_building->deleteLater();
        m_building = nullptr;
        Q_EMIT indexBuilt();
    });
    m_building->start(QThread::LowPriority);
    return nullptr;
}
