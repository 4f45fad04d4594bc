/*
 * Records a cart as one sale in this station's journal table and settles sales and receipts whose
 * commit reply was lost. RecordSale locks every row the sale depends on with a single UNION ALL
 * query and checks the cart against those rows. It then numbers the sale one past the journal's
 * last transaction and, in the same database transaction, writes the journal rows, paid amounts,
 * register hours and stock. When the commit outcome is unknown, the sale is kept in PendingWrites
 * until FindSale learns whether it landed. CurrentTransaction and CurrentReceipt hold the sale
 * being finished; RecordSale and NumberCurrentReceipt set them.
 */
#include "Sale.h"
#include "JournalLimits.h"

#include "SlotAudit.h"
#include "SlotInfo.h"

#include "Clock.h"
#include "Db.h"
#include "Globals.h"
#include "Numbering.h"
#include "PendingWrites.h"
#include "Prompter.h"
#include "SpecialGroups.h"
#include "SqlQuote.h"
#include "StationRow.h"

#include <QStringList>

#include <map>
#include <optional>

const QString KeptSaleKind = QStringLiteral("sale");

int32_t CurrentTransaction = 0;
int32_t CurrentReceipt = 0;

const QString SlotBookingColumns =
    QStringLiteral("b_bookername, b_bookertel, b_delaytime, b_playlength, b_specialrate, b_person, b_extratime");

// Fields are read from position first onwards. With first at 3, as lockSaleRows passes, the booker
// name is field 3 and b_extratime is field 9.
SlotBooking ReadSlotBooking(const Recordset& rs, int first)
{
    // Read as pricing reads them, so that a slot is sold as long as it would be priced the same.
    return {rs.Fields(first).Value(),
            rs.Fields(first + 1).Value(),
            static_cast<int>(rs.Fields(first + 2).Integer()),
            PricedPlayLength(rs.Fields(first + 3).Value()),
            rs.Fields(first + 4).Value(),
            PricedCount(rs.Fields(first + 5).Value()),
            PricedCount(rs.Fields(first + 6).Value())};
}

namespace {

// For example, CounterNumber 2 gives "tbl_counter2".
QString journal() { return "tbl_counter" + QString::number(CounterNumber); }

QString slotCondition(const CartLine& line)
{
    // Seconds are appended so the text matches b_datetime as lockSaleRows reads it back.
    // checkSlots builds the same date, time and ":00" key to find the locked row.
    return "(b_datetime='" + SqlQuote(line.slotDate + " " + line.slotTime + ":00") +
           "' AND b_field=" + QString::number(line.court) + ")";
}

struct CheckedSlot {
    QString rateClass;
    QString booker;
};

// What the sale decides on as it stands now, read in one statement and locked until the sale ends,
// always in this order: its slots, its shop items and the journal's last transaction number.
struct LockedRows {
    struct Slot {
        SlotBooking booking;
        Money paid;
    };
    // Keyed by the b_datetime text and the court, which is exactly the pair checkSlots looks up.
    std::map<std::pair<QString, int>, Slot> hours;
    QStringList items;
    // Stays 0 when no 't' row comes back, so the sale is then numbered 1.
    int32_t lastTransaction = 0;
};

LockedRows lockSaleRows(Connection& db, const std::vector<CartLine>& lines)
{
    QStringList hours, items;
    for (const CartLine& line : lines) {
        if (line.IsSlot())
            hours << slotCondition(line);
        else if (line.kind == CartLine::Kind::ShopItem)
            items << "'" + SqlQuote(line.text) + "'";
    }
    // Every part gives the same eleven columns: its kind, its key, then the slot's booking.
    QStringList parts;
    // The slot and item parts are left out when the cart has none of them. The station and journal
    // parts are always added, so the union is never empty.
    if (!hours.isEmpty())
        parts << "(SELECT 's', b_datetime, b_field, " + SlotBookingColumns + ", b_paid FROM tbl_booking WHERE " +
                     hours.join(" OR ") + " FOR UPDATE)";
    if (!items.isEmpty())
        parts << "(SELECT 'i', i_name, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL FROM tbl_item WHERE i_name IN (" +
                     items.join(',') + ") FOR UPDATE)";
    // The station's own row is taken before its journal: two sales of one station then number in turn, where
    // the journal's last number alone would let both hold the gap after it and deadlock as both write into it.
    parts << "(" + StationRowLock("'y', sys_counter, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL") + ")";
    parts << "(" + LockedLastTransactionQuery("'t', c_transaction, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL") + ")";
    LockedRows locked;
    for (Recordset rs = db.Query(parts.join(" UNION ALL ")); !rs.EOF_(); rs.MoveNext()) {
        const QString kind = rs.Fields(0).Value();
        const QString key = rs.Fields(1).Value();
        // Rows of kind 'y' match no branch, because the station row is read only to hold its lock.
        if (kind == "s")
            locked.hours[{key, static_cast<int>(rs.Fields(2).Integer())}] = {ReadSlotBooking(rs, 3),
                                                                             Money::Parse(rs.Fields(10).Value())};
        else if (kind == "i")
            locked.items << key;
        else if (kind == "t")
            locked.lastTransaction = static_cast<int32_t>(rs.Fields(1).Integer());
    }
    return locked;
}

// Each court line's slot still holds the booking the line was made for, unpaid.
std::vector<std::optional<CheckedSlot>> checkSlots(const LockedRows& locked, const std::vector<CartLine>& lines)
{
    // There is one entry per cart line, so index i matches lines[i]. Lines that are not slots stay
    // empty, and RecordSale gives those lines an empty rate class.
    std::vector<std::optional<CheckedSlot>> checked(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const CartLine& line = lines[i];
        if (!line.IsSlot())
            continue;
        const auto slot = locked.hours.find({line.slotDate + " " + line.slotTime + ":00", line.court});
        const QString booker = slot == locked.hours.end() ? QString() : slot->second.booking.name;
        // A missing row, an empty booker, or a booker name carrying either shared-booking mark all
        // count as no longer booked.
        if (booker.isEmpty() || HoldsMark(booker, SharedBookingMark) || HoldsMark(booker, PartiallySharedMark))
            throw SaleRefused("The slot " + line.text +
                              " is no longer booked (another station cancelled it); nothing was recorded.");
        const SlotBooking& now = slot->second.booking;
        // Cancelled and booked again meanwhile: the money in hand is not the new booker's.
        if (now.name != line.booking.name || now.telephone != line.booking.telephone)
            throw SaleRefused("The slot " + line.text + " was booked again by " + now.name +
                              " since it was put in the cart. Remove the line and pay the slot again; nothing was "
                              "recorded.");
        // Once the name and telephone match, any other difference in the booking refuses the line,
        // because its price may have changed.
        if (now != line.booking)
            throw SaleRefused("The play time, rate class or players of the slot " + line.text +
                              " were changed since it was put in the cart, so its price may differ. Remove the line "
                              "and pay the slot again; nothing was recorded.");
        if (slot->second.paid > Money())
            throw SaleRefused("The slot " + line.text + " has already been paid; nothing was recorded.");
        checked[i] = CheckedSlot{now.rateClass, booker};
    }
    return checked;
}

// The shop items of the sale are still sold.
void checkItems(const LockedRows& locked, const std::vector<CartLine>& lines)
{
    for (const CartLine& line : lines)
        if (line.kind == CartLine::Kind::ShopItem && !locked.items.contains(line.text, Qt::CaseInsensitive))
            throw SaleRefused("The item " + line.text + " is no longer in the shop; nothing was recorded.");
}

// The register table and booker whose row gains the hours of a court line, none for the normal rate.
std::optional<std::pair<QString, QString>> hourRegister(const CheckedSlot& slot)
{
    // The returned text holds %1 for the hour count and ends inside the opening quote of the name;
    // RecordSale appends the quoted booker and closes it. For example, two member lines give
    // "tbl_member SET m_hour=m_hour+2 WHERE m_name='X'".
    if (slot.rateClass == "member")
        return std::pair{QString("tbl_member SET m_hour=m_hour+%1 WHERE m_name='"), slot.booker};
    if (slot.rateClass == "student")
        return std::pair{QString("tbl_student SET st_hour=st_hour+%1 WHERE st_name='"), slot.booker};
    // Special groups 1 to SpecialGroupCount count only when their table exists. Otherwise, as for
    // the normal rate or any other class, no register row gains hours.
    for (int k = 1; k <= SpecialGroupCount; ++k) {
        if (slot.rateClass == "specialgroup" + QString::number(k) && HasSpecialGroupTable(k))
            return std::pair{"tbl_specialgroup" + QString::number(k) + " SET m_hour=m_hour+%1 WHERE m_name='",
                             slot.booker};
    }
    return std::nullopt;
}

QString journalValues(const CartLine& line, int32_t transaction, const QString& rateClass, const QString& staff)
{
    // Gives ten values in the column order of RecordSale's INSERT, with c_receipt written as '0'.
    return "('" + DbDateTime(Now()) + "', '" + SqlQuote(line.text) + "', '" + line.unitPrice.Sql() + "', '" +
           SqlQuote(line.quantity) + "', '" + SqlQuote(line.tag) + "', '" + line.amount.Sql() + "', '" +
           QString::number(transaction) + "', '" + SqlQuote(rateClass) + "', '0', '" + SqlQuote(staff) + "')";
}

} // namespace

int32_t RecordSale(const std::vector<CartLine>& lines, const QString& staff)
{
    // An empty cart returns 0 before any database access.
    if (lines.empty())
        return 0;
    // The journal limits are checked before the database transaction begins, so a refused cart
    // takes no locks.
    if (const QString refusal = Journal::RefusalOf(lines); !refusal.isEmpty())
        throw SaleRefused(refusal);
    int32_t transaction = 0;
    try {
        Db::Transaction([&](Connection& db) {
            const LockedRows locked = lockSaleRows(db, lines);
            const auto checked = checkSlots(locked, lines);
            checkItems(locked, lines);
            // The station row locked in lockSaleRows keeps another sale of this station from
            // taking the same last+1 before this one commits.
            transaction = locked.lastTransaction + 1;

            QStringList rows, paidConditions, paidCases;
            // Keyed by register template and booker, so one booker's two member lines produce a
            // single update that adds 2.
            std::map<std::pair<QString, QString>, int> hours;
            std::map<QString, long long> sold;
            for (size_t i = 0; i < lines.size(); ++i) {
                const CartLine& line = lines[i];
                rows << journalValues(line, transaction, checked[i] ? checked[i]->rateClass : QString(), staff);
                if (line.IsSlot()) {
                    paidConditions << slotCondition(line);
                    paidCases << "WHEN " + slotCondition(line) + " THEN " + line.amount.Sql();
                    // checked[i] is always set for a slot line here, because checkSlots throws for
                    // any slot it cannot confirm.
                    if (const auto reg = hourRegister(*checked[i]))
                        ++hours[*reg];
                } else {
                    // Quantities are summed per item name, so two "Cola" lines of 2 and 3 take 5
                    // off the stock.
                    sold[line.text] += line.quantity.toLongLong();
                }
            }
            db.Execute("INSERT INTO " + journal() +
                       " (c_datetime, c_item, c_itemprice, c_itemquantity, c_itemtype, c_itemtotal, c_transaction, "
                       "c_special, c_receipt, c_staffid) VALUES " + rows.join(", "));
            // A single statement sets each slot's b_paid to its own line amount, choosing the
            // amount through the CASE arm that matches the slot's condition.
            if (!paidConditions.isEmpty())
                db.Execute("UPDATE tbl_booking SET b_paid=CASE " + paidCases.join(' ') + " END WHERE " +
                           paidConditions.join(" OR "));
            // One hour per court line, whatever its length, on every register row of the booker's name.
            for (const auto& [reg, count] : hours)
                db.Execute("UPDATE " + reg.first.arg(count) + SqlQuote(reg.second) + "'");
            // Every row takes off the quantity of each name it answers to, as one statement per name would.
            QStringList taken, names;
            for (const auto& [name, quantity] : sold) {
                // For example, sold {A:2, B:1} gives "i_currentstock - CASE WHEN i_name='A' THEN 2
                // ELSE 0 END - CASE WHEN i_name='B' THEN 1 ELSE 0 END WHERE i_name IN ('A','B')".
                taken << " - CASE WHEN i_name='" + SqlQuote(name) + "' THEN " + QString::number(quantity) + " ELSE 0 END";
                names << "'" + SqlQuote(name) + "'";
            }
            if (!sold.empty())
                db.Execute("UPDATE tbl_item SET i_currentstock=i_currentstock" + taken.join("") + " WHERE i_name IN (" +
                           names.join(',') + ")");
        });
    } catch (const Db::CommitUnconfirmed& lost) {
        // The kept entry records the journal table and the c_transaction condition by which a
        // later check can tell whether the sale landed.
        const QString unkept =
            PendingWrites::Keep({KeptSaleKind, "the sale (transaction " + QString::number(transaction) + ")",
                                 QString::number(transaction),
                                 {journal(), "c_transaction=" + QString::number(transaction)}, LookUpTurn::Station,
                                 {"record", "recorded", "OK"}, CounterNumber, Now()});
        throw SaleUnconfirmed(lost, transaction, unkept);
    }
    // Only a sale whose commit returned normally becomes current.
    CurrentTransaction = transaction;
    return transaction;
}

Db::Written FindSale(int32_t transaction)
{
    const Db::Written outcome = Db::FindOut([&](Connection& db) {
        // Only this station numbers its journal, so rows under the number are the sale's.
        GetMaxTransaction(db);
        return !db.Query("SELECT c_transaction FROM " + journal() + " WHERE c_transaction=" +
                         QString::number(transaction) + " LIMIT 1 FOR UPDATE")
                    .EOF_();
    });
    // Any other outcome leaves the sale pending, so it can be asked about again later.
    if (outcome == Db::Written::Yes || outcome == Db::Written::No)
        PendingWrites::Forget(KeptSaleKind, QString::number(transaction));
    return outcome;
}

bool HasTransaction(int32_t transaction)
{
    // Unlike FindSale, this is a plain read: it takes no lock and leaves pending writes untouched.
    return !Db::Query("SELECT c_receipt FROM " + journal() + " where c_transaction=" + QString::number(transaction) +
                      " LIMIT 1")
                .EOF_();
}

bool NumberCurrentReceipt(int32_t transaction)
{
    CurrentTransaction = transaction;
    try {
        CurrentReceipt = AssignReceiptNumber(QString::number(transaction));
        return true;
    } catch (const Db::CommitUnconfirmed&) {
        int32_t receipt = 0;
        // A lost reply may or may not have numbered the receipt. FindReceipt tells which, and
        // fills receipt when it was numbered.
        const Db::Written outcome = FindReceipt(transaction, receipt);
        if (outcome == Db::Written::Yes) {
            CurrentReceipt = receipt;
            return true;
        }
        MsgBox(outcome == Db::Written::No
                   ? QString("The connection to the database was lost while the receipt was being numbered. It was "
                             "not numbered: nothing was written or printed. Please print it again.")
                   : "The connection to the database was lost while the receipt was being numbered, and whether it "
                     "was numbered cannot be told " +
                         Db::UntoldReason(outcome, "the sale's lines") +
                         ". Nothing was printed: print it again once the database can tell, and a receipt numbered "
                         "already prints with its own number.",
               Msg::Critical);
        // CurrentTransaction stays set to transaction even on this false return.
        return false;
    }
}
