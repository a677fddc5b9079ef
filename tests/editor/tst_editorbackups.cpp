// The backups a save in place keeps in the cache folder: one that a killed save left is named
// at the next load of its file and offered back, and goes once the file is whole again; old
// ones do not pile up; and root run with a user's HOME keeps that user's cache folder the
// user's, never following a link the user put there.

#include "EditorFixture.h"

#include "editor/EditorMessages.h"
#include "platform/FileErrors.h"
#include "platform/PathCodec.h"
#include "platform/SaveBackups.h"
#include "support/TestCase.h"
#include "support/TmpfsMount.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

QByteArray encoded(const QString &path)
{
    return PathCodec::encode(path);
}

struct stat lstatOf(const QString &path)
{
    struct stat st = {};
    ::lstat(encoded(path).constData(), &st);
    return st;
}

// A file this many days old.
void ageBy(const QString &path, int days)
{
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= time_t(days) * 24 * 3600;
    times[1] = times[0];
    QVERIFY(::utimensat(AT_FDCWD, encoded(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0);
}

} // namespace

class EditorBackupsTest : public TestCase
{
    Q_OBJECT

    std::unique_ptr<EditorFixture> f;

    QString backupFolder() const { return f->services.cacheHome() + QStringLiteral("/Panoptra"); }
    // The whole backups kept (an unfinished one is a dot-file, left for a later sweep).
    QStringList backups() const { return QDir(backupFolder()).entryList(QDir::Files); }

    // The old text of big.txt (of two names, so saved in place) and the save of an edit of it
    // killed at step, as a crash there would end it; in folder, where one is given.
    QByteArray saveKilledAt(const QByteArray &step, const QString &folder = QString());

private Q_SLOTS:
    void init()
    {
        failOnUnexpectedWarnings();
        f = std::make_unique<EditorFixture>();
    }
    void cleanup()
    {
        QVERIFY2(f->dialogs().scriptIsEmpty(), "a scripted answer was not asked for");
        f.reset();
    }

    void aKilledSavesBackupIsOfferedAtTheNextLoad_data();
    void aKilledSavesBackupIsOfferedAtTheNextLoad();
    void aBackupIsOfferedForItsOwnFileAlone_data();
    void aBackupIsOfferedForItsOwnFileAlone();
    void aLineWrittenWhileTheQuestionIsOpenStays_data();
    void aLineWrittenWhileTheQuestionIsOpenStays();
    void oldBackupsDoNotPileUp();
    void anotherUsersFileIsNoBackup();
    void rootWithTheUsersHomeKeepsTheCacheTheUsers_data();
    void rootWithTheUsersHomeKeepsTheCacheTheUsers();
};

QByteArray EditorBackupsTest::saveKilledAt(const QByteArray &step, const QString &folder)
{
    QByteArray old;
    for (int line = 0; old.size() < (2 << 20); ++line)
        old += "old line " + QByteArray::number(line) + "\n";
    const QString in = folder.isEmpty() ? QString() : folder + u'/';
    const QString path = f->dir.createFile(in + QStringLiteral("big.txt"), old);
    if (::link(encoded(path).constData(), encoded(f->path(in + QStringLiteral("hard.txt"))).constData()) != 0)
        return QByteArray();
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(60);
        PosixFileServices files;
        files.setWriteSteps([step](const char *now) {
            if (step == now)
                ::kill(::getpid(), SIGKILL);
        });
        const TextLines lines(QStringLiteral("the new text\n").repeated(200'000));
        EditedFile file(files, f->dialogs());
        file.belongTo(path, path, TextFormat(), FileStamp::of(path));
        file.write(path, lines);
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSIGNALED(status))
        return QByteArray();
    return old;
}

void EditorBackupsTest::aKilledSavesBackupIsOfferedAtTheNextLoad_data()
{
    QTest::addColumn<QByteArray>("step");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("yes");
    // Killed before the backup was whole, or before the file was touched: nothing to offer.
    QTest::newRow("the backup just made") << QByteArray("backup-made") << false << false;
    QTest::newRow("the backup on disk") << QByteArray("backed-up") << false << false;
    for (const char *step : {"writing", "written"}) {
        QTest::addRow("%s, put back", step) << QByteArray(step) << true << true;
        QTest::addRow("%s, left", step) << QByteArray(step) << true << false;
    }
}

void EditorBackupsTest::aKilledSavesBackupIsOfferedAtTheNextLoad()
{
    QFETCH(QByteArray, step);
    QFETCH(bool, offered);
    QFETCH(bool, yes);
    const QByteArray old = saveKilledAt(step);
    QVERIFY(!old.isEmpty());
    const QString path = f->path(QStringLiteral("big.txt"));
    const QByteArray left = f->dir.read(QStringLiteral("big.txt"));
    QCOMPARE(left == old, !offered);

    if (offered)
        f->dialogs().answerMessage(yes ? MessageAnswer::Yes : MessageAnswer::No);
    QVERIFY(f->load(path));
    if (!offered) {
        QVERIFY(f->dialogs().messages().isEmpty());
        QCOMPARE(backups(), QStringList());
        QVERIFY(f->dir.read(QStringLiteral("big.txt")) == old);
        return;
    }
    QCOMPARE(f->dialogs().messages().size(), 1);
    const MessageRequest question = f->dialogs().messages().first();
    QCOMPARE(backups().size(), yes ? 0 : 1);
    const QString kept = yes ? QString() : backupFolder() + QLatin1Char('/') + backups().first();
    if (!yes)
        QCOMPARE(question.text, EditorMessages::keptTextFound(path, kept));
    QVERIFY(question.text.startsWith(path + QStringLiteral(" was being saved")));
    QCOMPARE(question.buttons, MessageButtons::YesNo);
    QCOMPARE(question.icon, MessageIcon::Question);
    if (yes) {
        // The old text is back, under both names, and it is what was loaded.
        QVERIFY(f->dir.read(QStringLiteral("big.txt")) == old);
        QVERIFY(f->dir.read(QStringLiteral("hard.txt")) == old);
        QCOMPARE(f->box()->lines().lineCount(), old.count('\n') + 1);
        return;
    }
    QVERIFY(f->dir.read(QStringLiteral("big.txt")) == left);
    QVERIFY(SaveBackups::keptText(kept, qint64(1) << 30) == old);
    // The file saved whole again: the backup has served.
    f->type(QStringLiteral("more"));
    QVERIFY(f->window()->SaveDocument());
    QCOMPARE(backups(), QStringList());
}

void EditorBackupsTest::aBackupIsOfferedForItsOwnFileAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("newVolume");
    QTest::newRow("another file took its inode number") << "other.txt" << false;
    QTest::newRow("a new file of the same name took it") << "big.txt" << false;
    // A new tmpfs numbers its files from the start again, on the same device number.
    QTest::newRow("the same name on a volume mounted again") << "vol/big.txt" << true;
}

// A killed save kept big.txt's old text; big.txt then went, and the next file made got its
// device and inode number (ext4 hands a freed one on at once): loading that file offers nothing.
void EditorBackupsTest::aBackupIsOfferedForItsOwnFileAlone()
{
    QFETCH(QString, name);
    QFETCH(bool, newVolume);
    const QString folder = newVolume ? QStringLiteral("vol") : QString();
    std::unique_ptr<TmpfsMount> volume;
    if (newVolume) {
        volume = std::make_unique<TmpfsMount>(f->dir.createDir(folder), QStringLiteral("16m"));
        if (!volume->isMounted())
            QSKIP(qPrintable(QStringLiteral("no tmpfs to mount: %1").arg(volume->error())));
    }
    QVERIFY(!saveKilledAt("writing", folder).isEmpty());
    QCOMPARE(backups().size(), 1);
    const QString big = f->path(newVolume ? QStringLiteral("vol/big.txt") : QStringLiteral("big.txt"));
    const struct stat was = lstatOf(big);
    const ino_t inode = was.st_ino;
    if (newVolume) {
        volume.reset();
        volume = std::make_unique<TmpfsMount>(f->path(folder), QStringLiteral("16m"));
        QVERIFY(volume->isMounted());
    } else {
        QVERIFY(QFile::remove(big));
        QVERIFY(QFile::remove(f->path(QStringLiteral("hard.txt"))));
    }
    const QByteArray text("another file's own text\n");
    QString path;
    for (int tries = 0; tries < 50 && path.isEmpty(); ++tries) {
        const QString made = f->dir.createFile(name, text);
        if (lstatOf(made).st_ino == inode)
            path = made;
        else
            QVERIFY(QFile::rename(made, QFileInfo(made).path() + QStringLiteral("/aside %1.txt").arg(tries)));
    }
    if (path.isEmpty())
        QSKIP("this filesystem never gave the inode number to a new file");
    if (lstatOf(path).st_dev != was.st_dev)
        QSKIP("the volume mounted again got another device number");

    QVERIFY(f->load(path));
    QVERIFY(f->dialogs().messages().isEmpty());
    QCOMPARE(f->dir.read(name), text);
    QCOMPARE(f->box()->lines().lineCount(), 2);
}

void EditorBackupsTest::aLineWrittenWhileTheQuestionIsOpenStays_data()
{
    QTest::addColumn<bool>("yesAgain");
    QTest::newRow("asked again, left") << false;
    QTest::newRow("asked again, put back") << true;
}

// Another program appends a line to the file while "was being saved" is asked: Yes does not
// write the kept text over it unseen, the question comes again for the file as it is now.
void EditorBackupsTest::aLineWrittenWhileTheQuestionIsOpenStays()
{
    QFETCH(bool, yesAgain);
    const QByteArray old = saveKilledAt("writing");
    QVERIFY(!old.isEmpty());
    const QString path = f->path(QStringLiteral("big.txt"));
    const QByteArray left = f->dir.read(QStringLiteral("big.txt"));
    QVERIFY(left != old);
    const QByteArray line("a line another program wrote\n");
    f->dialogs().whileNextMessageIsOpen([&] {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append) && file.write(line) == line.size());
    });
    f->dialogs().answerMessage(MessageAnswer::Yes);
    f->dialogs().answerMessage(yesAgain ? MessageAnswer::Yes : MessageAnswer::No);

    QVERIFY(f->load(path));
    QCOMPARE(f->dialogs().messages().size(), 2);
    QCOMPARE(f->dialogs().messages().at(1).text, f->dialogs().messages().at(0).text);
    const QByteArray now = f->dir.read(QStringLiteral("big.txt"));
    QVERIFY(now == (yesAgain ? old : left + line));
    QVERIFY(f->dir.read(QStringLiteral("hard.txt")) == now);
    QCOMPARE(backups().size(), yesAgain ? 0 : 1);
}

// Backups of files never loaded again go after a month; a backup never finished goes once no
// save could still be making it.
void EditorBackupsTest::oldBackupsDoNotPileUp()
{
    QVERIFY(QDir().mkpath(backupFolder()));
    const auto kept = [this](const char *name) {
        const QString path = backupFolder() + QLatin1Char('/') + QLatin1String(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(name) < 0)
            return QString();
        return path;
    };
    const QString stale = kept("801-4d2-gone.txt.Ab12Cd");
    const QString fresh = kept("801-4d3-other.txt.Ab12Cd");
    const QString unfinished = kept(".801-4d4-cut.txt.Ab12Cd");
    QVERIFY(!kept(".801-4d5-now.txt.Ab12Cd").isEmpty());
    ageBy(stale, 40);
    ageBy(fresh, 20);
    ageBy(unfinished, 1);
    const QString path = f->dir.createFile(QStringLiteral("notes.txt"), "text\n");
    QVERIFY(f->load(path));
    QVERIFY(f->dialogs().messages().isEmpty());
    QCOMPARE(QDir(backupFolder()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral(".801-4d5-now.txt.Ab12Cd"), QStringLiteral("801-4d3-other.txt.Ab12Cd")}));
}

// A user who can write in root's cache folder (root run with the user's HOME) gives root a
// backup of one of root's files, record and all: root is never offered its text.
void EditorBackupsTest::anotherUsersFileIsNoBackup()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    const QString path = f->dir.createFile(QStringLiteral("root's.txt"), "root's own\n");
    SaveBackups::Backup planted;
    {
        const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(SaveBackups::make(fd, lstatOf(path), path, planted, {}), 0);
        ::close(fd);
    }
    f->dir.createFile(QStringLiteral("root's.txt"), "root's own, changed\n");
    QVERIFY(::chown(planted.path().constData(), nobody, nogroup) == 0);
    QVERIFY(f->load(path));
    QVERIFY(f->dialogs().messages().isEmpty());
    QCOMPARE(f->dir.read(QStringLiteral("root's.txt")), QByteArray("root's own, changed\n"));
    // Taken for a backup, it would be named: root's own are.
    QVERIFY(::chown(planted.path().constData(), 0, 0) == 0);
    f->dialogs().answerMessage(MessageAnswer::No);
    QVERIFY(f->load(path));
    QCOMPARE(f->dialogs().messages().size(), 1);
}

void EditorBackupsTest::rootWithTheUsersHomeKeepsTheCacheTheUsers_data()
{
    QTest::addColumn<QString>("before"); // what the user's ~/.cache holds
    QTest::newRow("no cache folder yet") << "nothing";
    QTest::newRow("its own cache folder") << "own folder";
    QTest::newRow("a link to a folder of root's") << "link out";
}

// As sudo -E leaves it: root, HOME the user's, no XDG_CACHE_HOME.
void EditorBackupsTest::rootWithTheUsersHomeKeepsTheCacheTheUsers()
{
    if (::geteuid() != 0)
        QSKIP("only root can run with another user's home");
    QFETCH(QString, before);
    // Outside the test's own home, which only root may enter.
    QTemporaryDir top(QStringLiteral("/tmp/panoptra-userhome-XXXXXX"));
    QVERIFY(top.isValid());
    QVERIFY(::chmod(encoded(top.path()).constData(), 0755) == 0);
    const QString home = top.path() + QStringLiteral("/home");
    const QString rootOnly = top.path() + QStringLiteral("/root only");
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(rootOnly));
    QVERIFY(::chown(encoded(home).constData(), nobody, nogroup) == 0);
    QVERIFY(::chmod(encoded(rootOnly).constData(), 0700) == 0);
    const QString cache = home + QStringLiteral("/.cache");
    if (before == QLatin1String("own folder")) {
        QVERIFY(QDir().mkpath(cache));
        QVERIFY(::chown(encoded(cache).constData(), nobody, nogroup) == 0);
    } else if (before == QLatin1String("link out")) {
        QVERIFY(QDir().mkpath(cache));
        QVERIFY(::chown(encoded(cache).constData(), nobody, nogroup) == 0);
        QVERIFY(::symlink(encoded(rootOnly).constData(), encoded(cache + QStringLiteral("/Panoptra")).constData()) == 0);
        QVERIFY(::lchown(encoded(cache + QStringLiteral("/Panoptra")).constData(), nobody, nogroup) == 0);
    }
    qputenv("HOME", encoded(home));
    qunsetenv("XDG_CACHE_HOME");

    // Root saves a file of two names: in place, with a backup.
    const QString path = f->dir.createFile(QStringLiteral("notes.txt"), "first\n");
    QVERIFY(::link(encoded(path).constData(), encoded(f->path(QStringLiteral("hard.txt"))).constData()) == 0);
    QVERIFY(f->load(path));
    f->type(QStringLiteral("typed"));
    const bool linkOut = before == QLatin1String("link out");
    if (linkOut)
        f->dialogs().answerMessage(MessageAnswer::Ok);
    const bool saved = f->window()->SaveDocument();
    qputenv("HOME", encoded(f->services.home()));
    qputenv("XDG_CACHE_HOME", encoded(f->services.cacheHome()));

    QCOMPARE(saved, !linkOut);
    QCOMPARE(QDir(rootOnly).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    if (linkOut) {
        QCOMPARE(f->dialogs().messages().last().text,
                 EditorMessages::writeFailedNoBackup(FileErrors::PathFileAccess, cache + QStringLiteral("/Panoptra")));
        QCOMPARE(f->dir.read(QStringLiteral("notes.txt")), QByteArray("first\n"));
        return;
    }
    QCOMPARE(f->dir.read(QStringLiteral("notes.txt")), QByteArray("first\ntyped\n"));
    for (const QString &folder : {cache, cache + QStringLiteral("/Panoptra")}) {
        QCOMPARE(lstatOf(folder).st_uid, nobody);
        QVERIFY(S_ISDIR(lstatOf(folder).st_mode));
    }
    // And the user's own saves in place still make their backups there.
    const QString own = top.path() + QStringLiteral("/own.txt");
    QFile file(own);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("mine\n") == 5);
    file.close();
    QVERIFY(::chown(encoded(own).constData(), nobody, nogroup) == 0);
    QVERIFY(::link(encoded(own).constData(), encoded(home + QStringLiteral("/own again.txt")).constData()) == 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        qputenv("HOME", encoded(home));
        qunsetenv("XDG_CACHE_HOME");
        PosixFileServices files;
        ::_exit(files.writeFile(own, "still mine\n") == 0 ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QFile after(home + QStringLiteral("/own again.txt"));
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), QByteArray("still mine\n"));
}

QTEST_MAIN(EditorBackupsTest)
#include "tst_editorbackups.moc"
