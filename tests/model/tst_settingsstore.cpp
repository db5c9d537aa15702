/*
 * Puts values into a SettingsStore on a path in a temporary folder and checks what reaches the
 * disk. A test changes values in memory, then either calls sync(), whose result says whether the
 * file was written, or save(), which returns while a writer's thread works and reports through
 * written(). The outcome is read back by something that shares no memory with the store:
 * QSettings, a fresh SettingsStore or the file's metadata. Each test has its own folder, so their
 * order does not matter.
 */
#include "model/IniText.h"
#include "model/SettingsStore.h"

#include <QtTest>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

class TestSettingsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writtenValuesReadBackThroughQSettings_data();
    void writtenValuesReadBackThroughQSettings();
    void filesWrittenByQSettingsAreReadAndKept();
    void aLinkKeepsPointingAtTheWrittenFile();
    void onlyRegularFilesAreReadOrReplaced();
    void theFileIsTheUsersAlone();
    void aFolderWhereALockFileWouldBeIsNoObstacle();
    void aWriteGoesOnBesideTheProgramAndLaterChangesFollowInOne();
    void theLastChangesReachTheDiskWhenTheStoreGoes();

private:
    // Comparing the serialised bytes compares the type as well as the value: the Boolean true and
    // the text "true" give different bytes, and an invalid variant differs from an empty list.
    static QByteArray dataStream(const QVariant &value)
    {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << value;
        return bytes;
    }
};

void TestSettingsStore::writtenValuesReadBackThroughQSettings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("readBack"); // what QSettings reads from an INI file
    const auto same = [](const char *row, const QString &key, const QVariant &value) {
        QTest::newRow(row) << key << value << value;
    };
    same("plain text", u"Note"_s, u"Zürich office"_s);
    same("spaces at both ends", u"Note"_s, u"  padded  "_s);
    same("separators", u"Note"_s, u"a, b; c = d"_s);
    same("quotes and backslashes", u"Note"_s, u"say \"hi\" \\ bye"_s);
    // The literal is split before the 7 because a hex escape takes every hex digit that follows:
    // "\x017" would be the single character 0x17. An INI file has the same trap, so the store must
    // keep the 7 apart from the escape.
    same("control characters and a digit after an escape", u"Note"_s, u"tab\there\nline\x01" u"7"_s);
    // QSettings gives a leading at sign a meaning of its own, so this text must be escaped or it
    // would come back as bytes.
    same("an at sign first", u"Note"_s, u"@ByteArray(not bytes)"_s);
    same("emoji and right-to-left text", u"Note"_s, u"🇯🇵 東京 القاهرة"_s);
    same("JSON bytes", u"SavedTimezones"_s, QVariant(QByteArray(R"([{"id":"A","city":"São Paulo"}])")));
    same("every byte value", u"Blob"_s, QVariant([] {
        QByteArray all;
        for (int value = 0; value < 256; ++value)
            all += char(value);
        return all;
    }()));
    // The length 5 is given because the first byte, NUL, would otherwise end the string: NUL, '0',
    // 'a', 0xFF, 'f'.
    same("bytes with hex digits after a NUL", u"Blob"_s, QVariant(QByteArray("\0" "0a\xff" "f", 5)));
    same("a list", u"Cities"_s, QStringList { u"Lima"_s, u"a, b"_s, u" x"_s });
    // 0xDB6D and 0xDC00 are surrogates kept apart by "5b", so neither forms a character and UTF-8
    // has no encoding for them. The digits behind the first could be taken for part of its escape.
    same("half of a character alone, and a digit after it", u"Note"_s, QString(u"a"_s + QChar(0xDB6D) + u"5b"_s + QChar(0xDC00)));
    same("a list with a NUL and an at sign in its items", u"Cities"_s, QStringList { u"a\0" "0b"_s, u"@c"_s, u"@@d"_s });
    // An empty list reads back as an invalid variant, yet its key still counts among the two the
    // test expects.
    QTest::newRow("an empty list") << u"Cities"_s << QVariant(QStringList()) << QVariant();
    QTest::newRow("a Boolean") << u"HighContrast"_s << QVariant(true) << QVariant(u"true"_s);
    QTest::newRow("an unsigned number") << u"HotkeyModifiers"_s << QVariant(4294967295u) << QVariant(u"4294967295"_s);
    same("a group and odd key characters", u"Group one/key é+%"_s, u"v"_s);
    same("a group called general", u"general/key"_s, u"v"_s);
    same("another type", u"Where"_s, QVariant(QRect(1, 2, 3, 4)));
}

// Whatever the store writes, QSettings reads back as the same value.
void TestSettingsStore::writtenValuesReadBackThroughQSettings()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QVariant, readBack);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Horalune.conf"_s);
    {
        SettingsStore store(path);
        store.setValue(key, value);
        store.setValue(u"Other"_s, u"kept"_s);
        QVERIFY(store.sync());
    }
    const QSettings reader(path, QSettings::IniFormat);
    QCOMPARE(reader.status(), QSettings::NoError);
    const QString readKey = key.startsWith(u"general/"_s) ? u"General/key"_s : key;
    QCOMPARE(dataStream(reader.value(readKey)), dataStream(readBack));
    QCOMPARE(reader.value(u"Other"_s), QVariant(u"kept"_s));
    // A line break or separator that slipped out of a value unescaped could show up here as a
    // third key.
    QCOMPARE(reader.allKeys().size(), 2);
}

// A file QSettings wrote, with a stray Latin-1 byte and a line of garbage added by hand: every key that
// reads is read, and written back unchanged.
void TestSettingsStore::filesWrittenByQSettingsAreReadAndKept()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Horalune.conf"_s);
    {
        // The writer lives in its own block because its destructor flushes the file, which has to
        // happen before bytes are appended below.
        QSettings writer(path, QSettings::IniFormat);
        writer.setValue(u"SavedTimezones"_s, QByteArray(R"([{"city":"Zürich"}])"));
        writer.setValue(u"HighContrast"_s, true);
        writer.setValue(u"Window/Size"_s, QSize(3, 4));
    }
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        // The byte 0xFC is "ü" in Latin-1 but not valid UTF-8. The second [General] adds to the
        // keys without a group, the next line has no equals sign, and [] opens a group with an
        // empty name.
        file.write("[General]\nNote=Z\xfcrich office\n\x01\x02 garbage without a sign\n[]\nOther=x\n");
    }
    SettingsStore store(path);
    QCOMPARE(store.value(u"SavedTimezones"_s).toByteArray(), QByteArray(R"([{"city":"Zürich"}])"));
    QCOMPARE(store.value(u"HighContrast"_s).toString(), u"true"_s);
    QVERIFY(store.value(u"Note"_s).toString().startsWith(u"Z"_s));
    // A group without a name holds keys QSettings lists and never finds: they hold nothing.
    QVERIFY(!store.contains(u"Other"_s) && !store.contains(u"/Other"_s));
    const QVariantMap before = store.values();
    // Changing an unrelated key gives the store something to write, so the keys in the snapshot
    // have to pass through a full read and write.
    store.setValue(u"LaunchAtLogin"_s, false);
    QVERIFY(store.sync());
    const SettingsStore again(path);
    for (auto entry = before.cbegin(); entry != before.cend(); ++entry)
        QCOMPARE(dataStream(again.value(entry.key())), dataStream(entry.value()));
}

// A settings file kept elsewhere behind a link (dotfiles): the target is written, the link stays.
void TestSettingsStore::aLinkKeepsPointingAtTheWrittenFile()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(u"dotfiles"_s));
    const QString target = folder.filePath(u"dotfiles/Horalune.conf"_s);
    const QString link = folder.filePath(u"Horalune.conf"_s);
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nHighContrast=true\n");
    }
    QVERIFY(QFile::link(target, link));
    SettingsStore store(link);
    QCOMPARE(store.value(u"HighContrast"_s).toString(), u"true"_s);
    store.setValue(u"HighContrast"_s, false);
    QVERIFY(store.sync());
    // Replacing the file at the link's own path would leave a plain file here and the old value in
    // the target; this check and the next rule out both.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(SettingsStore(target).value(u"HighContrast"_s).toString(), u"false"_s);
}

// A FIFO would block the start as soon as it was opened; a folder cannot be replaced.
void TestSettingsStore::onlyRegularFilesAreReadOrReplaced()
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath(u"fifo.conf"_s);
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : { fifo, folder.path() }) {
        SettingsStore store(path);
        QVERIFY(store.values().isEmpty());
        store.setValue(u"HighContrast"_s, true);
        QVERIFY(!store.sync());
        // The failed write does not drop the change. The value is still a real Boolean, not text,
        // because it comes from memory.
        QCOMPARE(store.value(u"HighContrast"_s), QVariant(true));
    }
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}

void TestSettingsStore::theFileIsTheUsersAlone()
{
    QTemporaryDir folder;
    // The Horalune folder does not exist yet, so the store has to create it before it can write.
    const QString path = folder.filePath(u"Horalune/Horalune.conf"_s);
    SettingsStore store(path);
    store.setValue(u"HighContrast"_s, true);
    QVERIFY(store.sync());
    const QFile::Permissions permissions = QFile::permissions(path);
    QVERIFY(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(!(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
}

// Writing takes no lock file, so nothing in a lock file's place can hold a change up.
void TestSettingsStore::aFolderWhereALockFileWouldBeIsNoObstacle()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Horalune.conf"_s);
    QVERIFY(QDir(folder.path()).mkpath(u"Horalune.conf.lock"_s));
    SettingsStore store(path);
    store.setValue(u"HighContrast"_s, true);
    QVERIFY(store.sync());
    QCOMPARE(SettingsStore(path).value(u"HighContrast"_s).toString(), u"true"_s);
}

// A long list's JSON and the file are made on the writer's thread: the caller goes on while they are,
// and the changes it makes meanwhile go out together in one more write.
void TestSettingsStore::aWriteGoesOnBesideTheProgramAndLaterChangesFollowInOne()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Horalune.conf"_s);
    SettingsStore store(path);
    QSignalSpy written(&store, &SettingsStore::written);
    QThread *const caller = QThread::currentThread();
    // The writer's thread signals through started that it is making the value, then waits on goOn,
    // which holds the first write open for as long as the test needs.
    QSemaphore started;
    QSemaphore goOn;
    std::atomic<int> made = 0;
    std::atomic<bool> madeByTheCaller = false;
    store.setValueMadeWhenWritten(u"SavedTimezones"_s, [&] {
        ++made;
        // On the caller's thread a wait for goOn would never end, since the caller is the one to
        // release it; the flag records the case instead.
        if (QThread::currentThread() == caller) {
            madeByTheCaller = true;
        } else {
            started.release();
            goOn.acquire();
        }
        return QVariant(QByteArray("[]"));
    });
    store.save();
    QVERIFY(!madeByTheCaller);
    QVERIFY(started.tryAcquire(1, 10000));
    store.setValue(u"HighContrast"_s, true);
    store.save();
    store.setValue(u"Note"_s, u"last"_s);
    store.save();
    QVERIFY(written.isEmpty());

    // One permit for each expected write: the value is made again for the second, which would
    // otherwise wait too. The two saves made meanwhile share that second write, so three saves
    // give two reports.
    goOn.release(2);
    QTRY_COMPARE(written.size(), 2);
    QCOMPARE(made.load(), 2);
    QCOMPARE(written.at(0).at(0).toBool(), true);
    QCOMPARE(written.at(1).at(0).toBool(), true);
    const SettingsStore again(path);
    QCOMPARE(again.value(u"SavedTimezones"_s).toByteArray(), QByteArray("[]"));
    QCOMPARE(again.value(u"Note"_s).toString(), u"last"_s);
    QVERIFY(!madeByTheCaller);
}

// Changes still waiting for a write under way are written when the program ends.
void TestSettingsStore::theLastChangesReachTheDiskWhenTheStoreGoes()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Horalune.conf"_s);
    {
        // No sync() is called here. The end of the block destroys the store, and its destructor
        // must see both the running write and the waiting change through.
        SettingsStore store(path);
        store.setValue(u"Note"_s, u"first"_s);
        store.save();
        store.setValue(u"Note"_s, u"last"_s);
        store.save();
    }
    QCOMPARE(SettingsStore(path).value(u"Note"_s).toString(), u"last"_s);
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
