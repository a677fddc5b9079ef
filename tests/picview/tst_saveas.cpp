/*
 * Tests the picture viewer's Save As dialog. They cover the checks on the typed name and folder,
 * and copying the shown file unchanged into a folder, after creating that folder if the user
 * answers Yes. When the box is ticked, the picture is written into a fixed folder as a bitmap,
 * icon or metafile. Other tests cover file modes, modification times, links left at the target,
 * and what happens between pressing Okay and its end, which comes later. SaveFixture opens a JPEG
 * in the viewer. Each test then drives the dialog through okay(), which opens Save As from the
 * viewer's menu, fills the fields, presses Okay and waits for okayEnded. The fake dialogs service
 * records messages and file requests, and answers them with what answerText and answerMessage set
 * beforehand, so tests set those answers before the call that asks.
 */
#include "PictureFixtures.h"
#include "WmfFixtures.h"

#include "panes/FileList.h"
#include "panes/FolderList.h"
#include "panes/PaneBoard.h"
#include "picview/Saveas.h"
#include "picview/SaveasRules.h"
#include "picview/ViewGraphic.h"
#include "platform/PathHelper.h"
#include "platform/ui/MenuTree.h"
#include "support/TestCase.h"
#include "support/TestDir.h"
#include "support/TestServices.h"

#include <QAction>
#include <QBuffer>
#include <QImageReader>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>

namespace {
// The viewer on a JPEG of pane 1, with the test's folder as a drive root of its own.
struct SaveFixture
{
    // Fakes whose members are handed to Services below; tests read back from them the recorded
    // messages, file requests and writes.
    TestServices test;
    TestDir root;
    // Two roots, "/" and the test's folder. A folder directly below the test's folder passes the
    // dialog's check, as checks() shows for one level below a root.
    PathHelper paths{{QStringLiteral("/"), root.path()}};
    // Passed by position, so the order must follow the Services constructor. Services is declared
    // after test and paths, and board and viewGraphic after services, because members are built in
    // declaration order.
    Services services{test.dialogs, test.files, test.trash, test.drives, paths, test.clipboard,
                      test.programs, test.shellOpen, test.browser, test.browserAutomation,
                      test.shellWindows, test.printer, test.programEnd, test.clock};
    QWidget window;
    PaneBoard board{&window, services};
    ViewGraphic viewGraphic{board, services};
    // A 32 by 24 JPEG; copies made without the tick are compared against these exact bytes.
    QByteArray jpeg = PictureFixtures::encode(PictureFixtures::image(32, 24), "jpeg");
    QString shown;

    SaveFixture()
    {
        // The folder of the shown file, set in every pane; pane 1's first entry is then selected.
        const QString folder = root.createDir(QStringLiteral("shown"));
        shown = root.createFile(QStringLiteral("shown/photo.jpg"), jpeg);
        for (int n = 1; n <= PaneCount; ++n)
            board.pane(n).folderList()->setPath(folder);
        board.pane(1).fileList()->setListIndex(0);
        board.pane(1).fileList()->setSelected(0, true);
        // Set before mnuBmp_Click, whose viewer asks the dialogs service for the file to open and
        // gets this path.
        test.dialogs.answerText(shown);
        viewGraphic.mnuBmp_Click();
    }

    // Save As in the viewer, the name and folder typed, Okay pressed.
    Saveas *okay(const QString &name, const QString &folder, bool ticked = false)
    {
        // ifLoaded gives null once the viewer has been closed. The menu is then not triggered, and
        // get() below supplies the dialog anyway.
        if (RealView *view = viewGraphic.viewer().ifLoaded())
            view->menus().action(QStringLiteral("mnuSaveAs"))->trigger();
        Saveas *saveas = viewGraphic.saveas().get();
        saveas->text1()->setText(name);
        saveas->text2()->setText(folder);
        // Set every time, so a tick from an earlier call does not carry over.
        saveas->checkBox(QStringLiteral("Check1"))->setChecked(ticked);
        pressOkay(saveas);
        return saveas;
    }
    // Presses Okay, which returns at once, and runs the window's events until it has ended.
    static void pressOkay(Saveas *saveas)
    {
        // Made before the click, so an okayEnded sent during Command1_Click is caught too.
        QSignalSpy ended(saveas, &Saveas::okayEnded);
        saveas->Command1_Click();
        // Runs the event loop for up to ten seconds; the result is not checked, since each test
        // checks the outcome itself.
        ended.wait(10 * 1000);
    }
    // Tells whether the dialog is still loaded: it stays after a failed check or copy, and goes
    // after a finished Okay.
    bool saveasOpen() { return viewGraphic.saveas().isLoaded(); }
};
} // namespace

class TestSaveas : public TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // The current folder is recorded because a copy to a folder leaves it at "/". cleanup() puts
    // it back, so later tests do not run from there.
    void init() { failOnUnexpectedWarnings(); m_folder = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(m_folder); }

    void checks_data();
    void checks();
    void design();
    void copyUnchanged_data();
    void copyUnchanged();
    void createFolder_data();
    void createFolder();
    void failedCopyKeepsDialog_data();
    void failedCopyKeepsDialog();
    void ontoItself();
    void ticked_data();
    void ticked();
    void afterViewerClosed();
    void tickedKinds_data();
    void tickedKinds();
    void newFileMode_data();
    void newFileMode();
    void copyKeepsTheModificationTime();
    void replacesALinkLeftInTheFolder_data();
    void replacesALinkLeftInTheFolder();
    void okayGoesOnAfterTheEventsWaiting_data();
    void okayGoesOnAfterTheEventsWaiting();

private:
    QString m_folder;
};

// Each row gives a name, a folder, and the message expected, or an empty string when the check
// passes. A name passes with a dot anywhere in it, and a folder must start with a slash.
void TestSaveas::checks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");

    const QString semicolon = QStringLiteral("Semicolon (;) instead of colon (:) error probable at second position "
                                             "left in folder destination path");
    const QString extension = QStringLiteral("Please include file extension .bmp after filename.");
    const QString slash = QStringLiteral("Slash(/) missing from first position left in folder destination path");
    const QString subfolder = QStringLiteral("Create subfolders from desktop or typographical error");
    // "picture" also lacks a dot, yet the semicolon message is the one expected, so the semicolon
    // check comes before the extension check.
    QTest::newRow("semicolon first") << "picture" << "/My;Pictures" << semicolon;
    QTest::newRow("no dot in the name") << "picture" << "/Pictures" << extension;
    QTest::newRow("other ending passes") << "x.jpg" << "/Pictures" << QString();
    QTest::newRow("many dots pass") << "my.picture" << "/Pictures" << QString();
    QTest::newRow("relative folder") << "x.bmp" << "Pictures" << slash;
    QTest::newRow("empty folder") << "x.bmp" << "" << slash;
    // "/Pictures" passes but "/Pictures/Old" does not: only a root or a folder directly below one
    // is accepted.
    QTest::newRow("two levels down") << "x.bmp" << "/Pictures/Old" << subfolder;
    QTest::newRow("closing slash") << "x.bmp" << "/x/" << subfolder;
    QTest::newRow("the root") << "x.bmp" << "/" << QString();
    // In checks(), <volume> becomes /media/stick, a root of that path helper, so
    // "/media/stick/Pictures" is one level below a root.
    QTest::newRow("below the volume root") << "x.bmp" << "<volume>/Pictures" << QString();
    QTest::newRow("the volume root") << "x.bmp" << "<volume>" << QString();
    QTest::newRow("the volume root with its slash") << "x.bmp" << "<volume>/" << QString();
    QTest::newRow("below the volume, two levels") << "x.bmp" << "<volume>/a/b" << subfolder;
}

void TestSaveas::checks()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QString, message);

    // A path helper of its own, so the check runs without the fixture, its dialog or any message
    // box.
    const QString volume = QStringLiteral("/media/stick");
    const PathHelper paths({QStringLiteral("/"), volume});
    folder.replace(QStringLiteral("<volume>"), volume);
    // check gives an optional message, with nullopt on a pass; value_or turns that into the empty
    // string the passing rows expect.
    QCOMPARE(SaveasRules::check(name, folder, paths).value_or(QString()), message);
    // The rule rests on the path helper trimming a closing slash.
    QCOMPARE(PathHelper::parentOf(QStringLiteral("/x/")), QStringLiteral("/"));
}

void TestSaveas::design()
{
    SaveFixture f;
    // The menu is triggered directly rather than through okay(), to see the dialog before anything
    // is typed.
    f.viewGraphic.viewer().get()->menus().action(QStringLiteral("mnuSaveAs"))->trigger();
    Saveas *saveas = f.viewGraphic.saveas().ifLoaded();
    QVERIFY(saveas);
    QVERIFY(saveas->isVisible());
    QCOMPARE(saveas->windowTitle(), QStringLiteral("Panoptra Picture Saver"));
    // The label ends with the fake's temporary home, which is the folder that ticked saves are
    // read back from.
    QCOMPARE(saveas->label(QStringLiteral("Label3"))->text(), QStringLiteral(" or Copy to ") + f.test.tempHome());
    QCOMPARE(saveas->label(QStringLiteral("Label1"))->text(), QStringLiteral(" Name For Picture (name.bmp)"));
    QCOMPARE(saveas->label(QStringLiteral("Label2"))->text(), QStringLiteral("Copy To Folder"));
    QVERIFY(!saveas->checkBox(QStringLiteral("Check1"))->isChecked());
    QCOMPARE(saveas->text1()->text(), QString());

    // A check that fails keeps the dialog with what was typed.
    f.test.dialogs.answerMessage(MessageAnswer::Ok);
    f.okay(QStringLiteral("picture"), QStringLiteral("/tmp"));
    QVERIFY(f.saveasOpen());
    QCOMPARE(saveas->text1()->text(), QStringLiteral("picture"));
    QCOMPARE(f.test.dialogs.messageTexts(),
             QStringList{QStringLiteral("Please include file extension .bmp after filename.")});
}

void TestSaveas::copyUnchanged_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    // <root> is the fixture's test folder, a path helper root, so both it and a folder one level
    // below pass the check.
    QTest::newRow("folder below the root") << "<root>/Pictures" << "<root>/Pictures/x.bmp";
    QTest::newRow("the root itself") << "<root>" << "<root>/x.bmp";
}

void TestSaveas::copyUnchanged()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);

    SaveFixture f;
    f.root.createDir(QStringLiteral("Pictures"));
    folder.replace(QStringLiteral("<root>"), f.root.path());
    expected.replace(QStringLiteral("<root>"), f.root.path());
    f.okay(QStringLiteral("x.bmp"), folder);

    // The JPEG's own bytes under the new name; the folder way leaves the current folder at "/".
    QFile copy(expected);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The bytes are the JPEG's own, although the name ends in .bmp: without the tick nothing is
    // converted.
    QCOMPARE(copy.readAll(), f.jpeg);
    QVERIFY(!f.saveasOpen());
    QCOMPARE(QDir::currentPath(), QStringLiteral("/"));
    // A finished copy puts up no message at all.
    QVERIFY(f.test.dialogs.messages().isEmpty());
}

void TestSaveas::createFolder_data()
{
    QTest::addColumn<bool>("yes");

    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// The missing folder brings one Yes/No question with No as the default. Only with Yes are the
// folder made and the picture written, and in both cases the dialog closes.
void TestSaveas::createFolder()
{
    QFETCH(bool, yes);

    SaveFixture f;
    // filePath only builds the path; unlike createDir, it makes no folder.
    const QString folder = f.root.filePath(QStringLiteral("New Pictures"));
    f.test.dialogs.answerMessage(yes ? MessageAnswer::Yes : MessageAnswer::No);
    f.okay(QStringLiteral("x.bmp"), folder);

    QCOMPARE(f.test.dialogs.messages().size(), 1);
    const MessageRequest question = f.test.dialogs.messages().first();
    QCOMPARE(question.text,
             QStringLiteral("The folder ") + folder + QStringLiteral(" doesn't exist.\r\n Would you like to create it ?"));
    QCOMPARE(question.title, QStringLiteral("Create New Folder"));
    QCOMPARE(question.buttons, MessageButtons::YesNo);
    QCOMPARE(question.defaultButton, std::optional<MessageAnswer>(MessageAnswer::No));
    QVERIFY(!f.saveasOpen());
    QCOMPARE(QDir(folder).exists(), yes);
    QCOMPARE(QFile::exists(folder + QStringLiteral("/x.bmp")), yes);
    // The fake files service counts writes: one after Yes, none after No.
    QCOMPARE(f.test.files.writes.size(), yes ? 1 : 0);
}

void TestSaveas::failedCopyKeepsDialog_data()
{
    QTest::addColumn<bool>("writeRefused");

    QTest::newRow("the write refused") << true;
    QTest::newRow("the shown file gone") << false;
}

// The copy fails in two ways: the fake files service refuses the write to the target, or the shown
// file is removed before Okay. Both give the same message and keep the dialog open.
void TestSaveas::failedCopyKeepsDialog()
{
    QFETCH(bool, writeRefused);

    SaveFixture f;
    const QString folder = f.root.createDir(QStringLiteral("Pictures"));
    const QString target = folder + QStringLiteral("/x.bmp");
    if (writeRefused)
        f.test.files.writeErrors.insert(target, 75);
    else
        QVERIFY(QFile::remove(f.shown));
    // The answer for the failure message box.
    f.test.dialogs.answerMessage(MessageAnswer::Ok);
    f.okay(QStringLiteral("x.bmp"), folder);

    QCOMPARE(f.test.dialogs.messageTexts(),
             QStringList{QStringLiteral("Could not copy the picture to ") + target + QStringLiteral(".")});
    QVERIFY(f.saveasOpen());
    QVERIFY(!QFile::exists(target));
    // A failed copy does not move the current folder to "/"; this cannot be told apart when the
    // test already started in "/".
    QVERIFY(QDir::currentPath() != QStringLiteral("/") || m_folder == QStringLiteral("/"));
}

// Saving under the shown file's own name and folder writes nothing and shows no message.
void TestSaveas::ontoItself()
{
    // The shown file itself stays as it is: the same file, not a copy renamed over it.
    SaveFixture f;
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(f.shown).constData(), &before), 0);
    f.okay(QStringLiteral("photo.jpg"), f.root.filePath(QStringLiteral("shown")));
    QVERIFY(!f.saveasOpen());
    QVERIFY(f.test.dialogs.messages().isEmpty());
    QVERIFY(f.test.files.writes.isEmpty());
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(f.shown).constData(), &after), 0);
    // The same inode means the file was left in place, not replaced by a new file renamed over it.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(f.root.read(QStringLiteral("shown/photo.jpg")), f.jpeg);
}

void TestSaveas::ticked_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("bitmap name") << "pic.bmp";
    // Without the tick, "picture" would fail the extension check; ticked, no check runs.
    QTest::newRow("no checks: a name without a dot") << "picture";
}

// With the tick, the folder field is ignored: "ignored;folder" would fail the semicolon check. The
// picture is converted to a bitmap in the fixed folder.
void TestSaveas::ticked()
{
    QFETCH(QString, name);

    SaveFixture f;
    // A file of that name in the current folder is never touched.
    const QString current = f.root.createDir(QStringLiteral("current"));
    f.root.createFile(QStringLiteral("current/") + name, "keep me");
    // A file of the same name in the current folder would show whether the save went there
    // instead.
    QDir::setCurrent(current);
    f.okay(name, QStringLiteral("ignored;folder"), true);

    QVERIFY(!f.saveasOpen());
    QVERIFY(f.test.dialogs.messages().isEmpty());
    QCOMPARE(f.root.read(QStringLiteral("current/") + name), QByteArray("keep me"));
    // The picture, a bitmap, as a Windows bitmap in the fixed folder.
    QFile saved(f.test.tempHome() + QLatin1Char('/') + name);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // "BM" opens a Windows bitmap, and the size is the fixture's 32 by 24, so the JPEG was decoded
    // and written again.
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(QImage::fromData(bytes).size(), QSize(32, 24));
    // A ticked save leaves the current folder where it was, unlike a copy to a folder.
    QCOMPARE(QDir::currentPath(), current);
}

void TestSaveas::afterViewerClosed()
{
    SaveFixture f;
    f.viewGraphic.viewer().get()->menus().action(QStringLiteral("mnuSaveAs"))->trigger();
    // The viewer is closed while Save As stays open.
    f.viewGraphic.viewer().get()->mnuExit_Click();
    QVERIFY(!f.viewGraphic.viewer().isLoaded());

    // Okay loads the viewer again, with its open dialog, and copies what it then shows.
    const QString folder = f.root.createDir(QStringLiteral("Pictures"));
    f.test.dialogs.answerText(f.shown);
    f.okay(QStringLiteral("again.jpg"), folder);
    // Two file requests: the fixture's first open, and the one made when Okay loads the viewer
    // again.
    QCOMPARE(f.test.dialogs.fileRequests().size(), 2);
    QVERIFY(f.viewGraphic.viewer().isLoaded());
    QCOMPARE(f.root.read(QStringLiteral("Pictures/again.jpg")), f.jpeg);
    QVERIFY(!f.saveasOpen());

    // Cancelled there, nothing is copied and the dialog says so.
    f.viewGraphic.viewer().get()->mnuExit_Click();
    // No answer to the open dialog, so there is nothing to copy; the Ok answer is for the failure
    // message that follows.
    f.test.dialogs.answerText(std::nullopt);
    f.test.dialogs.answerMessage(MessageAnswer::Ok);
    f.okay(QStringLiteral("never.jpg"), folder);
    QVERIFY(!QFile::exists(folder + QStringLiteral("/never.jpg")));
    QCOMPARE(f.test.dialogs.messageTexts().last(),
             QStringLiteral("Could not copy the picture to ") + folder + QStringLiteral("/never.jpg."));
}

void TestSaveas::tickedKinds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("savedAs");

    WmfBuilder wmf;
    wmf.brush(0, Qt::red).select(0).rectangle(0, 0, 50, 50);
    // Ticked, an icon is written as an icon, a GIF as a bitmap, and a metafile unchanged.
    QTest::newRow("icon as icon") << PictureFixtures::encode(PictureFixtures::image(16, 16), "ico") << QByteArray("ico");
    QTest::newRow("GIF as bitmap") << PictureFixtures::encode(PictureFixtures::image(16, 16), "gif") << QByteArray("bmp");
    QTest::newRow("metafile as itself") << wmf.build(QRect(0, 0, 100, 100), 1440) << QByteArray("wmf");
}

void TestSaveas::tickedKinds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, savedAs);

    SaveFixture f;
    // The file has no extension, and all three rows save under the same name, so the saved kind
    // follows the file's content.
    const QString other = f.root.createFile(QStringLiteral("shown/other"), bytes);
    f.test.dialogs.answerText(other);
    f.viewGraphic.viewer().get()->mnuOpen_Click();
    QCOMPARE(f.viewGraphic.viewer().get()->fileName(), other);
    // The empty folder would fail the slash check without the tick.
    f.okay(QStringLiteral("saved.pic"), QString(), true);

    QFile saved(f.test.tempHome() + QStringLiteral("/saved.pic"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray written = saved.readAll();
    // A metafile must come back byte for byte, so no image reader is used for it.
    if (savedAs == "wmf") {
        QCOMPARE(written, bytes);
        return;
    }
    QBuffer buffer;
    buffer.setData(written);
    buffer.open(QIODevice::ReadOnly);
    // The buffer carries no file name, so the reader tells the format from the content alone.
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), savedAs);
    QCOMPARE(reader.read().size(), QSize(16, 16));
}

namespace {
// Where Okay puts pic.bmp: the fixed folder (ticked), or the folder Pictures of the test's root.
QString savedPath(SaveFixture &f, bool ticked)
{
    if (ticked)
        return f.test.tempHome() + QStringLiteral("/pic.bmp");
    // Made beforehand, so a copy to this folder asks no question about creating it.
    return f.root.createDir(QStringLiteral("Pictures")) + QStringLiteral("/pic.bmp");
}

void savePic(SaveFixture &f, bool ticked)
{
    // Ticked, the folder is empty and ignored; otherwise it is the Pictures folder that savedPath
    // created.
    f.okay(QStringLiteral("pic.bmp"), ticked ? QString() : f.root.filePath(QStringLiteral("Pictures")), ticked);
}
} // namespace

void TestSaveas::replacesALinkLeftInTheFolder_data()
{
    QTest::addColumn<bool>("ticked");

    QTest::newRow("ticked: the fixed folder") << true;
    QTest::newRow("copy to a folder") << false;
}

// A symbolic link already sits at the target name, pointing at a file elsewhere. After the save,
// the link has been replaced by a plain file, and the file it pointed to still holds its old
// bytes.
void TestSaveas::replacesALinkLeftInTheFolder()
{
    QFETCH(bool, ticked);

    // Another user's link under the name, to a file of ours elsewhere.
    SaveFixture f;
    TestDir elsewhere;
    const QString precious = elsewhere.createFile(QStringLiteral("precious.conf"), "keep me");
    const QString target = savedPath(f, ticked);
    QVERIFY(QFile::link(precious, target));

    savePic(f, ticked);

    QCOMPARE(elsewhere.read(QStringLiteral("precious.conf")), QByteArray("keep me"));
    QVERIFY(!QFileInfo(target).isSymLink());
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // Ticked, the content is a converted bitmap; otherwise it is the JPEG's own bytes.
    if (ticked)
        QVERIFY(bytes.startsWith("BM"));
    else
        QCOMPARE(bytes, f.jpeg);
    QVERIFY(f.test.dialogs.messages().isEmpty());
    QVERIFY(!f.saveasOpen());
}

// The mode expected is 0666 with the umask's bits cleared: 022 gives 0644, 027 gives 0640 and 077
// gives 0600.
void TestSaveas::newFileMode_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");

    for (const bool ticked : {true, false}) {
        const char *way = ticked ? "ticked" : "copy to a folder";
        QTest::addRow("%s, umask 022", way) << ticked << 022 << 0644;
        QTest::addRow("%s, umask 027", way) << ticked << 027 << 0640;
        QTest::addRow("%s, umask 077", way) << ticked << 077 << 0600;
    }
}

void TestSaveas::newFileMode()
{
    QFETCH(bool, ticked);
    QFETCH(int, umask);
    QFETCH(int, mode);

    // A new file is made as every other file: with the user's umask, whatever the mode of the
    // file it copies.
    SaveFixture f;
    // The shown file is made 0666, so a mode copied from it would differ from every expected one.
    QVERIFY(::chmod(QFile::encodeName(f.shown).constData(), 0666) == 0);
    const QByteArray path = QFile::encodeName(savedPath(f, ticked));
    // The umask belongs to the whole process, so it is set only around the save and then restored.
    const mode_t before = ::umask(mode_t(umask));
    savePic(f, ticked);
    ::umask(before);
    struct stat st {};
    QCOMPARE(::stat(path.constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), mode);

    // Saved again over it, the file keeps the mode it has.
    QVERIFY(::chmod(path.constData(), 0604) == 0);
    savePic(f, ticked);
    QCOMPARE(::stat(path.constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0604);
    QVERIFY(f.test.dialogs.messages().isEmpty());
}

// In each round the shown file's modification time is set, and the copy must carry both seconds
// and nanoseconds. In the first round the file is new, so with umask 027 it gets 0640; the chmod
// at the end then makes the second round's 0604 the kept mode.
void TestSaveas::copyKeepsTheModificationTime()
{
    // As a pasted file does; the mode is still the new file's own, or the existing file's.
    SaveFixture f;
    const QByteArray shown = QFile::encodeName(f.shown);
    const QByteArray path = QFile::encodeName(savedPath(f, false));
    for (const time_t seconds : {time_t(1000000000), time_t(1200000000)}) {
        // utimensat takes the access time first and the modification time second; only the latter
        // has nanoseconds, so the check sees the modification time carried.
        const struct timespec times[2] = {{seconds, 0}, {seconds, 123456789}};
        QVERIFY(::utimensat(AT_FDCWD, shown.constData(), times, 0) == 0);
        const mode_t before = ::umask(027);
        savePic(f, false);
        ::umask(before);
        struct stat st {};
        QCOMPARE(::stat(path.constData(), &st), 0);
        QCOMPARE(st.st_mtim.tv_sec, seconds);
        QCOMPARE(st.st_mtim.tv_nsec, 123456789L);
        QCOMPARE(int(st.st_mode & 07777), seconds == 1000000000 ? 0640 : 0604);
        QVERIFY(::chmod(path.constData(), 0604) == 0);
    }
    QVERIFY(f.test.dialogs.messages().isEmpty());
}

namespace {
// What happens between the press of Okay and the moment it goes on.
enum class Meanwhile { TypedBefore, Cancel, CloseBox, SecondOkay };
} // namespace

void TestSaveas::okayGoesOnAfterTheEventsWaiting_data()
{
    QTest::addColumn<int>("meanwhile");
    QTest::addColumn<QStringList>("copied"); // what the folder holds afterwards

    QTest::newRow("a name typed before Okay was pressed is the one copied")
        << int(Meanwhile::TypedBefore) << QStringList{QStringLiteral("later.bmp")};
    QTest::newRow("Cancel gives Okay up") << int(Meanwhile::Cancel) << QStringList();
    QTest::newRow("the close box gives Okay up") << int(Meanwhile::CloseBox) << QStringList();
    QTest::newRow("a second Okay copies nothing more") << int(Meanwhile::SecondOkay)
                                                       << QStringList{QStringLiteral("x.bmp")};
}

// Okay returns before it copies, and events waiting at the press run first. So a name changed by
// an event posted before the press is the one copied, and Cancel, the close box or a second Okay
// in the meantime each act before the copy.
void TestSaveas::okayGoesOnAfterTheEventsWaiting()
{
    QFETCH(int, meanwhile);
    QFETCH(QStringList, copied);

    SaveFixture f;
    const QString folder = f.root.createDir(QStringLiteral("Pictures"));
    f.viewGraphic.viewer().get()->menus().action(QStringLiteral("mnuSaveAs"))->trigger();
    Saveas *saveas = f.viewGraphic.saveas().get();
    saveas->text1()->setText(QStringLiteral("x.bmp"));
    saveas->text2()->setText(folder);
    QSignalSpy ended(saveas, &Saveas::okayEnded);
    // Typing that was waiting when Okay was pressed.
    if (meanwhile == int(Meanwhile::TypedBefore))
        QTimer::singleShot(0, saveas, [saveas] { saveas->text1()->setText(QStringLiteral("later.bmp")); });

    saveas->Command1_Click();
    if (meanwhile == int(Meanwhile::Cancel))
        saveas->Command2_Click();
    else if (meanwhile == int(Meanwhile::CloseBox))
        saveas->close();
    else if (meanwhile == int(Meanwhile::SecondOkay))
        saveas->Command1_Click();
    // okayEnded may already have come during the calls above; it is waited for only if not.
    QVERIFY(!ended.isEmpty() || ended.wait(10 * 1000));
    // Nothing of a given-up Okay is left to run.
    QCoreApplication::sendPostedEvents();

    // Exactly one okayEnded in every row, even after a second Okay or Cancel.
    QCOMPARE(ended.size(), 1);
    QCOMPARE(QDir(folder).entryList(QDir::Files), copied);
    // The fake's writes match the files found, so a given-up Okay wrote nothing.
    QCOMPARE(f.test.files.writes.size(), copied.size());
    QVERIFY(!f.saveasOpen());
    QVERIFY(f.test.dialogs.messages().isEmpty());
}

QTEST_MAIN(TestSaveas)
#include "tst_saveas.moc"
