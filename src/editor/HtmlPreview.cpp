/*
 * Shows the HTML menu when the active pane's file, or a given name, ends in an HTML ending. It can
 * preview the editor's text through a temp.html written beside the edited file, or open the edited
 * file itself in the browser. The click only writes the file and records its path in m_preview.
 * The Web1 window's load handler then starts the browser and unloads the window again. That
 * handler takes the recorded path with exchange, so each click previews once. With no recorded
 * path, the handler takes the active pane's file instead.
 */
#include "editor/HtmlPreview.h"

#include "editor/HtmlMenuHost.h"
#include "editor/EditedFile.h"
#include "platform/Launchers.h"
#include "platform/OpenEndings.h"
#include "platform/PathCodec.h"
#include "platform/PathHelper.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Services.h"

namespace {

QString selectFileFirst()
{
    return QStringLiteral("Please select a file first");
}

bool isHtml(const QString &name)
{
    return OpenEndings::endsInAny(name, OpenEndings::htmlEndings());
}

} // namespace

HtmlPreview::HtmlPreview(Services &services, std::function<QString()> activePaneFile,
                         std::function<HtmlMenuHost *()> editor)
    : m_services(services),
      m_activePaneFile(std::move(activePaneFile)),
      m_editor(std::move(editor)),
      m_web1([this] {
          // Web1_Load runs here, before the window is handed back, and may already have unloaded
          // it. The connection uses the window as its context, so it ends when the window goes.
          auto *window = new Web1;
          QObject::connect(window, &Web1::unloadRequested, window, [this] { m_web1.unload(); });
          Web1_Load(*window);
          return window;
      })
{
}

void HtmlPreview::ShowHtmlMenuForPane(HtmlMenuHost &editor)
{
    // m_activePaneFile may hold no function, so it is checked before it is called. This method
    // only ever shows the menu, never hides it.
    if (m_activePaneFile && isHtml(m_activePaneFile()))
        editor.setHtmlMenuVisible(true);
}

void HtmlPreview::ShowHtmlMenuForFile(HtmlMenuHost &editor, const QString &fileName)
{
    if (isHtml(fileName))
        editor.setHtmlMenuVisible(true);
}

void HtmlPreview::mnuHtmledit1_Click(HtmlMenuHost &editor)
{
    const EditedFile &file = editor.file();
    // An untitled text has no folder to write the preview into.
    if (!isHtml(file.caption()) || file.isUntitled())
        return;
    // The preview goes beside the edited file: /docs/page.html gives /docs/temp.html.
    const QString preview = PathHelper::join(PathHelper::parentOf(file.path()), QStringLiteral("temp.html"));
    // The edited file itself is never overwritten by its preview: not by name, and not when one
    // is a link to the other or a second name of the same file.
    if (file.isOwnFile(preview))
        return;
    if (!editor.WriteTextToFile(preview))
        return;
    // This must be set before showWeb1, because Web1_Load reads it to choose the preview road over
    // the pane road.
    m_preview = preview;
    editor.setHtmlMenuVisible(false);
    showWeb1();
}

void HtmlPreview::mnuView_Click(HtmlMenuHost &editor)
{
    const QString path = editor.file().path();
    if (path.isEmpty())
        return;
    // Opens the file as it is on disk; unsaved edits are not shown.
    m_services.browser.start(fileAddress(path), WindowStyle::Normal);
}

void HtmlPreview::showWeb1()
{
    // Read before get(), so that only a window that already existed is raised.
    const bool wasLoaded = m_web1.isLoaded();
    Web1 *window = m_web1.get();
    if (!window)
        return;
    window->show();
    if (wasLoaded)
        window->raise();
}

void HtmlPreview::Web1_Load(Web1 &window)
{
    window.hide();
    BrowserAutomation &automation = m_services.browserAutomation;
    if (m_preview) {
        // exchange clears the path, so a later load takes the pane road unless a new click records
        // a new one.
        const QString preview = *std::exchange(m_preview, std::nullopt);
        m_services.browser.start(fileAddress(preview), WindowStyle::Normal);
        // m_editor may yield no editor; the menu then stays hidden.
        if (HtmlMenuHost *editor = m_editor())
            editor->setHtmlMenuVisible(true);
        if (!automation.isBusy())
            automation.quit();
        window.unload();
        return;
    }
    // The pane road: the active pane's file, which View Html has just loaded into the editor.
    const QString target = m_activePaneFile ? m_activePaneFile() : QString();
    if (target.isEmpty()) {
        m_services.dialogs.message(selectFileFirst());
        window.unload();
        return;
    }
    m_services.browser.start(fileAddress(target), WindowStyle::Normal);
    // While the automation is busy, it and the window are both left running.
    if (automation.isBusy())
        return;
    automation.quit();
    window.unload();
}

QString HtmlPreview::fileAddress(const QString &path)
{
    return QStringLiteral("file://") + QString::fromLatin1(PathCodec::encode(path).toPercentEncoding("/"));
}
