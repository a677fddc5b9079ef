/*
 * Tests how a RegistryStore behaves when a write cannot finish: a full tmpfs volume, a file with
 * damaged or truncated lines, bytes that are not UTF-8, a lock it cannot take, and a change kept
 * from a failed save while another store writes the same slot. initTestCase has a real store write
 * one reference file, m_saved, for the damaged-file rows. init gives each test a fresh
 * TestServices home and its ini path. Most checks compare the raw file bytes before and after, and
 * values read back by a new store (readBack), so what reached the disk is checked apart from what
 * the failing store still returns. A later successful save must also write the change that failed
 * earlier.
 */
#include "SettingsFiles.h"
#include "platform/PathCodec.h"
#include "platform/PosixFileServices.h"
#include "settings/RegistryStore.h"
#include "support/TestCase.h"
#include "support/TestServices.h"
#include "support/TmpfsMount.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// What the settings store does when the file cannot be written, cannot be locked, or holds
// what its reader does not expect: the user's values are never lost.

using namespace SettingsFiles;

namespace {

// Keys use backslashes; the file shows them as lines such as "Panoptra\Menu\mnuFav1=..." under a
// [Software] section, which is how the raw files in these tests are written.
const QString mainForm = QStringLiteral("Software\\Panoptra\\MainForm");
const QString menu = QStringLiteral("Software\\Panoptra\\Menu");
const QString webLinks = QStringLiteral("Software\\Panoptra\\WebLinks");
const QString backColor = QStringLiteral("Form BackColor");

// One value as the program names it.
struct Setting
{
    QString key;
    QString name;
};

// "key\name=text" for each setting, as a store that has not seen the file before reads it.
QStringList readBack(const QString &ini, const QList<Setting> &settings)
{
    const RegistryStore store(ini);
    QStringList values;
    // An unset or deleted value reads as empty text, so its line ends at '='.
    // lockThatIsNeverLetGoFailsSoon expects exactly that for DirBox BackColor.
    for (const Setting &setting : settings)
        values << setting.key + QLatin1Char('\\') + setting.name + QLatin1Char('=')
                      + store.GetRegString(HKEY_CURRENT_USER, setting.key, setting.name);
    return values;
}

// Returns values with only the line for setting changed to text. A null text leaves the line
// ending at '=', which is how readBack shows a deleted value. If no line matches, values come back
// unchanged.
QStringList withValue(QStringList values, const Setting &setting, const QString &text)
{
    // The prefix ends in '=', so the prefix for mnuFav1 does not match a line for mnuFav10.
    const QString prefix = setting.key + QLatin1Char('\\') + setting.name + QLatin1Char('=');
    for (QString &value : values) {
        if (value.startsWith(prefix))
            value = prefix + text;
    }
    return values;
}

// Fills the volume that holds folder until only room bytes are left; the filling file's path.
QString fillVolume(const QString &folder, qint64 room)
{
    const QString filler = folder + QStringLiteral("/filler");
    const int fd = ::open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return QString();
    const QByteArray block(4096, 'x');
    // Writes 4096-byte blocks until write fails or writes nothing, which happens once the volume
    // has no space left.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    struct stat st;
    // Cutting the filler's length by room hands those bytes back: a filler of N bytes becomes N -
    // 8192 when room is 8192. A filler smaller than room gives a negative length, ftruncate fails,
    // and an empty string is returned.
    const bool filled = ::fstat(fd, &st) == 0 && ::ftruncate(fd, st.st_size - room) == 0;
    ::close(fd);
    return filled ? filler : QString();
}

qint64 freeBytes(const QString &folder)
{
    struct statvfs vfs;
    if (::statvfs(QFile::encodeName(folder).constData(), &vfs) != 0)
        return -1;
    // Counts the bytes an unprivileged writer may still use: available blocks times fragment size.
    return qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
}

} // namespace

class TestSettingsFailures : public TestCase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fullVolumeLeavesTheFileWhole_data();
    void fullVolumeLeavesTheFileWhole();
    void damagedFileKeepsWorking_data();
    void damagedFileKeepsWorking();
    void bytesThatAreNotUtf8StayAsTheyAre();
    void lockThatIsNeverLetGoFailsSoon_data();
    void lockThatIsNeverLetGoFailsSoon();
    void keptChangeNeverUndoesAnotherProgramsValue_data();
    void keptChangeNeverUndoesAnotherProgramsValue();

private:
    // Made in init and dropped in cleanup, so each test starts from its own config home.
    std::unique_ptr<TestServices> m_env;
    // Tests that make a RegistryStore with no path expect it to use this file.
    QString m_ini;
    // A settings file as the store writes it, and the values it holds.
    QByteArray m_saved;
    // The keys and names of the eight values in m_saved, in the order initTestCase saved them.
    QList<Setting> m_savedSettings;
};

void TestSettingsFailures::initTestCase()
{
    m_savedSettings = {
        {mainForm, backColor},
        {mainForm, QStringLiteral("DirBox BackColor")},
        {menu, QStringLiteral("mnuFav1")},
        {webLinks, QStringLiteral("mnuFav1")},
        {menu, QStringLiteral("mnuFav2")},
        {webLinks, QStringLiteral("mnuFav2")},
        {menu, QStringLiteral("mnuYes1")},
        {webLinks, QStringLiteral("mnuYes1")},
    };
    // Matched to m_savedSettings by index. They include commas, quotes, a leading space, non-ASCII
    // letters and ';', so the reference file holds awkward values.
    const QStringList texts = {QStringLiteral("16711680"), QStringLiteral("-2147483643"),
                               QStringLiteral("News"), QStringLiteral("http://news.example/"),
                               QStringLiteral("Café ☕, \"quoted\""), QStringLiteral("https://café.example/?a=1;b=2"),
                               QStringLiteral("  Engine"), QStringLiteral("http://find.example/?q=")};
    // The folder goes away with dir. Only the file's bytes are kept, in m_saved.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    RegistryStore store(dir.filePath(QStringLiteral("Panoptra.ini")));
    for (qsizetype i = 0; i < m_savedSettings.size(); ++i)
        QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, m_savedSettings.at(i).key, m_savedSettings.at(i).name,
                                    texts.at(i)));
    m_saved = readAll(store.iniPath());
    // With over 200 bytes, damagedFileKeepsWorking_data makes over 200 truncated rows, one per
    // prefix length.
    QVERIFY(m_saved.size() > 200);
}

void TestSettingsFailures::init()
{
    failOnUnexpectedWarnings();
    m_env = std::make_unique<TestServices>();
    m_ini = SettingsFiles::iniPath(m_env->configHome());
}

void TestSettingsFailures::cleanup()
{
    m_env.reset();
}

void TestSettingsFailures::fullVolumeLeavesTheFileWhole_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text"); // a null text deletes the value
    QTest::newRow("colour") << mainForm << backColor << QStringLiteral("255");
    // mnuFav20 is one past the 19 favourites the test file holds, so this row adds a value instead
    // of changing one.
    QTest::newRow("new link") << menu << QStringLiteral("mnuFav20") << QStringLiteral("New link");
    QTest::newRow("changed address") << webLinks << QStringLiteral("mnuFav3") << QStringLiteral("http://changed.example/");
    QTest::newRow("removed link") << menu << QStringLiteral("mnuFav2") << QString();
}

void TestSettingsFailures::fullVolumeLeavesTheFileWhole()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, text);
    const QString volume = m_env->home() + QStringLiteral("/volume");
    QVERIFY(QDir().mkpath(volume));
    // A 1 MiB tmpfs can be filled without touching the real disk. Where it cannot be mounted, the
    // test is skipped.
    TmpfsMount mount(volume, QStringLiteral("1m"));
    if (!mount.isMounted())
        QSKIP(qPrintable(QStringLiteral("a tmpfs cannot be mounted here: ") + mount.error()));
    const QString ini = volume + QStringLiteral("/Panoptra/Panoptra.ini");

    // A file of a colour and 19 favourites with long addresses: over 4 KiB, and more than the
    // room that will be left.
    QList<Setting> settings = {{mainForm, backColor}};
    {
        RegistryStore store(ini);
        QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("16711680")));
        for (int slot = 1; slot <= 19; ++slot) {
            const QString item = QStringLiteral("mnuFav%1").arg(slot);
            settings << Setting{menu, item} << Setting{webLinks, item};
            QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, menu, item, QStringLiteral("Favourite %1").arg(slot)));
            QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, webLinks, item,
                                        QStringLiteral("http://example.com/%1/").arg(slot) + QString(500, u'p')));
        }
    }
    // mnuFav20 is read back too, so the "new link" row can see whether it appears. Before the save
    // it reads as empty.
    settings << Setting{menu, QStringLiteral("mnuFav20")};
    const QByteArray before = readAll(ini);
    const QStringList valuesBefore = readBack(ini, settings);
    // Each WebLinks value holds 500 'p's, so 19 of them put the file well past 8192 bytes. A full
    // rewrite cannot fit in the room that will be left.
    QVERIFY(before.size() > 8192);

    const QString filler = fillVolume(volume, 8192);
    QVERIFY(!filler.isEmpty());
    // Less room is free than the file's size, so the save must run out of space.
    QVERIFY(freeBytes(volume) <= 8192);

    RegistryStore store(ini);
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("16711680"));
    const bool done = text.isNull() ? store.DeleteRegValue(HKEY_CURRENT_USER, key, name)
                                    : store.SaveRegString(HKEY_CURRENT_USER, key, name, text);
    QVERIFY(!done);
    // The file must be byte for byte the same, and no temporary file may be left beside it.
    QCOMPARE(readAll(ini), before);
    QCOMPARE(QDir(volume + QStringLiteral("/Panoptra")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Panoptra.ini")});
    QCOMPARE(readBack(ini, settings), valuesBefore);
    // The run goes on with the change.
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, key, name), text);

    // With room again, the next save writes the kept change as well.
    QVERIFY(QFile::remove(filler));
    const Setting fileBoxes{mainForm, QStringLiteral("FileBox BackColor")};
    // Once the filler is gone, saving an unrelated value succeeds. expected is the old values with
    // this row's change applied, plus the new FileBox line.
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, fileBoxes.key, fileBoxes.name, QStringLiteral("1")));
    settings << fileBoxes;
    const QStringList expected = withValue(valuesBefore, Setting{key, name}, text)
                                 << fileBoxes.key + QStringLiteral("\\FileBox BackColor=1");
    QCOMPARE(readBack(ini, settings), expected);
}

void TestSettingsFailures::damagedFileKeepsWorking_data()
{
    QTest::addColumn<QByteArray>("contents");
    // The damage goes after the second value.
    const qsizetype at = m_saved.indexOf('\n', m_saved.indexOf('\n', m_saved.indexOf('\n') + 1) + 1) + 1;
    // QByteArray(m_saved) is a copy, so each row gets its own damaged file and m_saved stays
    // whole.
    const auto damaged = [this, at](const QByteArray &line) { return QByteArray(m_saved).insert(at, line); };
    QTest::newRow("no =") << damaged("Panoptra\\Menu\\mnuFav8\n");
    QTest::newRow("broken section") << damaged("[broken section\n");
    // Appended, not inserted: a section header broken by a line end at the very end of the file,
    // followed by one value.
    QTest::newRow("broken section at the end") << m_saved + "[Software\nPanoptra\\Menu\\mnuFav8=After\n";
    // The explicit length of 13 keeps the zero bytes, which would otherwise end the literal at its
    // first byte.
    QTest::newRow("binary line") << damaged(QByteArray("\x00\x01\x02\xfe\xff\x80\x7f\x1b[0m\r\x00", 13) + '\n');
    QTest::newRow("binary line with =") << damaged(QByteArray("\xff\xfe=\x00\x01\"\\", 7) + '\n');
    QTest::newRow("lone \\") << damaged("\\\n");
    QTest::newRow("value ending in a lone \\") << damaged("Panoptra\\Menu\\mnuFav8=ends in\\\n");
    QTest::newRow("quote left open") << damaged("Panoptra\\Menu\\mnuFav8=\"open, quote\n");
    QTest::newRow("no line end at the end") << m_saved + "Panoptra\\Menu\\mnuFav8=last";
    // One row per prefix of the reference file, from empty up to one byte short.
    for (qsizetype size = 0; size < m_saved.size(); ++size)
        QTest::newRow(qPrintable(QStringLiteral("truncated at %1").arg(size))) << m_saved.left(size);
}

void TestSettingsFailures::damagedFileKeepsWorking()
{
    QFETCH(QByteArray, contents);
    // Each row writes the file four times, each write waiting for the disk; on a tmpfs (where
    // one can be mounted) the several hundred rows do not take half a minute.
    QVERIFY(QDir().mkpath(m_env->configHome()));
    // Unlike the full-volume test, a failed mount does not skip: the rows then run, more slowly,
    // in the ordinary folder.
    const TmpfsMount quickDisk(m_env->configHome(), QStringLiteral("4m"));
    writeRaw(m_ini, contents);
    const Setting color{mainForm, backColor};
    const Setting newName{menu, QStringLiteral("mnuFav9")};
    const Setting newAddress{webLinks, QStringLiteral("mnuFav9")};
    const Setting removed{menu, QStringLiteral("mnuFav1")};
    // mnuFav8 is read back because several rows write a damaged mnuFav8 line. Whatever the reader
    // made of it before, it must read the same after.
    const QList<Setting> settings = QList<Setting>(m_savedSettings)
                                    << Setting{menu, QStringLiteral("mnuFav8")} << newName << newAddress;
    const QStringList before = readBack(m_ini, settings);

    RegistryStore store(m_ini);
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, color.key, color.name, QStringLiteral("255")));
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, newName.key, newName.name, QStringLiteral("Added")));
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, newAddress.key, newAddress.name,
                                QStringLiteral("http://added.example/")));
    QVERIFY(store.DeleteRegValue(HKEY_CURRENT_USER, removed.key, removed.name));

    // Built from the values read before the saves, so every value the four changes do not touch
    // must read exactly as it did, whatever the damage was.
    QStringList expected = withValue(before, color, QStringLiteral("255"));
    expected = withValue(expected, newName, QStringLiteral("Added"));
    expected = withValue(expected, newAddress, QStringLiteral("http://added.example/"));
    expected = withValue(expected, removed, QString());
    QCOMPARE(readBack(m_ini, settings), expected);
}

void TestSettingsFailures::bytesThatAreNotUtf8StayAsTheyAre()
{
    // Written by another program in another encoding.
    const QByteArray cafe = "Panoptra\\Menu\\mnuFav1=Caf\xe9 Noir";
    const QByteArray lone = "Panoptra\\WebLinks\\mnuFav1=http://example.com/\xff";
    writeRaw(m_ini, "[Software]\n" + cafe + '\n' + lone + '\n');

    RegistryStore store;
    const QString name = store.GetRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav1"));
    // encode gives back the file's exact bytes, while displayText shows the stray byte as U+FFFD.
    QCOMPARE(PathCodec::encode(name), QByteArray("Caf\xe9 Noir"));
    QCOMPARE(PathCodec::displayText(name), QStringLiteral("Caf\uFFFD Noir"));
    QCOMPARE(PathCodec::encode(store.GetRegString(HKEY_CURRENT_USER, webLinks, QStringLiteral("mnuFav1"))),
             QByteArray("http://example.com/\xff"));

    // This unrelated save rewrites the file. Both foreign lines must come through unchanged.
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("255")));
    const QList<QByteArray> lines = readAll(m_ini).split('\n');
    QVERIFY(lines.contains(cafe));
    QVERIFY(lines.contains(lone));

    // What was read, stored again under another name, is the same bytes.
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav2"), name));
    QVERIFY(readAll(m_ini).split('\n').contains(QByteArray("Panoptra\\Menu\\mnuFav2=Caf\xe9 Noir")));
}

void TestSettingsFailures::lockThatIsNeverLetGoFailsSoon_data()
{
    QTest::addColumn<bool>("lockIsAFolder");
    QTest::addColumn<int>("leastMs"); // a live holder is waited for a while: it may let go
    QTest::addColumn<int>("mostMs");
    // A folder where the lock should be is refused in under 200 ms. A QLockFile held by this live
    // process is waited on for 900 ms to 2 s before the store gives up.
    QTest::newRow("lock is a folder") << true << 0 << 200;
    QTest::newRow("lock held by a QLockFile that never lets go") << false << 900 << 2000;
}

void TestSettingsFailures::lockThatIsNeverLetGoFailsSoon()
{
    QFETCH(bool, lockIsAFolder);
    QFETCH(int, leastMs);
    QFETCH(int, mostMs);
    RegistryStore store;
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("1")));
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav1"), QStringLiteral("One")));
    const QByteArray before = readAll(m_ini);

    const QString lockPath = m_ini + QStringLiteral(".lock");
    // other is locked only in the QLockFile row. In the folder row it never holds the lock, so its
    // destructor has nothing to release.
    QLockFile other(lockPath);
    if (lockIsAFolder)
        QVERIFY(QDir().mkdir(lockPath));
    else
        QVERIFY(other.tryLock(0));

    QElapsedTimer timer;
    timer.start();
    QVERIFY(!store.SaveRegString(HKEY_CURRENT_USER, mainForm, backColor, QStringLiteral("2")));
    QVERIFY2(timer.elapsed() >= leastMs && timer.elapsed() < mostMs,
             qPrintable(QStringLiteral("the save took %1 ms").arg(timer.elapsed())));
    timer.restart();
    // The delete waits just as long as the save did, and fails the same way.
    QVERIFY(!store.DeleteRegValue(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav1")));
    QVERIFY2(timer.elapsed() >= leastMs && timer.elapsed() < mostMs,
             qPrintable(QStringLiteral("the delete took %1 ms").arg(timer.elapsed())));

    QCOMPARE(readAll(m_ini), before);
    // This run goes on with what it asked for; the next one would find the file as it was.
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, mainForm, backColor), QStringLiteral("2"));
    // In this store the failed delete still takes effect: the value reads as empty.
    QCOMPARE(store.GetRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav1")), QString());
    const QList<Setting> settings = {{mainForm, backColor}, {menu, QStringLiteral("mnuFav1")},
                                     {mainForm, QStringLiteral("DirBox BackColor")}};
    // A new store still sees the file as it was before both failures.
    QCOMPARE(readBack(m_ini, settings),
             QStringList({mainForm + QStringLiteral("\\Form BackColor=1"), menu + QStringLiteral("\\mnuFav1=One"),
                          mainForm + QStringLiteral("\\DirBox BackColor=")}));

    // Once the lock is free, the next save writes what was kept as well.
    if (lockIsAFolder)
        QVERIFY(QDir().rmdir(lockPath));
    else
        other.unlock();
    // With the lock free, saving a third value also writes both kept changes: Form BackColor
    // becomes 2 and mnuFav1 is gone.
    QVERIFY(store.SaveRegString(HKEY_CURRENT_USER, mainForm, QStringLiteral("DirBox BackColor"), QStringLiteral("3")));
    QCOMPARE(readBack(m_ini, settings),
             QStringList({mainForm + QStringLiteral("\\Form BackColor=2"), menu + QStringLiteral("\\mnuFav1="),
                          mainForm + QStringLiteral("\\DirBox BackColor=3")}));
}

void TestSettingsFailures::keptChangeNeverUndoesAnotherProgramsValue_data()
{
    QTest::addColumn<QString>("theirs"); // what another program writes while ours is kept; none: nothing
    QTest::addColumn<QString>("after");  // the value on disk once this run saves again
    QTest::newRow("another program takes the slot meanwhile") << QStringLiteral("Theirs") << QStringLiteral("Theirs");
    QTest::newRow("another program removes the value meanwhile") << QString() << QString();
    QTest::newRow("no one touches the value: ours is written") << QStringLiteral("One") << QStringLiteral("Ours");
}

// Two windows add favourites: one's save fails while the lock is held, and its change is kept
// for the next save, which must not write it over what the other wrote meanwhile.
void TestSettingsFailures::keptChangeNeverUndoesAnotherProgramsValue()
{
    QFETCH(QString, theirs);
    QFETCH(QString, after);
    const QString slot = QStringLiteral("mnuFav2");
    RegistryStore ours;
    RegistryStore other;
    QVERIFY(ours.SaveRegString(HKEY_CURRENT_USER, menu, slot, QStringLiteral("One")));
    {
        // The QLockFile is held only inside this block. Ours fails while it is held, and the lock
        // is free again for other's write.
        QLockFile held(m_ini + QStringLiteral(".lock"));
        QVERIFY(held.tryLock(0));
        QVERIFY(!ours.SaveRegString(HKEY_CURRENT_USER, menu, slot, QStringLiteral("Ours")));
    }
    // A null theirs deletes the slot. "One" is already on disk, so in that row other writes
    // nothing.
    if (theirs.isNull())
        QVERIFY(other.DeleteRegValue(HKEY_CURRENT_USER, menu, slot));
    else if (theirs != QLatin1String("One"))
        QVERIFY(other.SaveRegString(HKEY_CURRENT_USER, menu, slot, theirs));
    // Saving an unrelated slot is what settles the kept change. The rows expect it to be written
    // only where the slot still holds "One", the value ours last saved.
    QVERIFY(ours.SaveRegString(HKEY_CURRENT_USER, menu, QStringLiteral("mnuFav3"), QStringLiteral("Three")));
    QCOMPARE(readBack(m_ini, {{menu, slot}, {menu, QStringLiteral("mnuFav3")}}),
             QStringList({menu + QLatin1Char('\\') + slot + QLatin1Char('=') + after,
                          menu + QStringLiteral("\\mnuFav3=Three")}));
    // This run reads what the file holds once its kept change is settled.
    QCOMPARE(ours.GetRegString(HKEY_CURRENT_USER, menu, slot), after);
}

// Runs the test class with a non-GUI application object.
QTEST_GUILESS_MAIN(TestSettingsFailures)
#include "tst_settingsfailures.moc"
