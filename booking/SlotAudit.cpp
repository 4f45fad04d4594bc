/*
 * Writes the slot's history rows into tbl_remark and supplies the length texts and marker checks
 * used when booking. Every remark of one call goes in a single INSERT sharing the write time, slot
 * key, user and action time.
 */
#include "SlotAudit.h"
#include "Clock.h"
#include "SlotKey.h"
#include "SqlQuote.h"
#include "Verification.h"

#include "Connection.h"

#include <QStringList>

void WriteRemark(Connection& db, const QString& date, const QString& time, int court, const QString& job,
                 const QString& remark, const QString& actionTime)
{
    WriteRemarks(db, date, time, {{court, job, remark}}, actionTime);
}

void WriteRemarks(Connection& db, const QString& date, const QString& time, const std::vector<Remark>& remarks,
                  const QString& actionTime)
{
    // The write time is read once, so all rows of the statement carry the same m_dotime.
    const QString written = DbDateTime(Now()), slot = SlotKey(date, time);
    QStringList rows;
    for (const Remark& r : remarks)
        rows << "('" + written + "','" + slot + "','" + SqlQuote(r.remark) + "','" + r.job + "'," +
                    QString::number(r.court) + ",'" + SqlQuote(Succeeded_User) + "','" + SqlQuote(actionTime) + "')";
    db.Execute("INSERT INTO tbl_remark (m_dotime, m_datetime, m_remark, m_job, m_field, m_staff, m_actiontime) VALUES " +
               rows.join(','));
}

// MinutesRemark(50) gives " for 50 minutes " and PlayTimeRemark(50) gives " to 50 minutes".
QString MinutesRemark(int minutes) { return " for " + QString::number(minutes) + " minutes "; }

QString PlayTimeRemark(int minutes) { return " to " + QString::number(minutes) + " minutes"; }

// A case-insensitive substring match, so the mark anywhere in the name counts.
bool HoldsMark(const QString& name, const QString& mark) { return name.contains(mark, Qt::CaseInsensitive); }

// The partially shared mark is checked first; with verb "delete" that gives "Please delete
// individual slots".
std::optional<QString> SharedRowRefusal(const QString& nameCell, const QString& verb)
{
    if (HoldsMark(nameCell, PartiallySharedMark))
        return "Please " + verb + " individual slots";
    if (HoldsMark(nameCell, SharedBookingMark))
        return "Please " + verb + " main slots";
    return std::nullopt;
}
