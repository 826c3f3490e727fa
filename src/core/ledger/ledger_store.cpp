// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a ledger file: made whole when missing, checked before use, and
// brought up to date from an earlier version.
#include "core/ledger/ledger_store.h"

#include "core/ledger/ledger_sql.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tarnwick {

using namespace ledgersql;

// The tax inputs' step is the latest: a new file is made with its tables.
static_assert(taxInputsVersion == LedgerStore::schemaVersion);

namespace {

constexpr char sqliteMagic[] = "SQLite format 3"; // with its NUL, the first 16 bytes

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

LedgerError notALedger(const QString &path, const char *why)
{
    return failure(LedgerFailure::NotALedger,
        QStringLiteral("%1 is not a Tarnwick ledger: %2").arg(path, QLatin1String(why)));
}

// The first bytes of the file: an SQLite database with the ledger's
// application id (big-endian at offset 68). Read by hand, before SQLite
// opens the file, so that nothing of another program's file is ever
// touched, not even to roll back its journal.
LedgerError checkHeader(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return failure(LedgerFailure::CannotOpen,
            QStringLiteral("cannot open %1: %2").arg(path, systemError(errno)));
    unsigned char header[100];
    std::size_t got = 0;
    int readError = 0;
    while (got < sizeof header) {
        const ssize_t n = ::read(fd, header + got, sizeof header - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            readError = errno;
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    ::close(fd);
    if (readError == EISDIR)
        return notALedger(path, "it is a folder");
    if (readError != 0)
        return failure(LedgerFailure::CannotOpen,
            QStringLiteral("cannot read %1: %2").arg(path, systemError(readError)));
    if (got == 0)
        return notALedger(path, "the file is empty");
    if (got < sizeof header || std::memcmp(header, sqliteMagic, sizeof sqliteMagic) != 0)
        return notALedger(path, "it is not an SQLite database");
    const auto id = static_cast<std::int32_t>((std::uint32_t(header[68]) << 24)
        | (std::uint32_t(header[69]) << 16) | (std::uint32_t(header[70]) << 8)
        | std::uint32_t(header[71]));
    if (id != LedgerStore::applicationId)
        return notALedger(path, "it is a database of another program");
    return {};
}

// The file and its folder, where the rollback journal is made, can be
// written.
bool writable(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0
        && ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

QString connectionName()
{
    static std::atomic<int> next { 0 };
    return QStringLiteral("tarnwick-ledger-%1").arg(next++);
}

// SQLite's URI of the file, so that opening for writing ("rw") never makes
// a file that has gone.
QString uriOf(const QString &path, const char *mode)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=%1").arg(QLatin1String(mode)));
    return url.toString(QUrl::FullyEncoded);
}

// A connection of its own name to path, opened; disconnect removes it.
LedgerError connect(QSqlDatabase &db, const QString &name, const QString &path, const char *mode)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return failure(LedgerFailure::Failed,
            QStringLiteral("cannot open %1: Qt's SQLite driver is missing (the package "
                           "libqt6sql6-sqlite)")
                .arg(path));
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(uriOf(path, mode));
    QString options
        = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(LedgerStore::busyWaitMs);
    if (std::strcmp(mode, "ro") == 0)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open())
        return errorOf(db.lastError(), path, false);
    QSqlQuery q(db);
    // Per connection: foreign keys enforced, nothing in the file's schema
    // may run a function with side effects, a damaged cell is found early.
    if (!run(q, "PRAGMA foreign_keys = ON") || !run(q, "PRAGMA trusted_schema = OFF")
        || !run(q, "PRAGMA cell_size_check = ON"))
        return errorOf(q.lastError(), path, false);
    return {};
}

void disconnect(QSqlDatabase &db, const QString &name)
{
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

void syncPath(const QByteArray &native)
{
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A new, empty ledger at path, made in a file of its own beside it and
// linked into place whole: a kill while it is made leaves no half-made
// ledger, and a file made meanwhile by another program is never replaced.
LedgerError create(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    QByteArray temporary = QFile::encodeName(path) + ".tw-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return failure(LedgerFailure::CannotOpen,
            QStringLiteral("cannot create %1: %2").arg(path, systemError(errno)));
    ::close(fd);
    const auto removeTemporary = [&] {
        ::unlink(temporary.constData());
        ::unlink((temporary + "-journal").constData());
    };

    const QString name = connectionName();
    LedgerError e;
    {
        QSqlDatabase db;
        e = connect(db, name, QFile::decodeName(temporary), "rw");
        if (!e.failed()) {
            e = inTransaction(db, path, [&](QSqlQuery &q) {
                if (!q.exec(QStringLiteral("PRAGMA application_id = %1")
                                .arg(LedgerStore::applicationId))
                    || !run(q, historyTable))
                    return errorOf(q.lastError(), path, true);
                LedgerError tables = runAll(q, path, schema, std::size(schema));
                if (!tables.failed())
                    tables = runAll(q, path, taxInputsSchema, std::size(taxInputsSchema));
                return tables.failed() ? tables
                                       : recordVersion(q, path, LedgerStore::schemaVersion);
            });
        }
        disconnect(db, name);
    }
    if (e.failed()) {
        removeTemporary();
        return e;
    }
    syncPath(temporary);
    if (::link(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int why = errno;
        removeTemporary();
        // Made by another program just now: that one is opened.
        if (why == EEXIST)
            return {};
        return failure(LedgerFailure::CannotOpen,
            QStringLiteral("cannot create %1: %2").arg(path, systemError(why)));
    }
    removeTemporary();
    syncPath(QFile::encodeName(folder));
    return {};
}

// An earlier version brought up to date, each version's step after the
// other, in one transaction: all of it or nothing.
LedgerError upgrade(QSqlDatabase &db, const QString &path, int version)
{
    QSqlError refused;
    const auto step = [&](QSqlQuery &q, const char *const *sql, std::size_t count, int to) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!run(q, sql[i])) {
                refused = q.lastError();
                return errorOf(refused, path, true);
            }
        }
        return recordVersion(q, path, to);
    };
    const LedgerError e = inTransaction(db, path, [&](QSqlQuery &q) {
        if (version < 2) {
            if (LedgerError s = step(q, fromVersion1, std::size(fromVersion1), 2); s.failed())
                return s;
        }
        return step(q, taxInputsSchema, std::size(taxInputsSchema), taxInputsVersion);
    });
    // What the file holds that version 2 does not take (a name of 101
    // characters, a price of 0): the file stays as it was.
    if (e.failed() && refused.isValid() && !isTransient(refused))
        return failure(LedgerFailure::Damaged,
            QStringLiteral("%1 cannot be brought up to date (%2); it was not changed")
                .arg(path, refused.databaseText()));
    return e;
}

} // namespace

LedgerStore::LedgerStore(QString path, QString connection)
    : m_path(std::move(path))
    , m_connection(std::move(connection))
{ }

LedgerStore::~LedgerStore()
{
    disconnect(m_db, m_connection);
}

QString LedgerStore::readOnlyMessage() const
{
    return QStringLiteral("%1 is read-only: it can be read, not changed").arg(m_path);
}

std::variant<std::unique_ptr<LedgerStore>, LedgerError> LedgerStore::open(
    const QString &path, Access access)
{
    if (access == Access::Write && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        if (const LedgerError e = create(path); e.failed())
            return e;
    }
    if (const LedgerError e = checkHeader(path); e.failed())
        return e;

    // A file that can be written is opened for writing even to be read: a
    // change killed half way left a journal that must be rolled back before
    // anything is read, and only a writer can.
    const bool canWrite = writable(path);
    std::unique_ptr<LedgerStore> store(new LedgerStore(path, connectionName()));
    store->m_readOnly = !canWrite;
    store->m_changes = access == Access::Write && canWrite;
    if (const LedgerError e
        = connect(store->m_db, store->m_connection, path, canWrite ? "rw" : "ro");
        e.failed())
        return e;

    QSqlDatabase &db = store->m_db;
    std::int64_t id = 0;
    if (LedgerError e = integerOf(db, "PRAGMA application_id", path, id); e.failed()) {
        if (e.failure == LedgerFailure::ReadOnly)
            e.message = QStringLiteral("%1 was left in the middle of a change and is read-only: "
                                       "it can be read once it can be written again")
                            .arg(path);
        return e;
    }
    if (id != applicationId)
        return notALedger(path, "it is a database of another program");
    std::int64_t version = 0;
    if (const LedgerError e = integerOf(db, "PRAGMA user_version", path, version); e.failed())
        return e;
    if (version > schemaVersion)
        return failure(LedgerFailure::Newer,
            QStringLiteral("%1 was written by a later version of Tarnwick (ledger version %2); "
                           "this one reads versions 1 to %3")
                .arg(path)
                .arg(version)
                .arg(schemaVersion));

    QSqlQuery q(db);
    if (!run(q, "PRAGMA quick_check"))
        return errorOf(q.lastError(), path, false);
    QStringList problems;
    while (q.next())
        problems.append(q.value(0).toString());
    if (problems != QStringList { QStringLiteral("ok") })
        return failure(LedgerFailure::Damaged,
            QStringLiteral("%1 is a damaged ledger (%2)")
                .arg(path, problems.mid(0, 3).join(QStringLiteral("; "))));
    std::int64_t recorded = 0;
    if (version < 1
        || integerOf(db, "SELECT max(version) FROM schema_history", path, recorded).failed()
        || recorded != version)
        return failure(LedgerFailure::Damaged,
            QStringLiteral("%1 is a damaged ledger: its version is not recorded").arg(path));
    store->m_version = int(version);

    if (store->m_changes) {
        // A cache of 16 MB holds an import of a hundred thousand deals
        // until its commit: a smaller one spills pages on the way, each
        // spill a sync of the journal.
        if (!run(q, "PRAGMA journal_mode = DELETE") || !run(q, "PRAGMA synchronous = FULL")
            || !run(q, "PRAGMA cache_size = -16384"))
            return errorOf(q.lastError(), path, false);
        if (version < schemaVersion) {
            if (const LedgerError e = upgrade(db, path, int(version)); e.failed())
                return e;
            store->m_version = schemaVersion;
        }
    }
    return store;
}

} // namespace tarnwick
