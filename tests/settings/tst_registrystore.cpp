/*
 * Checks RegistryStore, which keeps string values under backslash-separated key paths in an INI
 * file, against QSettings reading and writing the same file. Before each test, init builds a fresh
 * TestServices, whose config home fixes the INI path; cleanup drops it. The helpers in the
 * anonymous namespace serve three purposes: editing the file behind the store's back without
 * changing its size or modification time, counting the kernel's open events on it, and reading a
 * value as a fresh QSettings would. The tests cover case-blind names, non-text values, outside
 * edits, caching, deletes, and keeping other writers' lines, line ends and marks byte for byte.
 */
#include "SettingsFiles.h"
#include "platform/FileStamp.h"
#include "platform/PathCodec.h"
#include "settings/RegistryStore.h"
#include "support/TestCase.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SettingsFiles;

namespace {
// Key path as the store takes it, with backslashes; the same key for QSettings uses slashes, as
// valueNamesRoundTrip builds it.
const QString mainForm = QStringLiteral("Software\\Panoptra\\MainForm");
// The blank in this name is spelled %20 in the file, as the raw lines written by the tests show.
const QString backColor = QStringLiteral("Form BackColor");

// Writes the file as another program would within one tick of the file clock: the file keeps
// its size and its modification time, to the nanosecond, so that only its contents tell.
void writeWithinTheSameTick(const QString &path, const QByteArray &contents)
{
    // The POSIX calls below take the path as local 8-bit bytes, not as a QString.
    const QByteArray name = QFile::encodeName(path);
    struct stat before;
    QVERIFY(::stat(name.constData(), &before) == 0);
    // The new contents must have the old size, or the size alone would give the edit away and the
    // same-tick case would not be exercised.
    QCOMPARE(qint64(before.st_size), qint64(contents.size()));
    writeRaw(path, contents);
    // utimensat takes the access time first and the modification time second; restoring both from
    // the earlier stat makes the stamp look untouched.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
    struct stat after;
    QVERIFY(::stat(name.constData(), &after) == 0);
    // Confirms that the restore took, down to the nanosecond, so later checks really face an
    // unchanged stamp.
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// Counts the openings of one file, as the kernel reports them (inotify).
class OpenCounter
{
public:
    // Non-blocking, so count() can drain the queue without waiting. If inotify_init1 fails, m_fd
    // is negative, no watch is added, and isWatching() reports false.
    explicit OpenCounter(const QString &path)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN);
    }
    // Closing the inotify descriptor also drops the watch it holds, so m_watch needs no separate
    // removal.
    ~OpenCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isWatching() const { return m_watch >= 0; }
    // The openings since the last call.
    int count()
    {
        // Drains every event queued since the last call and resets nothing else, so each call
        // counts only the opens that happened since the previous one.
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        ssize_t got;
        // The descriptor is non-blocking, so read returns -1 once the queue is empty and the loop
        // ends instead of waiting.
        while ((got = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // The kernel can queue events other than IN_OPEN (IN_IGNORED, for one, when the
                // file goes away), so the mask is tested instead of counting every record.
                opens += (event->mask & IN_OPEN) != 0;
                // Each record is a fixed header followed by len bytes of name, so the next record
                // starts that far on.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    // inotify descriptor; negative if inotify_init1 failed.
    int m_fd;
    // Stays -1 unless the watch was added, which is what isWatching() reports.
    int m_watch = -1;
};

// What any other reader of the INI file finds under the key. QSettings keeps what it parsed
// of a file for as long as the file's size and modification time (in milliseconds) stay, so
// it reads a copy under a name it has not seen.
QVariant storedValue(const QString &iniPath, const QString &settingsKey)
{
    // The temporary folder, and the copy inside it, are removed when this function returns.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.ini"));
    // A missing source file yields an invalid QVariant, the same as a missing key does.
    if (!QFile::copy(iniPath, copy))
        return QVariant();
    // A new QSettings on a path never seen before has no cached parse, so it reads the copy's
    // bytes as they are now.
    QSettings settings(copy, QSettings::IniFormat);
    return settings.value(settingsKey);
}
} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name.
class TestRegistryStore : public TestCase
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void defaultPathFollowsXdgConfigHome();
    void readBeforeAnyWriteCreatesNothing();
    void writeCreatesEveryMissingKey();
    void nonTextValueReadsEmptyAndWriteReplacesIt_data();
    void nonTextValueReadsEmptyAndWriteReplacesIt();
    void textIsCutAtTheFirstNul();
    void variantOfText_data();
    void variantOfText();
    void namesCompareWithoutCase();
    void nextReadSeesAnOutsideEdit();
    void outsideEditOfTheSameSizeIsSeenAtOnce();
    void textRoundTrips_data();
    void textRoundTrips();
    void readsWhatQSettingsWrote_data();
    void readsWhatQSettingsWrote();
    void valueNamesRoundTrip_data();
    void valueNamesRoundTrip();
    void keysSpelledAsQSettingsSpellsThem();
    void readsTheFileOnceUntilItChanges();
    void linkedFileIsWrittenWhereTheLinkPoints();
    void anotherEditorsLineEndsAndMarkStay();
    void deleteRemovesOnlyTheValue();
    void worksWithoutATemporaryFolder();
    void deleteOfMissingValueChangesNothing_data();
    void deleteOfMissingValueChangesNothing();
    void deleteOfTheFirstLineKeepsTheMarks_data();
    void deleteOfTheFirstLineKeepsTheMarks();

private:
    // Owns the test environment; it is reset in cleanup so each test starts from an environment of
    // its own.
    std::unique_ptr<TestServices> m_env;
    // The INI path the store is expected to use, derived from the environment's config home.
    QString m_ini;
};

void TestRegistryStore::init()
{
    failOnUnexpectedWarnings();
    m_env = std::make_unique<TestServices>();
    // Derived here from the environment's config home; defaultPathFollowsXdgConfigHome checks that
    // the store's default agrees with it.
    m_ini = SettingsFiles::iniPath(m_env->configHome());
}

void TestRegistryStore::cleanup()
{
    m_env.reset();
}

void TestRegistryStore::defaultPathFollowsXdgConfigHome()
{
    // Under the test environment, the default path and a default-built store both land on the path
    // init derived from the config home.
    QCOMPARE(RegistryStore::defaultIniPath(), m_ini);
    QCOMPARE(RegistryStore().iniPath(), m_ini);

    // With XDG_CONFIG_HOME unset, the path falls back to .config under the home folder.
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(RegistryStore::defaultIniPath(),
             QDir::homePath() + QStringLiteral("/.config/Panoptra/Panoptra.ini"));

    // A relative one is ignored, as the base-directory rules say: the file would move with the
    // current folder, which the editor changes.
    for (const char *relative : {"config", "./config", "../config", ""}) {
        // Every relative value, the empty one included, gives that same fallback.
        qputenv("XDG_CONFIG_HOME", relative);
        QCOMPARE(RegistryStore::defaultIniPath(), QDir::homePath() + QStringLiteral("/.config/Panoptra/Panoptra.ini"));
    }

    // A home whose name is not UTF-8 names that folder still, byte for byte.
    const QByteArray home = qgetenv("HOME");
    // A home folder name holding a byte that is not valid UTF-8. HOME is restored before the
    // check, so a failing QCOMPARE cannot leave it changed.
    qputenv("HOME", "/home/caf\xe9");
    const QString path = RegistryStore::defaultIniPath();
    qputenv("HOME", home);
    // Encoding the returned QString back must give the original raw bytes, showing that the odd
    // byte survived the round trip.
    QCOMPARE(PathCodec::encode(path), QByteArray("/home/caf\xe9/.config/Panoptra/Panoptra.ini"));
}

void TestRegistryStore::readBeforeAnyWriteCreatesNothing()
{
    RegistryStore store;
    // A read with no file gives an empty string and leaves even the config folder uncreated.
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QString());
    QVERIFY(!QFileInfo::exists(m_env->configHome()));

    // With the file present, a read of a missing key or value adds nothing either.
    store.SaveRegString(HKEY_CURRENT_USER, QStringLiteral("Software\\Panoptra\\Menu"),
                        QStringLiteral("mnuYes1"), QStringLiteral("Search"));
    // Snapshot of the bytes and of the folder's listing, hidden files included, so any lock or
    // work file left by a read would show as a difference.
    const QByteArray before = readAll(m_ini);
    const QStringList filesBefore = QDir(QFileInfo(m_ini).path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QString());
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, QStringLiteral("Software\\Panoptra\\Menu"),
                                QStringLiteral("mnuYes2")), QString());
    // Reads of a missing value and of a missing key both leave the file and the folder as they
    // were.
    QCOMPARE(readAll(m_ini), before);
    QCOMPARE(QDir(QFileInfo(m_ini).path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
}

void TestRegistryStore::writeCreatesEveryMissingKey()
{
    RegistryStore store;
    // The first write creates the config folder, the file, and every key along the path.
    store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("-2147483633"));
    QVERIFY(QFileInfo(m_ini).isFile());
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("-2147483633"));
    // The check goes through QSettings with the slash form of the key, proving that the file holds
    // plain text that another reader understands.
    QCOMPARE(storedValue(m_ini, QStringLiteral("Software/Panoptra/MainForm/Form BackColor")),
             QVariant(QStringLiteral("-2147483633")));

    // A later write keeps the file's permissions and leaves no lock or work file behind.
    QFile::setPermissions(m_ini, QFile::ReadOwner | QFile::WriteOwner);
    // A second write, made after the permissions were narrowed to owner read and write.
    store.SaveRegString(HKEY_CURRENT_USER, mainForm, QStringLiteral("DirBox BackColor"), QStringLiteral("0"));
    // QFile::permissions also reports the User flags for the running user, who owns the file, so
    // those two appear beside the Owner ones.
    QCOMPARE(QFile::permissions(m_ini), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // Every entry, hidden ones included, is listed; only the INI file may remain, with no
    // temporary or lock file left behind.
    QCOMPARE(QDir(QFileInfo(m_ini).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Panoptra.ini")});
}

void TestRegistryStore::nonTextValueReadsEmptyAndWriteReplacesIt_data()
{
    // Each row holds a raw line that QSettings parses into something other than a QString.
    QTest::addColumn<QByteArray>("line");
    // An unquoted comma makes QSettings read the value as a string list.
    QTest::newRow("list from an unquoted comma") << QByteArray("Form%20BackColor=a,b");
    QTest::newRow("variant") << QByteArray("Form%20BackColor=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\aQPointF\\0@\\0\\0\\0\\0\\0\\0\\0@\\b\\0\\0\\0\\0\\0\\0)");
    // @Invalid() parses to an invalid QVariant, @Rect to a rectangle, @ByteArray to a byte array.
    QTest::newRow("invalid") << QByteArray("Form%20BackColor=@Invalid()");
    QTest::newRow("rectangle") << QByteArray("Form%20BackColor=@Rect(1 2 3 4)");
    QTest::newRow("byte array") << QByteArray("Form%20BackColor=@ByteArray(255)");
}

void TestRegistryStore::nonTextValueReadsEmptyAndWriteReplacesIt()
{
    QFETCH(QByteArray, line);
    // The file has two [Software] sections: Other sits in the first and the tested value in the
    // second. This checks that values are found across a repeated section and that a write keeps
    // Other.
    writeRaw(m_ini, "[Software]\nPanoptra\\MainForm\\Other=kept\n[Software]\nPanoptra\\MainForm\\" + line + "\n");
    // Guards each row: QSettings really sees something other than text there.
    QVERIFY(storedValue(m_ini, QStringLiteral("Software/Panoptra/MainForm/Form BackColor")).typeId()
            != QMetaType::QString);

    RegistryStore store;
    // A value that is not text reads as empty.
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QString());

    // Writing over it stores plain text that both the store and QSettings read back, and Other in
    // the first section still reads as before.
    store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("255"));
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("255"));
    QCOMPARE(storedValue(m_ini, QStringLiteral("Software/Panoptra/MainForm/Form BackColor")),
             QVariant(QStringLiteral("255")));
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, QStringLiteral("Other")), QStringLiteral("kept"));
}

void TestRegistryStore::textIsCutAtTheFirstNul()
{
    RegistryStore store;
    // The value carries a NUL in the middle. The read gives only what precedes it, and the file
    // holds nothing of the tail, so the cut happens on write.
    store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("12") + QChar(u'\0') + QStringLiteral("34"));
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("12"));
    QVERIFY(!readAll(m_ini).contains("34"));

    // Another program may store a NUL in the middle; the read gives what comes before it.
    writeRaw(m_ini, "[Software]\nPanoptra\\MainForm\\Form%20BackColor=\"@String(56\\0\\x37\\x38)\"\n");
    // QSettings returns all five characters, NUL included, while the store returns only the part
    // before the NUL.
    QCOMPARE(storedValue(m_ini, QStringLiteral("Software/Panoptra/MainForm/Form BackColor")).toString().size(), 5);
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("56"));
}

void TestRegistryStore::variantOfText_data()
{
    // Raw @Variant forms: a valid text one, one whose length field claims more bytes than follow,
    // and a non-text one.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("text");
    // Type 10 (text), four bytes: "hi".
    QTest::newRow("text") << QByteArray("@Variant(\\0\\0\\0\\n\\0\\0\\0\\x4\\0h\\0i)") << QStringLiteral("hi");
    // A length larger than the data must give an empty read rather than stray bytes.
    QTest::newRow("more text claimed than held")
        << QByteArray("@Variant(\\0\\0\\0\\n\\x7f\\xff\\xff\\xfe\\0h\\0i)") << QString();
    QTest::newRow("a number") << QByteArray("@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)") << QString();
}

void TestRegistryStore::variantOfText()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, text);
    writeRaw(m_ini, "[Software]\nPanoptra\\MainForm\\Form%20BackColor=" + line + "\n");
    // Rows that expect empty text are the malformed or non-text ones, so only the text row is also
    // checked against QSettings.
    if (!text.isEmpty())
        QCOMPARE(storedValue(m_ini, QStringLiteral("Software/Panoptra/MainForm/Form BackColor")), QVariant(text));
    // A fresh store for each row, so no earlier parse is reused.
    QCOMPARE(RegistryStore().GetRegString(HKEY_CURRENT_USER, mainForm, backColor), text);
}

void TestRegistryStore::namesCompareWithoutCase()
{
    RegistryStore store;
    store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("1"));
    // Each part of the key path and the value name matches whatever its case.
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\panoptra\\mainFORM"),
                                QStringLiteral("form backcolor")), QStringLiteral("1"));

    // A write in another spelling goes into the value that is there, not beside it.
    store.SaveRegString(HKEY_CURRENT_USER, QStringLiteral("software\\PANOPTRA\\MainForm"),
                        QStringLiteral("FORM BACKCOLOR"), QStringLiteral("2"));
    // A write in another spelling still leaves exactly one key in the file, and it keeps the
    // spelling of the first write.
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("2"));
    QSettings settings(m_ini, QSettings::IniFormat);
    QCOMPARE(settings.allKeys(), QStringList{QStringLiteral("Software/Panoptra/MainForm/Form BackColor")});

    // Letters beyond ASCII too, spelled in the file as QSettings spells them.
    store.SaveRegString(HKEY_CURRENT_USER, mainForm, QStringLiteral("Zoë’s Café"), QStringLiteral("4"));
    // Case folding reaches non-ASCII letters too, for reads and for deletes.
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, QStringLiteral("ZOË’S CAFÉ")), QStringLiteral("4"));
    store.DeleteRegValue(HKEY_CURRENT_USER, mainForm, QStringLiteral("zoë’s café"));
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, QStringLiteral("Zoë’s Café")), QString());

    // An edited file in another spelling is found, and a delete in a third spelling removes it.
    writeRaw(m_ini, "[software]\npanoptra\\mainform\\form%20backcolor=3\n");
    // The file was just replaced with an all-lowercase section and key; the store still finds the
    // value.
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("3"));
    store.DeleteRegValue(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Panoptra\\MAINFORM"), QStringLiteral("Form BACKCOLOR"));
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QString());

    // As a person may write it: the blank not escaped, blanks around the "=".
    writeRaw(m_ini, "[Software]\n  Panoptra\\MainForm\\form BackColor = 5 \n");
    // Leading blanks, an unescaped blank, and blanks around the equals sign are all accepted; the
    // value reads as 5, without its blanks.
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("5"));
}

void TestRegistryStore::nextReadSeesAnOutsideEdit()
{
    RegistryStore store;
    store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("100"));
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("100"));

    // The outside edit changes the file's size, and the next read already sees it.
    writeRaw(m_ini, "[Software]\nPanoptra\\MainForm\\Form%20BackColor=16777215\n");
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("16777215"));

    // A write keeps what the other program added meanwhile.
    writeRaw(m_ini, "[Software]\nPanoptra\\MainForm\\Form%20BackColor=16777215\nPanoptra\\Menu\\mnuFav1=Mine\n");
    // The store merges its write with the file as it is now, not with what it read earlier, so the
    // line added outside survives.
    store.SaveRegString(HKEY_CURRENT_USER, mainForm, QStringLiteral("DirBox BackColor"), QStringLiteral("0"));
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, QStringLiteral("Software\\Panoptra\\Menu"),
                                QStringLiteral("mnuFav1")), QStringLiteral("Mine"));

    // Once the file is removed, a read gives empty rather than a remembered value.
    QFile::remove(m_ini);
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QString());
}

void TestRegistryStore::outsideEditOfTheSameSizeIsSeenAtOnce()
{
    // An edit right after ours that keeps the file's size can share its modification time,
    // which is all a cached parse of the file would look at.
    RegistryStore store;
    // Ten rounds, since whether two writes land in one tick depends on timing. For a fresh file,
    // the store's write must be exactly the same bytes as the raw line with 100 in place of 200,
    // so the sizes match.
    for (int round = 0; round < 10; ++round) {
        store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("100"));
        QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("100"));
        writeWithinTheSameTick(m_ini, "[Software]\nPanoptra\\MainForm\\Form%20BackColor=200\n");
        QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("200"));

        // Nor does a write put the old value back.
        writeWithinTheSameTick(m_ini, "[Software]\nPanoptra\\MainForm\\Form%20BackColor=300\n");
        store.SaveRegString(HKEY_CURRENT_USER, mainForm, QStringLiteral("DirBox BackColor"), QStringLiteral("1"));
        QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("300"));
        // Removing the file lets the next round's first save write the fresh, same-size layout
        // again.
        QFile::remove(m_ini);
    }
}

void TestRegistryStore::textRoundTrips_data()
{
    // Each row carries something that INI syntax or QSettings treats specially: separators,
    // comment marks, quotes, escapes, a leading @, a line break, a section header.
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("non-ASCII") << QStringLiteral("Zoë’s café € 日本");
    QTest::newRow("comma") << QStringLiteral("a,b");
    QTest::newRow("only a comma") << QStringLiteral(",");
    QTest::newRow("semicolon") << QStringLiteral("a;b");
    QTest::newRow("hash") << QStringLiteral("#not a comment");
    QTest::newRow("equals") << QStringLiteral("a=b");
    QTest::newRow("address") << QStringLiteral("https://example.com/find?q=a,b;c#top");
    QTest::newRow("blanks around") << QStringLiteral("  spaced  ");
    QTest::newRow("quotes and backslash") << QStringLiteral("say \"C:\\temp\\\"");
    // Unless escaped, a leading @ would make QSettings parse the text as a typed value.
    QTest::newRow("starts with at") << QStringLiteral("@Variant(x)");
    QTest::newRow("line break") << QStringLiteral("one\ntwo");
    QTest::newRow("section look-alike") << QStringLiteral("[General]");
}

void TestRegistryStore::textRoundTrips()
{
    QFETCH(QString, text);
    RegistryStore store;
    store.SaveRegString(HKEY_CURRENT_USER, QStringLiteral("Software\\Panoptra\\WebLinks"),
                        QStringLiteral("mnuFav1"), text);
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, QStringLiteral("Software\\Panoptra\\WebLinks"),
                                QStringLiteral("mnuFav1")), text);
    // Stored as text, so other readers of the file see the same.
    const QVariant stored = storedValue(m_ini, QStringLiteral("Software/Panoptra/WebLinks/mnuFav1"));
    // The type must be QString: not a list (the comma rows) and not a parsed variant (the @ row).
    QCOMPARE(stored.typeId(), int(QMetaType::QString));
    QCOMPARE(stored.toString(), text);
}

void TestRegistryStore::readsWhatQSettingsWrote_data()
{
    // Reuses the same rows, this time with QSettings as the writer.
    textRoundTrips_data();
}

void TestRegistryStore::readsWhatQSettingsWrote()
{
    QFETCH(QString, text);
    {
        // The inner scope lets QSettings write the file out when it is destroyed, before the store
        // reads it.
        QSettings settings(m_ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Software/Panoptra/WebLinks/mnuFav1"), text);
        settings.setValue(QStringLiteral("Software/Panoptra/Menu/mnuFav1"), QStringLiteral("Name"));
    }
    RegistryStore store;
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, QStringLiteral("Software\\Panoptra\\WebLinks"),
                                QStringLiteral("mnuFav1")), text);

    // A change of another value leaves the line QSettings wrote as it wrote it.
    const QByteArray before = readAll(m_ini);
    // Cuts the WebLinks line, its newline included: with the line starting at 20 and its newline
    // at 45, mid(20, 26) takes bytes 20 to 45.
    const qsizetype lineStart = before.indexOf("Panoptra\\WebLinks");
    const QByteArray line = before.mid(lineStart, before.indexOf('\n', lineStart) + 1 - lineStart);
    store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("5"));
    // The store leaves QSettings' own spelling of that line untouched while adding another value.
    QVERIFY(readAll(m_ini).contains(line));
    QCOMPARE(storedValue(m_ini, QStringLiteral("Software/Panoptra/WebLinks/mnuFav1")).toString(), text);
    QCOMPARE(storedValue(m_ini, QStringLiteral("Software/Panoptra/MainForm/Form BackColor")).toString(),
             QStringLiteral("5"));
}

void TestRegistryStore::valueNamesRoundTrip_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("valueName");
    // Value names with a blank, non-ASCII letters, a character outside the BMP, and INI
    // punctuation, plus a key named General, which QSettings handles specially as a section name.
    QTest::newRow("blank") << mainForm << QStringLiteral("DirBox BackColor");
    QTest::newRow("letters only") << QStringLiteral("Software\\Panoptra\\Menu") << QStringLiteral("mnuFav20");
    QTest::newRow("non-ASCII") << mainForm << QStringLiteral("Zoë’s café");
    QTest::newRow("outside the BMP") << mainForm << QStringLiteral("link 🙂");
    QTest::newRow("INI characters") << mainForm << QStringLiteral("a=b;c,d\"e[f]%g@h");
    QTest::newRow("dot dash underscore") << mainForm << QStringLiteral("a.b-c_d");
    QTest::newRow("key named General") << QStringLiteral("General") << QStringLiteral("value");
}

void TestRegistryStore::valueNamesRoundTrip()
{
    QFETCH(QString, key);
    QFETCH(QString, valueName);
    // For example, key "Software\\A\\Menu" with value name "x" gives the settings key
    // "Software/A/Menu/x".
    const QString settingsKey = QString(key).replace(QLatin1Char('\\'), QLatin1Char('/')) + QLatin1Char('/') + valueName;

    // Ours, read by QSettings.
    RegistryStore store;
    // SaveRegString reports success as a bool.
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, key, valueName, QStringLiteral("ours")));
    QCOMPARE(storedValue(m_ini, settingsKey), QVariant(QStringLiteral("ours")));
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, key, valueName), QStringLiteral("ours"));

    // QSettings', read by a store that has not seen the file yet.
    QFile::remove(m_ini);
    {
        QSettings settings(m_ini, QSettings::IniFormat);
        settings.setValue(settingsKey, QStringLiteral("theirs"));
    }
    // A new store, holding no parse of the earlier file, reads what QSettings wrote.
    QCOMPARE(RegistryStore().GetRegString(HKEY_CURRENT_USER, key, valueName),
             QStringLiteral("theirs"));
}

void TestRegistryStore::keysSpelledAsQSettingsSpellsThem()
{
    // Each character from 0x7F to 0x100 in a value's name of its own (numbered, as names that
    // differ only in case are one name here): the line the store writes is the one QSettings
    // writes for the same key, byte for byte.
    const QString theirs = m_env->home() + QStringLiteral("/theirs.ini");
    RegistryStore store;
    QStringList names;
    // 0x7F through 0x100 inclusive: 130 names in all.
    for (char16_t ch = 0x7F; ch <= 0x100; ++ch) {
        // The numeric prefix keeps names distinct where case folding would merge them. Character
        // 200, for instance, gives "k200_" followed by U+00C8.
        const QString name = QStringLiteral("k%1_").arg(int(ch)) + QChar(ch);
        names << name;
        QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, QStringLiteral("Software"), name, QStringLiteral("1")));
        // Built inside the loop, so each QSettings writes its file out when it goes at the end of
        // the iteration.
        QSettings settings(theirs, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Software/") + name, QStringLiteral("1"));
    }
    const QList<QByteArray> ourLines = readAll(m_ini).split('\n');
    const QList<QByteArray> theirLines = readAll(theirs).split('\n');
    for (const QString &name : names) {
        // Both files put these names directly under [Software], so each line is the encoded name
        // followed by =1, and both files must hold it.
        const QByteArray spelled = IniSyntax::encodeKey(name) + "=1";
        QVERIFY2(ourLines.contains(spelled), spelled.constData());
        // On failure, the message names the character as a four-digit hex code point.
        QVERIFY2(theirLines.contains(spelled), qPrintable(QStringLiteral("QSettings spells U+%1 otherwise")
                                                              .arg(uint(name.back().unicode()), 4, 16, QLatin1Char('0'))));
        // And each side reads the other's.
        QCOMPARE(RegistryStore(theirs).GetRegString(HKEY_CURRENT_USER, QStringLiteral("Software"), name),
                 QStringLiteral("1"));
    }
    // And QSettings reads every value the store wrote.
    QSettings ours(m_ini, QSettings::IniFormat);
    for (const QString &name : names)
        QCOMPARE(ours.value(QStringLiteral("Software/") + name).toString(), QStringLiteral("1"));
}

void TestRegistryStore::readsTheFileOnceUntilItChanges()
{
    writeRaw(m_ini, "[Software]\nPanoptra\\MainForm\\Form%20BackColor=100\n"
                    "Panoptra\\Menu\\mnuFav1=One\n");
    // The kernel tells each opening of the file: a read of it opens it once. (It joins events
    // alike that follow each other unread, so they are counted after each read.)
    OpenCounter opens(m_ini);
    // The test needs a working inotify watch; without one it fails here.
    QVERIFY(opens.isWatching());
    // Built with an explicit path, which here is the same file the test environment points at.
    RegistryStore store(m_ini);
    int reads = 0;
    // Each read also drains the open events, so events the kernel would otherwise merge are
    // counted one by one.
    const auto read = [&] {
        const QString text = store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor);
        reads += opens.count();
        return text;
    };

    // Until its last change is older than a tick of the file clock, another change could leave
    // the file's stamp as it is, so each read reads it. (Checked only where the reads were
    // quick enough to come within that time.)
    QCOMPARE(read(), QStringLiteral("100"));
    QCOMPARE(read(), QStringLiteral("100"));
    // FileStamp decides whether the last change is still within a tick. The exact count is checked
    // only while it is, that is, only if both reads came that quickly.
    if (FileStamp::of(m_ini)->recent)
        QCOMPARE(reads, 2);
    // Waits up to five seconds for the stamp to age past a tick, after which a cached parse may be
    // trusted.
    QTRY_VERIFY_WITH_TIMEOUT(!FileStamp::of(m_ini)->recent, 5000);

    reads = 0;
    // 43 reads after aging open the file just once: the first parses, and the rest reuse the
    // parse.
    for (int i = 0; i < 43; ++i)
        QCOMPARE(read(), QStringLiteral("100"));
    QCOMPARE(reads, 1);

    // Another program's edit that keeps the size and the modification time is read at once.
    writeWithinTheSameTick(m_ini, "[Software]\nPanoptra\\MainForm\\Form%20BackColor=200\n"
                                  "Panoptra\\Menu\\mnuFav1=One\n");
    // Discards the opens made by the test's own edit.
    opens.count(); // the edit's own opening
    reads = 0;
    QCOMPARE(read(), QStringLiteral("200"));
    // Same size and same time, yet one open reads the new contents.
    QCOMPARE(reads, 1);
}

void TestRegistryStore::linkedFileIsWrittenWhereTheLinkPoints()
{
    // The real file lives elsewhere, with group read set, and the INI path is made a symbolic link
    // to it.
    const QString target = m_env->home() + QStringLiteral("/kept/settings.ini");
    writeRaw(target, "[Software]\nPanoptra\\Menu\\mnuFav1=One\n");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QDir().mkpath(QFileInfo(m_ini).path());
    QVERIFY(QFile::link(target, m_ini));

    RegistryStore store;
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("7")));
    // The write changes the target through the link; the link itself stays a link.
    QVERIFY(QFileInfo(m_ini).isSymLink());
    QCOMPARE(QFileInfo(m_ini).symLinkTarget(), target);
    // The new value is appended after the existing section's last line in the target.
    QCOMPARE(readAll(target), QByteArray("[Software]\nPanoptra\\Menu\\mnuFav1=One\n"
                                         "Panoptra\\MainForm\\Form%20BackColor=7\n"));
    // With the User flags masked out, the target's permissions, group read included, are
    // unchanged.
    QCOMPARE(QFile::permissions(target) & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

void TestRegistryStore::anotherEditorsLineEndsAndMarkStay()
{
    // A file with the mark, CRLF line ends, and a comment.
    writeRaw(m_ini, "\xef\xbb\xbf[Software]\r\nPanoptra\\Menu\\mnuFav1=One\r\n; a comment\r\n");
    RegistryStore store;
    const QString menu = QStringLiteral("Software\\Panoptra\\Menu");
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav1")), QStringLiteral("One"));
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav1"), QStringLiteral("Two")));
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav2"), QStringLiteral("2")));
    // The changed value stays in place and the new one follows it before the comment; the mark and
    // CRLF ends are kept.
    QCOMPARE(readAll(m_ini), QByteArray("\xef\xbb\xbf[Software]\r\nPanoptra\\Menu\\mnuFav1=Two\r\n"
                                        "Panoptra\\Menu\\mnuFav2=2\r\n; a comment\r\n"));
}

void TestRegistryStore::deleteRemovesOnlyTheValue()
{
    RegistryStore store;
    const QString menu = QStringLiteral("Software\\Panoptra\\Menu");
    store.SaveRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav1"), QStringLiteral("one"));
    store.SaveRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav2"), QStringLiteral("two"));
    // A subkey that shares the value's name must survive the value's deletion.
    store.SaveRegString(HKEY_CURRENT_USER, menu + QStringLiteral("\\mnuFav1"), QStringLiteral("inner"),
                        QStringLiteral("deep"));

    // Removes only the value; the subkey sharing its name keeps its own value.
    store.DeleteRegValue(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav1"));
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav1")), QString());
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav2")), QStringLiteral("two"));
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, menu + QStringLiteral("\\mnuFav1"),
                                QStringLiteral("inner")), QStringLiteral("deep"));
    QSettings settings(m_ini, QSettings::IniFormat);
    // Two keys remain: mnuFav2 and the inner value under the subkey.
    QCOMPARE(settings.allKeys().size(), 2);
}

void TestRegistryStore::worksWithoutATemporaryFolder()
{
    // TMPDIR points at a folder that does not exist, so any write that relies on the temporary
    // folder would fail.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(m_env->home() + QStringLiteral("/no-such-folder")));
    RegistryStore store;
    store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("42"));
    store.SaveRegString(HKEY_CURRENT_USER, mainForm, QStringLiteral("DirBox BackColor"), QStringLiteral("43"));
    const QString first = store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor);
    store.DeleteRegValue(HKEY_CURRENT_USER, mainForm, QStringLiteral("DirBox BackColor"));
    const QString deleted = store.GetRegString(HKEY_CURRENT_USER, mainForm, QStringLiteral("DirBox BackColor"));
    // qgetenv gives a null array for an unset variable, so the variable is unset again, not set to
    // empty. Restoring it before the checks keeps it restored even when a check fails.
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);

    QCOMPARE(first, QStringLiteral("42"));
    QCOMPARE(deleted, QString());
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("42"));
}

void TestRegistryStore::deleteOfMissingValueChangesNothing_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("valueName");
    QTest::newRow("missing value") << mainForm << QStringLiteral("FileBox BackColor");
    QTest::newRow("missing key") << QStringLiteral("Software\\Panoptra\\WebLinks") << backColor;
    QTest::newRow("missing parent key") << QStringLiteral("Software\\Other\\MainForm") << backColor;
    // MainForm exists as a key under the parent, not as a value; deleting a value of that name
    // must leave the key alone.
    QTest::newRow("key named like the value") << QStringLiteral("Software\\Panoptra") << QStringLiteral("MainForm");
}

void TestRegistryStore::deleteOfMissingValueChangesNothing()
{
    QFETCH(QString, key);
    QFETCH(QString, valueName);
    RegistryStore store;

    store.DeleteRegValue(HKEY_CURRENT_USER, key, valueName);
    // A delete with no file creates nothing, not even the config folder.
    QVERIFY(!QFileInfo::exists(m_env->configHome()));

    store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("7"));
    const QByteArray before = readAll(m_ini);
    store.DeleteRegValue(HKEY_CURRENT_USER, key, valueName);
    // A delete that finds nothing leaves the file byte for byte.
    QCOMPARE(readAll(m_ini), before);
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("7"));
}

void TestRegistryStore::deleteOfTheFirstLineKeepsTheMarks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("after");
    // The next line begins with U+FEFF: first in the file, it would read as the file's mark and
    // make the header a header, and mnuFav2 a value of its section.
    QTest::newRow("a line that begins with U+FEFF comes next")
        << QByteArray("Software\\Panoptra\\Menu\\mnuFav1=One\n\xef\xbb\xbf[Software]\nPanoptra\\Menu\\mnuFav2=Two\n")
        << QByteArray("\n\xef\xbb\xbf[Software]\nPanoptra\\Menu\\mnuFav2=Two\n");
    // A value line sits first, before any header, with the file's own mark in front of it.
    QTest::newRow("the file's own mark")
        << QByteArray("\xef\xbb\xbfSoftware\\Panoptra\\Menu\\mnuFav1=One\r\nPanoptra\\Menu\\mnuFav2=Two\r\n")
        << QByteArray("\xef\xbb\xbfPanoptra\\Menu\\mnuFav2=Two\r\n");
}

void TestRegistryStore::deleteOfTheFirstLineKeepsTheMarks()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, after);
    writeRaw(m_ini, file);
    RegistryStore store;
    const QString menu = QStringLiteral("Software\\Panoptra\\Menu");
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav1")), QStringLiteral("One"));
    // mnuFav2 reads empty in both rows. In the first, the marked header mid-file is not a header,
    // so mnuFav2 lies outside Software; in the second, its path lacks the Software part.
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav2")), QString());
    // DeleteRegValue returns true when it removed the value.
    QVERIFY(store.DeleteRegValue(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav1")));
    // In the first row a blank line stays, so the U+FEFF line does not become the first line; in
    // the second the file's mark stays in front.
    QCOMPARE(readAll(m_ini), after);
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav1")), QString());
    // The rest of the file still parses as before, so mnuFav2 stays out of reach.
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav2")), QString());
}

// Builds main with a core application and no GUI; the moc include supplies the Q_OBJECT code for
// the class defined in this file.
QTEST_GUILESS_MAIN(TestRegistryStore)
#include "tst_registrystore.moc"
