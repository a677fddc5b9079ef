/*
 * Tests the picture viewer opened by View Graphic: the menu gate that decides whether a dialog is
 * offered, the load sequence, zoom, scrolling, the clipboard, reopening and metafile display. Each
 * test builds a Viewer, whose panes list real files in a temporary tree, and scripts the dialog
 * answers before the click that will consume them. The tests then check the recorded file requests
 * and messages, the clipboard, and the geometry of the child widgets found by object name.
 * Pictures map at 15 twips per pixel, so a 90 x 60 bitmap is 1350 x 900 twips, and the expected
 * rectangles follow from that scale.
 */
#include "PictureFixtures.h"
#include "WmfFixtures.h"

#include "panes/FileList.h"
#include "panes/FolderList.h"
#include "panes/PaneBoard.h"
#include "picview/RealView.h"
#include "picview/RealViewDesign.h"
#include "picview/ViewGraphic.h"
#include "platform/ui/MenuTree.h"
#include "support/TestCase.h"
#include "support/TestDir.h"
#include "support/TestServices.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {
// The main window's panes on real folders, View Graphic on them, real clipboard and files.
struct Viewer
{
    // Declaration order is construction order: test must exist before board and viewGraphic take
    // its services, and window before board uses it as parent.
    TestServices test;
    QWidget window;
    PaneBoard board{&window, test.services()};
    ViewGraphic viewGraphic{board, test.services()};
    // Temporary folder tree; every folder() call creates its directories and files under it.
    TestDir dir;

    ScriptedDialogs &dialogs() { return test.dialogs; }
    // Null unless the viewer is loaded, so tests QVERIFY it before dereferencing.
    RealView *view() { return viewGraphic.viewer().ifLoaded(); }

    // A folder of the fixture tree holding the given files.
    QString folder(const QString &name, const QList<std::pair<QString, QByteArray>> &files = {})
    {
        // Creates the folder first, so a call with no files still yields an empty directory for a
        // pane to list.
        const QString path = dir.createDir(name);
        for (const auto &[file, bytes] : files)
            dir.createFile(name + QLatin1Char('/') + file, bytes);
        return path;
    }
    // Opens pane n on folder; name becomes its current file, selected when selected is set.
    void show(int n, const QString &folder, const QString &name = QString(), bool selected = true)
    {
        // Setting the path refreshes the file list, so the rows searched below are the folder's
        // files.
        board.pane(n).folderList()->setPath(folder);
        FileList *list = board.pane(n).fileList();
        for (int row = 0; row < list->listCount(); ++row) {
            // Exact, case-sensitive name match; an empty or absent name leaves the pane with no
            // current file and nothing selected.
            if (list->item(row) == name) {
                list->setListIndex(row);
                // With selected false the file is current but unselected, which is how tests
                // separate the pane that passes the gate from the pane whose file is offered.
                list->setSelected(row, selected);
            }
        }
    }
    // Every pane on an empty folder: no current file, no selection anywhere.
    void emptyPanes()
    {
        const QString empty = folder(QStringLiteral("empty"));
        // Panes are numbered 1 to PaneCount, so this loop clears every pane, including ones a test
        // never touches.
        for (int n = 1; n <= PaneCount; ++n)
            board.pane(n).folderList()->setPath(empty);
    }
    // View Graphic, confirming (or cancelling) the open dialog.
    void viewGraphic_(std::optional<QString> answer)
    {
        // The answer is scripted before the click because the dialog reads it during mnuBmp_Click;
        // std::nullopt stands for Cancel.
        dialogs().answerText(answer);
        viewGraphic.mnuBmp_Click();
    }
};

QByteArray picture(int w, int h, const QByteArray &format = "bmp")
{
    // Encodes the shared fixture image in the given format, bitmap by default.
    return PictureFixtures::encode(PictureFixtures::image(w, h), format);
}

QWidget *image1(RealView *view)
{
    // Looked up by object name, so a renamed child makes these helpers return null and the test
    // crash on it.
    return view->findChild<QWidget *>(QStringLiteral("Image1"));
}

QScrollBar *vscroll1(RealView *view)
{
    return view->findChild<QScrollBar *>(QStringLiteral("VScroll1"));
}

QPushButton *button(RealView *view, const char *name)
{
    return view->findChild<QPushButton *>(QLatin1String(name));
}
} // namespace

class TestRealView : public TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void loadSequence_data();
    void loadSequence();
    void cancelOrNoPicture_data();
    void cancelOrNoPicture();
    void otherFileChosen();
    void rootJoin();
    void gate_data();
    void gate();
    void selectFirst();
    void gateAndSelectionOnDifferentPanes();
    void popupItem();
    void alreadyOpen();
    void menu();
    void zoomButtonsAndMenu();
    void enlargeAtMaximum();
    void scrollBar();
    void copyToClipboard();
    void openNewPicture();
    void exitAndReload();
    void noPaneWithSelection();
    void showPicture();
    void metafile();
};

// Each row is a file name in a case the gate accepts, paired with the format its bytes are encoded
// in.
void TestRealView::loadSequence_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");

    QTest::newRow("bitmap") << "Photo.BMP" << QByteArray("bmp");
    QTest::newRow("GIF") << "anim.gif" << QByteArray("gif");
    QTest::newRow("JPEG") << "holiday.jpg" << QByteArray("jpeg");
    QTest::newRow("four-letter JPEG") << "camera.jpeg" << QByteArray("jpeg");
    QTest::newRow("icon") << "app.Ico" << QByteArray("ico");
    QTest::newRow("cursor") << "pointer.cur" << QByteArray("cur");
}

void TestRealView::loadSequence()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);

    Viewer v;
    v.emptyPanes();
    // Pane 1 lists a file but has no selection: the first pane with one is pane 2.
    v.show(1, v.folder(QStringLiteral("one"), {{QStringLiteral("other.bmp"), picture(5, 5)}}),
           QStringLiteral("other.bmp"), false);
    const QString two = v.folder(QStringLiteral("two"), {{name, picture(90, 60, format)}});
    v.show(2, two, name);
    // A pending clipboard path set before the load; the load must clear it, as checked further
    // down.
    v.test.clipboard.setText(QStringLiteral("/a/pending/copy"));

    v.viewGraphic_(two + QLatin1Char('/') + name);

    QCOMPARE(v.dialogs().fileRequests().size(), 1);
    const FileDialogRequest request = v.dialogs().fileRequests().first();
    QCOMPARE(request.fileName, two + QLatin1Char('/') + name);
    QCOMPARE(request.filter, RealViewDesign::openFilter());
    // The visible label names six endings, and the final parenthesised group holds the patterns
    // the dialog really uses.
    QVERIFY(request.filter.startsWith(QStringLiteral("Pictures (*.Bmp;*.Cur;*.Gif;*.Ico;*.Jpg;*.Wmf) (")));
    // The patterns, as the dialog matches names with them: any case of the six endings.
    const qsizetype open = request.filter.lastIndexOf(QLatin1Char('('));
    // lastIndexOf picks the final group, chopped(1) drops its closing parenthesis, and the
    // patterns inside are separated by spaces.
    const QStringList patterns = request.filter.mid(open + 1).chopped(1).split(QLatin1Char(' '));
    const auto shown = [&patterns](const QString &name) {
        return std::any_of(patterns.begin(), patterns.end(), [&name](const QString &pattern) {
            // The regular expression is built with default options, so it matches case-sensitively
            // and anchors the whole name: a.bmpx and a.wm fail, and each case variant must be
            // covered by the patterns themselves.
            return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch();
        });
    };
    for (const char *name : {"a.bmp", "a.BMP", "a.bMp", "a.Cur", "a.gIF", "a.ico", "a.JPG", "a.jpeg", "a.Wmf"})
        QVERIFY2(shown(QLatin1String(name)), name);
    for (const char *name : {"a.txt", "a.bmpx", "bmp", "a.wm"})
        QVERIFY2(!shown(QLatin1String(name)), name);
    QCOMPARE(v.test.clipboard.text(), QString());
    QVERIFY(v.dialogs().messages().isEmpty());

    RealView *view = v.view();
    QVERIFY(view);
    QVERIFY(view->isVisible());
    QVERIFY(view->isMaximized());
    QCOMPARE(view->windowTitle(), QStringLiteral("True Size"));
    QCOMPARE(view->fileName(), two + QLatin1Char('/') + name);
    // 90 x 60 pixels at 15 twips each gives 1350 x 900.
    QCOMPARE(view->picture().twipsSize(), QSizeF(1350, 900));
    // Left 0, top 20 twips: one pixel down.
    QCOMPARE(image1(view)->geometry(), QRect(0, 1, 90, 60));
    // At 900 twips the picture is short enough that no scroll bar is needed.
    QVERIFY(!vscroll1(view)->isVisible());
}

void TestRealView::cancelOrNoPicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cancel");

    QTest::newRow("cancel") << picture(10, 10) << true;
    QTest::newRow("corrupt bitmap") << picture(10, 10).left(40) << false;
    QTest::newRow("text named .bmp") << QByteArray("not a picture") << false;
    // The first four bytes are the placeable key as WmfBuilder::build writes it, followed by four
    // zero bytes and nothing more, so only the key is present.
    QTest::newRow("metafile cut after its key") << QByteArray("\xd7\xcd\xc6\x9a\0\0\0\0", 8) << false;
}

void TestRealView::cancelOrNoPicture()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cancel);

    Viewer v;
    v.emptyPanes();
    const QString folder = v.folder(QStringLiteral("pics"), {{QStringLiteral("a.bmp"), bytes}});
    v.show(3, folder, QStringLiteral("a.bmp"));
    v.test.clipboard.setText(QStringLiteral("/pending"));

    // Cancelling and answering with a file that holds no picture must end in the same state: one
    // dialog, nothing loaded, no message, and the clipboard text still cleared.
    v.viewGraphic_(cancel ? std::nullopt : std::optional<QString>(folder + QStringLiteral("/a.bmp")));

    QCOMPARE(v.dialogs().fileRequests().size(), 1);
    QVERIFY(!v.viewGraphic.viewer().isLoaded());
    QVERIFY(v.dialogs().messages().isEmpty());
    QCOMPARE(v.test.clipboard.text(), QString());
    // Deleted widgets go away only once the DeferredDelete events are processed, so this makes a
    // viewer closed with deleteLater vanish from the top-level list before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(widget->objectName() != QStringLiteral("RealView"));
}

void TestRealView::otherFileChosen()
{
    Viewer v;
    v.emptyPanes();
    const QString folder = v.folder(QStringLiteral("pics"), {{QStringLiteral("a.bmp"), picture(10, 10)},
                                                              {QStringLiteral("b.gif"), picture(30, 15, "gif")}});
    v.show(1, folder, QStringLiteral("a.bmp"));
    v.viewGraphic_(folder + QStringLiteral("/b.gif"));

    QVERIFY(v.view());
    QCOMPARE(v.view()->fileName(), folder + QStringLiteral("/b.gif"));
    // The size proves the answered file was loaded rather than the one the pane offered.
    QCOMPARE(v.view()->picture().toImage().size(), QSize(30, 15));
}

void TestRealView::rootJoin()
{
    // A pane at the root offers "/name", not "//name". The root's own files are the machine's:
    // the test looks for one it can list.
    Viewer v;
    v.emptyPanes();
    v.board.pane(2).folderList()->setPath(QStringLiteral("/"));
    FileList *list = v.board.pane(2).fileList();
    // The root folder's contents depend on the machine, so the test skips when there is no file to
    // select there.
    if (list->listCount() == 0)
        QSKIP("the root folder lists no file here");
    list->setListIndex(0);
    list->setSelected(0, true);
    const QString name = list->item(0);
    v.show(1, v.folder(QStringLiteral("pics"), {{QStringLiteral("a.bmp"), picture(4, 4)}}), QStringLiteral("a.bmp"),
           false);
    // Cancelled, because only the offered name matters here.
    v.viewGraphic_(std::nullopt);
    QCOMPARE(v.dialogs().fileRequests().size(), 1);
    // The offered name is the root joined to the file, with a single slash.
    QCOMPARE(v.dialogs().fileRequests().first().fileName, QLatin1Char('/') + name);
}

void TestRealView::gate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");

    QTest::newRow("upper case") << "PHOTO.BMP" << true;
    QTest::newRow("capitalised") << "Photo.Gif" << true;
    QTest::newRow("lower case") << "photo.ico" << true;
    QTest::newRow("cursor") << "arrow.CUR" << true;
    QTest::newRow("metafile") << "chart.wmf" << true;
    // A name with no dot still opens, so the gate compares the ending only and does not require a
    // dot before it.
    QTest::newRow("no dot") << "xbmp" << true;
    QTest::newRow("JPG") << "scan.Jpg" << true;
    QTest::newRow("JPEG upper") << "scan.JPEG" << true;
    QTest::newRow("Jpeg") << "scan.Jpeg" << true;
    QTest::newRow("jpeg") << "scan.jpeg" << true;
    // The gate accepts all-upper, all-lower and capitalised endings but not other mixtures,
    // although the dialog filter tested in loadSequence shows any case.
    QTest::newRow("mixed case") << "photo.bMp" << false;
    QTest::newRow("jPeg") << "photo.jPeg" << false;
    QTest::newRow("png") << "photo.png" << false;
    QTest::newRow("text") << "notes.txt" << false;
}

void TestRealView::gate()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);

    Viewer v;
    v.emptyPanes();
    const QString folder = v.folder(QStringLiteral("pics"), {{name, picture(10, 10)}});
    v.show(4, folder, name);
    // An answer is scripted only when a dialog is expected; scriptIsEmpty then fails if a scripted
    // answer went unused or a rejected name still reached the dialog.
    if (opens)
        v.dialogs().answerText(folder + QLatin1Char('/') + name);
    v.viewGraphic.mnuBmp_Click();

    QCOMPARE(v.dialogs().fileRequests().size(), opens ? 1 : 0);
    QCOMPARE(v.viewGraphic.viewer().isLoaded(), opens);
    QVERIFY(v.dialogs().messages().isEmpty());
    QVERIFY(v.dialogs().scriptIsEmpty());
}

void TestRealView::selectFirst()
{
    Viewer v;
    v.emptyPanes();
    // The picture is the list's first and current item but not selected: no pane passes.
    const QString folder = v.folder(QStringLiteral("pics"), {{QStringLiteral("a.bmp"), picture(10, 10)}});
    v.show(5, folder, QStringLiteral("a.bmp"), false);
    // The file is current in pane 5 but unselected, so the gate finds no selection and shows a
    // message instead of a dialog.
    QCOMPARE(v.board.pane(5).fileList()->fileName(), QStringLiteral("a.bmp"));

    // Scripts the Ok answer to the message the gate is expected to show.
    v.dialogs().answerMessage(MessageAnswer::Ok);
    v.viewGraphic.mnuBmp_Click();
    QCOMPARE(v.dialogs().messages().size(), 1);
    const MessageRequest message = v.dialogs().messages().first();
    QCOMPARE(message.text, QStringLiteral("Please select a file first"));
    QCOMPARE(message.title, QStringLiteral("Panoptra"));
    QCOMPARE(message.buttons, MessageButtons::Ok);
    QCOMPARE(message.icon, MessageIcon::None);
    QVERIFY(v.dialogs().fileRequests().isEmpty());
    QVERIFY(!v.viewGraphic.viewer().isLoaded());
}

void TestRealView::gateAndSelectionOnDifferentPanes()
{
    Viewer v;
    v.emptyPanes();
    const QString texts = v.folder(QStringLiteral("texts"), {{QStringLiteral("readme.txt"), "hello"}});
    const QString pics = v.folder(QStringLiteral("pics"), {{QStringLiteral("a.bmp"), picture(10, 10)}});
    v.show(2, texts, QStringLiteral("readme.txt"));
    v.show(3, pics, QStringLiteral("a.bmp"), false);

    // Pane 3's picture opens the gate; pane 2, the first with a selection, is offered.
    v.viewGraphic_(texts + QStringLiteral("/readme.txt"));
    // The gate is passed by pane 3's picture, yet the offered name comes from pane 2, the first
    // pane with a selection.
    QCOMPARE(v.dialogs().fileRequests().first().fileName, texts + QStringLiteral("/readme.txt"));
    QVERIFY(!v.viewGraphic.viewer().isLoaded());
    QVERIFY(v.dialogs().messages().isEmpty());
}

void TestRealView::popupItem()
{
    Viewer v;
    v.emptyPanes();
    const QString pics = v.folder(QStringLiteral("pics"), {{QStringLiteral("a.bmp"), picture(10, 10)},
                                                            {QStringLiteral("b.txt"), "b"}});
    v.show(2, pics, QStringLiteral("a.bmp"));
    v.show(4, pics, QStringLiteral("b.txt"));

    // Pane 1 has no current file and pane 4's is no picture: their items do nothing.
    v.viewGraphic.mnuGraphic_Click(1);
    v.viewGraphic.mnuGraphic_Click(4);
    QVERIFY(v.dialogs().fileRequests().isEmpty());
    QVERIFY(v.dialogs().messages().isEmpty());

    v.dialogs().answerText(pics + QStringLiteral("/a.bmp"));
    v.viewGraphic.mnuGraphic_Click(2);
    QCOMPARE(v.dialogs().fileRequests().size(), 1);
    QVERIFY(v.view());
}

void TestRealView::alreadyOpen()
{
    Viewer v;
    v.emptyPanes();
    const QString pics = v.folder(QStringLiteral("pics"), {{QStringLiteral("a.bmp"), picture(10, 10)},
                                                            {QStringLiteral("b.bmp"), picture(20, 20)}});
    v.show(1, pics, QStringLiteral("a.bmp"));
    v.viewGraphic_(pics + QStringLiteral("/a.bmp"));
    RealView *view = v.view();
    QVERIFY(view);
    // Enlarge once, so the title tells whether the second click reloads (back to True Size) or
    // only raises the window.
    view->Command1_Click();

    // Another picture selected: View Graphic only brings the open viewer to the front.
    v.show(1, pics, QStringLiteral("b.bmp"));
    v.viewGraphic.mnuBmp_Click();
    QCOMPARE(v.view(), view);
    // Still one request: the second click shows no dialog while the viewer is loaded.
    QCOMPARE(v.dialogs().fileRequests().size(), 1);
    QCOMPARE(view->fileName(), pics + QStringLiteral("/a.bmp"));
    QCOMPARE(view->windowTitle(), QStringLiteral("Magnification X2"));
    QVERIFY(view->isVisible());
}

void TestRealView::menu()
{
    // Built without a panes board, because only the menu tree is under test.
    RealView view(TestServices().services());
    QCOMPARE(view.menus().dump(), (QStringList{
        "- | mnuFile | File |  | visible",
        "mnuFile | mnuClip | Copy to Clipboard | Ctrl+C | visible",
        "mnuFile | mnuEnlarge | Enlarge Picture | Ctrl+E | visible",
        "mnuFile | mnuOpen | Open New Picture | Ctrl+O | visible",
        "mnuFile | mnuPrint | Print | Ctrl+P | visible",
        "mnuFile | mnuReduce | Reduce Picture | Ctrl+R | visible",
        "mnuFile | mnuSaveAs | Save As | Ctrl+S | visible",
        "mnuFile | mnuExit | Exit | Ctrl+X | visible",
    }));
    // Window context makes the shortcuts fire only while the viewer window is active, not from the
    // main window.
    for (QAction *action : view.menus().shortcutActions())
        QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
}

void TestRealView::zoomButtonsAndMenu()
{
    Viewer v;
    v.emptyPanes();
    const QString pics = v.folder(QStringLiteral("pics"), {{QStringLiteral("a.bmp"), picture(40, 30)}});
    v.show(1, pics, QStringLiteral("a.bmp"));
    v.viewGraphic_(pics + QStringLiteral("/a.bmp"));
    RealView *view = v.view();
    QVERIFY(view);

    QTest::mouseClick(button(view, "Command1"), Qt::LeftButton);
    QCOMPARE(view->windowTitle(), QStringLiteral("Magnification X2"));
    // Once zoomed the picture sits at the top, unlike the one-pixel offset at True Size: 40 x 30
    // doubled is 80 x 60.
    QCOMPARE(image1(view)->geometry(), QRect(0, 0, 80, 60));
    view->menus().action(QStringLiteral("mnuEnlarge"))->trigger();
    QCOMPARE(view->windowTitle(), QStringLiteral("Magnification X4"));
    QCOMPARE(image1(view)->geometry(), QRect(0, 0, 160, 120));
    // Reduce from X4 goes back to X2, then two more Reduce steps pass True Size and reach half
    // size: 40 x 30 becomes 20 x 15.
    view->menus().action(QStringLiteral("mnuReduce"))->trigger();
    QTest::mouseClick(button(view, "Command2"), Qt::LeftButton);
    QTest::mouseClick(button(view, "Command2"), Qt::LeftButton);
    QCOMPARE(view->windowTitle(), QStringLiteral("Size/2"));
    QCOMPARE(image1(view)->geometry(), QRect(0, 0, 20, 15));
    // The buttons stand where the design puts them, Enlarge in front of the picture area.
    QCOMPARE(button(view, "Command1")->geometry(), QRect(16, 512, 65, 25));
    QCOMPARE(button(view, "Command2")->geometry(), QRect(120, 512, 65, 25));
    QCOMPARE(button(view, "Command1")->text(), QStringLiteral("Enlarge"));
    QCOMPARE(button(view, "Command2")->text(), QStringLiteral("Reduce"));
    QVERIFY(v.dialogs().messages().isEmpty());
}

void TestRealView::enlargeAtMaximum()
{
    Viewer v;
    v.emptyPanes();
    // 300 pixels high: 4500 twips, above the 4000-twip limit.
    const QString pics = v.folder(QStringLiteral("pics"), {{QStringLiteral("tall.bmp"), picture(20, 300)}});
    v.show(1, pics, QStringLiteral("tall.bmp"));
    v.viewGraphic_(pics + QStringLiteral("/tall.bmp"));
    RealView *view = v.view();
    QVERIFY(view);

    // Scripts the Ok that dismisses the at-maximum message.
    v.dialogs().answerMessage(MessageAnswer::Ok);
    view->menus().action(QStringLiteral("mnuEnlarge"))->trigger();
    QCOMPARE(v.dialogs().messages().size(), 1);
    const MessageRequest message = v.dialogs().messages().first();
    QCOMPARE(message.text, QStringLiteral("Magnification is at maximum"));
    QCOMPARE(message.title, QStringLiteral("Panoptra"));
    QCOMPARE(message.icon, MessageIcon::None);
    QCOMPARE(view->windowTitle(), QStringLiteral("True Size"));
    // The refused Enlarge leaves both the caption and the true-size geometry untouched.
    QCOMPARE(image1(view)->geometry(), QRect(0, 1, 20, 300));
}

void TestRealView::scrollBar()
{
    Viewer v;
    v.emptyPanes();
    // 334 pixels: 5010 twips, taller than 5000.
    const QString pics = v.folder(QStringLiteral("pics"), {{QStringLiteral("tall.bmp"), picture(50, 334)},
                                                            {QStringLiteral("short.bmp"), picture(50, 333)}});
    v.show(1, pics, QStringLiteral("short.bmp"));
    v.viewGraphic_(pics + QStringLiteral("/short.bmp"));
    QVERIFY(v.view());
    QVERIFY(!vscroll1(v.view())->isVisible());
    // Exit unloads the viewer, so the next View Graphic shows a dialog again instead of raising
    // the old window.
    v.view()->mnuExit_Click();

    v.show(1, pics, QStringLiteral("tall.bmp"));
    v.viewGraphic_(pics + QStringLiteral("/tall.bmp"));
    RealView *view = v.view();
    QVERIFY(view);
    QScrollBar *bar = vscroll1(view);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 32767);
    QCOMPARE(bar->singleStep(), 25);
    QCOMPARE(bar->pageStep(), 1);
    QCOMPARE(bar->geometry(), QRect(776, 1, 25, 547));

    // 300 twips is 20 pixels at 15 twips each, so the picture moves up 20 pixels to a top of -20.
    bar->setValue(300);
    QCOMPARE(image1(view)->geometry(), QRect(0, -20, 50, 334));
    // Half size is 25 x 167 and returns to the top, but the bar keeps its value and stays visible.
    view->Command2_Click();
    QCOMPARE(image1(view)->geometry(), QRect(0, 0, 25, 167));
    QCOMPARE(bar->value(), 300);
    QVERIFY(bar->isVisible());
}

void TestRealView::copyToClipboard()
{
    Viewer v;
    v.emptyPanes();
    const QString pics = v.folder(QStringLiteral("pics"), {{QStringLiteral("a.gif"), picture(24, 16, "gif")}});
    v.show(1, pics, QStringLiteral("a.gif"));
    v.viewGraphic_(pics + QStringLiteral("/a.gif"));
    RealView *view = v.view();
    QVERIFY(view);

    // Copy must clear this text as well as putting the image on the clipboard.
    v.test.clipboard.setText(QStringLiteral("/source/of/a/copy"));
    view->menus().action(QStringLiteral("mnuClip"))->trigger();
    QCOMPARE(v.test.clipboard.text(), QString());
    const QImage copied = v.test.clipboard.image();
    QCOMPARE(copied.size(), QSize(24, 16));
    // The fixture picture's colours at these points show the copy holds the pixels and not only
    // the size.
    QCOMPARE(copied.pixelColor(1, 1), QColor(Qt::blue));
    QCOMPARE(copied.pixelColor(20, 12), QColor(Qt::red));
    QVERIFY(v.dialogs().messages().isEmpty());
}

void TestRealView::openNewPicture()
{
    Viewer v;
    v.emptyPanes();
    const QString pics = v.folder(QStringLiteral("pics"), {{QStringLiteral("a.bmp"), picture(40, 40)},
                                                            {QStringLiteral("b.jpg"), picture(30, 10, "jpeg")},
                                                            {QStringLiteral("bad.bmp"), "no picture"}});
    v.show(1, pics, QStringLiteral("a.bmp"));
    v.viewGraphic_(pics + QStringLiteral("/a.bmp"));
    RealView *view = v.view();
    QVERIFY(view);

    // Cancel, a missing file and a file that is no picture keep the picture and its name.
    for (const std::optional<QString> &answer : {std::optional<QString>(),
                                                  std::optional<QString>(pics + QStringLiteral("/gone.bmp")),
                                                  std::optional<QString>(pics + QStringLiteral("/bad.bmp"))}) {
        v.dialogs().answerText(answer);
        view->mnuOpen_Click();
        QCOMPARE(view->fileName(), pics + QStringLiteral("/a.bmp"));
        QCOMPARE(view->picture().toImage().size(), QSize(40, 40));
    }
    // Four requests: the first load plus the three failed opens.
    QCOMPARE(v.dialogs().fileRequests().size(), 4);
    // The Open dialog offers the current file again, with the same filter as the first load.
    QCOMPARE(v.dialogs().fileRequests().last().fileName, pics + QStringLiteral("/a.bmp"));
    QCOMPARE(v.dialogs().fileRequests().last().filter, RealViewDesign::openFilter());
    QVERIFY(v.dialogs().messages().isEmpty());

    // After two Enlarge steps the new picture fills the enlarged rectangle.
    view->Command1_Click();
    // Two Enlarge steps from 40 x 40 reach X4, a 160 x 160 rectangle.
    view->Command1_Click();
    v.dialogs().answerText(pics + QStringLiteral("/b.jpg"));
    view->menus().action(QStringLiteral("mnuOpen"))->trigger();
    QCOMPARE(view->fileName(), pics + QStringLiteral("/b.jpg"));
    QCOMPARE(view->picture().toImage().size(), QSize(30, 10));
    QCOMPARE(view->windowTitle(), QStringLiteral("Magnification X4"));
    // The 30 x 10 JPEG is stretched to the existing 160 x 160 rectangle rather than laid out from
    // its own size.
    QCOMPARE(image1(view)->geometry(), QRect(0, 0, 160, 160));
}

void TestRealView::exitAndReload()
{
    Viewer v;
    v.emptyPanes();
    const QString pics = v.folder(QStringLiteral("pics"), {{QStringLiteral("a.bmp"), picture(40, 40)}});
    v.show(1, pics, QStringLiteral("a.bmp"));
    v.viewGraphic_(pics + QStringLiteral("/a.bmp"));
    QVERIFY(v.view());
    // Reduce before exit, so the reload can show that zoom and stretching were reset.
    v.view()->Command2_Click();
    v.view()->menus().action(QStringLiteral("mnuExit"))->trigger();
    QVERIFY(!v.viewGraphic.viewer().isLoaded());

    // The next View Graphic starts afresh: a new load sequence at "True Size".
    v.test.clipboard.setText(QStringLiteral("/pending"));
    v.viewGraphic_(pics + QStringLiteral("/a.bmp"));
    QCOMPARE(v.dialogs().fileRequests().size(), 2);
    QVERIFY(v.view());
    QCOMPARE(v.view()->windowTitle(), QStringLiteral("True Size"));
    // The reload starts unstretched at True Size, not at the Size/2 left behind on exit.
    QVERIFY(!v.view()->state().isStretched());
    QCOMPARE(v.test.clipboard.text(), QString());

    // The close box unloads it too.
    v.view()->close();
    QVERIFY(!v.viewGraphic.viewer().isLoaded());
}

void TestRealView::noPaneWithSelection()
{
    // Loaded without a pane to offer: empty, no caption, and the clipboard emptied all the same.
    TestServices test;
    test.clipboard.setText(QStringLiteral("/pending"));
    RealView view(test.services());
    // With no pane to offer, Form_Load requests no file, and the viewer holds a null picture and
    // an empty caption.
    view.Form_Load(std::nullopt);
    QCOMPARE(test.clipboard.text(), QString());
    QVERIFY(test.dialogs.fileRequests().isEmpty());
    QCOMPARE(view.windowTitle(), QString());
    QVERIFY(view.picture().isNull());

    // Its zoom buttons and Copy change nothing and say nothing.
    view.Command1_Click();
    view.Command2_Click();
    // With a null picture, Copy leaves the clipboard without an image.
    view.mnuClip_Click();
    QCOMPARE(view.windowTitle(), QString());
    QVERIFY(test.dialogs.messages().isEmpty());
    QVERIFY(test.clipboard.image().isNull());
}

void TestRealView::showPicture()
{
    Viewer v;
    v.emptyPanes();
    const QString pics = v.folder(QStringLiteral("pics"), {{QStringLiteral("photo.jpeg"), picture(12, 12, "jpeg")}});
    v.dialogs().answerText(pics + QStringLiteral("/photo.jpeg"));
    // showPicture is given the path and passes it on as the file the dialog offers.
    v.viewGraphic.showPicture(pics + QStringLiteral("/photo.jpeg"));
    QCOMPARE(v.dialogs().fileRequests().first().fileName, pics + QStringLiteral("/photo.jpeg"));
    QVERIFY(v.view());
    QCOMPARE(v.view()->picture().toImage().size(), QSize(12, 12));
}

void TestRealView::metafile()
{
    // A red square in a 2 x 1 inch frame: 2880 x 1440 twips, drawn on screen and copied to
    // the clipboard as the image it draws.
    WmfBuilder wmf;
    // A 1000 x 1000 square drawn over a 2000 x 1000 frame fills the frame's left half.
    wmf.pen(5, 0, Qt::black).select(0).brush(0, Qt::red).select(1).rectangle(0, 0, 1000, 1000);
    Viewer v;
    v.emptyPanes();
    const QString pics = v.folder(QStringLiteral("pics"),
                                  {{QStringLiteral("chart.WMF"), wmf.build(QRect(0, 0, 2000, 1000), 1000)}});
    v.show(1, pics, QStringLiteral("chart.WMF"));
    v.viewGraphic_(pics + QStringLiteral("/chart.WMF"));
    RealView *view = v.view();
    QVERIFY(view);
    QCOMPARE(view->picture().kind(), Picture::Kind::Metafile);
    QCOMPARE(image1(view)->geometry(), QRect(0, 1, 192, 96));
    const QImage shown = image1(view)->grab().toImage();
    // The square covers pixels 0 to about 95 across, so x 40 lies inside it and x 150 lies to its
    // right.
    QCOMPARE(shown.pixelColor(40, 40), QColor(Qt::red));
    // Right of the square the window's own background shows through.
    QVERIFY(shown.pixelColor(150, 40) != QColor(Qt::red));
    view->mnuClip_Click();
    const QImage copied = v.test.clipboard.image();
    QCOMPARE(copied.size(), QSize(192, 96));
    QCOMPARE(copied.pixelColor(40, 40), QColor(Qt::red));
    // The copy is drawn on white, so the area right of the square is white here, unlike on screen
    // where the window background shows through.
    QCOMPARE(copied.pixelColor(150, 40), QColor(Qt::white));
}

QTEST_MAIN(TestRealView)
#include "tst_realview.moc"
