/*
 * Checks and writes a change to a slot's player count. MayChange refuses the rows a copy refuses,
 * then has the user verified. Write rereads the booking under a row lock inside the slot change's
 * transaction, compares it with the name the grid showed, and updates b_person with an audit
 * remark.
 */
#include "PlayerCountChange.h"
#include "SlotClipboard.h"

#include "SlotAudit.h"
#include "SlotChange.h"
#include "SlotGrid.h"

#include "Prompter.h"
#include "Verification.h"

#include "Connection.h"

bool PlayerCountChange::MayChange(SlotGrid& grid)
{
    const int row = grid.CurrentRow();
    if (const auto refusal = SlotClipboard::CopyRefusal(row >= 1 ? grid.NameCell(row) : QString())) {
        MsgBox(*refusal, Msg::Critical);
        return false;
    }
    ShowVerifyUser(grid.Owner());
    return IsUserAllowed(false);
}

void PlayerCountChange::Write(const QString& date, const QString& time, int court, const QString& shownName,
                              int players, const QString& actionTime)
{
    RunSlotChange([&](Connection& db) {
        // FOR UPDATE holds the row until commit, so the slot cannot change between this check and
        // the update.
        Recordset rs = db.Query("SELECT b_person, b_bookername FROM tbl_booking" + SlotWhere(date, time, court) +
                                " FOR UPDATE");
        if (rs.EOF_())
            throw SlotRefusal{"The field is empty"};
        if (rs["b_bookername"].Value() != shownName)
            throw ChangedSinceShown(rs["b_bookername"].Value());
        const QString previous = rs["b_person"].Value();
        // With previous "4" and players 4, nothing is written, not even a remark.
        if (previous == QString::number(players))
            throw NothingToChange();
        db.Execute("UPDATE tbl_booking SET b_person=" + QString::number(players) + SlotWhere(date, time, court));
        // The remark keeps both counts, e.g. "from 4 to 6".
        WriteRemark(db, date, time, court, "change",
                    " number of person playing from " + previous + " to " + QString::number(players), actionTime);
    });
}
