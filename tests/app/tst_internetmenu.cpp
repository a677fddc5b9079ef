/*
 * Drives the Internet menu by triggering its actions by name on a main window started by
 * FormFixture. Each test fills the prompts and link dialogs those actions show, presses their
 * Command1 button, then compares the addresses the fixture's browser service recorded. Links are
 * added and removed through the same dialogs and commands a user would use. restart() checks what
 * the fixture's store kept across a new main window. The okay helpers flush posted and
 * deferred-delete events after the press, because a prompt pair may leave launching, hiding or
 * unloading to the event loop.
 */
#include "FormFixture.h"

#include "app/InternetMenu.h"
#include "app/MainMenus.h"
#include "support/TestCase.h"
#include "web/SearchEngines.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <array>

// The "&Internet" menu's items reach their commands on the running main window.
class TestInternetMenu : public TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void everyEngineItemFillsTheKeywordPrompt();
    void storedEngineOpensAfterRestart();
    void fixedSiteItemsOpenTheirSites();
    // Rows, one per family: the add command to use and the first slot the new link should take.
    void addedLinkShowsAfterRestart_data();
    void addedLinkShowsAfterRestart();
    // Three families times three changes gives nine rows.
    void userLinkChangedOrTwinned_data();
    void userLinkChangedOrTwinned();
};

namespace {

// Adds a link through the family's add command and dialog.
void addLink(Form1 &form, const QString &addItem, const QString &name, const QString &address)
{
    // The add command loads one of the editor's add dialogs, depending on the family.
    form.menus().action(addItem)->trigger();
    UserLinkEditor &editor = form.internetMenu().linkEditor();
    // Each kind is tried, and any dialog that is loaded gets the name and address and is
    // confirmed.
    for (LinkKind kind : LinkFamilies::kinds()) {
        if (WebDialog *dialog = editor.addDialog(kind)) {
            dialog->text1()->setText(name);
            dialog->text2()->setText(address);
            QTest::mouseClick(dialog->button(QStringLiteral("Command1")), Qt::LeftButton);
        }
    }
}

// Removes every link of that name through the family's remove command and DeLink.
void removeLink(Form1 &form, const QString &removeItem, const QString &name)
{
    // The remove command loads DeLink; confirming it removes by name, so both twins of one name go
    // together.
    form.menus().action(removeItem)->trigger();
    WebDialog *deLink = form.internetMenu().linkEditor().DeLink();
    deLink->text1()->setText(name);
    QTest::mouseClick(deLink->button(QStringLiteral("Command1")), Qt::LeftButton);
}

// Any stem other than the two checked falls to favourites.
PromptPair &pairOf(Form1 &form, const QString &slotStem)
{
    InternetMenu &web = form.internetMenu();
    if (slotStem == QLatin1String("mnuYes"))
        return web.keywordSearch().pair();
    if (slotStem == QLatin1String("mnuAuc"))
        return web.auctions().pair();
    return web.favourites().pair();
}

// Presses the prompt's "Okay", lets what it left to the event loop run and windows that
// unloaded themselves be deleted.
void okay(LinkPrompt *prompt)
{
    // sendPostedEvents runs what the pair left to the event loop with a zero timeout.
    // DeferredDelete events are not delivered by a call with no type, so they get a call of their
    // own; without it a launcher that unloaded itself would still look loaded.
    QTest::mouseClick(prompt->button(QStringLiteral("Command1")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void okay(PromptPair &pair)
{
    // The pair's prompt must already be loaded, as after its item was triggered.
    okay(pair.loadedPrompt());
}

} // namespace

void TestInternetMenu::everyEngineItemFillsTheKeywordPrompt()
{
    FormFixture f;
    Form1 &form = f.start();
    KeywordSearch &search = form.internetMenu().keywordSearch();
    // Every engine's item must exist and fill the one keyword prompt with that engine's key.
    for (const SearchEngine &engine : SearchEngines::all()) {
        QAction *item = form.menus().action(engine.item);
        QVERIFY2(item, qPrintable(engine.item));
        item->trigger();
        QVERIFY(search.ISeek());
        QCOMPARE(search.ISeek()->key(), engine.key);
    }
}

void TestInternetMenu::storedEngineOpensAfterRestart()
{
    FormFixture f;
    f.start();
    // A user engine is written straight into the store under slot mnuYes2, with an ampersand in
    // its name and query separators in its address, and only a restart reads it.
    f.store.SaveRegString(HKEY_CURRENT_USER, UserLinkSlots::MenuKey, QStringLiteral("mnuYes2"), QStringLiteral("R&D"));
    f.store.SaveRegString(HKEY_CURRENT_USER, UserLinkSlots::WebLinksKey, QStringLiteral("mnuYes2"),
                          QStringLiteral("http://rd.example/?a=1&b=2"));
    Form1 &form = f.restart();
    QAction *item = form.menus().action(QStringLiteral("mnuYes2"));
    QVERIFY(item->isVisible());
    // The ampersand is doubled in the item's text, so the menu draws it instead of taking it as a
    // shortcut mark.
    QCOMPARE(item->text(), QStringLiteral("R&&D"));
    item->trigger();
    LinkPrompt *prompt = form.internetMenu().keywordSearch().ISeek();
    QVERIFY(prompt);
    QCOMPARE(prompt->key(), QStringLiteral("Panoptra R&D Search"));
    QCOMPARE(prompt->label1()->text(), QStringLiteral("Search R&D"));
    // The address reaches the browser unchanged, ampersands included.
    QTest::mouseClick(prompt->button(QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(f.services.browser.addresses, QStringList{QStringLiteral("http://rd.example/?a=1&b=2")});
}

void TestInternetMenu::fixedSiteItemsOpenTheirSites()
{
    FormFixture f;
    Form1 &form = f.start();
    QStringList items = NewsAndWeather::items() + AuctionLinks::fixedItems();
    for (const QString &name : items) {
        form.menus().action(name)->trigger();
        // Whichever prompt the item filled, its "Okay" opens one site.
        LinkPrompt *prompt = nullptr;
        // A prompt filled by an earlier item can stay loaded but hidden, so only a visible one
        // counts.
        for (PromptPair *pair : {&form.internetMenu().newsAndWeather().news(),
                                 &form.internetMenu().newsAndWeather().weather(), &form.internetMenu().auctions().pair()}) {
            if (pair->loadedPrompt() && pair->loadedPrompt()->isVisible())
                prompt = pair->loadedPrompt();
        }
        QVERIFY2(prompt, qPrintable(name));
        okay(prompt);
    }
    // One address per item, and no two alike: each item opens a site of its own.
    QCOMPARE(f.services.browser.addresses.size(), items.size());
    QCOMPARE(QSet<QString>(f.services.browser.addresses.cbegin(), f.services.browser.addresses.cend()).size(),
             items.size());

    // These two items have no news, weather or auction pair; loading their window is all that is
    // checked.
    form.menus().action(QStringLiteral("mnuIStart"))->trigger();
    QVERIFY(form.internetMenu().internetStart().IStart());
    form.menus().action(QStringLiteral("mnuSiteSearch"))->trigger();
    QVERIFY(form.internetMenu().findWebSite().pair().loadedPrompt());
}

void TestInternetMenu::addedLinkShowsAfterRestart_data()
{
    QTest::addColumn<QString>("addItem");
    QTest::addColumn<QString>("slot");
    QTest::newRow("engine") << "mnuAddSLink" << "mnuYes1";
    QTest::newRow("auction") << "mnuAddALink" << "mnuAuc1";
    QTest::newRow("favourite") << "mnuFav0" << "mnuFav1";
}

void TestInternetMenu::addedLinkShowsAfterRestart()
{
    QFETCH(QString, addItem);
    QFETCH(QString, slot);
    FormFixture f;
    Form1 &form = f.start();
    form.menus().action(addItem)->trigger();
    QWidget *dialog = nullptr;
    // Only one kind's add dialog is loaded by the add command; that one is taken.
    for (LinkKind kind : LinkFamilies::kinds()) {
        if (form.internetMenu().linkEditor().addDialog(kind))
            dialog = form.internetMenu().linkEditor().addDialog(kind);
    }
    QVERIFY(dialog);
    auto *designed = static_cast<WebDialog *>(dialog);
    designed->text1()->setText(QStringLiteral("R&D"));
    designed->text2()->setText(QStringLiteral("http://rd.example/"));
    QTest::mouseClick(designed->button(QStringLiteral("Command1")), Qt::LeftButton);
    // The new link fills the expected slot at once, with its ampersand doubled.
    QCOMPARE(form.menus().action(slot)->text(), QStringLiteral("R&&D"));

    Form1 &again = f.restart();
    QAction *item = again.menus().action(slot);
    QVERIFY(item->isVisible());
    QCOMPARE(item->text(), QStringLiteral("R&&D"));
    item->trigger();
    LinkPrompt *prompt = nullptr;
    // The slot belongs to one of these families; whichever prompt it loaded is the one to press.
    for (PromptPair *pair : {&again.internetMenu().keywordSearch().pair(), &again.internetMenu().auctions().pair(),
                             &again.internetMenu().favourites().pair()}) {
        if (pair->loadedPrompt())
            prompt = pair->loadedPrompt();
    }
    QVERIFY(prompt);
    // The prompt's key is only checked to hold the link's name, not to equal it.
    QVERIFY(prompt->key().contains(QLatin1String("R&D")));
    QTest::mouseClick(prompt->button(QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(f.services.browser.addresses, QStringList{QStringLiteral("http://rd.example/")});
}

void TestInternetMenu::userLinkChangedOrTwinned_data()
{
    QTest::addColumn<QString>("slotStem");
    QTest::addColumn<QString>("addItem");
    QTest::addColumn<QString>("removeItem");
    QTest::addColumn<QString>("change"); // between the item's click and "Okay"
    const QList<std::array<const char *, 4>> families{
        {"engines", "mnuYes", "mnuAddSLink", "mnuRemoveSLink"},
        {"auctions", "mnuAuc", "mnuAddALink", "mnuRemoveALink"},
        {"favourites", "mnuFav", "mnuFav0", "mnuRemoveFav"},
    };
    for (const auto &[family, stem, add, remove] : families) {
        // The same three changes are tried on each family.
        for (const char *change : {"none, two of one name", "removed", "replaced by another name"}) {
            QTest::addRow("%s: %s", family, change) << QString::fromLatin1(stem) << QString::fromLatin1(add)
                                                    << QString::fromLatin1(remove) << QString::fromLatin1(change);
        }
    }
}

void TestInternetMenu::userLinkChangedOrTwinned()
{
    QFETCH(QString, slotStem);
    QFETCH(QString, addItem);
    QFETCH(QString, removeItem);
    QFETCH(QString, change);
    FormFixture f;
    Form1 &form = f.start();
    // With twins both links are named Docs; otherwise the second is named Next.
    const bool twins = change.startsWith(QLatin1String("none"));
    addLink(form, addItem, QStringLiteral("Docs"), QStringLiteral("http://docs.example/one"));
    addLink(form, addItem, twins ? QStringLiteral("Docs") : QStringLiteral("Next"),
            QStringLiteral("http://docs.example/two"));
    // The second link took slot 2 of its family.
    QVERIFY(form.menus().action(slotStem + QLatin1Char('2'))->isVisible());
    PromptPair &pair = pairOf(form, slotStem);

    if (twins) {
        // Either item of two links of one name opens the lower slot.
        for (QChar slot : {QLatin1Char('2'), QLatin1Char('1')}) {
            form.menus().action(slotStem + slot)->trigger();
            okay(pair);
        }
        QCOMPARE(f.services.browser.addresses,
                 (QStringList{QStringLiteral("http://docs.example/one"), QStringLiteral("http://docs.example/one")}));
        return;
    }

    // The item fills the prompt with the key of Docs; the link is removed, and in one case another
    // takes its place, before Okay.
    form.menus().action(slotStem + QLatin1Char('1'))->trigger();
    removeLink(form, removeItem, QStringLiteral("Docs"));
    if (change.startsWith(QLatin1String("replaced")))
        addLink(form, addItem, QStringLiteral("Other"), QStringLiteral("http://other.example/"));
    okay(pair);
    // Nothing to open: nothing starts, and no blank launcher stays to hold back the family.
    QVERIFY(f.services.browser.addresses.isEmpty());
    QVERIFY(!pair.loadedLauncher());
    // Whether the prompt is unloaded or only hidden depends on the family's design; either way it
    // must not stay shown.
    QVERIFY(!pair.loadedPrompt() || !pair.loadedPrompt()->isVisible());
    // The remaining link still opens, and its launcher closes again, so the earlier failure held
    // nothing back.
    form.menus().action(slotStem + QLatin1Char('2'))->trigger();
    okay(pair);
    QCOMPARE(f.services.browser.addresses, QStringList{QStringLiteral("http://docs.example/two")});
    QVERIFY(!pair.loadedLauncher());
}

QTEST_MAIN(TestInternetMenu)
#include "tst_internetmenu.moc"
