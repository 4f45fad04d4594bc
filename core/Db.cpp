/*
 * Opens connections to the shared database and runs work in transactions on them. Each connection
 * opened here reports to PendingWrites that the database answered. FindOut uses Transaction to
 * tell whether a write landed, was not made, is held by another transaction, or cannot be told.
 */
#include "Db.h"
#include "Globals.h"
#include "PendingWrites.h"

namespace Db {

std::unique_ptr<Connection> Open(const Timeouts& limits, bool readCommitted)
{
    auto connection = std::make_unique<Connection>();
    connection->Open(ConnectionString, limits, readCommitted);
    // Reached only once the open succeeded, so a database that does not answer never starts a
    // look-up of kept writes.
    PendingWrites::DatabaseAnswered();
    return connection;
}

Recordset Query(const QString& statement) { return Open()->Query(statement); }

long long Execute(const QString& statement) { return Open()->Execute(statement); }

bool IsLockConflict(const VbError& error)
{
    return error.nativeError() == ServerErrors::Deadlock || error.nativeError() == ServerErrors::LockWaitTimeout;
}

Written FindOut(const std::function<bool(Connection&)>& lookUp)
{
    bool written = false;
    try {
        Transaction([&](Connection& db) { written = lookUp(db); });
    } catch (const VbError& e) {
        return IsLockConflict(e) ? Written::Held : Written::Unknown;
    }
    return written ? Written::Yes : Written::No;
}

QString UntoldReason(Written outcome, const QString& held)
{
    return outcome == Written::Held ? "yet: another transaction still holds " + held
                                    : QString("while the database does not answer");
}

void Transaction(const std::function<void(Connection&)>& work, bool readCommitted)
{
    for (int attempt = 1;; ++attempt) {
        auto connection = Open(StandardTimeouts, readCommitted);
        connection->BeginTrans();
        try {
            work(*connection);
        } catch (const VbError& e) {
            connection->RollbackTrans();
            // A first lock conflict is retried once on a fresh connection. A second conflict, or
            // any other error, is thrown as NotWritten, because the rollback came before any
            // COMMIT.
            if (attempt == 1 && IsLockConflict(e))
                continue;
            throw NotWritten(e);
        } catch (...) {
            connection->RollbackTrans();
            throw;
        }
        try {
            connection->CommitTrans();
        } catch (const VbError& e) {
            // The COMMIT was sent but not confirmed, so whether it took is unknown.
            throw CommitUnconfirmed(e);
        }
        return;
    }
}

}
