/*
 * Builds the SQL text for one register table whose column names all start with m_prefix. Reads go
 * through Db::Query into a Recordset, and writes go through Db::Execute. Add is the exception: it
 * goes through a WriteOnce, which inserts a new row or updates the row an earlier Add already
 * wrote. Typed texts reach a statement only through SqlQuote in texts(), and keys only as numbers.
 * The static helpers convert between box text and numbers.
 */
#include "RegisterTable.h"

#include "Db.h"
#include "SqlQuote.h"
#include "WriteOnce.h"

#include <algorithm>

RegisterTable::RegisterTable(QString table, QString prefix) : m_table(std::move(table)), m_prefix(std::move(prefix)) {}

std::vector<RegisterTable::ListRow> RegisterTable::List() const
{
    const QString& p = m_prefix;
    Recordset rs = Db::Query("SELECT " + p + "id, " + p + "idno, " + p + "name, " + p + "tel FROM " + m_table +
                             " ORDER BY " + p + "idno ASC, " + p + "id ASC");
    std::vector<ListRow> rows;
    rows.reserve(static_cast<size_t>(rs.RecordCount()));
    for (; !rs.EOF_(); rs.MoveNext())
        rows.push_back({rs.Fields(0).Integer(), rs.Fields(1).Value(), rs.Fields(2).Value(), rs.Fields(3).Value()});
    return rows;
}

std::optional<RegisterTable::Record> RegisterTable::RecordOf(long long key) const
{
    Recordset rs = Db::Query("SELECT * FROM " + m_table + " WHERE " + m_prefix + "id=" + QString::number(key));
    if (rs.EOF_())
        return std::nullopt;
    Record record;
    // SELECT * relies on the table's first six columns being in Record's order: key, ID number,
    // name, hours, organisation, telephone.
    for (int i = 0; i < 6; ++i)
        record[static_cast<size_t>(i)] = rs.Fields(i).Value();
    return record;
}

QString RegisterTable::texts(const Record& record) const
{
    const QString& p = m_prefix;
    // Leaves out the key and the hours; Add and Update append the hours themselves, and only when
    // they have them.
    return p + "idno='" + SqlQuote(record[1]) + "', " + p + "name='" + SqlQuote(record[2]) + "', " + p + "org='" +
           SqlQuote(record[4]) + "', " + p + "tel='" + SqlQuote(record[5]) + "'";
}

bool RegisterTable::Add(const Record& record, long long hours) const
{
    // Static, so one WriteOnce serves every table and every Add.
    static WriteOnce added("register-add", {"add", "added", "Update"}, LookUpTurn::Row);
    const QString set = texts(record) + ", " + m_prefix + "hour=" + QString::number(hours);
    // The second text joins the table, ID number and name, so the same record typed again into the
    // same table gives the same text. The first function inserts the row and returns it; the
    // second gives a row found already added the values this Add typed.
    return added.Run(
        record[2].isEmpty() ? QString("the record") : "the record of " + record[2],
        m_table + "|" + record[1] + "|" + record[2],
        [&](Connection& db) {
            db.Execute("INSERT INTO " + m_table + " SET " + set);
            return InsertedRow(db, m_table, m_prefix + "id");
        },
        [&](Connection& db, const WrittenRow& row) {
            db.Execute("UPDATE " + m_table + " SET " + set + " WHERE " + row.condition);
        });
}

RegisterTable::Updated RegisterTable::Update(const Record& record, std::optional<long long> hours) const
{
    // An empty, non-numeric or non-positive key box stops here without a statement.
    const std::optional<long long> key = Key(record[0]);
    if (!key)
        return Updated::NoKey;
    QString set = texts(record);
    if (hours)
        set += ", " + m_prefix + "hour=" + QString::number(*hours);
    // The connection counts the rows found, changed or not: none means the row is gone.
    if (Db::Execute("UPDATE " + m_table + " SET " + set + " WHERE " + m_prefix + "id=" + QString::number(*key)) == 0)
        return Updated::Gone;
    return Updated::Written;
}

std::array<int, 6> RegisterTable::TextWidths() const
{
    const QStringList columns = {"id", "idno", "name", "hour", "org", "tel"};
    std::array<int, 6> widths{};
    for (Recordset rs = Db::Query("SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
                                  "WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME='" + m_table + "'");
         !rs.EOF_(); rs.MoveNext()) {
        // The prefix is cut off by length, so for prefix "m_" the column "m_name" gives "name" at
        // position 2. The startsWith check rejects a column that only happens to have a matching
        // tail.
        const qsizetype position = columns.indexOf(rs.Fields(0).Value().mid(m_prefix.size()));
        // Position 0 (the key) and 3 (the hours) keep width 0. The cap keeps the width within a
        // 16-bit int.
        if (position > 0 && position != 3 && rs.Fields(0).Value().startsWith(m_prefix))
            widths[static_cast<size_t>(position)] = static_cast<int>(std::min<long long>(rs.Fields(1).Integer(), 32767));
    }
    return widths;
}

void RegisterTable::Delete(long long key) const
{
    Db::Execute("DELETE FROM " + m_table + " WHERE " + m_prefix + "id=" + QString::number(key));
}

std::optional<long long> RegisterTable::Hours(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0;
    // Nine digits are more hours than anyone plays, and fewer than the column holds.
    if (text.size() > 9)
        return std::nullopt;
    // Only ASCII digits pass, so signs, inner blanks and decimal points are refused. At most nine
    // digits (999999999) cannot overflow toLongLong.
    for (QChar c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    return text.toLongLong();
}

QString RegisterTable::HoursText(const QString& stored)
{
    QString text = stored;
    // Zeros are trimmed only after a decimal point: "12.50" becomes "12.5", "12.00" becomes "12",
    // and "120" stays "120".
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    return text;
}

std::optional<long long> RegisterTable::Key(const QString& box)
{
    bool ok = false;
    const long long key = box.trimmed().toLongLong(&ok);
    // "0", negative numbers and text that is not a number all give none.
    return ok && key > 0 ? std::optional<long long>(key) : std::nullopt;
}
