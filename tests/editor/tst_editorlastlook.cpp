// The editor's save looks at the file once more right before it writes: a link another user put
// at the name while the "changed" question was open, or while the save ran, is never written
// through (root's save too: the file it leads to here is root's own), and what another program
// appended during the save is never lost unasked, whether the save goes through a new file or
// in place.

#include "EditorFixture.h"

#include "editor/EditorMessages.h"
#include "platform/PathCodec.h"
#include "support/TestCase.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using EditorMessages::DiskChange;

// What another user does at the document's name.
enum class Outside {
    // Moves the file away and puts a link to a file of root's in its place.
    PutsALink,
    // Appends a line.
    Appends,
};

QByteArray encoded(const QString &path)
{
    return PathCodec::encode(path);
}

bool isLink(const QString &path)
{
    struct stat st;
    return ::lstat(encoded(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

Q_DECLARE_METATYPE(Outside)

class EditorLastLookTest : public TestCase
{
    Q_OBJECT

    std::unique_ptr<EditorFixture> f;

private Q_SLOTS:
    void init()
    {
        failOnUnexpectedWarnings();
        f = std::make_unique<EditorFixture>();
    }
    void cleanup()
    {
        QVERIFY2(f->dialogs().scriptIsEmpty(), "a scripted answer was not asked for");
        f->services.realFiles.setWriteSteps(nullptr);
        f.reset();
    }

    void aChangeAtTheWriteIsAskedAbout_data();
    void aChangeAtTheWriteIsAskedAbout();
};

void EditorLastLookTest::aChangeAtTheWriteIsAskedAbout_data()
{
    QTest::addColumn<QByteArray>("when");  // "question", or the step of the write
    QTest::addColumn<bool>("inPlace");     // the file has a second name, so it is written in place
    QTest::addColumn<Outside>("outside");
    QTest::addColumn<bool>("yes");         // the answer to the question the write's look asks
    const QList<std::tuple<const char *, QByteArray, bool, Outside>> rows{
        {"a link put there during the question", "question", false, Outside::PutsALink},
        {"a line appended during the question", "question", false, Outside::Appends},
        {"a link put there during a save by a new file", "temporary-written", false, Outside::PutsALink},
        {"a link put there during a save in place", "backed-up", true, Outside::PutsALink},
        {"a line appended during a save by a new file", "temporary-written", false, Outside::Appends},
        {"a line appended during a save in place", "writing", true, Outside::Appends},
    };
    for (const auto &[name, when, inPlace, outside] : rows) {
        QTest::addRow("%s, Yes", name) << when << inPlace << outside << true;
        QTest::addRow("%s, No", name) << when << inPlace << outside << false;
    }
}

void EditorLastLookTest::aChangeAtTheWriteIsAskedAbout()
{
    QFETCH(QByteArray, when);
    QFETCH(bool, inPlace);
    QFETCH(Outside, outside);
    QFETCH(bool, yes);
    const QByteArray old("first\nsecond\n");
    const QString path = f->dir.createFile(QStringLiteral("notes.txt"), old);
    const QString moved = f->path(QStringLiteral("moved.txt"));
    if (inPlace)
        QVERIFY(::link(encoded(path).constData(), encoded(f->path(QStringLiteral("hard.txt"))).constData()) == 0);
    // Root's own file, in a folder only root may enter.
    const QString secret = f->dir.createFile(QStringLiteral("root only/secret.txt"), "root's own\n");
    QVERIFY(::chmod(encoded(secret).constData(), 0600) == 0);
    QVERIFY(::chmod(encoded(f->path(QStringLiteral("root only"))).constData(), 0700) == 0);
    QVERIFY(QTest::qWaitFor([&path] { return !FileStamp::of(path)->recent; }, 5000));
    QVERIFY(f->load(path));
    f->type(QStringLiteral("typed"));

    QByteArray expectedLeft = old;
    bool done = false;
    const auto act = [&] {
        if (std::exchange(done, true))
            return;
        if (outside == Outside::Appends) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            QCOMPARE(file.write("appended\n"), 9);
            expectedLeft += "appended\n";
        } else {
            QVERIFY(::rename(encoded(path).constData(), encoded(moved).constData()) == 0);
            QVERIFY(::symlink(encoded(secret).constData(), encoded(path).constData()) == 0);
        }
    };
    if (when == "question") {
        // A change the first look sees opens the question; the next comes while it is open.
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write("seen\n"), 5);
        expectedLeft += "seen\n";
        f->dialogs().answerMessage(MessageAnswer::Yes);
        f->dialogs().whileNextMessageIsOpen(act);
    } else {
        f->services.realFiles.setWriteSteps([&](const char *step) {
            if (when == step)
                act();
        });
    }
    f->dialogs().answerMessage(yes ? MessageAnswer::Yes : MessageAnswer::No);

    QCOMPARE(f->window()->SaveDocument(), yes);
    QVERIFY(done);
    const DiskChange change = outside == Outside::PutsALink ? DiskChange::NowALink : DiskChange::Changed;
    QCOMPARE(f->dialogs().messages().size(), when == "question" ? 2 : 1);
    QCOMPARE(f->dialogs().messages().last().text, EditorMessages::saveOverChange(change, path));
    // Nothing is ever written through the link.
    QCOMPARE(f->dir.read(QStringLiteral("root only/secret.txt")), QByteArray("root's own\n"));
    // No backup is left behind.
    QCOMPARE(QDir(f->services.cacheHome() + QStringLiteral("/Panoptra")).entryList(QDir::Files | QDir::Hidden),
             QStringList());
    if (yes) {
        QVERIFY(!isLink(path));
        QCOMPARE(f->dir.read(QStringLiteral("notes.txt")), QByteArray("first\nsecond\ntyped\n"));
        QVERIFY(!f->changed());
        return;
    }
    QVERIFY(f->changed());
    if (outside == Outside::PutsALink) {
        QVERIFY(isLink(path));
        QCOMPARE(f->dir.read(QStringLiteral("moved.txt")), expectedLeft);
    } else {
        // What was appended is there, after the old text put back whole.
        QCOMPARE(f->dir.read(QStringLiteral("notes.txt")), expectedLeft);
    }
    if (inPlace)
        QCOMPARE(f->dir.read(QStringLiteral("hard.txt")), expectedLeft);
}

QTEST_MAIN(EditorLastLookTest)
#include "tst_editorlastlook.moc"
