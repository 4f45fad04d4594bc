#pragma once

#include <QString>

// The station's row in tbl_system: who is signed in, and whether the shift is closed.

// The station's sys_counterstaff, empty when the station has no row.
QString GetCounterStaff(int counter);
void SetCounterStaff(int counter, const QString& staffName);
// 0 while the shift is open, 1 after it was closed.
void SetCounterStaffShiftStatus(int counter, int shiftStatus);
class Connection;
// The same as part of a user action's transaction.
void SetCounterStaffShiftStatus(Connection& transaction, int counter, int shiftStatus);

// The statement that takes this station's row of tbl_system for the rest of the transaction, giving
// columns: the station's turn, which its sales, its receipt numbering and its writes pressed again take
// before anything else of the station, so that two of them (also of two PCs set up with one station
// number) go one after the other instead of deadlocking on the rows behind.
QString StationRowLock(const QString& columns, int station);
QString StationRowLock(const QString& columns);
