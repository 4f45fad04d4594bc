#include "WriteOnce.h"

#include "Prompter.h"
#include "StationRow.h"

WrittenRow InsertedRow(Connection& db, const QString& table, const QString& idColumn)
{
    return {table, idColumn + "=" + QString::number(db.Query("SELECT LAST_INSERT_ID()").Fields(0).Integer())};
}

WriteOnce::WriteOnce(WriteWords words, Turn turn) : m_words(std::move(words)), m_turn(turn) {}

QString WriteOnce::lostWhile(const QString& what) const
{
    return "The connection to the database was lost while " + what + " was being " + m_words.done;
}

bool WriteOnce::Run(const QString& what, const QString& request, const std::function<WrittenRow(Connection&)>& write)
{
    if (m_lost) {
        const bool sameRequest = m_lost->request == request;
        const Db::Written outcome = settle();
        if (outcome == Db::Written::Unknown || outcome == Db::Written::Held)
            return false;
        if (outcome == Db::Written::Yes && sameRequest)
            return true;
    }
    WrittenRow row;
    try {
        Db::Transaction([&](Connection& db) {
            if (m_turn == Turn::Station)
                db.Query(StationRowLock("sys_counter"));
            row = write(db);
        });
        return true;
    } catch (const Db::CommitUnconfirmed&) {
        m_lost = Lost{what, request, row};
    }
    const Db::Written outcome = settle();
    if (outcome == Db::Written::No)
        MsgBox(lostWhile(what) + ". It was not " + m_words.done + ": nothing was written. Press " + m_words.button +
                   " to " + m_words.verb + " it again.",
               Msg::Critical);
    return outcome == Db::Written::Yes;
}

Db::Written WriteOnce::settle()
{
    const Lost lost = *m_lost;
    const Db::Written outcome = Db::FindOut([&](Connection& db) {
        if (m_turn == Turn::Station)
            db.Query(StationRowLock("sys_counter"));
        return !db.Query("SELECT 1 FROM " + lost.row.table + " WHERE " + lost.row.condition + " LIMIT 1" +
                         (m_turn == Turn::Row ? " FOR UPDATE" : ""))
                    .EOF_();
    });
    if (outcome == Db::Written::Unknown || outcome == Db::Written::Held) {
        MsgBox(lostWhile(lost.what) + ", and whether it was " + m_words.done + " cannot be told " +
                   Db::UntoldReason(outcome, "what it wrote") + ". Press " + m_words.button +
                   " again later: it is looked up before it is " + m_words.done + " again.",
               Msg::Critical);
        return outcome;
    }
    m_lost.reset();
    if (outcome == Db::Written::Yes)
        MsgBox("The database did not confirm " + lost.what + ", but it was " + m_words.done + ".", Msg::Information);
    return outcome;
}
