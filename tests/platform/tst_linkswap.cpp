#include "platform/FileErrors.h"
#include "platform/PosixFileServices.h"
#include "support/TestCase.h"
#include "support/TmpfsMount.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Root writing into a sticky folder that every user writes in (/tmp) while another user swaps
// the name written for a link to a file of root's, over and over: each write looks at the name
// once and writes where it looked, so the link is never followed, whichever way the race goes.

namespace {

constexpr uid_t otherUser = 65534;
constexpr gid_t otherGroup = 65534;
constexpr int rounds = 500;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The other user's loop: the name is a file of theirs and a link to root's file in turn, the
// two swapped in one step (RENAME_EXCHANGE) again and again, so that it never stands empty;
// once root's file has taken the name, a new pair is made when root removes it. Runs until
// killed.
pid_t startSwapping(const QString &folder, const QString &rootFile)
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    if (::setgroups(0, nullptr) != 0 || ::setgid(otherGroup) != 0 || ::setuid(otherUser) != 0
        || ::chdir(encoded(folder).constData()) != 0)
        ::_exit(2);
    const QByteArray target = encoded(rootFile);
    for (;;) {
        if (::renameat2(AT_FDCWD, "victim", AT_FDCWD, "other", RENAME_EXCHANGE) == 0)
            continue;
        struct stat st;
        if (::lstat("other", &st) != 0 || !S_ISLNK(st.st_mode)) {
            (void)::unlink("other");
            (void)::symlink(target.constData(), "other");
        }
        const int fd = ::open("plain", O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd >= 0) {
            (void)::write(fd, "theirs", 6);
            ::close(fd);
        }
        (void)::renameat2(AT_FDCWD, "plain", AT_FDCWD, "victim", RENAME_NOREPLACE);
    }
}

struct FileState
{
    QByteArray contents;
    dev_t device = 0;
    ino_t inode = 0;
    uid_t owner = 0;
    mode_t mode = 0;
    bool operator==(const FileState &other) const
    {
        return contents == other.contents && device == other.device && inode == other.inode && owner == other.owner
            && mode == other.mode;
    }
};

FileState stateOf(const QString &path)
{
    FileState state;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        state.contents = file.readAll();
    struct stat st;
    if (::lstat(encoded(path).constData(), &st) == 0) {
        state.device = st.st_dev;
        state.inode = st.st_ino;
        state.owner = st.st_uid;
        state.mode = st.st_mode;
    }
    return state;
}

using Write = std::function<int(PosixFileServices &files, const QString &source, const QString &target)>;

FilePieces piecesOf(const QByteArray &data, bool &given)
{
    given = false;
    return FilePieces{[&data] { return qint64(data.size()); }, [&data, &given]() -> std::optional<QByteArrayView> {
                          if (std::exchange(given, true))
                              return QByteArrayView();
                          return QByteArrayView(data);
                      }, {}};
}

} // namespace

Q_DECLARE_METATYPE(Write)

class TestLinkSwap : public TestCase
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void swappedLinkIsNeverFollowed_data();
    void swappedLinkIsNeverFollowed();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TmpfsMount> m_mount;
    QString m_shared;
    QString m_rootFile;
    QString m_source;
};

void TestLinkSwap::init()
{
    failOnUnexpectedWarnings();
    if (::geteuid() != 0)
        QSKIP("needs root: root writes while another user swaps the name");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The other user gets in, and only root's file is in root's folder.
    QVERIFY(::chmod(encoded(m_dir->path()).constData(), 0755) == 0);
    m_shared = m_dir->filePath(QStringLiteral("shared"));
    QVERIFY(::mkdir(encoded(m_shared).constData(), 0755) == 0);
    // In memory where it can be, so that hundreds of synced writes take little time.
    m_mount = std::make_unique<TmpfsMount>(m_shared, QStringLiteral("16m"));
    QVERIFY(::chmod(encoded(m_shared).constData(), 01777) == 0);
    m_rootFile = m_dir->filePath(QStringLiteral("root.conf"));
    m_source = m_dir->filePath(QStringLiteral("source.txt"));
    for (const auto &[path, text] : {std::pair{m_rootFile, QByteArray("root's own\n")},
                                     std::pair{m_source, QByteArray("copied\n")}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(text) == text.size());
    }
    QVERIFY(::chmod(encoded(m_rootFile).constData(), 0644) == 0);
}

void TestLinkSwap::cleanup()
{
    m_mount.reset();
    m_dir.reset();
}

void TestLinkSwap::swappedLinkIsNeverFollowed_data()
{
    QTest::addColumn<Write>("write");
    static const QByteArray data("written\n");
    // What the paste, the copy to a typed folder and the search results' Copy do.
    QTest::newRow("copy") << Write([](PosixFileServices &files, const QString &source, const QString &target) {
        return files.copyFile(source, target);
    });
    // The picture viewer's Copy To Folder and its Save As (to the fixed folder).
    QTest::newRow("Copy To Folder") << Write([](PosixFileServices &files, const QString &, const QString &target) {
        return files.replaceFileDated(target, data, 1000000000LL * 1000000000LL);
    });
    QTest::newRow("Save As") << Write([](PosixFileServices &files, const QString &, const QString &target) {
        return files.replaceFile(target, data);
    });
    // The editor's save, which follows a link where the rule allows, and its save over a file
    // that became a link.
    QTest::newRow("editor save") << Write([](PosixFileServices &files, const QString &, const QString &target) {
        bool given = false;
        return files.writeFilePieces(target, piecesOf(data, given), FileServices::LinkAtPath::Follow).error;
    });
    QTest::newRow("editor save, replacing a link")
        << Write([](PosixFileServices &files, const QString &, const QString &target) {
               bool given = false;
               return files.writeFilePieces(target, piecesOf(data, given), FileServices::LinkAtPath::Replace).error;
           });
}

void TestLinkSwap::swappedLinkIsNeverFollowed()
{
    QFETCH(Write, write);
    const FileState before = stateOf(m_rootFile);
    const QString victim = m_shared + QStringLiteral("/victim");
    PosixFileServices files;

    const pid_t swapper = startSwapping(m_shared, m_rootFile);
    QVERIFY(swapper > 0);
    int written = 0;
    for (int i = 0; i < rounds; ++i) {
        // What root wrote is root's, which the other user cannot take away: gone again, so that
        // the race goes on.
        const QByteArray name = encoded(victim);
        (void)::unlink(name.constData());
        // The other user's pair in place again before the write.
        struct stat st;
        for (int wait = 0; wait < 1000 && ::lstat(name.constData(), &st) != 0; ++wait)
            ::usleep(10);
        if (write(files, m_source, victim) == FileErrors::None)
            ++written;
    }
    ::kill(swapper, SIGKILL);
    int status = 0;
    QCOMPARE(::waitpid(swapper, &status, 0), swapper);
    QVERIFY(WIFSIGNALED(status));

    QVERIFY(stateOf(m_rootFile) == before);
    // The writes ran (a write refused every time would prove nothing).
    QVERIFY2(written > 0, qPrintable(QStringLiteral("%1 of %2 written").arg(written).arg(rounds)));
}

QTEST_GUILESS_MAIN(TestLinkSwap)
#include "tst_linkswap.moc"
