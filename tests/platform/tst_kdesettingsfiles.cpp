/*
 * Writes small settings folders in the format of Plasma and KWin and checks what the program reads
 * from them: the screen edges with floating panels, and the scale for X11 programs under Wayland.
 * The panels take two files together, the applets file telling which containments are panels and
 * at which edge, and plasmashellrc telling which of them float. Each test that needs files works
 * in a temporary folder of its own, so rows cannot influence one another. The geometry test needs
 * no files and goes from a work area straight to the rectangle of the panel's window.
 */
#include "platform/KWinXwaylandScale.h"
#include "platform/PlasmaFloatingPanels.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using PlasmaFloatingPanels::Edge;

// Test columns carry their values as QVariant, so the enum has to be known to Qt's meta-type
// system.
Q_DECLARE_METATYPE(Edge)

class TestKdeSettingsFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheFloatingPanelsEdges_data();
    void readsTheFloatingPanelsEdges();
    void onlyRegularFilesOfASettingsSizeAreRead_data();
    void onlyRegularFilesOfASettingsSizeAreRead();
    void aFileIsReadAgainOnlyWhenItChanged();
    void theWindowReachesTwoMarginsPastTheWorkArea_data();
    void theWindowReachesTwoMarginsPastTheWorkArea();
    void kwinsXwaylandScale_data();
    void kwinsXwaylandScale();
};

namespace {

// What plasmashell writes for its default layout: the desktop, one panel at the bottom and the system
// tray's own containment (at the panel's location, but not a panel).
const QString defaultApplets = uR"([Containments][1]
formfactor=0
location=0
plugin=org.kde.plasma.folder

[Containments][2]
formfactor=2
location=4
plugin=org.kde.panel

[Containments][2][Applets][7]
plugin=org.kde.plasma.systemtray

[Containments][8]
location=4
plugin=org.kde.plasma.private.systemtray
)"_s;

// The file is emptied and rewritten in place, and closed when the function returns, so the text is
// on disk for the reader that follows. A failed QVERIFY marks the test as failed but only leaves
// this function; the caller goes on.
void write(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write(text.toUtf8());
}

} // namespace

void TestKdeSettingsFiles::readsTheFloatingPanelsEdges_data()
{
    QTest::addColumn<QString>("applets");
    QTest::addColumn<QString>("views");
    QTest::addColumn<QList<Edge>>("edges");
    // "Panel 2" refers to [Containments][2], which is how the two files are joined. With
    // defaultApplets, floating=1 here gives the edge of location=4, the bottom. The nested
    // [Defaults] group must not hide the key that stands before it.
    const QString floating = u"[PlasmaViews][Panel 2]\nfloating=1\n[PlasmaViews][Panel 2][Defaults]\nthickness=40\n"_s;
    QTest::newRow("the default floating bottom panel") << defaultApplets << floating << QList<Edge> { Edge::bottom };
    QTest::newRow("a panel that does not float")
        << defaultApplets << u"[PlasmaViews][Panel 2]\nfloating=0\n"_s << QList<Edge>();
    // The null string means that plasmashellrc is not written at all.
    QTest::newRow("a panel from before floating panels") << defaultApplets << QString() << QList<Edge>();
    // KDE's configuration marks a key as locked with [$i]; the marker is not part of the key's
    // name, so the value still counts.
    QTest::newRow("a locked setting") << defaultApplets << u"[PlasmaViews][Panel 2]\nfloating[$i]=1\n"_s
                                      << QList<Edge> { Edge::bottom };
    // Containment 20 sits at location=3, the top, and floats through its own group in
    // plasmashellrc, so both edges are expected.
    QString two = defaultApplets + u"\n[Containments][20]\nlocation=3\nplugin=org.kde.panel\n"_s;
    QTest::newRow("a second, top panel")
        << two << floating + u"[PlasmaViews][Panel 20]\nfloating=1\n"_s << QList<Edge> { Edge::bottom, Edge::top };
    QTest::newRow("no settings") << QString() << QString() << QList<Edge>();
    // The group header is not closed and the last key has no value; the reader must come through
    // this without reporting a panel.
    QTest::newRow("damaged settings") << u"[Containments][2\nlocation=\x01\nplugin"_s << floating << QList<Edge>();
}

void TestKdeSettingsFiles::readsTheFloatingPanelsEdges()
{
    QFETCH(QString, applets);
    QFETCH(QString, views);
    QFETCH(QList<Edge>, edges);
    QTemporaryDir config;
    // Null and empty differ here: a null text leaves the file out, while an empty one would create
    // an empty file.
    if (!applets.isNull())
        write(config.filePath(u"plasma-org.kde.plasma.desktop-appletsrc"_s), applets);
    if (!views.isNull())
        write(config.filePath(u"plasmashellrc"_s), views);
    QList<Edge> read = PlasmaFloatingPanels::read(config.path());
    // The order in which panels are found does not matter, so both lists are sorted before they
    // are compared.
    std::sort(read.begin(), read.end());
    std::sort(edges.begin(), edges.end());
    QCOMPARE(read, edges);
}

// Another program's files: a FIFO in a file's place would hold the program in open() for good, and a
// huge one would fill its memory.
void TestKdeSettingsFiles::onlyRegularFilesOfASettingsSizeAreRead_data()
{
    QTest::addColumn<QString>("oddFile");
    QTest::addColumn<QString>("kind");
    QTest::newRow("plasmashellrc a FIFO") << u"plasmashellrc"_s << u"fifo"_s;
    QTest::newRow("the applets a FIFO") << u"plasma-org.kde.plasma.desktop-appletsrc"_s << u"fifo"_s;
    QTest::newRow("plasmashellrc a folder") << u"plasmashellrc"_s << u"folder"_s;
    QTest::newRow("plasmashellrc of 2 MB") << u"plasmashellrc"_s << u"huge"_s;
}

void TestKdeSettingsFiles::onlyRegularFilesOfASettingsSizeAreRead()
{
    QFETCH(QString, oddFile);
    QFETCH(QString, kind);
    QTemporaryDir config;
    const QString floating = u"[PlasmaViews][Panel 2]\nfloating=1\n"_s;
    // Both files start out valid and together give the bottom edge. An empty result at the end can
    // then only come from the one file that is replaced.
    write(config.filePath(u"plasma-org.kde.plasma.desktop-appletsrc"_s), defaultApplets);
    write(config.filePath(u"plasmashellrc"_s), floating);
    const QString odd = config.filePath(oddFile);
    // The name must be free first, as mkfifo and mkdir fail on an existing path.
    QFile::remove(odd);
    // The huge file still begins with a valid floating=1, followed by 2,097,152 filler characters.
    // If its content were read, the bottom edge would be reported, so the empty result shows that
    // the size alone rules it out.
    if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(odd).constData(), 0600), 0);
    else if (kind == u"folder"_s)
        QVERIFY(QDir(config.path()).mkdir(oddFile));
    else
        write(odd, floating + u"[PlasmaViews][Panel 9]\n"_s + QString(2 * 1024 * 1024, u'x') + u"\n"_s);
    QCOMPARE(PlasmaFloatingPanels::read(config.path()), QList<Edge>());
}

// The panel asks at every show: the files are read again once they change, not before.
void TestKdeSettingsFiles::aFileIsReadAgainOnlyWhenItChanged()
{
    QTemporaryDir config;
    const QString views = config.filePath(u"plasmashellrc"_s);
    const QByteArray viewsPath = QFile::encodeName(views);
    write(config.filePath(u"plasma-org.kde.plasma.desktop-appletsrc"_s), defaultApplets);
    write(views, u"[PlasmaViews][Panel 2]\nfloating=1\n"_s);
    // This first read gives the reader the answer that it must keep while the file looks
    // unchanged.
    QCOMPARE(PlasmaFloatingPanels::read(config.path()), QList<Edge> { Edge::bottom });
    struct stat before {};
    QCOMPARE(::stat(viewsPath.constData(), &before), 0);
    // Other text of the same size, the time put back: to the reader the file is as it was.
    write(views, u"[PlasmaViews][Panel 2]\nfloating=0\n"_s);
    // utimensat takes the access time first and the modification time second. Both are put back to
    // the nanosecond, so a comparison finer than whole seconds sees no difference either.
    const timespec times[2] = { before.st_atim, before.st_mtim };
    QCOMPARE(::utimensat(AT_FDCWD, viewsPath.constData(), times, 0), 0);
    // The file now says floating=0, so getting the bottom edge proves that the earlier answer was
    // used.
    QCOMPARE(PlasmaFloatingPanels::read(config.path()), QList<Edge> { Edge::bottom });
    // Changed: read again.
    const timespec later[2] = { before.st_atim, { before.st_mtim.tv_sec + 5, before.st_mtim.tv_nsec } };
    // Only the time moves, by five seconds; the size is still the same. A newer modification time
    // must be enough to have the file read again.
    QCOMPARE(::utimensat(AT_FDCWD, viewsPath.constData(), later, 0), 0);
    QCOMPARE(PlasmaFloatingPanels::read(config.path()), QList<Edge>());
}

void TestKdeSettingsFiles::theWindowReachesTwoMarginsPastTheWorkArea_data()
{
    QTest::addColumn<Edge>("edge");
    QTest::addColumn<QRectF>("available");
    // The window's depth is what the edge reserves plus 16 pixels, two margins of 8. At the bottom
    // 800 - 760 = 40 are reserved, so the window is 56 deep and starts at 800 - 56 = 744.
    QTest::addColumn<QRectF>("window");
    // A 1280×800 screen; Plasma 6's default panel reserves its 40-pixel bar, and its window (measured on
    // Plasma 6.3) is 744-800: the bar floats 8 pixels off the edge with 8 more around it.
    QTest::newRow("bottom") << Edge::bottom << QRectF(0, 0, 1280, 760) << QRectF(0, 744, 1280, 56);
    QTest::newRow("top") << Edge::top << QRectF(0, 40, 1280, 760) << QRectF(0, 0, 1280, 56);
    QTest::newRow("left") << Edge::left << QRectF(48, 0, 1232, 800) << QRectF(0, 0, 64, 800);
    // Here 1280 - 1232 = 48 pixels are reserved, so the window is 64 wide and starts at 1280 - 64
    // = 1216.
    QTest::newRow("right") << Edge::right << QRectF(0, 0, 1232, 800) << QRectF(1216, 0, 64, 800);
    // The work area ends at 40 + 760 = 800, the screen's own bottom. The 40 pixels reserved at the
    // top must not count for the bottom edge, so the result is an empty rectangle.
    QTest::newRow("an edge that reserves nothing") << Edge::bottom << QRectF(0, 40, 1280, 760) << QRectF();
}

void TestKdeSettingsFiles::theWindowReachesTwoMarginsPastTheWorkArea()
{
    QFETCH(Edge, edge);
    QFETCH(QRectF, available);
    QFETCH(QRectF, window);
    QCOMPARE(PlasmaFloatingPanels::window(edge, QRectF(0, 0, 1280, 800), available), window);
}

void TestKdeSettingsFiles::kwinsXwaylandScale_data()
{
    QTest::addColumn<QString>("kwinrc"); // empty: no file
    QTest::addColumn<qreal>("scale");
    QTest::newRow("X11 programs scale themselves at 150 %") << u"[Xwayland]\nScale=1.5\n"_s << 1.5;
    // The [Wayland] group has a Scale of its own; taking the key without regard to its group could
    // give 2.
    QTest::newRow("at 125 %, among KWin's other settings")
        << u"[Compositing]\nBackend=QPainter\n\n[Xwayland]\nScale=1.25\n\n[Wayland]\nScale=2\n"_s << 1.25;
    QTest::newRow("no file") << QString() << 1.0;
    QTest::newRow("KWin scales X11 windows") << u"[Compositing]\nBackend=QPainter\n"_s << 1.0;
    QTest::newRow("no number") << u"[Xwayland]\nScale=large\n"_s << 1.0;
    QTest::newRow("no scale KWin offers") << u"[Xwayland]\nScale=0\n"_s << 1.0;
    // This is a valid number, so parsing alone does not reject it; an upper bound has to lead back
    // to 1.
    QTest::newRow("far too large") << u"[Xwayland]\nScale=1e9\n"_s << 1.0;
}

void TestKdeSettingsFiles::kwinsXwaylandScale()
{
    QFETCH(QString, kwinrc);
    QFETCH(qreal, scale);
    QTemporaryDir folder;
    if (!kwinrc.isEmpty())
        write(folder.filePath(u"kwinrc"_s), kwinrc);
    QCOMPARE(kwinXwaylandScale(folder.path()), scale);
}

QTEST_GUILESS_MAIN(TestKdeSettingsFiles)
#include "tst_kdesettingsfiles.moc"
