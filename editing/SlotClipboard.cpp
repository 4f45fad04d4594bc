#include "SlotClipboard.h"

#include "Booking.h"
#include "Courts.h"
#include "SlotAudit.h"
#include "SlotChange.h"
#include "SlotChanges.h"
#include "SlotGrid.h"
#include "SlotOffers.h"

#include "Db.h"
#include "Globals.h"
#include "Prompter.h"
#include "SqlQuote.h"
#include "Verification.h"

#include <QDate>

namespace {

const QString EmptySlot = QStringLiteral("You cannot copy empty slot");

// Thrown to undo a copy of a slot that no longer holds the booking the grid showed.
struct NotShown {};

QString bookingClipboard() { return "tbl_booking_clipboard" + QString::number(CounterNumber); }

bool verified(SlotGrid& grid)
{
    ShowVerifyUser(grid.Owner());
    return IsUserAllowed(false);
}

} // namespace

std::optional<QString> SlotClipboard::CopyRefusal(const QString& nameCell)
{
    if (nameCell.isEmpty())
        return EmptySlot;
    if (nameCell.contains(ExtraTimeMark))
        return QStringLiteral("The slot is an extra time of previous slot, use the previous slot to copy");
    if (HoldsMark(nameCell, SharedBookingMark) || HoldsMark(nameCell, PartiallySharedMark))
        return QStringLiteral("You cannot copy shared booking");
    return std::nullopt;
}

void SlotClipboard::Copy(SlotGrid& grid)
{
    const int row = grid.CurrentRow();
    if (const auto refusal = CopyRefusal(row >= 1 ? grid.NameCell(row) : QString())) {
        MsgBox(*refusal, Msg::Critical);
        return;
    }
    const std::optional<int> court = ChosenCourt(grid.CourtText());
    if (!court)
        return;
    const QString date = grid.GridDate();
    const QString time = grid.RowTime(row);
    // Only the booking the grid showed is copied (its name compared exactly). A slot cancelled and
    // booked again at another station since holds that station's customer, a waiting-list customer it
    // has just booked, say, whom a paste of the copy would book a second time. The clipboard then keeps
    // what it held.
    const QString columns = "b_datetime, b_bookertel, b_bookerorg, b_bookername, b_field, b_specialrate, b_person";
    const QString slot = "tbl_booking" + SlotWhere(date, time, *court);
    QString holder;
    try {
        Db::Transaction([&](Connection& db) {
            const Recordset rs = db.Query("SELECT b_bookername FROM " + slot + " LOCK IN SHARE MODE");
            holder = rs.EOF_() ? QString() : rs.Fields(0).Value();
            if (holder != grid.NameCell(row))
                throw NotShown{};
            db.Execute("DELETE FROM " + bookingClipboard());
            db.Execute("INSERT INTO " + bookingClipboard() + " (" + columns + ") SELECT " + columns + " FROM " + slot);
        });
    } catch (const NotShown&) {
        const SlotRefusal refusal = holder.isEmpty() ? SlotRefusal{EmptySlot} : ChangedSinceShown(holder);
        MsgBox(refusal.message, refusal.style);
        return;
    }
    SlotDate = date;
    SlotTime = time;
    SlotCourt = *court;
}

void SlotClipboard::Cut(const QString& entryId)
{
    if (entryId.isEmpty()) {
        MsgBox(EmptySlot, Msg::Critical);
        return;
    }
    // Paste and block booking read the entry from the waiting list itself, by this station's own
    // WaitListCutId, so a cut at another station never changes whom this one books.
    if (Db::Query("SELECT w_id FROM tbl_waitlist WHERE w_id='" + SqlQuote(entryId) + "'").EOF_()) {
        MsgBox(EmptySlot, Msg::Critical);
        return;
    }
    // Set last, so that a cut that failed leaves the clipboard the next paste books from as it was.
    WaitListCutId = entryId;
    PasteFromWaitList = true;
}

void SlotClipboard::Paste(SlotGrid& grid)
{
    const std::optional<Booker> booker = ClipboardBooker();
    if (!booker)
        return;
    const std::optional<std::vector<PlannedRow>> plan = PlanSelectedRows(grid, Planning::Paste);
    if (!plan)
        return;
    const std::vector<SlotToBook> hours = PlannedHours(grid, grid.GridDate(), *plan);
    if (hours.empty())
        return;
    if (verified(grid))
        BookSlots(grid, hours, *booker, grid.CourtText(),
                  PasteFromWaitList ? CutEntry::TakenWithBooker : CutEntry::Untouched, PlayTimeRemark);
    grid.RefreshView();
}

void SlotClipboard::BlockBook(SlotGrid& grid, int furtherWeeks)
{
    const QDate first = QDate::fromString(grid.GridDate(), "yyyy-MM-dd");
    if (first.isValid() && verified(grid)) {
        QStringList dates;
        for (int week = 0; week <= furtherWeeks; ++week)
            dates << first.addDays(7 * week).toString("yyyy-MM-dd");
        Block_Booking(grid, dates);
    }
    grid.RefreshView();
}
