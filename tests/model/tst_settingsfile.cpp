/*
 * Exercises keepUnreadableSettingsAside, which moves a settings file that cannot be read as
 * settings to a new name and returns that name, or returns nothing and leaves the path alone. One
 * test runs a table of byte contents through it and compares the file system, the returned name
 * and the standard error output. The others vary what stands at the path: a FIFO, a folder,
 * nothing at all, or a symbolic link. Each run works in its own temporary folder.
 */
#include "OutputCapture.h"
#include "model/SettingsFile.h"

#include <QtTest>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

class TestSettingsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unreadableFilesAreKeptAside_data();
    void unreadableFilesAreKeptAside();
    void onlyRegularFilesAreOpened();
    void aLinkIsMovedAsideNotItsTarget();
};

void TestSettingsFile::unreadableFilesAreKeptAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("keptAside");
    const QString settings = u"[General]\nHighContrast=true\nSavedTimezones=\"@ByteArray([])\"\n"_s;
    QTest::newRow("UTF-8") << settings.toUtf8() << false;
    QTest::newRow("UTF-8 with accents") << u"[General]\nNote=Asunción\n"_s.toUtf8() << false;
    QTest::newRow("empty") << QByteArray() << false;
    // FF FE is the little-endian byte order mark. utf16() gives code units in the host's byte
    // order, so mark and text agree on a little-endian machine.
    QByteArray utf16("\xff\xfe");
    utf16 += QByteArray(reinterpret_cast<const char *>(settings.utf16()), settings.size() * 2);
    QTest::newRow("UTF-16") << utf16 << true;
    // Read key by key: a stray byte costs at most its own line.
    QTest::newRow("one Latin-1 byte") << QByteArray("[General]\nNote=Asunci\xf3n\n") << false;
    QTest::newRow("garbage after the settings") << settings.toUtf8() + QByteArray("\x80\x81\xfe garbage\n") << false;
    // The explicit length keeps the two NUL bytes. Without it the array would end after FF FE,
    // which is the UTF-16 mark.
    QByteArray utf32("\xff\xfe\0\0", 4);
    for (const char32_t code : settings.toUcs4())
        utf32 += QByteArray(reinterpret_cast<const char *>(&code), 4);
    QTest::newRow("UTF-32") << utf32 << true;
}

void TestSettingsFile::unreadableFilesAreKeptAside()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, keptAside);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Horalune.conf"_s);
    {
        // The inner scope closes the file, so the buffered bytes are on disk before the call under
        // test looks at them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A fixed instant makes the new name predictable: 16 December 2026, 14:05:09 UTC becomes the
    // suffix 20261216T140509Z.
    const QDateTime now(QDate(2026, 12, 16), QTime(14, 5, 9), QTimeZone::utc());
    std::optional<QString> aside;
    const QByteArray log = outputOf(STDERR_FILENO, [&] { aside = keepUnreadableSettingsAside(path, now); });
    if (!keptAside) {
        QVERIFY(!aside);
        QVERIFY(QFile::exists(path));
        QVERIFY(log.isEmpty());
        return;
    }
    QCOMPARE(aside, path + u".unreadable-20261216T140509Z"_s);
    QVERIFY(!QFile::exists(path));
    QFile kept(*aside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), content);
    // One newline means that the move was reported in a single line.
    QCOMPARE(log.count('\n'), 1);
}

void TestSettingsFile::onlyRegularFilesAreOpened()
{
    QTemporaryDir folder;
    // A FIFO would block the start as soon as it was opened for reading.
    const QString fifo = folder.filePath(u"Horalune.conf"_s);
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!keepUnreadableSettingsAside(fifo, QDateTime::currentDateTimeUtc()));
    QVERIFY(QFileInfo(fifo).exists());
    QVERIFY(!keepUnreadableSettingsAside(folder.path(), QDateTime::currentDateTimeUtc()));
    QVERIFY(!keepUnreadableSettingsAside(folder.filePath(u"missing.conf"_s), QDateTime::currentDateTimeUtc()));
}

// A link to a file in UTF-16: the link is kept aside, the file it points to stays as it was.
void TestSettingsFile::aLinkIsMovedAsideNotItsTarget()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(u"elsewhere.conf"_s);
    const QString link = folder.filePath(u"Horalune.conf"_s);
    const QString text = u"[General]\nHighContrast=true\n"_s;
    // No byte order mark here, unlike the UTF-16 row of the table, so the encoding has to be
    // recognised from the text itself.
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(utf16);
    }
    QVERIFY(QFile::link(target, link));
    const auto aside = keepUnreadableSettingsAside(link, QDateTime::currentDateTimeUtc());
    QVERIFY(aside);
    QVERIFY(QFileInfo(*aside).isSymLink());
    // exists() follows links, and the target is still there, so a false result means that the
    // link's old name is gone.
    QVERIFY(!QFileInfo::exists(link));
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), utf16);
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
