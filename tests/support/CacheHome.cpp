/*
 * Points XDG_CACHE_HOME at this object's temporary folder while it lives, then restores the
 * earlier value, so backups land in its Panoptra folder.
 */
#include "support/CacheHome.h"

#include "platform/PathCodec.h"
#include "platform/SaveBackups.h"

CacheHome::CacheHome() : m_old(qgetenv("XDG_CACHE_HOME"))
{
    qputenv("XDG_CACHE_HOME", PathCodec::encode(m_dir.path()));
}

CacheHome::~CacheHome()
{
    // A null value means the variable was unset before, so it is unset again rather than set to
    // empty.
    if (m_old.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", m_old);
}

QByteArray CacheHome::backup(const QString &name) const
{
    // Reads at most 1 GiB (1 << 30); a missing or unreadable backup yields an empty array.
    return SaveBackups::keptText(m_dir.filePath(QStringLiteral("Panoptra/") + name), qint64(1) << 30).value_or(QByteArray());
}
