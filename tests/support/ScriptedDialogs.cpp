/*
 * Each prompt records its request in its own list, then takes its reply from the front of one
 * shared script queue. The front answer counts only if it holds the type that prompt needs, so
 * answers must be scripted in the order the tested code asks for them. A message box can first run
 * a one-shot action, and accept-all mode answers it with its first button.
 */
#include "support/ScriptedDialogs.h"

#include <utility>

#include <QTest>

template <typename T>
bool ScriptedDialogs::take(T &out, const char *what)
{
    // A front answer of another type stays queued, so it is still there for the prompt that does
    // match it.
    if (!m_script.empty() && std::holds_alternative<T>(m_script.front())) {
        out = std::get<T>(m_script.front());
        m_script.pop_front();
        return true;
    }
    // After recording the failure, out keeps the default the caller gave it, which becomes the
    // prompt's reply.
    QTest::qFail(QByteArray("unscripted prompt: ").append(what).constData(), __FILE__, __LINE__);
    return false;
}

MessageAnswer ScriptedDialogs::message(const MessageRequest &request)
{
    m_messages.append(request);
    // std::exchange empties m_meanwhile before the action runs, so the action fires for one box
    // only. A message the action raises itself does not run it again.
    if (const std::function<void()> meanwhile = std::exchange(m_meanwhile, nullptr))
        meanwhile();
    const MessageAnswer first = request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    // Accept-all gives way only to a scripted MessageAnswer at the front; answers meant for other
    // dialogs stay queued.
    if (m_acceptAllMessages && (m_script.empty() || !std::holds_alternative<MessageAnswer>(m_script.front())))
        return first;
    MessageAnswer answer = first;
    if (!take(answer, qPrintable(QStringLiteral("message \"%1\"").arg(request.text))))
        return first;
    return answer;
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor &initial)
{
    m_colorRequests.append(initial);
    std::optional<QColor> answer;
    take(answer, "colour dialog");
    return answer;
}

std::optional<QString> ScriptedDialogs::inputText(const QString &prompt, const QString &, const QString &)
{
    m_inputPrompts.append(prompt);
    // A default TextAnswer holds no text, so an unscripted input box reads as cancelled.
    TextAnswer answer;
    take(answer, qPrintable(QStringLiteral("input \"%1\"").arg(prompt)));
    return answer.text;
}

std::optional<QString> ScriptedDialogs::openFileName(const FileDialogRequest &request)
{
    m_fileRequests.append(request);
    TextAnswer answer;
    take(answer, "open dialog");
    return answer.text;
}

std::optional<QString> ScriptedDialogs::saveFileName(const FileDialogRequest &request)
{
    m_fileRequests.append(request);
    TextAnswer answer;
    take(answer, "save dialog");
    return answer.text;
}

bool ScriptedDialogs::printDialog(QPrinter &, const PrintDialogRequest &request)
{
    m_printRequests.append(request);
    // Unscripted, the print dialog reads as cancelled.
    PrintAnswer answer{false};
    take(answer, "print dialog");
    return answer.print;
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const MessageRequest &request : m_messages)
        texts << request.text;
    return texts;
}

// Accept-all mode and any pending meanwhile action survive a clear.
void ScriptedDialogs::clear()
{
    m_script.clear();
    m_messages.clear();
    m_colorRequests.clear();
    m_inputPrompts.clear();
    m_fileRequests.clear();
    m_printRequests.clear();
}
