// Where a write in place keeps its backup while it writes: in a cache folder only its owner may
// list, and, for root run with another user's HOME, never in that user's folder when the file
// is one the user may not read.

#include "platform/PathCodec.h"
#include "platform/PosixFileServices.h"
#include "support/CacheHome.h"
#include "support/TestCase.h"
#include "support/TestDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;

QByteArray encoded(const QString &path)
{
    return PathCodec::encode(path);
}

struct stat statOf(const QString &path)
{
    struct stat st = {};
    ::lstat(encoded(path).constData(), &st);
    return st;
}

// The names in folder that begin as backups of the file of status st do.
QStringList backupsOf(const QString &folder, const struct stat &st)
{
    const QString prefix = QStringLiteral("%1-%2-").arg(quint64(st.st_dev), 0, 16).arg(quint64(st.st_ino), 0, 16);
    return QDir(folder).entryList({prefix + u'*'}, QDir::Files | QDir::Hidden);
}

} // namespace

class TestSaveBackups : public TestCase
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cacheFolderIsItsOwnersAlone_data();
    void cacheFolderIsItsOwnersAlone();
    void rootKeepsTheUsersFolderFreeOfWhatTheyMayNotRead_data();
    void rootKeepsTheUsersFolderFreeOfWhatTheyMayNotRead();

private:
    std::unique_ptr<TestDir> m_dir;
};

void TestSaveBackups::init()
{
    failOnUnexpectedWarnings();
    m_dir = std::make_unique<TestDir>();
}

void TestSaveBackups::cleanup()
{
    m_dir.reset();
}

void TestSaveBackups::cacheFolderIsItsOwnersAlone_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 002") << 002;
    QTest::newRow("umask 000") << 000;
}

// The cache folder a write in place makes shows no one else which files are being edited.
void TestSaveBackups::cacheFolderIsItsOwnersAlone()
{
    QFETCH(int, mask);
    const CacheHome cache;
    const QString path = m_dir->createFile(QStringLiteral("notes.txt"), "old notes\n");
    QVERIFY(::link(encoded(path).constData(), encoded(m_dir->filePath(QStringLiteral("hard.txt"))).constData()) == 0);

    const mode_t before = ::umask(mode_t(mask));
    const int error = PosixFileServices().writeFile(path, "new notes\n");
    ::umask(before);
    QCOMPARE(error, 0);
    QCOMPARE(m_dir->read(QStringLiteral("hard.txt")), QByteArray("new notes\n"));
    QCOMPARE(QString::number(statOf(cache.path() + QStringLiteral("/Panoptra")).st_mode & 07777, 8), QStringLiteral("700"));
}

void TestSaveBackups::rootKeepsTheUsersFolderFreeOfWhatTheyMayNotRead_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("inRoots");
    QTest::newRow("a root-only file: in root's own cache") << 0600 << true;
    QTest::newRow("a file the user may read: in the user's cache") << 0644 << false;
}

// Root run with a user's HOME writes one of root's files in place: while it writes, the old
// text is kept in root's own cache folder unless the user may read it anyway, so a save killed
// there leaves nothing of root's secrets in a folder the user owns.
void TestSaveBackups::rootKeepsTheUsersFolderFreeOfWhatTheyMayNotRead()
{
    QFETCH(int, mode);
    QFETCH(bool, inRoots);
    if (::geteuid() != 0)
        QSKIP("needs root: root's file, another user's home");
    const struct passwd *root = ::getpwuid(0);
    QVERIFY(root && root->pw_dir);
    const QString rootsCache = QFile::decodeName(root->pw_dir) + QStringLiteral("/.cache");
    const QString rootsFolder = rootsCache + QStringLiteral("/Panoptra");
    const bool hadCache = QFileInfo::exists(rootsCache);
    const bool hadFolder = QFileInfo::exists(rootsFolder);
    const auto removeWhatWasMade = qScopeGuard([&] {
        if (!hadFolder)
            QDir(rootsFolder).removeRecursively();
        if (!hadCache)
            QDir().rmdir(rootsCache);
    });

    // The user's cache home, which root was given.
    const CacheHome cache;
    QVERIFY(::chown(encoded(cache.path()).constData(), nobody, nobody) == 0);
    const QString usersFolder = cache.path() + QStringLiteral("/Panoptra");
    const QString path = m_dir->createFile(QStringLiteral("secret.txt"), "root's secret\n");
    QVERIFY(::chmod(encoded(path).constData(), mode_t(mode)) == 0);
    QVERIFY(::link(encoded(path).constData(), encoded(m_dir->filePath(QStringLiteral("hard.txt"))).constData()) == 0);
    const struct stat st = statOf(path);

    QStringList inUsersWhileWriting;
    QStringList inRootsWhileWriting;
    PosixFileServices files;
    files.setWriteSteps([&](const char *step) {
        if (qstrcmp(step, "backed-up") != 0)
            return;
        inUsersWhileWriting = backupsOf(usersFolder, st);
        inRootsWhileWriting = backupsOf(rootsFolder, st);
    });
    QCOMPARE(files.writeFile(path, "root's new secret\n"), 0);
    QCOMPARE(m_dir->read(QStringLiteral("hard.txt")), QByteArray("root's new secret\n"));
    QCOMPARE(inUsersWhileWriting.size(), inRoots ? 0 : 1);
    QCOMPARE(inRootsWhileWriting.size(), inRoots ? 1 : 0);
    // The user's cache folder, where root made it, is the user's.
    if (!inRoots)
        QCOMPARE(statOf(usersFolder).st_uid, nobody);
    QCOMPARE(backupsOf(usersFolder, st), QStringList());
    QCOMPARE(backupsOf(rootsFolder, st), QStringList());
}

QTEST_GUILESS_MAIN(TestSaveBackups)
#include "tst_savebackups.moc"
