/*
 * Tests how a command reaches a program that is already running, through its Unix socket and its
 * lock file. TestSocket and HeldLock put those two into a chosen state (absent, bound, listening,
 * full; held or free), and a thread plays the program where connections must be taken. deliver()
 * is checked for its outcome against each socket state, handOver() for what it concludes from
 * socket and lock together. The tests share one temporary folder, so each uses file names of its
 * own.
 */
#include "app/InstanceSocket.h"

#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A socket the test controls: bound, and listening or not.
struct TestSocket
{
    int fd = -1;
    std::string path;

    TestSocket(const std::string &at, bool listening, int backlog = 0)
        : path(at)
    {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The path must fit sun_path with a final zero (108 bytes on Linux); the zeroed address
        // supplies that zero.
        std::memcpy(address.sun_path, path.data(), path.size());
        ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        // Without listen() the socket file exists but a connection to it is refused, just as with
        // a file whose program has ended.
        if (listening)
            ::listen(fd, backlog);
    }
    // Closing does not remove the socket file, so a second bind to the same path would fail.
    ~TestSocket() { ::close(fd); }

    // Connections that wait in the queue until it is full.
    std::vector<int> fillQueue() const
    {
        std::vector<int> waiting;
        // Non-blocking, so a full queue makes connect() fail at once instead of hanging. On Linux
        // a backlog of 0 still admits one connection: the first client waits, the second fails and
        // ends the loop. The caller must close the returned descriptors.
        for (int i = 0; i < 64; ++i) {
            const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.data(), path.size());
            if (::connect(client, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
                ::close(client);
                break;
            }
            waiting.push_back(client);
        }
        return waiting;
    }

    // Takes connections and answers each as the program does, or closes it unanswered.
    void serve(int connections, bool answer) const
    {
        for (int i = 0; i < connections; ++i) {
            // Blocks until a client comes: with a count above the connections that arrive, the
            // thread would never end and join() would hang.
            const int client = ::accept(fd, nullptr, nullptr);
            if (client < 0)
                return;
            char line[32];
            // A client that has gone without sending reads as 0 bytes and gets no answer; one that
            // stays open and silent would block here.
            if (::read(client, line, sizeof line) > 0 && answer)
                (void)::write(client, "OK\n", 3);
            ::close(client);
        }
    }
};

// The program's lock, held as the program holds it.
struct HeldLock
{
    // An flock lock belongs to the open file, not to the process, so another open of the same path
    // finds it taken even within this test. Closing the descriptor releases it.
    int fd;
    explicit HeldLock(const std::string &path)
        : fd(::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600))
    {
        ::flock(fd, LOCK_EX | LOCK_NB);
    }
    ~HeldLock() { ::close(fd); }
};

} // namespace

class TestInstanceSocket : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deliveryOutcomes();
    void aFullQueueIsWaitedFor();
    void aProgramStartingIsWaitedFor();
    void nobodyHoldingTheLockNeedsAStart();
    void aProgramThatNeverTakesItIsNoAnswer();
    void theLockIsSeenHeld();

private:
    QTemporaryDir m_folder;
    std::string path(const char *name) const { return QFile::encodeName(m_folder.filePath(QString::fromLatin1(name))).toStdString(); }
};

void TestInstanceSocket::deliveryOutcomes()
{
    using InstanceSocket::Delivery;
    // No file at the path at all, in contrast to the next case, where the file is there but nobody
    // listens.
    QCOMPARE(InstanceSocket::deliver(path("none.socket"), InstanceCommand::toggle, 200), Delivery::absent);
    {
        const TestSocket bound(path("bound.socket"), false);
        QCOMPARE(InstanceSocket::deliver(bound.path, InstanceCommand::toggle, 200), Delivery::refused);
    }
    {
        const TestSocket full(path("full.socket"), true);
        const std::vector<int> waiting = full.fillQueue();
        QCOMPARE(InstanceSocket::deliver(full.path, InstanceCommand::toggle, 200), Delivery::busy);
        for (const int client : waiting)
            ::close(client);
    }
    {
        const TestSocket closing(path("closing.socket"), true, 8);
        // The socket already listens, so a connection made before the thread reaches accept()
        // waits in the queue. The thread uses the socket by reference and must be joined before
        // the block ends.
        std::thread peer([&] { closing.serve(1, false); });
        QCOMPARE(InstanceSocket::deliver(closing.path, InstanceCommand::toggle, 2000), Delivery::unanswered);
        peer.join();
    }
    {
        const TestSocket answering(path("answering.socket"), true, 8);
        std::thread peer([&] { answering.serve(1, true); });
        QCOMPARE(InstanceSocket::deliver(answering.path, InstanceCommand::toggle, 2000), Delivery::answered);
        peer.join();
    }
}

void TestInstanceSocket::aFullQueueIsWaitedFor()
{
    // The program is there but has more connections waiting than its queue holds: the command waits
    // its turn instead of starting a second program.
    const TestSocket full(path("busy.socket"), true);
    const std::vector<int> waiting = full.fillQueue();
    // Makes sure the queue really holds something; otherwise the test would pass without any
    // waiting.
    QVERIFY(!waiting.empty());
    std::thread program([&] {
        // A moment later the program takes the waiting connections (their clients gone meanwhile).
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Closed before serving, since serve() would block reading from a silent client. The
        // closed connections keep their places in the queue, hence the one extra: with one
        // waiting, serve(2) takes the dead one first and then answers the command.
        for (const int client : waiting)
            ::close(client);
        full.serve(int(waiting.size()) + 1, true);
    });
    // Nobody holds this lock file: the full queue alone must show that a program is there.
    QCOMPARE(InstanceSocket::handOver(full.path, path("busy.lock"), InstanceCommand::toggle, 3000),
        InstanceSocket::HandOver::carriedOut);
    program.join();
}

void TestInstanceSocket::aProgramStartingIsWaitedFor()
{
    // Its lock held, its socket not yet listening: the command waits until it does.
    const HeldLock lock(path("starting.lock"));
    const TestSocket starting(path("starting.socket"), false);
    std::thread program([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ::listen(starting.fd, 8);
        starting.serve(1, true);
    });
    // The socket refuses for the first 150 ms, as a leftover one would; the held lock is what
    // makes waiting right here.
    QCOMPARE(InstanceSocket::handOver(starting.path, path("starting.lock"), InstanceCommand::show, 3000),
        InstanceSocket::HandOver::carriedOut);
    program.join();
}

void TestInstanceSocket::nobodyHoldingTheLockNeedsAStart()
{
    // A socket left by a program that ended, its lock file still there but held by nobody.
    const TestSocket left(path("left.socket"), false);
    ::close(::open(path("left.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600));
    QElapsedTimer took;
    took.start();
    QCOMPARE(InstanceSocket::handOver(left.path, path("left.lock"), InstanceCommand::toggle, 3000),
        InstanceSocket::HandOver::nobodyRunning);
    QCOMPARE(InstanceSocket::handOver(path("gone.socket"), path("gone.lock"), InstanceCommand::toggle, 3000),
        InstanceSocket::HandOver::nobodyRunning);
    // Both calls together stay far below the limit of 3000 given to each, so the result must come
    // from the free lock and not from a wait that ran out.
    QVERIFY(took.elapsed() < 1000);
}

void TestInstanceSocket::aProgramThatNeverTakesItIsNoAnswer()
{
    const HeldLock lock(path("stuck.lock"));
    const TestSocket stuck(path("stuck.socket"), false);
    // The limit is short because this test waits it out. The held lock makes the result noAnswer
    // rather than nobodyRunning, though the socket refuses in both cases.
    QCOMPARE(InstanceSocket::handOver(stuck.path, path("stuck.lock"), InstanceCommand::toggle, 300),
        InstanceSocket::HandOver::noAnswer);
}

void TestInstanceSocket::theLockIsSeenHeld()
{
    QVERIFY(!InstanceSocket::isLockHeld(path("missing.lock")));
    {
        const HeldLock lock(path("held.lock"));
        QVERIFY(InstanceSocket::isLockHeld(path("held.lock")));
    }
    // The file outlives the lock, so its mere existence must not count as held.
    QVERIFY(!InstanceSocket::isLockHeld(path("held.lock")));
}

QTEST_GUILESS_MAIN(TestInstanceSocket)
#include "tst_instancesocket.moc"
