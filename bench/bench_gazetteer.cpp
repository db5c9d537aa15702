// The gazetteer's index: how long building it takes, how long a keystroke's search over it takes, and
// how much resident memory the first search adds (the library, GIO and the index).
// Run: build/bench/bench_gazetteer
#include "model/Gazetteer.h"
#include "platform/GeonamesGazetteer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

double residentMegabytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

double percentile(QList<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, qsizetype(fraction * values.size())));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);

    // As the program does it: the first search asks for the index, built on another thread from what the
    // helper beside the program reads.
    const GazetteerReader places = geonamesGazetteer(QStringLiteral(HORALUNE_PLACES_HELPER));
    const double before = residentMegabytes();
    QElapsedTimer first;
    first.start();
    Gazetteer gazetteer(places);
    QSignalSpy built(&gazetteer, &Gazetteer::indexBuilt);
    gazetteer.index();
    if (!built.wait(10000) || !gazetteer.builtIndex() || gazetteer.builtIndex()->isEmpty()) {
        std::fprintf(stderr, "the gazetteer could not be read (is libgeonames0 installed?)\n");
        return 1;
    }
    const double firstBuild = double(first.nsecsElapsed()) / 1e6;
    gazetteer.builtIndex()->search(u"springfield"_s, 5);
    const double after = residentMegabytes();

    QList<double> builds;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer timer;
        timer.start();
        const GazetteerIndex index = GazetteerIndex::build(places);
        builds.append(double(timer.nsecsElapsed()) / 1e6);
    }

    // One to twelve characters, with and without matches, the widest two-letter ones among them.
    const QStringList queries { u"s"_s, u"an"_s, u"sa"_s, u"ch"_s, u"lon"_s, u"new"_s, u"san"_s, u"spri"_s,
        u"tromsø"_s, u"münchen"_s, u"springfield"_s, u"springfield "_s, u"zq"_s, u"qqxz"_s, u"xyzzyplugh"_s,
        u"abcdefghijkl"_s };
    const GazetteerIndex &index = *gazetteer.builtIndex();
    QList<double> searches;
    for (int round = 0; round < 50; ++round) {
        for (const QString &query : queries) {
            QElapsedTimer timer;
            timer.start();
            const QList<GazetteerPlace> found = index.search(query, 5);
            searches.append(double(timer.nsecsElapsed()) / 1e6);
            Q_UNUSED(found);
        }
    }

    std::printf("places: %lld\n", static_cast<long long>(index.size()));
    std::printf("first build (loading the library, on its thread): %.1f ms\n", firstBuild);
    std::printf("build, median of 9: %.1f ms (%.1f–%.1f)\n", percentile(builds, 0.5),
        *std::min_element(builds.cbegin(), builds.cend()), *std::max_element(builds.cbegin(), builds.cend()));
    std::printf("search, %lld calls over %lld queries: median %.3f ms, 95th percentile %.3f ms, most %.3f ms\n",
        static_cast<long long>(searches.size()), static_cast<long long>(queries.size()), percentile(searches, 0.5),
        percentile(searches, 0.95), *std::max_element(searches.cbegin(), searches.cend()));
    std::printf("resident memory: %.1f MB before, %.1f MB after the first search (+%.1f MB)\n", before, after,
        after - before);
    return 0;
}
