/*
 * Reads and sets a station's row of tbl_system, found by sys_counter, each setter as a single
 * UPDATE, and builds the statement that locks that row for a transaction. The one-argument
 * SetCounterStaffShiftStatus opens its own connection and hands it to the transaction form.
 */
#include "StationRow.h"
#include "Db.h"
#include "Globals.h"
#include "SqlQuote.h"

QString GetCounterStaff(int counter)
{
    Recordset rs = Db::Query("SELECT * from tbl_system where sys_counter =" + QString::number(counter));
    QString staff;
    // Each matching row overwrites staff, so the last row read wins; with no row, staff stays
    // empty.
    for (; !rs.EOF_(); rs.MoveNext())
        staff = rs["sys_counterstaff"].Value();
    return staff;
}

void SetCounterStaff(int counter, const QString& staffName)
{
    Db::Execute("UPDATE tbl_system SET sys_counterstaff='" + SqlQuote(staffName) + "' where sys_counter =" +
                QString::number(counter));
}

void SetCounterStaffShiftStatus(int counter, int shiftStatus)
{
    SetCounterStaffShiftStatus(*Db::Open(), counter, shiftStatus);
}

void SetCounterStaffShiftStatus(Connection& transaction, int counter, int shiftStatus)
{
    transaction.Execute("UPDATE tbl_system SET sys_doclose=" + QString::number(shiftStatus) +
                        " where sys_counter =" + QString::number(counter));
}

QString StationRowLock(const QString& columns, int station)
{
    return "SELECT " + columns + " FROM tbl_system WHERE sys_counter=" + QString::number(station) + " FOR UPDATE";
}

// Takes this station's own row, CounterNumber.
QString StationRowLock(const QString& columns) { return StationRowLock(columns, CounterNumber); }
