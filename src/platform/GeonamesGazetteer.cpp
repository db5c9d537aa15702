/*
 * Runs a helper program and passes each well-formed line of its tab-separated output to the
 * caller's callback as a GazetteerPlace. The returned reader starts a new process on every call
 * and blocks until it ends or the time runs out. False means that the helper did not start, ran
 * too long or failed, and it can follow places already handed over.
 */
#include "GeonamesGazetteer.h"

#include <QElapsedTimer>
#include <QProcess>

namespace {

// The helper reads the gazetteer in well under a second; a helper that hangs is given up.
constexpr int helperWait = 10000;

QString field(QByteArrayView line, qsizetype &from)
{
    qsizetype end = line.indexOf('\t', from);
    if (end < 0)
        end = line.size();
    const QString text = QString::fromUtf8(line.sliced(from, end - from));
    // Steps past the tab: for "a\tb" from goes 0, 2, 4. After the last field it lies beyond the
    // end, where sliced() must not be called again; the tab count in takeLine ensures exactly
    // seven calls.
    from = end + 1;
    return text;
}

// One line of the helper's: seven fields, six tabs.
void takeLine(QByteArrayView line, const std::function<void(const GazetteerPlace &)> &take)
{
    if (line.count('\t') != 6)
        return;
    qsizetype from = 0;
    GazetteerPlace place;
    place.name = field(line, from);
    place.originalName = field(line, from);
    place.division = field(line, from);
    place.country = field(line, from);
    place.countryCode = field(line, from);
    place.timezoneIdentifier = field(line, from);
    place.population = field(line, from).toUInt();
    take(place);
}

} // namespace

GazetteerReader geonamesGazetteer(const QString &helper, const QStringList &arguments)
{
    return [helper, arguments](const std::function<void(const GazetteerPlace &)> &take) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(helper, arguments, QIODevice::ReadOnly);
        if (!process.waitForStarted(helperWait))
            return false;
        // The lines are taken as they come, while the helper still reads the rest.
        QElapsedTimer waited;
        waited.start();
        QByteArray pending;
        const auto takeWholeLines = [&] {
            qsizetype start = 0;
            for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', start)) {
                takeLine(QByteArrayView(pending).sliced(start, end - start), take);
                start = end + 1;
            }
            // Keeps an unfinished line for the next read: "ab\ncd" hands over "ab" and leaves
            // "cd".
            pending.remove(0, start);
        };
        while (process.state() != QProcess::NotRunning && !waited.hasExpired(helperWait)) {
            // At least 1, as time may run out after the loop's check and -1 would wait without
            // limit.
            process.waitForReadyRead(int(std::max<qint64>(1, helperWait - waited.elapsed())));
            pending += process.readAllStandardOutput();
            takeWholeLines();
        }
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        pending += process.readAllStandardOutput();
        takeWholeLines();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    };
}
