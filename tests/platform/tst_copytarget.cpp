// What a pasted file becomes: its mode as cp gives it, for root and for another user, and
// where a copy lands through a link root made itself (a home that is root's link to a data
// disk).

#include "platform/FileErrors.h"
#include "platform/PosixFileServices.h"
#include "support/TestCase.h"
#include "support/TestDir.h"

#include <QFile>
#include <QTest>

#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The mode as ls and chmod write it ("0640"), or "" for no file.
QString modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(encoded(path).constData(), &st) == 0 ? QStringLiteral("%1").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'))
                                                       : QString();
}

// "uid:gid" of the file at path.
QString ownerOf(const QString &path)
{
    struct stat st;
    return ::lstat(encoded(path).constData(), &st) == 0 ? QStringLiteral("%1:%2").arg(st.st_uid).arg(st.st_gid) : QString();
}

// What work returns (0..255), run with the file-creation mask in a process of user's own (root:
// this one's); -1 where it could not be run.
int runAs(uid_t user, mode_t mask, const std::function<int()> &work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (user != ::geteuid()
            && (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0
                || ::setresuid(user, user, user) != 0))
            ::_exit(255);
        ::umask(mask);
        ::_exit(work());
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// cp source target, as the user runs it; its exit status.
int cp(const QString &source, const QString &target)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::execlp("cp", "cp", "--", encoded(source).constData(), encoded(target).constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

class TestCopyTarget : public TestCase
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modeIsWhatCpGives_data();
    void modeIsWhatCpGives();
    void linkOfRootsOwnIsFollowed_data();
    void linkOfRootsOwnIsFollowed();

private:
    std::unique_ptr<TestDir> m_dir;
};

void TestCopyTarget::init()
{
    failOnUnexpectedWarnings();
    m_dir = std::make_unique<TestDir>();
    // Another user's process must get to the files.
    QVERIFY(::chmod(encoded(m_dir->path()).constData(), 0755) == 0);
}

void TestCopyTarget::cleanup()
{
    m_dir.reset();
}

void TestCopyTarget::modeIsWhatCpGives_data()
{
    QTest::addColumn<uint>("user");
    QTest::addColumn<uint>("owner"); // of the folder and the files in it
    QTest::addColumn<int>("sourceMode");
    QTest::addColumn<int>("targetMode"); // -1: no target yet
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    for (const uint user : {0u, uint(nobody)}) {
        const char *who = user == 0 ? "root" : "another user";
        QTest::addRow("%s, new file, umask 022", who) << user << user << 0640 << -1 << 022 << 0640;
        QTest::addRow("%s, new file, umask 077", who) << user << user << 0640 << -1 << 077 << 0600;
        QTest::addRow("%s, new file of 0644, umask 077", who) << user << user << 0644 << -1 << 077 << 0600;
        QTest::addRow("%s, new program, umask 027", who) << user << user << 0755 << -1 << 027 << 0750;
        QTest::addRow("%s, a 0600 file replaced", who) << user << user << 0644 << 0600 << 022 << 0600;
        QTest::addRow("%s, a 0664 file replaced, umask 077", who) << user << user << 0600 << 0664 << 077 << 0664;
    }
    // Root pasting into a user's folder (sudo keeping the user's folder open).
    const uint root = 0;
    QTest::newRow("root, the user's 0600 file replaced") << root << uint(nobody) << 0644 << 0600 << 022 << 0600;
    QTest::newRow("root, a new file in the user's folder, umask 077") << root << uint(nobody) << 0644 << -1 << 077 << 0600;
}

void TestCopyTarget::modeIsWhatCpGives()
{
    QFETCH(uint, user);
    QFETCH(uint, owner);
    QFETCH(int, sourceMode);
    QFETCH(int, targetMode);
    QFETCH(int, mask);
    QFETCH(int, mode);
    if (user != ::geteuid() && ::geteuid() != 0)
        QSKIP("needs root, to run as another user");
    // The user's own folder, the source in it, and a target beside the one cp makes.
    const QString folder = m_dir->createDir(QStringLiteral("u"));
    const QString source = m_dir->createFile(QStringLiteral("u/source.txt"), "new\n");
    const QString ours = m_dir->filePath(QStringLiteral("u/ours.txt"));
    const QString theirs = m_dir->filePath(QStringLiteral("u/cp.txt"));
    QVERIFY(::chmod(encoded(source).constData(), mode_t(sourceMode)) == 0);
    QStringList owned{folder, source};
    if (targetMode >= 0) {
        for (const char *name : {"u/ours.txt", "u/cp.txt"}) {
            const QString target = m_dir->createFile(QLatin1String(name), "old text, longer than the new\n");
            QVERIFY(::chmod(encoded(target).constData(), mode_t(targetMode)) == 0);
            owned << target;
        }
    }
    for (const QString &path : owned)
        QVERIFY(::chown(encoded(path).constData(), owner, owner) == 0);

    QCOMPARE(runAs(user, mode_t(mask), [&] { return PosixFileServices().copyFile(source, ours); }), 0);
    QCOMPARE(runAs(user, mode_t(mask), [&] { return cp(source, theirs); }), 0);
    QCOMPARE(m_dir->read(QStringLiteral("u/ours.txt")), QByteArray("new\n"));
    QCOMPARE(modeOf(ours), modeOf(theirs));
    QCOMPARE(modeOf(ours), QStringLiteral("%1").arg(mode, 4, 8, QLatin1Char('0')));
    QCOMPARE(ownerOf(ours), ownerOf(theirs));
}

void TestCopyTarget::linkOfRootsOwnIsFollowed_data()
{
    QTest::addColumn<uint>("linkOwner");
    QTest::addColumn<int>("error");
    // Root's link /home/u -> /disk/u leads to the user's folder: root made it lead there.
    QTest::newRow("root's own link") << 0u << 0;
    // A third user's link to the user's folder stays refused to root.
    QTest::newRow("a third user's link") << 65533u << int(FileErrors::PathFileAccess);
}

void TestCopyTarget::linkOfRootsOwnIsFollowed()
{
    QFETCH(uint, linkOwner);
    QFETCH(int, error);
    if (::geteuid() != 0)
        QSKIP("needs root: root's copy into a home of another user's");
    const QString documents = m_dir->createDir(QStringLiteral("disk/u/Documents"));
    for (const QString &folder : {m_dir->filePath(QStringLiteral("disk/u")), documents})
        QVERIFY(::chown(encoded(folder).constData(), nobody, nobody) == 0);
    m_dir->createDir(QStringLiteral("home"));
    const QString home = m_dir->filePath(QStringLiteral("home/u"));
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("disk/u")), home));
    QVERIFY(::lchown(encoded(home).constData(), linkOwner, linkOwner) == 0);
    const QString source = m_dir->createFile(QStringLiteral("report.txt"), "root's copy\n");

    QCOMPARE(PosixFileServices().copyFile(source, home + QStringLiteral("/Documents/report.txt")), error);
    if (error == 0)
        QCOMPARE(m_dir->read(QStringLiteral("disk/u/Documents/report.txt")), QByteArray("root's copy\n"));
    else
        QCOMPARE(m_dir->entries(QStringLiteral("disk/u/Documents")), QStringList());
}

QTEST_GUILESS_MAIN(TestCopyTarget)
#include "tst_copytarget.moc"
