#pragma once

#include "PendingWrites.h"

#include <QString>
#include <functional>

// The row an INSERT on db has just made in table, by its AUTO_INCREMENT column idColumn. The
// server never gives such a number twice, not even one whose transaction was undone.
WrittenRow InsertedRow(Connection& db, const QString& table, const QString& idColumn);

// A kind of write of this station that the user can press again, in the same window, in one opened
// anew or after the program was started again. When the reply to its commit is lost, the write is
// kept (PendingWrites) until it is known whether it was written, and the user is told whether it was,
// was not, or cannot be told yet; a press while that is not known looks it up first.
class WriteOnce {
public:
    // kind names the kind among the station's kept writes: letters and hyphens.
    WriteOnce(QString kind, WriteWords words, LookUpTurn turn);

    // Runs write in one transaction (Db::Transaction); write returns the row by which it is found
    // again, and what names it in the messages ("the evening shift"). request tells a press again from
    // another request: a kept write found written counts as this press's only when it was made for the
    // same request, and found then runs with its row, in the look-up's transaction: to write into it what
    // this press asks for where that can differ from what the lost press wrote (a price corrected
    // meanwhile), or to read what it holds. Another request is written after the kept one is told. True
    // when it is written: now, or by the press whose reply was lost (then told). False when it is not,
    // or not known (told). A failure before the commit throws as Db::Transaction does.
    bool Run(const QString& what, const QString& request, const std::function<WrittenRow(Connection&)>& write,
             const std::function<void(Connection&, const WrittenRow&)>& found = {});

private:
    QString m_kind;
    WriteWords m_words;
    LookUpTurn m_turn;
};
