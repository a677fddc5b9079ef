#pragma once

#include "search/SearchReader.h"
#include "search/SearchWalk.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// The walk's reads of a real tree as they happen, in order; the read of every folder named
// held does not return until it is let go, as on a stuck network mount.
class HeldReads
{
public:
    explicit HeldReads(const QString &held = QString()) { m_state->held = held; }
    ~HeldReads()
    {
        release();
        if (m_deadline.joinable())
            m_deadline.join();
    }
    HeldReads(const HeldReads &) = delete;
    HeldReads &operator=(const HeldReads &) = delete;

    SearchFolderRead read() const
    {
        return [state = m_state](FolderDescent &descent, const DescentFolder &folder, const NamePattern &pattern,
                                 const std::function<bool(const FolderReader::FolderId &)> &enter) {
            {
                std::unique_lock lock(state->mutex);
                state->started.append(folder.path);
                if (!state->held.isEmpty() && folder.path.endsWith(QLatin1Char('/') + state->held))
                    state->changed.wait(lock, [&] { return state->released; });
            }
            return SearchWalk::readFolder(descent, folder, pattern, enter);
        };
    }
    void release()
    {
        {
            const std::lock_guard lock(m_state->mutex);
            m_state->released = true;
        }
        m_state->changed.notify_all();
    }
    // Lets the held reads go after timeout at the latest, from a thread of its own: whatever
    // waits for one then ends, and timedOut() tells that it had to, where it would hang.
    void releaseAfter(std::chrono::milliseconds timeout)
    {
        m_deadline = std::thread([state = m_state, timeout] {
            std::unique_lock lock(state->mutex);
            if (state->changed.wait_for(lock, timeout, [&] { return state->released; }))
                return;
            state->released = true;
            state->timedOut = true;
            lock.unlock();
            state->changed.notify_all();
        });
    }
    bool timedOut() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->timedOut;
    }
    // The folders whose read began, in order.
    QStringList started() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->started;
    }
    qsizetype count() const { return started().size(); }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        QString held;
        bool released = false;
        bool timedOut = false;
        QStringList started;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
    std::thread m_deadline;
};
