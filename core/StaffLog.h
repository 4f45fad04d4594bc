#pragma once

#include "WriteOnce.h"

#include <QString>

// One tbl_log row for a staff action at this station. The staff login and the action's text are
// the raw texts: WriteLog passes both through SqlQuote itself, so the caller must not quote them.
// A failure is shown in the error window headed "Error while updating log" and the caller goes on;
// afterwards CurrentTask is the caller's again.
void WriteLog(const QString& staffName, const QString& actionText);

// The same row as part of a user action's transaction: it is written or undone with the rest, and a
// failure throws. Returns the row by which it is found again.
WrittenRow WriteLog(Connection& transaction, const QString& staffName, const QString& actionText);

// The rows of an action that counts what it logs (cash collected, cash handed over), pressed again,
// also from a window opened anew, after its reply was lost: each written once (WriteOnce), the user
// told as that says. Log rows are found by their values, behind the station's turn.
class LogOnce {
public:
    // kind as WriteOnce takes it.
    explicit LogOnce(const QString& kind);
    // True when the row is written; a failure throws.
    bool Write(const QString& staffName, const QString& actionText);

private:
    WriteOnce m_write;
};

// The same row where no error window may be shown (the program is ending); a row that cannot be
// written is left out.
void TryWriteLog(const QString& staffName, const QString& actionText);
