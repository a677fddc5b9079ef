// The text box's document without a widget: its edits and the one step each is to undo, the
// line ends they keep, the changes it tells of, and the state marked unchanged.

#include "textbox/TextBoxDocument.h"
#include "support/TestCase.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// Lines with their own ends, as a file gives them: "a" CR LF, "bc" LF, "d" CR, "ef".
TextLines mixedEnds()
{
    return TextLines::fromBytes(QByteArrayLiteral("a\r\nbc\nd\ref"), TextEncoding::Utf8).lines;
}

// A watcher of the document that hands each call on to a function, from its making to its end.
struct Watcher : TextBoxDocumentWatcher
{
    explicit Watcher(TextBoxDocument &document) : document(document) { document.addWatcher(this); }
    ~Watcher() { document.removeWatcher(this); }
    Watcher(const Watcher &) = delete;
    Watcher &operator=(const Watcher &) = delete;

    void aboutToChange(qint64 from, qint64 to) override { about(from, to); }
    void contentsReplaced(qint64 position, QStringView removed, QStringView added) override
    {
        replaced(position, removed, added);
    }
    void textReset() override { ++resets; }

    TextBoxDocument &document;
    std::function<void(qint64, qint64)> about = [](qint64, qint64) {};
    std::function<void(qint64, QStringView, QStringView)> replaced = [](qint64, QStringView, QStringView) {};
    int resets = 0;
};

// The text as a save writes it, every line with its own end.
QString written(const TextBoxDocument &document)
{
    return document.lines().fileText(LineEnd::Lf);
}

} // namespace

class TextBoxDocumentTest : public TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void eachEditIsOneStep_data();
    void eachEditIsOneStep();
    void typingGoesAWordAtATime();
    void aNewEditDropsWhatWasUndone();
    void changesAreToldWithTheHistoryAsItIs_data();
    void changesAreToldWithTheHistoryAsItIs();
    void undoingBackToTheUnchangedTextIsUnchanged();
    void aNewTextStartsAfresh();
    void aPasteIsHeldOnce();
    void aLongRunOfRandomEditsStaysSound_data();
    void aLongRunOfRandomEditsStaysSound();
};

void TextBoxDocumentTest::eachEditIsOneStep_data()
{
    // The edit: r replaces from..to by text, m moves from..to to at, b takes from..to out and
    // replaces at..atTo by text. What a save writes after it, and where the edit says the caret goes.
    QTest::addColumn<QChar>("edit");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<qint64>("atTo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<qint64>("caret");
    const QChar r(u'r');
    const QChar m(u'm');
    const QChar b(u'b');
    // "a\r\nbc\nd\ref": a 0, break 1, b 2, c 3, break 4, d 5, break 6, e 7, f 8.
    QTest::newRow("a character typed in a line") << r << 3ll << 3ll << 0ll << 0ll << "x" << "a\r\nbxc\nd\ref" << 4ll;
    QTest::newRow("a break put in takes the main end")
        << r << 3ll << 3ll << 0ll << 0ll << "\n" << "a\r\nb\nc\nd\ref" << 4ll;
    QTest::newRow("lines joined, the last keeping its end")
        << r << 1ll << 5ll << 0ll << 0ll << "" << "ad\ref" << 1ll;
    QTest::newRow("a range given backwards") << r << 5ll << 1ll << 0ll << 0ll << "-" << "a-d\ref" << 2ll;
    QTest::newRow("positions past the end are the end") << r << 8ll << 99ll << 0ll << 0ll << "!" << "a\r\nbc\nd\re!" << 9ll;
    // Moved to 7: after "bc\nd\r", 7 - 2 = 5 characters on.
    QTest::newRow("lines moved down keep their ends")
        << m << 0ll << 2ll << 7ll << 0ll << "" << "bc\nd\ra\r\nef" << 5ll;
    QTest::newRow("lines moved up keep their ends") << m << 5ll << 9ll << 2ll << 0ll << "" << "a\r\nd\refbc\n" << 2ll;
    QTest::newRow("a move into itself does nothing") << m << 2ll << 6ll << 4ll << 0ll << "" << "a\r\nbc\nd\ref" << 2ll;
    QTest::newRow("beside: a range before the selection")
        << b << 3ll << 4ll << 0ll << 1ll << "X" << "X\r\nb\nd\ref" << 1ll;
    QTest::newRow("beside: a range after the selection")
        << b << 2ll << 3ll << 7ll << 8ll << "Y" << "a\r\nc\nd\rYf" << 7ll;
    QTest::newRow("beside: a range over the selection")
        << b << 2ll << 4ll << 1ll << 5ll << "Z" << "aZd\ref" << 2ll;
    QTest::newRow("beside: nothing selected") << b << 3ll << 3ll << 2ll << 3ll << "Q" << "a\r\nQc\nd\ref" << 3ll;
}

void TextBoxDocumentTest::eachEditIsOneStep()
{
    QFETCH(QChar, edit);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(qint64, at);
    QFETCH(qint64, atTo);
    QFETCH(QString, text);
    QFETCH(QString, edited);
    QFETCH(qint64, caret);
    TextBoxDocument document;
    document.setLines(mixedEnds());
    const QString original = written(document);
    QCOMPARE(original, QStringLiteral("a\r\nbc\nd\ref"));
    qint64 done = -1;
    if (edit == u'r')
        done = document.replace(from, to, text);
    else if (edit == u'm')
        done = document.moveText(from, to, at);
    else
        done = document.replaceBeside(from, to, at, atTo, text);
    QCOMPARE(written(document), edited);
    QCOMPARE(done, caret);
    QCOMPARE(document.characterCount(), document.toPlainText().size());
    if (edited == original) {
        QVERIFY(!document.canUndo());
        return;
    }
    QVERIFY(document.isModified());
    QVERIFY(document.undo());
    QCOMPARE(written(document), original);
    QVERIFY(!document.isModified());
    // One step: nothing more to undo.
    QVERIFY(!document.canUndo());
    QVERIFY(!document.undo());
    QVERIFY(document.redo());
    QCOMPARE(written(document), edited);
    QVERIFY(!document.canRedo());
}

void TextBoxDocumentTest::typingGoesAWordAtATime()
{
    TextBoxDocument document;
    qint64 caret = 0;
    for (const QChar c : QStringLiteral("one two  three"))
        caret = document.replace(caret, caret, QString(c), TextBoxDocument::Kind::Typed);
    const QStringList steps{QStringLiteral("one two  "), QStringLiteral("one "), QString()};
    for (const QString &step : steps) {
        QCOMPARE(document.undo(), step.size());
        QCOMPARE(document.toPlainText(), step);
    }
    QVERIFY(!document.canUndo());

    // Typing stops joining where the caret moved, and after an edit of another kind.
    caret = document.replace(0, 0, QStringLiteral("ab"), TextBoxDocument::Kind::Typed);
    document.closeTyping();
    caret = document.replace(caret, caret, QStringLiteral("c"), TextBoxDocument::Kind::Typed);
    QCOMPARE(document.undo(), 2);
    QCOMPARE(document.toPlainText(), QStringLiteral("ab"));
    caret = document.replace(2, 2, QStringLiteral("\n"));
    document.replace(caret, caret, QStringLiteral("d"), TextBoxDocument::Kind::Typed);
    QCOMPARE(document.undo(), 3);
    QCOMPARE(document.toPlainText(), QStringLiteral("ab\n"));
}

void TextBoxDocumentTest::aNewEditDropsWhatWasUndone()
{
    TextBoxDocument document;
    document.setPlainText(u"ab");
    document.replace(2, 2, QStringLiteral("cd"), TextBoxDocument::Kind::Typed);
    QVERIFY(document.undo());
    document.replace(2, 2, QStringLiteral("x"), TextBoxDocument::Kind::Typed);
    QVERIFY(!document.canRedo());
    QVERIFY(!document.redo());
    QCOMPARE(document.toPlainText(), QStringLiteral("abx"));
    QVERIFY(document.undo());
    QCOMPARE(document.toPlainText(), QStringLiteral("ab"));
    QVERIFY(!document.canUndo());
}

void TextBoxDocumentTest::changesAreToldWithTheHistoryAsItIs_data()
{
    // After the edit r (replace at..to by text) or b (the same beside a selection 1..2), and u
    // (undo the edit), the one change told: where, what went, what came.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("changedAt");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("added");
    QTest::newRow("a character typed") << "r" << 4ll << 4ll << "x" << 4ll << "" << "x";
    QTest::newRow("a selection over lines replaced") << "r" << 1ll << 4ll << "x" << 1ll << "b\nc" << "x";
    QTest::newRow("a paste of lines") << "r" << 1ll << 7ll << "X\nYZ" << 1ll << "b\ncd\ne" << "X\nYZ";
    QTest::newRow("undo of a paste") << "ru" << 1ll << 3ll << "X\nYZ" << 1ll << "X\nYZ" << "b\n";
    QTest::newRow("beside a selection") << "b" << 4ll << 5ll << "Q" << 1ll << "b\ncd" << "\ncQ";
    QTest::newRow("undo beside a selection") << "bu" << 4ll << 5ll << "Q" << 1ll << "\ncQ" << "b\ncd";
}

void TextBoxDocumentTest::changesAreToldWithTheHistoryAsItIs()
{
    QFETCH(QString, steps);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(QString, text);
    QFETCH(qint64, changedAt);
    QFETCH(QString, removed);
    QFETCH(QString, added);
    TextBoxDocument document;
    document.setPlainText(u"ab\ncd\nef");
    const QString original = document.toPlainText();
    QSignalSpy counts(&document, &TextBoxDocument::contentsChange);
    QList<std::pair<qint64, qint64>> about;
    QStringList told;
    QString textBefore;
    QChar current;
    Watcher watcher(document);
    watcher.about = [&](qint64 a, qint64 b) {
        about.append({a, b});
        textBefore = document.text(a, b);
    };
    watcher.replaced = [&](qint64 position, QStringView gone, QStringView came) {
        told << QStringLiteral("%1:%2>%3").arg(position).arg(gone.toString(), came.toString());
        // The history as it now is: the step to undo there, and the text changed.
        QVERIFY(document.isModified() == (document.toPlainText() != original));
        QCOMPARE(document.canUndo(), current != u'u');
    };
    for (const QChar step : steps) {
        about.clear();
        counts.clear();
        told.clear();
        current = step;
        if (step == u'r')
            document.replace(from, to, text);
        else if (step == u'b')
            document.replaceBeside(1, 2, from, to, text);
        else
            QVERIFY(document.undo());
    }
    QCOMPARE(told, QStringList{QStringLiteral("%1:%2>%3").arg(changedAt).arg(removed, added)});
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.at(0).at(0).toLongLong(), changedAt);
    QCOMPARE(counts.at(0).at(1).toLongLong(), removed.size());
    QCOMPARE(counts.at(0).at(2).toLongLong(), added.size());
    // Told first what is about to go.
    QCOMPARE(about.count(), 1);
    QCOMPARE(about.at(0).first, changedAt);
    QCOMPARE(textBefore, removed);
}

void TextBoxDocumentTest::undoingBackToTheUnchangedTextIsUnchanged()
{
    TextBoxDocument document;
    document.setPlainText(u"ab\ncd");
    QSignalSpy modification(&document, &TextBoxDocument::modificationChanged);
    const auto told = [&] {
        QStringList seen;
        for (const QList<QVariant> &change : std::as_const(modification))
            seen << (change.at(0).toBool() ? QStringLiteral("y") : QStringLiteral("n"));
        modification.clear();
        return seen.join(QString());
    };
    QVERIFY(!document.isModified());
    qint64 caret = document.replace(5, 5, QStringLiteral("xy"), TextBoxDocument::Kind::Typed);
    QVERIFY(document.isModified());
    QVERIFY(document.undo());
    QVERIFY(!document.isModified());
    QVERIFY(document.redo());
    QCOMPARE(told(), QStringLiteral("yny"));

    // Marked unchanged (as a save does), then undone past it and redone back to it.
    document.setModified(false);
    QVERIFY(!document.isModified());
    caret = document.replace(caret, caret, QStringLiteral("z"), TextBoxDocument::Kind::Typed);
    document.replace(caret, caret, QStringLiteral("\n"));
    QCOMPARE(told(), QStringLiteral("ny"));
    QVERIFY(document.undo());
    QVERIFY(document.undo());
    QCOMPARE(document.toPlainText(), QStringLiteral("ab\ncdxy"));
    QVERIFY(!document.isModified());
    QVERIFY(document.undo());
    QVERIFY(document.isModified());
    QVERIFY(document.redo());
    QVERIFY(!document.isModified());
    QCOMPARE(told(), QStringLiteral("nyn"));
    // A new edit after an undo past it leaves no way back to it.
    QVERIFY(document.undo());
    caret = document.replace(5, 5, QStringLiteral("q"), TextBoxDocument::Kind::Typed);
    document.replace(caret - 1, caret, QString());
    QCOMPARE(document.toPlainText(), QStringLiteral("ab\ncd"));
    QVERIFY(document.isModified());
    while (document.undo()) {
        QVERIFY(document.isModified());
    }
    // Marked changed: no state the history reaches is the unchanged one.
    document.setModified(false);
    document.setModified(true);
    QVERIFY(document.isModified());
    QVERIFY(document.redo());
    QVERIFY(document.isModified());
    QCOMPARE(told(), QStringLiteral("yny"));
}

void TextBoxDocumentTest::aNewTextStartsAfresh()
{
    TextBoxDocument document;
    document.setPlainText(u"old text");
    document.replace(0, 3, QStringLiteral("new"));
    Watcher watcher(document);
    QSignalSpy counts(&document, &TextBoxDocument::contentsChange);
    QSignalSpy modification(&document, &TextBoxDocument::modificationChanged);
    const TextLines *lines = &document.lines();
    document.setLines(mixedEnds());
    QCOMPARE(watcher.resets, 1);
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.at(0), (QList<QVariant>{0ll, 8ll, 9ll}));
    QCOMPARE(modification.count(), 1);
    QVERIFY(!document.isModified());
    QVERIFY(!document.canUndo());
    QVERIFY(!document.undo());
    // The same lines, which a view may keep hold of.
    QCOMPARE(&document.lines(), lines);
    QCOMPARE(written(document), QStringLiteral("a\r\nbc\nd\ref"));
}

void TextBoxDocumentTest::aPasteIsHeldOnce()
{
    QString big;
    for (int line = 0; line < 20'000; ++line)
        big += QStringLiteral("pasted line %1\n").arg(line);
    // Its characters and the end of each of its line breaks.
    const qint64 bigBytes = big.size() * qint64(sizeof(QChar)) + 20'000 * qint64(sizeof(TextLines::End));
    TextBoxDocument document;
    document.setPlainText(u"abc");
    document.replace(1, 2, big);
    QCOMPARE(document.characterCount(), big.size() + 2);
    // The lines hold the pasted text; the history only the "b" it replaced.
    QVERIFY2(document.history().memoryUse() < 1024, qPrintable(QString::number(document.history().memoryUse())));
    QVERIFY(document.undo());
    QCOMPARE(document.toPlainText(), QStringLiteral("abc"));
    QVERIFY(document.history().memoryUse() >= bigBytes && document.history().memoryUse() < bigBytes + 1024);
    QVERIFY(document.redo());
    QCOMPARE(document.toPlainText(), QStringLiteral("a") + big + QStringLiteral("c"));
    QVERIFY(document.history().memoryUse() < 1024);
}

void TextBoxDocumentTest::aLongRunOfRandomEditsStaysSound_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 20261212") << 20261212u;
    QTest::newRow("seed 3") << 3u;
}

void TextBoxDocumentTest::aLongRunOfRandomEditsStaysSound()
{
    QFETCH(quint32, seed);
    TextBoxDocument document;
    document.setLines(TextLines::fromBytes(QByteArrayLiteral("one\r\ntwo\nthree\rfour\r\n\r\nsix"), TextEncoding::Utf8).lines);
    const QString start = written(document);
    // What the changes told make of the text, to match the document's at the end.
    QString model = document.toPlainText();
    Watcher watcher(document);
    watcher.replaced = [&](qint64 position, QStringView removed, QStringView added) {
        QCOMPARE(QStringView(model).sliced(position, removed.size()), removed);
        model.replace(position, removed.size(), added.toString());
    };
    QRandomGenerator random(seed);
    const auto anywhere = [&] { return qint64(random.bounded(int(document.characterCount()) + 1)); };
    for (int step = 0; step < 2000; ++step) {
        const int pick = random.bounded(100);
        const qint64 from = anywhere();
        const qint64 to = std::min(document.characterCount(), from + random.bounded(6));
        if (pick < 40)
            document.replace(from, from, QString(QLatin1Char(" ab\nxy"[random.bounded(6)])), TextBoxDocument::Kind::Typed);
        else if (pick < 60)
            document.replace(from, to, pick % 2 ? QStringLiteral("p\nq") : QString());
        else if (pick < 70)
            document.moveText(from, to, anywhere());
        else if (pick < 78)
            document.replaceBeside(from, to, std::max<qint64>(0, from - 2), from, QStringLiteral("im"));
        else if (pick < 92)
            document.undo();
        else
            document.redo();
        QCOMPARE(document.characterCount(), document.toPlainText().size());
    }
    const QString end = written(document);
    QCOMPARE(model, document.toPlainText());
    // Every step undone gives the text it began with, line ends and all; redone, the one it came to.
    while (document.undo()) {
    }
    QCOMPARE(written(document), start);
    while (document.redo()) {
    }
    QCOMPARE(written(document), end);
    QCOMPARE(model, document.toPlainText());
}

QTEST_GUILESS_MAIN(TextBoxDocumentTest)
#include "tst_textboxdocument.moc"
