#pragma once

#include "Db.h"

#include <QString>
#include <functional>
#include <optional>

// A row a write left, by which it is found again: its table and a condition that only it meets.
struct WrittenRow {
    QString table;
    QString condition;
};

// The row an INSERT on db has just made in table, by its AUTO_INCREMENT column idColumn. The
// server never gives such a number twice, not even one whose transaction was undone.
WrittenRow InsertedRow(Connection& db, const QString& table, const QString& idColumn);

// How the messages of a write name what it does: "record", "recorded" and the button that does it.
struct WriteWords {
    QString verb;
    QString done;
    QString button;
};

// A kind of write of this station that the user can press again, in the same window or in one opened
// anew. When the reply to its commit is lost, the row it wrote is looked up before anything of its
// kind is written again, and the user is told whether it was written, was not, or cannot be told yet;
// a press while that is not known looks it up first.
class WriteOnce {
public:
    // How a look-up waits for a transaction of the lost connection that the server still runs: behind
    // this station's row of tbl_system, which every such write takes first (rows found by their values),
    // or behind the lock on the row itself (rows found by their own key, InsertedRow).
    enum class Turn { Station, Row };
    WriteOnce(WriteWords words, Turn turn);

    // Runs write in one transaction (Db::Transaction); write returns the row by which it is found
    // again, and what names it in the messages ("the evening shift"). request tells a press again from
    // another request: a lost write found written counts as this press's only when it was made for the
    // same request; another request is written after the lost one is told. True when it is written:
    // now, or by the press whose reply was lost (then told). False when it is not, or not known (told).
    // A failure before the commit throws as Db::Transaction does.
    bool Run(const QString& what, const QString& request, const std::function<WrittenRow(Connection&)>& write);

private:
    struct Lost {
        QString what;
        QString request;
        WrittenRow row;
    };
    // Looks up the lost write and tells what is not plain: written, or not known.
    Db::Written settle();
    QString lostWhile(const QString& what) const;

    WriteWords m_words;
    Turn m_turn;
    std::optional<Lost> m_lost;
};
