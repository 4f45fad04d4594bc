/*
 * Builds and runs the statements on tbl_waitlist behind the waiting list: reading the entries of a
 * business date and court type, storing one entry, and deleting one by number. Each date, court
 * type and hour is checked first, through checkedDate, checkedCourtType and Hours. A failed check
 * throws an InvalidArgument VbError before any statement runs. Typed text is passed through
 * SqlQuote as it is joined into a statement. Add runs through a WriteOnce, and Remove runs in a
 * transaction of its own.
 */
#include "WaitList.h"

#include "Db.h"
#include "Globals.h"
#include "SqlQuote.h"
#include "WriteOnce.h"

#include <QDate>

namespace {

VbError refused(const QString& what) { return VbError(VbErrors::InvalidArgument, "Pallowin", what); }

// Pads the hour to two digits, so 9 gives "09:00:00" and 24 gives "24:00:00".
QString hourText(int hour) { return QStringLiteral("%1:00:00").arg(hour, 2, 10, QLatin1Char('0')); }

} // namespace

// Lists the hours in business-day order: HourStart up to 23, then 24, then 1 up to HourEnd. If
// HourEnd were 2, the list would end "23:00:00", "24:00:00", "01:00:00", "02:00:00".
QStringList WaitList::Hours()
{
    QStringList hours;
    for (int hour = HourStart; hour <= 23; ++hour)
        hours << hourText(hour);
    // Midnight is written "24:00:00" rather than "00:00:00", so it follows 23 in the list.
    hours << hourText(24);
    for (int hour = 1; hour <= HourEnd; ++hour)
        hours << hourText(hour);
    return hours;
}

QString WaitList::checkedDate(const QString& date)
{
    // The strict "yyyy-MM-dd" format refuses a date without leading zeros or with a time part.
    // isValid also refuses a day past the end of its month.
    if (!QDate::fromString(date, "yyyy-MM-dd").isValid())
        throw refused("The waiting-list date \"" + date + "\" is no date.");
    return date;
}

// Court types are numbers: "10" is a court type of its own, not one that sorts before "2".
int WaitList::checkedCourtType(const QString& courtType)
{
    bool number = false;
    // Spaces around the number are accepted. Anything that is not a whole number, or lies outside
    // 0 to LastCourtTypeIndex, is refused.
    const int type = courtType.trimmed().toInt(&number);
    if (!number || type < 0 || type > LastCourtTypeIndex)
        throw refused("The court type \"" + courtType + "\" is not one of the centre's court types.");
    return type;
}

std::vector<WaitListEntry> WaitList::Entries(const QString& date, const QString& courtType)
{
    // The date is matched as a prefix of w_datetime, so every hour stored under that business date
    // is returned, ordered by w_id.
    const QString statement = "SELECT * from tbl_waitlist WHERE w_datetime LIKE '" + SqlQuote(checkedDate(date)) +
                              "%' AND w_field=" + QString::number(checkedCourtType(courtType)) + " ORDER BY w_id";
    std::vector<WaitListEntry> entries;
    for (Recordset rs = Db::Query(statement); !rs.EOF_(); rs.MoveNext())
        entries.push_back({rs["w_id"].Value(), rs["w_bookername"].Value(), rs["w_bookertel"].Value(),
                           rs["w_datetime"].Value().mid(11, 8)});
    return entries;
}

bool WaitList::Add(const WaitListRequest& request)
{
    // An empty hour is let through and stored as the date followed by a space. Any other hour must
    // be one of Hours().
    if (!request.hour.isEmpty() && !Hours().contains(request.hour))
        throw refused("The hour \"" + request.hour + "\" is not an hour of the centre.");
    const QString insert = "INSERT INTO tbl_waitlist SET w_datetime='" + SqlQuote(checkedDate(request.date)) + " " +
                           SqlQuote(request.hour) + "', w_bookertel='" + SqlQuote(request.tel) + "', w_bookerorg='" +
                           SqlQuote(request.org) + "', w_bookername='" + SqlQuote(request.name) +
                           "', w_field=" + QString::number(checkedCourtType(request.courtType)) +
                           ", w_specialrate='" + SqlQuote(request.rate) + "', w_staffname='" + SqlQuote(request.staff) +
                           "'";
    static WriteOnce added("waiting-list-add", {"store", "stored", "OK"}, LookUpTurn::Row);
    // The insert runs on the connection Run supplies, and the lambda hands back the new row's w_id
    // as InsertedRow reads it.
    return added.Run("the entry of " + request.name, insert, [&](Connection& db) {
        db.Execute(insert);
        return InsertedRow(db, "tbl_waitlist", "w_id");
    });
}

void WaitList::Remove(const QString& id)
{
    bool number = false;
    // Only a whole number reaches the DELETE, and it is written back from that number rather than
    // spliced in as typed.
    const qlonglong entry = id.toLongLong(&number);
    if (!number)
        throw refused("There is no waiting-list entry \"" + id + "\".");
    // A transaction of its own, so that a failure before its commit is known to have deleted nothing.
    Db::Transaction(
        [&](Connection& db) { db.Execute("DELETE FROM tbl_waitlist where w_id=" + QString::number(entry)); });
}
