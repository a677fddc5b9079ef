#include "folders/FolderDescent.h"

#include "platform/LongPath.h"
#include "platform/PathCodec.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using FolderReader::FolderId;

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::optional<FolderId> idOf(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return FolderId{quint64(info.st_dev), quint64(info.st_ino)};
}

// name in the folder dirFd, itself a folder and not a link to one.
int openBelow(int dirFd, const QByteArray &name)
{
    int fd;
    do {
        fd = ::openat(dirFd, name.constData(), folderFlags | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// How far a and b agree from their start. Compared a block at a time, so that a path of tens of
// thousands of characters costs about what copying it would.
qsizetype commonStart(QStringView a, QStringView b)
{
    constexpr qsizetype block = 256;
    const qsizetype size = std::min(a.size(), b.size());
    qsizetype at = 0;
    while (at + block <= size && a.mid(at, block) == b.mid(at, block))
        at += block;
    while (at < size && a[at] == b[at])
        ++at;
    return at;
}
} // namespace

FolderDescent::FolderDescent(const QString &top, int maxOpen) : m_top(top), m_maxOpen(std::max(1, maxOpen)) {}

FolderDescent::~FolderDescent()
{
    cutTrail(0);
}

qsizetype FolderDescent::namesStart(size_t step) const
{
    // Paths below the top are its path and the names the listings gave, one "/" apart.
    const qsizetype end = m_trail[step].pathEnd;
    return step == 0 && m_top.endsWith(QLatin1Char('/')) ? end : end + 1;
}

qsizetype FolderDescent::deepestHolder(const QString &path) const
{
    // Most often the folder is in the one opened last, whose path m_path is.
    const qsizetype common =
        path.startsWith(m_path) ? m_path.size() : commonStart(QStringView(path), QStringView(m_path));
    // The deepest step whose path path begins with; the paths grow down the trail.
    auto after = std::upper_bound(m_trail.begin(), m_trail.end(), common,
                                  [](qsizetype length, const Step &step) { return length < step.pathEnd; });
    if (after == m_trail.begin())
        return -1;
    auto holder = qsizetype(after - m_trail.begin()) - 1;
    // That step holds path when path goes on below it: a "/" and a name. When it does not (path
    // is that folder, or only begins like it), the step above it does.
    const qsizetype start = namesStart(size_t(holder));
    const qsizetype end = m_trail[size_t(holder)].pathEnd;
    if (path.size() <= start || (start > end && path.at(end) != QLatin1Char('/')))
        --holder;
    return holder;
}

bool FolderDescent::openTop()
{
    if (!m_trail.empty())
        return true;
    const QByteArray path = PathCodec::encode(m_top);
    const int fd = LongPath::open(path, folderFlags);
    if (fd < 0)
        return false;
    ++m_opened;
    const std::optional<FolderId> id = idOf(fd);
    if (!id) {
        ::close(fd);
        return false;
    }
    m_trail.push_back(Step{path, *id, fd, m_top.size()});
    m_path = m_top;
    return true;
}

int FolderDescent::open(const DescentFolder &folder)
{
    if (m_top.isEmpty() || !openTop())
        return -1;
    if (folder.path == m_top) {
        cutTrail(1);
        // The top stays open for the whole walk; a second read starts at its beginning.
        return ::lseek(m_trail.front().fd, 0, SEEK_SET) == 0 ? m_trail.front().fd : -1;
    }
    const qsizetype holder = deepestHolder(folder.path);
    if (holder < 0)
        return -1;
    // The names below the holder, each as a listing gives it.
    struct Name
    {
        QByteArray encoded;
        qsizetype end;
    };
    std::vector<Name> names;
    const QStringView path(folder.path);
    for (qsizetype at = namesStart(size_t(holder)); at <= path.size();) {
        qsizetype end = path.indexOf(QLatin1Char('/'), at);
        if (end < 0)
            end = path.size();
        const QStringView name = path.mid(at, end - at);
        if (name.isEmpty() || name == u"." || name == u"..")
            return -1;
        names.push_back(Name{PathCodec::encode(name.toString()), end});
        at = end + 1;
    }
    // The folders the trail shares with the way to folder are kept; folder itself is opened
    // anew, so that it is what its listing saw now and is read from its start.
    cutTrail(size_t(holder) + 1);
    if (!reopenLast())
        return -1;
    // The trail's paths all begin folder's now, and the names' ends are places in it.
    m_path = folder.path;
    // Folders on the way that the trail does not hold (the walk went back to an earlier branch)
    // are opened the same way; what is checked against its listing is the folder itself.
    for (size_t i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        if (!descend(names[i].encoded, names[i].end, last ? folder.listed : std::nullopt)) {
            cutTrail(m_trail.size()); // m_path back to the last step's
            return -1;
        }
    }
    return m_trail.back().fd;
}

bool FolderDescent::reopenLast()
{
    if (m_trail.back().fd >= 0)
        return true;
    // The top is always open.
    const size_t from = m_open.empty() ? 0 : m_open.back();
    for (size_t i = from + 1; i < m_trail.size(); ++i) {
        const int fd = openBelow(m_trail[i - 1].fd, m_trail[i].name);
        if (fd >= 0)
            ++m_opened;
        if (fd < 0 || idOf(fd) != m_trail[i].id) {
            if (fd >= 0)
                ::close(fd);
            cutTrail(i);
            return false;
        }
        m_trail[i].fd = fd;
        // Each folder opened on the way counts as the last for the bound, so that what stays
        // open is spread over the way as after a walk down it.
        markOpen(i);
    }
    return true;
}

bool FolderDescent::descend(const QByteArray &name, qsizetype pathEnd, const std::optional<FolderId> &expected)
{
    const int fd = openBelow(m_trail.back().fd, name);
    if (fd < 0)
        return false;
    ++m_opened;
    const std::optional<FolderId> id = idOf(fd);
    if (!id || (expected && *id != *expected)) {
        ::close(fd);
        return false;
    }
    m_trail.push_back(Step{name, *id, fd, pathEnd});
    markOpen(m_trail.size() - 1);
    return true;
}

void FolderDescent::markOpen(size_t step)
{
    m_open.push_back(step);
    if (int(m_open.size()) <= m_maxOpen || m_open.size() < 2)
        return;
    // Past the bound one folder above the last is closed: the one whose closing leaves the
    // narrowest gap between open folders, measured against how far that gap lies above the
    // last. Gaps near the last stay small, for the walk comes back through them first; higher
    // up they widen in proportion, so that coming back up a long way reopens each folder only a
    // few times, and the walk's cost grows with its folders, not with their depth.
    const auto above = [this](size_t i) { return i == 0 ? size_t(0) : m_open[i - 1]; };
    const size_t last = m_open.back();
    size_t closing = 0;
    quint64 bestGap = 1;
    quint64 bestSpan = 0;
    for (size_t i = 0; i + 1 < m_open.size(); ++i) {
        const quint64 gap = m_open[i + 1] - above(i);
        const quint64 span = last - above(i) + 1;
        // gap / span at most bestGap / bestSpan; of equals, the deeper.
        if (bestSpan == 0 || gap * bestSpan <= bestGap * span) {
            closing = i;
            bestGap = gap;
            bestSpan = span;
        }
    }
    Step &closed = m_trail[m_open[closing]];
    ::close(closed.fd);
    closed.fd = -1;
    m_open.erase(m_open.begin() + qsizetype(closing));
}

void FolderDescent::cutTrail(size_t size)
{
    while (m_trail.size() > size) {
        if (m_trail.back().fd >= 0)
            ::close(m_trail.back().fd);
        m_trail.pop_back();
    }
    while (!m_open.empty() && m_open.back() >= m_trail.size())
        m_open.pop_back();
    if (!m_trail.empty())
        m_path.truncate(m_trail.back().pathEnd);
}
