/*
 * Checks waylandCompositorOffers against small compositors that the test runs itself, reached by
 * pointing WAYLAND_DISPLAY at a socket in a temporary folder. OfferingCompositor serves a real
 * libwayland display from its own thread, because the question is asked on the test's thread and
 * needs an answer meanwhile. The other cases use a path nobody listens on and a socket nobody
 * serves.
 */
#include "platform/WaylandGlobals.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <wayland-server-core.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A compositor of the test's own that offers one global of the given name and nothing else.
class OfferingCompositor
{
public:
    OfferingCompositor(const QString &socketPath, const char *interfaceName)
    {
        // The pointer is kept, not the text, so the caller's string must outlive this object.
        m_interface.name = interfaceName;
        m_interface.version = 1;
        m_display = wl_display_create();
        // The socket already listens before the thread starts, so a client can connect at once and
        // wait in the queue. The display closes the descriptor when it is destroyed.
        wl_display_add_socket_fd(m_display, listeningSocket(socketPath));
        // The bind callback is empty, as the global only has to be announced.
        wl_global_create(m_display, &m_interface, 1, nullptr, [](wl_client *, void *, uint32_t, uint32_t) { });
        m_thread = std::thread([this] {
            wl_event_loop *loop = wl_display_get_event_loop(m_display);
            while (!m_stop) {
                // The timeout of 20 ms bounds how long the destructor waits for the loop to notice
                // m_stop.
                wl_event_loop_dispatch(loop, 20);
                // Events are buffered until flushed; without this the client would not hear of the
                // global.
                wl_display_flush_clients(m_display);
            }
        });
    }

    ~OfferingCompositor()
    {
        m_stop = true;
        // The thread must have ended before the display it uses is destroyed.
        m_thread.join();
        wl_display_destroy(m_display);
    }

    static int listeningSocket(const QString &path)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path));
        ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        ::listen(fd, 4);
        return fd;
    }

private:
    wl_interface m_interface {};
    wl_display *m_display = nullptr;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

} // namespace

class TestWaylandGlobals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(m_folder.isValid()); }

    void offered_data()
    {
        QTest::addColumn<QByteArray>("offered");
        QTest::addColumn<bool>("found");
        QTest::newRow("offered") << "zwlr_layer_shell_v1"_ba << true;
        QTest::newRow("another only") << "xdg_wm_base"_ba << false;
    }

    void offered()
    {
        QFETCH(QByteArray, offered);
        QFETCH(bool, found);
        // Each row gets its own socket, named after its tag: "another only" becomes
        // "another-only".
        const QString socket = m_folder.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        OfferingCompositor compositor(socket, offered.constData());
        qputenv("WAYLAND_DISPLAY", QFile::encodeName(socket));
        QCOMPARE(waylandCompositorOffers("zwlr_layer_shell_v1"), found);
    }

    void noCompositorOffersNothing()
    {
        qputenv("WAYLAND_DISPLAY", QFile::encodeName(m_folder.filePath(u"nobody"_s)));
        QVERIFY(!waylandCompositorOffers("zwlr_layer_shell_v1"));
    }

    // One that takes the connection and never answers costs its wait, then offers nothing.
    void aSilentCompositorOffersNothing()
    {
        const QString path = m_folder.filePath(u"silent"_s);
        // The kernel completes connections to a listening socket even if nobody accepts them, so
        // the client connects and then hears nothing.
        const int listening = OfferingCompositor::listeningSocket(path);
        qputenv("WAYLAND_DISPLAY", QFile::encodeName(path));
        QVERIFY(!waylandCompositorOffers("zwlr_layer_shell_v1"));
        ::close(listening);
    }

private:
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestWaylandGlobals)
#include "tst_waylandglobals.moc"
