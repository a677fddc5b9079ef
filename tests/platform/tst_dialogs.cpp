/*
 * Checks the dialogs the program builds through QtDialogs' static factories, inspecting their
 * widgets without showing them. Message boxes must keep plain-text format on both the box and its
 * inner label. File dialogs, in open and save modes, must list only each file type's caption. Once
 * a QtDialogs object exists, file dialogs must neither read nor write the toolkit's stored dialog
 * state.
 */
#include "platform/ui/QtDialogs.h"
#include "support/TestCase.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The message boxes the program shows: what they hold is text, never markup.
class TestDialogs : public TestCase
{
    Q_OBJECT

private slots:
    void messageShowsItsTextAsItIs_data();
    void messageShowsItsTextAsItIs();
    void fileTypesShowTheirCaptionsAlone_data();
    void fileTypesShowTheirCaptionsAlone();
    void fileDialogsKeepNothingBetweenRuns();
};

namespace {
// A missing or unreadable file reads as an empty array, so the checks below compare contents
// without a separate existence test.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void TestDialogs::messageShowsItsTextAsItIs_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a name that reads as markup") << QStringLiteral("<b>x</b>.txt could not be copied");
    QTest::newRow("a path with an entity") << QStringLiteral("/tmp/&lt;b&gt;.txt");
    QTest::newRow("typed text with a link") << QStringLiteral("<a href=\"x\">click</a>");
}

void TestDialogs::messageShowsItsTextAsItIs()
{
    QFETCH(QString, text);
    const std::unique_ptr<QMessageBox> box = QtDialogs::messageBox(MessageRequest{text, QStringLiteral("Panoptra")});

    // The label is checked as well as the box, since the label's own format decides how the text
    // is drawn; under rich or automatic format these rows would render their tags and entities.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->text(), text);
    // The label is found by the object name QMessageBox gives it; if that name is not found, the
    // row fails here.
    const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), text);
}

void TestDialogs::fileTypesShowTheirCaptionsAlone_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("mode");
    // The editor's and the viewer's file types, whose captions name patterns of their own.
    const QString editor = QStringLiteral("Html Files(*.HTM;*.Html) (*.HTM *.Htm *.htm *.HTML *.Html *.html);;"
                                          "Text Files (*.Txt) (*.TXT *.Txt *.txt);;All Files (*.*) (*)");
    // Each caption carries parenthesised patterns of its own, so the expected text is the whole
    // caption, not the part before its first "(".
    const QStringList editorCaptions{QStringLiteral("Html Files(*.HTM;*.Html)"), QStringLiteral("Text Files (*.Txt)"),
                                     QStringLiteral("All Files (*.*)")};
    const QString viewerCaption = QStringLiteral("Pictures (*.Bmp;*.Cur;*.Gif;*.Ico;*.Jpg;*.Wmf)");
    // Only the final parenthesised group is the real pattern list and should be hidden; the
    // caption's own "(*.Bmp;...)" must stay.
    const QString viewer = viewerCaption + QStringLiteral(" (*.[Bb][Mm][Pp] *.[Gg][Ii][Ff])");
    for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        const char *kind = mode == QFileDialog::AcceptOpen ? "open" : "save";
        QTest::addRow("editor, %s", kind) << editor << editorCaptions << int(mode);
        QTest::addRow("viewer, %s", kind) << viewer << QStringList{viewerCaption} << int(mode);
    }
}

void TestDialogs::fileTypesShowTheirCaptionsAlone()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, captions);
    QFETCH(int, mode);
    FileDialogRequest request{QStringLiteral("TextPad"), QString(), QString(), filter};
    const std::unique_ptr<QFileDialog> dialog = QtDialogs::fileDialog(request, QFileDialog::AcceptMode(mode));

    // HideNameFilterDetails is the option that drops the trailing pattern list from each shown
    // file type.
    QVERIFY(dialog->testOption(QFileDialog::HideNameFilterDetails));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptMode(mode));
    const auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    QStringList shown;
    for (int row = 0; row < types->count(); ++row)
        shown << types->itemText(row);
    QCOMPARE(shown, captions);
}

// Last in this file: once the real dialogs are made, the toolkit's settings point nowhere for
// the rest of the process.
void TestDialogs::fileDialogsKeepNothingBetweenRuns()
{
    QTemporaryDir config;
    QTemporaryDir seen;
    QTemporaryDir later;
    QVERIFY(config.isValid() && seen.isValid() && later.isValid());
    // The toolkit's file dialog keeps its state in a settings file of this name under the
    // user-scope path set just above.
    const QString file = config.filePath(QStringLiteral("QtProject.conf"));
    const auto request = [](const QString &folder) {
        return FileDialogRequest{QStringLiteral("TextPad"), folder, QString(), QStringLiteral("All Files (*)")};
    };

    // As the toolkit does by default, here in a folder of the test's: a file dialog made and
    // gone keeps its state there, the folder it showed in its history.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    // The dialog is made and destroyed at once; the file check on the next line shows whether that
    // stored the state.
    QtDialogs::fileDialog(request(seen.path()), QFileDialog::AcceptOpen).reset();
    QVERIFY2(contentsOf(file).contains("FileDialog"), "the toolkit's file dialog no longer keeps its state there");
    // A later dialog finding the first folder in its history proves the stored state is loaded;
    // the checks further down are meaningful only if this holds.
    QVERIFY(QtDialogs::fileDialog(request(later.path()), QFileDialog::AcceptOpen)->history().contains(seen.path()));
    const QByteArray theirs = contentsOf(file);
    // Hidden entries are included so that any new settings file written later shows up.
    const QStringList before = QDir(config.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    // With the program's dialogs, a dialog neither shows what that file holds nor writes it.
    const QtDialogs dialogs;
    for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        std::unique_ptr<QFileDialog> dialog = QtDialogs::fileDialog(request(later.path()), mode);
        QVERIFY(!dialog->history().contains(seen.path()));
        dialog.reset();
    }
    QCOMPARE(contentsOf(file), theirs);
    // Unchanged bytes and an unchanged listing together show no write went to the old file or to a
    // new one beside it.
    QCOMPARE(QDir(config.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
