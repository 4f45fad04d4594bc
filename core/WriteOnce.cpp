#include "WriteOnce.h"

#include "Globals.h"
#include "Prompter.h"

namespace {

// This station's turn: its row of tbl_system, held until the transaction ends.
void takeStationTurn(Connection& db)
{
    db.Query("SELECT sys_counter FROM tbl_system WHERE sys_counter=" + QString::number(CounterNumber) + " FOR UPDATE");
}

} // namespace

WrittenRow InsertedRow(Connection& db, const QString& table, const QString& idColumn)
{
    return {table, idColumn + "=" + QString::number(db.Query("SELECT LAST_INSERT_ID()").Fields(0).Integer())};
}

WriteOnce::WriteOnce(WriteWords words) : m_words(std::move(words)) {}

bool WriteOnce::Run(const QString& what, const std::function<WrittenRow(Connection&)>& write)
{
    if (m_lost) {
        const Db::Written outcome = settle();
        if (outcome != Db::Written::No)
            return outcome == Db::Written::Yes;
    }
    WrittenRow row;
    try {
        Db::Transaction([&](Connection& db) {
            takeStationTurn(db);
            row = write(db);
        });
        return true;
    } catch (const Db::CommitUnconfirmed&) {
        m_lost = Lost{what, row};
    }
    const Db::Written outcome = settle();
    if (outcome == Db::Written::No)
        MsgBox("The connection to the database was lost while " + what + " was being " + m_words.done +
                   ". It was not " + m_words.done + ": nothing was written. Press " + m_words.button + " to " +
                   m_words.verb + " it again.",
               Msg::Critical);
    return outcome == Db::Written::Yes;
}

Db::Written WriteOnce::settle()
{
    const Lost lost = *m_lost;
    const Db::Written outcome = Db::FindOut([&](Connection& db) {
        takeStationTurn(db);
        return !db.Query("SELECT 1 FROM " + lost.row.table + " WHERE " + lost.row.condition + " LIMIT 1").EOF_();
    });
    if (outcome == Db::Written::Unknown || outcome == Db::Written::Held) {
        MsgBox("The connection to the database was lost while " + lost.what + " was being " + m_words.done +
                   ", and whether it was " + m_words.done + " cannot be told " +
                   Db::UntoldReason(outcome, "this station's row") + ". Press " + m_words.button +
                   " again later: it is looked up before it is " + m_words.done + " again.",
               Msg::Critical);
        return outcome;
    }
    m_lost.reset();
    if (outcome == Db::Written::Yes)
        MsgBox("The database did not confirm " + lost.what + ", but it was " + m_words.done + ".", Msg::Information);
    return outcome;
}
