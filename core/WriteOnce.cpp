/*
 * Writes a kind of action at most once, even when the reply to its commit is lost. A kept write of
 * the same kind is looked up and reported before the new one runs. The new write runs in a
 * transaction, behind the station-row lock when the turn is Station. A commit left unconfirmed is
 * kept and looked up at once.
 */
#include "WriteOnce.h"

#include "Clock.h"
#include "Globals.h"
#include "Prompter.h"
#include "StationRow.h"

WrittenRow InsertedRow(Connection& db, const QString& table, const QString& idColumn)
{
    // LAST_INSERT_ID belongs to the connection that inserted, so it must be read on db itself.
    return {table, idColumn + "=" + QString::number(db.Query("SELECT LAST_INSERT_ID()").Fields(0).Integer())};
}

WriteOnce::WriteOnce(QString kind, WriteWords words, LookUpTurn turn)
    : m_kind(std::move(kind)), m_words(std::move(words)), m_turn(turn)
{
}

bool WriteOnce::Run(const QString& what, const QString& request, const std::function<WrittenRow(Connection&)>& write,
                    const std::function<void(Connection&, const WrittenRow&)>& found)
{
    if (const std::optional<PendingWrite> kept = PendingWrites::Of(m_kind)) {
        const bool repeat = kept->request == request;
        // found runs only for the same request: a kept row of another request must not take this
        // press's values.
        const Db::Written outcome = PendingWrites::LookUp(m_kind, repeat ? found : nullptr);
        if (outcome == Db::Written::Unknown || outcome == Db::Written::Held) {
            MsgBox(PendingWrites::UntoldText(*kept, outcome), Msg::Critical);
            return false;
        }
        // Yes for the same request ends here, since the lost press wrote it; for another request
        // the kept one is told as earlier work, then this one is written.
        if (outcome == Db::Written::Yes) {
            MsgBox(PendingWrites::WrittenText(*kept, !repeat), Msg::Information);
            if (repeat)
                return true;
        } else if (!repeat) {
            MsgBox(PendingWrites::NotWrittenText(*kept, true), Msg::Critical);
        }
    }
    PendingWrite tried{m_kind, what, request, {}, m_turn, m_words, CounterNumber, Now()};
    try {
        Db::Transaction([&](Connection& db) {
            // The station lock is taken first, so a later look-up of this write waits behind a
            // transaction the server still runs.
            if (m_turn == LookUpTurn::Station)
                db.Query(StationRowLock("sys_counter"));
            tried.row = write(db);
        });
        return true;
    } catch (const Db::CommitUnconfirmed&) {
    }
    // Kept before the look-up, so a write whose outcome cannot be told yet survives a restart;
    // unkept explains when it does not.
    const QString unkept = PendingWrites::Keep(tried);
    const Db::Written outcome = PendingWrites::LookUp(m_kind);
    if (outcome == Db::Written::Yes) {
        MsgBox(PendingWrites::WrittenText(tried, false), Msg::Information);
        return true;
    }
    if (outcome == Db::Written::No)
        MsgBox(PendingWrites::NotWrittenText(tried, false) + " Press " + m_words.button + " to " + m_words.verb +
                   " it again.",
               Msg::Critical);
    else
        MsgBox(PendingWrites::UntoldText(tried, outcome) + PendingWrites::UnkeptText(unkept), Msg::Critical);
    return false;
}
