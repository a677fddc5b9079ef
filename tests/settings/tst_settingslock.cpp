#include "SettingsFiles.h"
#include "platform/LockFile.h"
#include "settings/RegistryStore.h"
#include "support/TestCase.h"
#include "support/TestServices.h"
#include "support/TmpfsMount.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Several writers of one settings file: copies of the program, QSettings, and programs killed
// while they held the lock or were writing.

using namespace SettingsFiles;

namespace {

const QString mainForm = QStringLiteral("Software\\Panoptra\\MainForm");
const QString menu = QStringLiteral("Software\\Panoptra\\Menu");
const QString backColor = QStringLiteral("Form BackColor");

// Runs work in a child process that is killed (SIGKILL) once work returns, as a program ends
// that is stopped in the middle of what it does. False when the child could not be made.
bool runAndKill(const std::function<void()> &work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        work();
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// How a child process ended: its exit status, or -1 where it had to be killed after limitMs
// (or could not be made).
int exitOf(pid_t child, int limitMs)
{
    if (child <= 0)
        return -1;
    QElapsedTimer waited;
    waited.start();
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (waited.elapsed() > limitMs) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            return -1;
        }
        QThread::msleep(10);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A lock file as its holder writes it, of a process that has ended (and so holds no flock).
QByteArray lockOfAnEndedProcess()
{
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    return QByteArray::number(ended) + "\ntst_settingslock\n" + QSysInfo::machineHostName().toUtf8() + '\n';
}

} // namespace

class TestSettingsLock : public TestCase
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lockOfAKilledProgramIsTakenAtOnce_data();
    void lockOfAKilledProgramIsTakenAtOnce();
    void liveHolderIsWaitedFor();
    void lockOfANumberTakenAgain_data();
    void lockOfANumberTakenAgain();
    void qlockFileAndOursExcludeEachOther();
    void racingSavesAllSucceedAndAllStay();
    void lockHandedOnAmongWritersIsWaitedFor_data();
    void lockHandedOnAmongWritersIsWaitedFor();
    void staleLockThatCannotBeRemovedFailsSoon_data();
    void staleLockThatCannotBeRemovedFailsSoon();
    void leftoversOfAKilledSaveGoAtTheNextSave();

private:
    std::unique_ptr<TestServices> m_env;
    QString m_ini;
    QString m_lock;
};

void TestSettingsLock::init()
{
    failOnUnexpectedWarnings();
    m_env = std::make_unique<TestServices>();
    m_ini = SettingsFiles::iniPath(m_env->configHome());
    m_lock = m_ini + QStringLiteral(".lock");
    QVERIFY(QDir().mkpath(QFileInfo(m_ini).path()));
}

void TestSettingsLock::cleanup()
{
    m_env.reset();
}

void TestSettingsLock::lockOfAKilledProgramIsTakenAtOnce_data()
{
    QTest::addColumn<int>("holder");
    QTest::newRow("QLockFile (QSettings), killed while holding it") << 0;
    QTest::newRow("our own lock, killed while holding it") << 1;
    QTest::newRow("empty: killed before its first line") << 2;
}

void TestSettingsLock::lockOfAKilledProgramIsTakenAtOnce()
{
    QFETCH(int, holder);
    const QString lockPath = m_lock;
    QVERIFY(runAndKill([holder, lockPath] {
        if (holder == 0) {
            QLockFile lock(lockPath);
            lock.lock();
            // Killed while holding it: the destructor that would remove it never runs.
            ::kill(::getpid(), SIGKILL);
        } else if (holder == 1) {
            LockFile lock(lockPath);
            lock.lock(0);
            ::kill(::getpid(), SIGKILL);
        } else {
            ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_EXCL, 0644);
        }
    }));
    QVERIFY(QFileInfo::exists(m_lock));

    RegistryStore store(m_ini);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("1")));
    // Not QLockFile's 30 seconds; an empty lock is left alone only while it is new.
    QVERIFY2(timer.elapsed() < 500, qPrintable(QStringLiteral("the save took %1 ms").arg(timer.elapsed())));
    QCOMPARE(RegistryStore(m_ini).GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("1"));
    QVERIFY(!QFileInfo::exists(m_lock));
}

void TestSettingsLock::liveHolderIsWaitedFor()
{
    // Another writer holds the lock for 300 ms: the save waits and then succeeds.
    RegistryStore store(m_ini);
    QLockFile other(m_lock);
    QVERIFY(other.tryLock(0));
    std::atomic<bool> released = false;
    std::unique_ptr<QThread> letGo(QThread::create([&] {
        QThread::msleep(300);
        released = true;
        other.unlock();
    }));
    letGo->start();
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("2")));
    QVERIFY(released);
    letGo->wait();
    QCOMPARE(RegistryStore(m_ini).GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("2"));
}

void TestSettingsLock::lockOfANumberTakenAgain_data()
{
    QTest::addColumn<bool>("otherProgram");
    QTest::addColumn<bool>("taken");
    // The number of a program killed while it held the lock, since given to another program.
    QTest::newRow("the process runs another program") << true << true;
    // It may be a holder between making and locking the file: left alone while it is new.
    QTest::newRow("the process runs this program") << false << false;
}

void TestSettingsLock::lockOfANumberTakenAgain()
{
    QFETCH(bool, otherProgram);
    QFETCH(bool, taken);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (otherProgram)
            ::execlp("sleep", "sleep", "30", static_cast<char *>(nullptr));
        ::sleep(30);
        ::_exit(0);
    }
    const auto ended = qScopeGuard([child] {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    });
    // Once the other program runs in the child.
    QTRY_VERIFY(!otherProgram || QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(child)).endsWith("/sleep"));
    const QString self = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    writeRaw(m_lock, QByteArray::number(child) + '\n' + self.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8()
                         + '\n');

    // Without a wait: taken at once, or not at all.
    LockFile lock(m_lock);
    QCOMPARE(lock.lock(0), taken);
    QFile held(m_lock);
    QVERIFY(held.open(QIODevice::ReadOnly));
    QCOMPARE(held.readLine().trimmed().toLongLong(), qint64(taken ? ::getpid() : child));
}

void TestSettingsLock::qlockFileAndOursExcludeEachOther()
{
    // Ours held: QLockFile neither takes it nor takes it for one left behind.
    LockFile ours(m_lock);
    QVERIFY(ours.lock(0));
    QLockFile theirs(m_lock);
    QVERIFY(!theirs.tryLock(100));
    QCOMPARE(theirs.error(), QLockFile::LockFailedError);
    ours.unlock();
    QVERIFY(!QFileInfo::exists(m_lock));

    // QLockFile's held: ours waits, then gives up; once let go, ours takes it.
    QVERIFY(theirs.tryLock(0));
    LockFile again(m_lock);
    QVERIFY(!again.lock(50));
    theirs.unlock();
    QVERIFY(again.lock(0));

    // A folder or a link in the lock's place is no lock: refused at once, the link not followed.
    again.unlock();
    const QString elsewhere = m_env->home() + QStringLiteral("/elsewhere");
    QVERIFY(QFile::link(elsewhere, m_lock));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!LockFile(m_lock).lock(1000));
    QVERIFY(timer.elapsed() < 200);
    QVERIFY(!QFileInfo::exists(elsewhere));
}

void TestSettingsLock::racingSavesAllSucceedAndAllStay()
{
    // Four copies of the program save 50 values each, all at once, each through a store of its
    // own, while QSettings writes too: no save reports a failure, and every value is there.
    constexpr int copies = 4;
    constexpr int saves = 50;
    std::atomic<int> failures = 0;
    std::atomic<int> ready = 0;
    QList<QThread *> threads;
    for (int copy = 0; copy < copies; ++copy) {
        threads << QThread::create([&, copy] {
            RegistryStore store(m_ini);
            ++ready;
            while (ready < copies) {
            }
            for (int save = 0; save < saves; ++save) {
                if (!store.SaveRegString(HKEY_CURRENT_USER, menu, QStringLiteral("copy%1-%2").arg(copy).arg(save),
                                         QStringLiteral("value %1").arg(save)))
                    ++failures;
            }
        });
    }
    for (QThread *thread : threads)
        thread->start();
    for (int write = 0; write < 20; ++write) {
        QSettings settings(m_ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Other/qsettings%1").arg(write), write);
    }
    for (QThread *thread : threads) {
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    QCOMPARE(failures.load(), 0);
    const RegistryStore fresh(m_ini);
    for (int copy = 0; copy < copies; ++copy) {
        for (int save = 0; save < saves; ++save)
            QCOMPARE(fresh.GetRegString(HKEY_CURRENT_USER, menu, QStringLiteral("copy%1-%2").arg(copy).arg(save)),
                     QStringLiteral("value %1").arg(save));
    }
    QSettings settings(m_ini, QSettings::IniFormat);
    for (int write = 0; write < 20; ++write)
        QCOMPARE(settings.value(QStringLiteral("Other/qsettings%1").arg(write)).toInt(), write);
    QCOMPARE(QDir(QFileInfo(m_ini).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Panoptra.ini")});
}

void TestSettingsLock::lockHandedOnAmongWritersIsWaitedFor_data()
{
    QTest::addColumn<bool>("qlockFile");
    QTest::newRow("our own lock") << false;
    QTest::newRow("QLockFile (QSettings)") << true;
}

void TestSettingsLock::lockHandedOnAmongWritersIsWaitedFor()
{
    // Five other programs take the lock in turn, each holding it for 400 ms, the next one
    // making its lock file as soon as the last is gone, while a save waits with its usual 1 s:
    // each holder is a new one, though ext4 (this machine's /tmp) gives each lock file the inode
    // number of the one before.
    QFETCH(bool, qlockFile);
    constexpr int writers = 5;
    constexpr int holdMs = 400;
    QTemporaryDir dir(QStringLiteral("/tmp/panoptra-lock-XXXXXX"));
    QVERIFY(dir.isValid());
    const QString ini = SettingsFiles::iniPath(dir.path());
    QVERIFY(QDir().mkpath(QFileInfo(ini).path()));
    const QString lockPath = ini + QStringLiteral(".lock");

    // turn[k]: writer k may take the lock; held: the first writer has it.
    int turn[writers + 1][2];
    int held[2];
    for (auto &pipe : turn)
        QVERIFY(::pipe(pipe) == 0);
    QVERIFY(::pipe(held) == 0);
    QList<pid_t> children;
    for (int writer = 0; writer < writers; ++writer) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::alarm(30);
            char go = 0;
            if (::read(turn[writer][0], &go, 1) != 1)
                ::_exit(2);
            bool locked = false;
            QLockFile theirs(lockPath);
            LockFile ours(lockPath);
            if (qlockFile)
                locked = theirs.tryLock(5000);
            else
                locked = ours.lock(5000);
            if (writer == 0)
                (void)::write(held[1], "h", 1);
            QThread::msleep(holdMs);
            theirs.unlock();
            ours.unlock();
            (void)::write(turn[writer + 1][1], "g", 1);
            ::_exit(locked ? 0 : 1);
        }
        children << child;
    }
    const auto ended = qScopeGuard([&children] {
        for (pid_t child : children) {
            if (child > 0) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
            }
        }
    });
    QCOMPARE(::write(turn[0][1], "g", 1), ssize_t(1));
    char first = 0;
    QCOMPARE(::read(held[0], &first, 1), ssize_t(1));

    RegistryStore store(ini);
    QElapsedTimer timer;
    timer.start();
    const bool saved = store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("6"));
    const qint64 tookMs = timer.elapsed();
    for (pid_t &child : children)
        QCOMPARE(exitOf(std::exchange(child, 0), 10000), 0);
    for (auto &pipe : turn) {
        ::close(pipe[0]);
        ::close(pipe[1]);
    }
    ::close(held[0]);
    ::close(held[1]);
    QVERIFY2(saved, qPrintable(QStringLiteral("the save gave up after %1 ms").arg(tookMs)));
    QCOMPARE(RegistryStore(ini).GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("6"));
}

void TestSettingsLock::staleLockThatCannotBeRemovedFailsSoon_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<uint>("saver");     // who saves
    QTest::addColumn<uint>("lockOwner"); // whose the lock left behind is
    QTest::newRow("a read-only config folder") << "read-only folder" << 65534u << 0u;
    QTest::newRow("another user's lock in a shared sticky folder") << "sticky folder" << 65534u << 65533u;
    QTest::newRow("a volume remounted read-only") << "read-only volume" << 0u << 0u;
}

void TestSettingsLock::staleLockThatCannotBeRemovedFailsSoon()
{
    // The lock of a program that has ended, which this user may not remove: no wait makes it go,
    // so the save fails at once with the store's message, never spinning on it.
    QFETCH(QString, where);
    QFETCH(uint, saver);
    QFETCH(uint, lockOwner);
    if (::geteuid() != 0)
        QSKIP("needs root: the folders and locks are made for other users");
    // Not below the test's home, which only root may enter.
    QTemporaryDir dir(QStringLiteral("/tmp/panoptra-stale-XXXXXX"));
    QVERIFY(dir.isValid());
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString folder = dir.filePath(QStringLiteral("Panoptra"));
    QVERIFY(QDir().mkpath(folder));
    std::unique_ptr<TmpfsMount> volume;
    if (where == QLatin1String("read-only volume")) {
        volume = std::make_unique<TmpfsMount>(folder, QStringLiteral("1m"));
        if (!volume->isMounted())
            QSKIP(qPrintable(QStringLiteral("no tmpfs to mount: %1").arg(volume->error())));
    }
    const QString ini = folder + QStringLiteral("/Panoptra.ini");
    const QString lockPath = ini + QStringLiteral(".lock");
    const QByteArray before("[Software]\nPanoptra\\MainForm\\Form%20BackColor=1\n");
    writeRaw(ini, before);
    writeRaw(lockPath, lockOfAnEndedProcess());
    QVERIFY(::chown(QFile::encodeName(ini).constData(), saver, saver) == 0);
    QVERIFY(::chown(QFile::encodeName(lockPath).constData(), lockOwner, lockOwner) == 0);
    if (where == QLatin1String("sticky folder"))
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 01777) == 0);
    if (volume)
        QVERIFY(volume->remountReadOnly());

    QElapsedTimer timer;
    timer.start();
    const pid_t child = ::fork();
    if (child == 0) {
        if (saver != 0
            && (::setgroups(0, nullptr) != 0 || ::setresgid(saver, saver, saver) != 0
                || ::setresuid(saver, saver, saver) != 0))
            ::_exit(2);
        RegistryStore store(ini);
        const bool saved = store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("2"));
        const bool told = store.saveFailedMessage().startsWith(QStringLiteral("The settings file could not be saved."));
        ::_exit(!saved && told ? 0 : 1);
    }
    const int status = exitOf(child, 10000);
    QVERIFY2(status != -1, "the save was still trying after 10 s");
    QCOMPARE(status, 0);
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QStringLiteral("the save took %1 ms").arg(timer.elapsed())));
    QCOMPARE(readAll(ini), before);
    QVERIFY(QFileInfo::exists(lockPath));
}

void TestSettingsLock::leftoversOfAKilledSaveGoAtTheNextSave()
{
    RegistryStore store(m_ini);
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("1")));
    const QString folder = QFileInfo(m_ini).path();
    // Killed while it wrote its temporary file, after making it and before the rename.
    const QString temporary = folder + QStringLiteral("/.Panoptra.ini.panoptra-Ab12Cd");
    QVERIFY(runAndKill([temporary] {
        const int fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        const QByteArray half("[Software]\nPanoptra\\MainForm\\Form%20Back");
        (void)::write(fd, half.constData(), size_t(half.size()));
    }));
    // Files that are not such leftovers stay.
    writeRaw(folder + QStringLiteral("/.Panoptra.ini.panoptra-notes.txt"), "mine");
    writeRaw(folder + QStringLiteral("/.Other.ini.panoptra-Xy34Zw"), "another file's");
    QVERIFY(QFileInfo::exists(temporary));

    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("2")));
    QVERIFY(!QFileInfo::exists(temporary));
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, (QStringList{QStringLiteral(".Other.ini.panoptra-Xy34Zw"),
                                QStringLiteral(".Panoptra.ini.panoptra-notes.txt"), QStringLiteral("Panoptra.ini")}));
    QCOMPARE(RegistryStore(m_ini).GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("2"));
}

QTEST_GUILESS_MAIN(TestSettingsLock)
#include "tst_settingslock.moc"
