#pragma once

#include "GazetteerIndex.h"

#include <QObject>
#include <memory>

class QThread;

// The gazetteer's index, built in the background the first time a search asks for it, so that neither
// the start nor a keystroke waits for the gazetteer to be read.
class Gazetteer : public QObject
{
    Q_OBJECT

public:
    explicit Gazetteer(GazetteerReader read, QObject *parent = nullptr);
    ~Gazetteer() override;

    // The index once built, else null; the first call starts building it.
    const GazetteerIndex *index();
    // The index if it is built, without starting to build it.
    const GazetteerIndex *builtIndex() const { return m_index.get(); }

Q_SIGNALS:
    // The index is built: searches made before it can be made again.
    void indexBuilt();

private:
    GazetteerReader m_read;
    std::unique_ptr<GazetteerIndex> m_index;
    QThread *m_building = nullptr;
};
