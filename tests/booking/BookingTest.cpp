/*
 * Tests booking, cancelling, delaying, extra time and block booking against a test database. The
 * clock is fixed at 14:05:09 on 8 Dec 2026, so earlier hours that day count as past. Court 0 acts
 * as a master over courts 1 and 2: booking it writes Shared Booking rows on them, and booking
 * either of them makes a Partially Shared master row. That row's b_shared counts its dependents,
 * and its span covers theirs. The Booking fixture collects prompts and shown errors.
 * SharedCourtRaces runs stations at once on their own threads and checks that a loser neither
 * writes rows nor blocks other dates.
 */
#include "Booking.h"
#include "SlotChange.h"
#include "SlotChanges.h"
#include "TestGrid.h"

#include "Clock.h"
#include "CountingPrompter.h"
#include "Db.h"
#include "ErrorDisplay.h"
#include "Globals.h"
#include "PrivateDatabase.h"
#include "CountingPrompter.h"
#include "ScriptedPrompter.h"
#include "SqlQuote.h"
#include "Verification.h"

#include <QDate>
#include <QElapsedTimer>
#include <QMutex>
#include <barrier>
#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace {

// The business date that book, cancel and row use unless given another; it matches the clock set
// in SetUp.
const QString Day = "2026-12-08";

class Booking : public DatabaseTest {
protected:
    // The fixed time makes 13:00 on Day past and gives every audit row the same action time.
    // Errors sent to the error display are collected in errors instead of being shown.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        SetNow(QDateTime(QDate(2026, 12, 8), QTime(14, 5, 9)));
        UseTestCentre();
        SetErrorDisplayHandler([this](const VbError& e) { errors << e.description(); });
    }
    // The handler captures this fixture, so it is removed before the fixture goes; the clock then
    // runs freely again.
    void TearDown() override
    {
        SetErrorDisplayHandler(nullptr);
        ResetNow();
    }

    // Books one slot on a fresh grid, as one station would, with a fixed telephone and
    // organisation. Delay and length are minutes from the hour: delay 15 with length 45 plays from
    // a quarter past to the hour's end.
    static bool book(int court, const QString& time, const QString& name = "Anna", int delay = 0, int length = 60,
                     const QString& date = Day)
    {
        TestGrid grid(date, court);
        return doBooking(grid, date, time, "555-0101", "Riverside FC", name, QString::number(court), "", false, delay,
                         length, 0);
    }
    // Refreshes the grid first so that the name passed to doCancel is the one the slot currently
    // shows.
    bool cancel(int court, const QString& time, const QString& reason = "rain")
    {
        TestGrid grid(Day, court);
        grid.RefreshView();
        return doCancel(grid, Day, time, grid.NameCell(grid.RowOf(time)), QString::number(court), reason);
    }
    // Gives the listed columns of the slot's row joined by "|", such as "Anna|0|60", or "none"
    // when the slot has no row.
    static QString row(int court, const QString& time, const QString& columns, const QString& date = Day)
    {
        Recordset rs = Db::Query("SELECT " + columns + " FROM tbl_booking WHERE b_datetime='" + date + " " + time +
                                 ":00' AND b_field=" + QString::number(court));
        if (rs.EOF_())
            return "none";
        QStringList values;
        for (int i = 0; i < rs.FieldCount(); ++i)
            values << rs.Fields(i).Value();
        return values.join("|");
    }
    // Lists audit rows in insertion order as "field job:remark by staff". The default condition
    // "1" matches every row.
    static QStringList remarks(const QString& condition = "1")
    {
        QStringList list;
        for (Recordset rs = Db::Query("SELECT m_field, m_job, m_remark, m_staff FROM tbl_remark WHERE " + condition +
                                      " ORDER BY m_id");
             !rs.EOF_(); rs.MoveNext())
            list << rs.Fields(0).Value() + " " + rs.Fields(1).Value() + ":" + rs.Fields(2).Value() + " by " +
                        rs.Fields(3).Value();
        return list;
    }

    // Records each prompt and its style in order, for the expectations on prompts() and asked().
    ScriptedPrompter prompter;
    QStringList errors;
};

// With no user checks, booking court 0 writes its own row plus Shared Booking rows on courts 1 and
// 2 with an empty telephone, and one book remark per court. Cancelling removes all three rows with
// one cancel remark per court, and no prompt appears.
TEST_F(Booking, AMasterCourtBooksItsDependentsAndCancelsThem)
{
    IsUserAllowed(false);
    ASSERT_TRUE(book(0, "15:00"));
    EXPECT_EQ(row(0, "15:00", "b_bookername, b_delaytime, b_playlength"), "Anna|0|60");
    EXPECT_EQ(row(1, "15:00", "b_bookername, b_bookertel"), "Shared Booking|");
    EXPECT_EQ(row(2, "15:00", "b_bookername"), "Shared Booking");
    EXPECT_EQ(remarks(), QStringList({"0 book: Anna 555-0101 by counter", "1 book: shared booking by counter",
                                      "2 book: shared booking by counter"}));

    ASSERT_TRUE(cancel(0, "15:00", "rain"));
    EXPECT_EQ(count("tbl_booking"), 0);
    EXPECT_EQ(remarks("m_job='cancel'"), QStringList({"0 cancel:rain by counter", "1 cancel: shared booking by counter",
                                                      "2 cancel: shared booking by counter"}));
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

// Court 1 at delay 15 and length 45 creates a master with count 1 and that span. Court 2 at 0 for
// 75 widens the master to delay 0 and length 75, count 2. Each cancel counts down, and the last
// removes the master.
TEST_F(Booking, DependentBookingsCountUpAndDownOnTheMaster)
{
    IsUserAllowed(false);
    ASSERT_TRUE(book(1, "15:00", "Anna", 15, 45));
    EXPECT_EQ(row(0, "15:00", "b_bookername, b_shared, b_delaytime, b_playlength"), "Partially Shared|1|15|45")
        << "the first dependent booking gives the master its own span";
    ASSERT_TRUE(book(2, "15:00", "Ben", 0, 75));
    EXPECT_EQ(row(0, "15:00", "b_shared, b_delaytime, b_playlength"), "2|0|75")
        << "the master covers both dependents from the earliest start to the latest end";
    EXPECT_EQ(remarks("m_field=0"), QStringList({"0 book: partially booked field 0 by counter",
                                                 "0 delay slot: for 15 minutes  by counter",
                                                 "0 shorten slot: for 45 minutes  by counter",
                                                 "0 book: partially booked field 0 by counter",
                                                 "0 shorten slot: for 75 minutes  by counter"}))
        << "the master's history tells the span each booking gave it";

    ASSERT_TRUE(cancel(1, "15:00"));
    EXPECT_EQ(row(0, "15:00", "b_shared"), "1");
    ASSERT_TRUE(cancel(2, "15:00"));
    EXPECT_EQ(row(0, "15:00", "b_shared"), "none");
    EXPECT_EQ(count("tbl_booking"), 0);

    // The demo's evening, whose half pitch at 17:00 stands on the big pitch, counts the same.
    PrivateDatabase::Reload(true);
    PrivateDatabase::LoadDemoBookings();
    UseTestCentre();
    // Moves every demo booking to Day while keeping each one's time, taken from the eleventh
    // character on.
    Db::Execute("UPDATE tbl_booking SET b_datetime=CONCAT('" + Day + "', SUBSTRING(b_datetime, 11))");
    ASSERT_TRUE(book(2, "17:00", "Ben"));
    ASSERT_TRUE(cancel(2, "17:00"));
    // The demo master already counted one dependent, so booking and cancelling court 2 leaves it
    // at 1.
    EXPECT_EQ(row(0, "17:00", "b_bookername, b_shared"), "Partially Shared|1") << "the demo's half still plays";
}

// A court 0 row set to b_shared 0 is treated as an ordinary booking, so cancelling court 1 leaves
// its name and count as they were.
TEST_F(Booking, CancellingADependentLeavesAnOrdinaryMasterBookingAlone)
{
    IsUserAllowed(false);
    ASSERT_TRUE(book(1, "15:00"));
    Db::Execute("UPDATE tbl_booking SET b_bookername='Club night', b_shared=0 WHERE b_field=0");
    ASSERT_TRUE(cancel(1, "15:00"));
    EXPECT_EQ(row(0, "15:00", "b_bookername, b_shared"), "Club night|0");
}

// Court 2 no longer holds a Shared Booking row, so only courts 0 and 1 are removed and only two
// cancel remarks are written.
TEST_F(Booking, CancellingAMasterDeletesOnlyItsSharedRows)
{
    IsUserAllowed(false);
    ASSERT_TRUE(book(0, "15:00"));
    Db::Execute("UPDATE tbl_booking SET b_bookername='Someone else' WHERE b_field=2");
    ASSERT_TRUE(cancel(0, "15:00"));
    EXPECT_EQ(row(1, "15:00", "b_bookername"), "none");
    EXPECT_EQ(row(2, "15:00", "b_bookername"), "Someone else");
    EXPECT_EQ(remarks("m_job='cancel'").size(), 2);
}

TEST_F(Booking, RefusalsWriteNothing)
{
    IsUserAllowed(false);
    // 13:00 is before the fixed 14:05 clock, so it is refused as past with a critical message.
    // Booking 14:00 twice is refused as taken the second time.
    EXPECT_FALSE(book(3, "13:00"));
    ASSERT_TRUE(book(3, "14:00"));
    EXPECT_FALSE(book(3, "14:00"));
    EXPECT_EQ(prompter.prompts(), QStringList({"You cannot book previous entry", "The field already being booked"}));
    EXPECT_EQ(prompter.asked()[0].style, Msg::Critical);
    EXPECT_EQ(count("tbl_booking"), 1);
    EXPECT_EQ(count("tbl_remark"), 1);

    prompter.clear();
    TestGrid grid(Day, 3);
    EXPECT_FALSE(doCancel(grid, Day, "14:00", "Anna", "3", "")) << "an empty reason cancels nothing";
    // An empty shown name gives "The field is empty".
    EXPECT_FALSE(doCancel(grid, Day, "15:00", "", "3", "rain"));
    // Any paid amount, even 0.30, blocks the next cancel.
    Db::Execute("UPDATE tbl_booking SET b_paid=0.30");
    EXPECT_FALSE(doCancel(grid, Day, "14:00", "Anna", "3", "rain"));
    // A Partially Shared master is refused with "Delete individual slots".
    EXPECT_FALSE(doCancel(grid, Day, "14:00", "Partially Shared", "3", "rain"));
    EXPECT_EQ(prompter.prompts(),
              QStringList({"The field is empty", "You cannot delete paid item", "Delete individual slots"}));
    EXPECT_EQ(count("tbl_booking"), 1);

    grid.RefreshView();
    EXPECT_FALSE(grid.PaidCell(grid.RowOf("14:00")).isEmpty()) << "a paid amount under one half is still paid";
}

// At 00:20 on 9 Dec the business date is still 8 Dec. So 24:00 and 01:00 are stored under 8 Dec
// and are still ahead, while 23:00 is past. They show as grid rows 17 and 18.
TEST_F(Booking, MidnightAndAfterAreStoredUnderTheBusinessDate)
{
    SetNow(QDateTime(QDate(2026, 12, 9), QTime(0, 20)));
    IsUserAllowed(false);
    EXPECT_TRUE(book(3, "24:00"));
    EXPECT_TRUE(book(3, "01:00"));
    EXPECT_FALSE(book(3, "23:00"));
    EXPECT_EQ(row(3, "24:00", "b_datetime"), "2026-12-08 24:00:00");
    TestGrid grid(Day, 3);
    grid.RefreshView();
    EXPECT_TRUE(grid.Rows()[17].IsBooked());
    EXPECT_TRUE(grid.Rows()[18].IsBooked());
}

// A name with quotes and backslashes is placed on the clipboard through SqlQuote, then block
// booked onto three hours of court 0. Each hour must hold it unchanged, along with the copied
// telephone, organisation and special rate. The dependents get 3 × 2 = 6 Shared Booking rows.
TEST_F(Booking, QuotesAndBackslashesAreStoredIntactOnEveryRow)
{
    const QString name = "O'Brien \\ \"the\" Rovers\\";
    const QString tel = "555 \\' 01";
    Db::Execute("INSERT INTO tbl_booking_clipboard1 SET b_datetime='2026-12-01 10:00:00', b_field=4, b_bookername='" +
                SqlQuote(name) + "', b_bookertel='" + SqlQuote(tel) + "', b_bookerorg='Club\\'s', b_specialrate='member'");
    // These globals name the copied slot whose row is on the clipboard.
    SlotDate = "2026-12-01";
    SlotTime = "10:00";
    SlotCourt = 4;
    IsUserAllowed(false);
    TestGrid grid(Day, 0);
    grid.Select({"16:00", "17:00", "19:00"});
    Block_Booking(grid, Day);

    EXPECT_EQ(count("tbl_booking WHERE b_field=0"), 3);
    EXPECT_EQ(count("tbl_booking WHERE b_field=0 AND b_bookername='" + SqlQuote(name) + "' AND b_bookertel='" +
                    SqlQuote(tel) + "' AND b_bookerorg='Club\\'s' AND b_specialrate='member' AND b_delaytime=0 "
                    "AND b_playlength=60"),
              3);
    EXPECT_EQ(count("tbl_booking WHERE b_bookername='Shared Booking'"), 6);
    // Each book remark is the name and telephone, each preceded by a space.
    EXPECT_EQ(count("tbl_remark WHERE m_remark='" + SqlQuote(" " + name + " " + tel) + "'"), 3);
    EXPECT_EQ(grid.refreshes, 0) << "block booking leaves the redraw to its caller";

    TestGrid other(Day, 3);
    other.Select({"20:00"});
    // The last argument is stored as b_person, here 2.
    EXPECT_TRUE(doBooking(other, Day, "20:00", tel, "Org'", name, "3", "", false, 0, 60, 2));
    EXPECT_EQ(row(3, "20:00", "b_bookername, b_bookertel, b_bookerorg, b_person"),
              name + "|" + tel + "|Org'|2");
}

// Three block bookings are tried: with nothing copied, with a copied slot that has no clipboard
// row, and pasting from the waiting list with no entry cut. Only the last prompts.
TEST_F(Booking, BlockBookingWithNothingCopiedBooksNothing)
{
    IsUserAllowed(false);
    TestGrid grid(Day, 3);
    grid.Select({"16:00"});
    Block_Booking(grid, Day);
    SlotDate = "2026-12-01";
    SlotTime = "10:00";
    SlotCourt = 4;
    Block_Booking(grid, Day);
    PasteFromWaitList = true;
    Block_Booking(grid, Day);
    EXPECT_EQ(count("tbl_booking"), 0);
    EXPECT_EQ(prompter.prompts(), QStringList({WaitListEntryGoneMessage}));
}

// Pasting entry 7 onto two hours books both under its name and removes only entry 7. It clears the
// paste flag and the cut id, and refreshes the waiting list once.
TEST_F(Booking, ABookedWaitingListEntryLeavesTheList)
{
    Db::Execute("INSERT INTO tbl_waitlist SET w_id=7, w_datetime='2026-12-08 16:00', w_bookername='Wait'");
    Db::Execute("INSERT INTO tbl_waitlist SET w_id=8, w_datetime='2026-12-08 17:00', w_bookername='Next'");
    WaitListCutId = "7";
    PasteFromWaitList = true;
    IsUserAllowed(false);
    TestGrid grid(Day, 3);
    grid.Select({"16:00", "17:00"});
    Block_Booking(grid, Day);
    EXPECT_EQ(count("tbl_waitlist"), 1) << "only the entry that was cut leaves the list";
    EXPECT_FALSE(PasteFromWaitList);
    EXPECT_TRUE(WaitListCutId.isEmpty());
    EXPECT_EQ(grid.waitListRefreshes, 1);
    EXPECT_EQ(count("tbl_booking WHERE b_bookername='Wait'"), 2);
}

// With verification on, the staff name comes from the login globals, quote included. Every remark
// carries the slot's business date, that staff name, and the fixed clock in two forms. The
// expected order shows which court's row is written first for each action.
TEST_F(Booking, EveryAuditRowNamesItsSlotTimeStaffAndClock)
{
    SkipVerification = 0;
    Succeeded_Login = true;
    Succeeded_User = "O'Hara";
    Succeeded_Status = "staff";
    ASSERT_TRUE(book(1, "24:00"));
    ASSERT_TRUE(book(0, "01:00"));
    TestGrid grid(Day, 1);
    grid.RefreshView();
    // AddExtraTime acts on the grid's current row, so it is set to the dependent's 24:00 row.
    grid.current = grid.RowOf("24:00");
    AddExtraTime(grid, grid.current, 30, LengthMethod::Shorten, false);
    DelayGameTime(grid, grid.RowOf("24:00"), 15, false);
    ASSERT_TRUE(cancel(1, "24:00"));
    ASSERT_TRUE(cancel(0, "01:00"));

    const QStringList expected = {
        "1 2026-12-08 24:00:00 book", "0 2026-12-08 24:00:00 book",
        "0 2026-12-08 01:00:00 book", "1 2026-12-08 01:00:00 book", "2 2026-12-08 01:00:00 book",
        "1 2026-12-08 24:00:00 shorten slot", "0 2026-12-08 24:00:00 shorten slot",
        "1 2026-12-08 24:00:00 delay slot", "0 2026-12-08 24:00:00 delay slot",
        "1 2026-12-08 24:00:00 cancel", "0 2026-12-08 24:00:00 cancel",
        "0 2026-12-08 01:00:00 cancel", "1 2026-12-08 01:00:00 cancel", "2 2026-12-08 01:00:00 cancel"};
    QStringList written;
    for (Recordset rs = Db::Query("SELECT m_field, m_datetime, m_job, m_dotime, m_staff, m_actiontime FROM tbl_remark "
                                  "ORDER BY m_id");
         !rs.EOF_(); rs.MoveNext()) {
        written << rs["m_field"].Value() + " " + rs["m_datetime"].Value() + " " + rs["m_job"].Value();
        EXPECT_EQ(rs["m_dotime"].Value(), "2026-12-08 14:05:09");
        EXPECT_EQ(rs["m_staff"].Value(), "O'Hara");
        EXPECT_EQ(rs["m_actiontime"].Value(), "8 Dec 02:05:09 PM");
    }
    EXPECT_EQ(written, expected);
    EXPECT_EQ(count("tbl_booking"), 0);
}

// For nine hours on courts 0, 3 and 4, two threads book the same slot at once. Each slot keeps one
// booking, 27 in all, and each loser is told the field is taken, with nothing thrown. Court 0's 9
// bookings add 18 Shared Booking rows, and remarks number 27 + 18.
TEST_F(Booking, TwoStationsBookingOneSlotAtOnceGiveOneBooking)
{
    CountingPrompter counting;
    IsUserAllowed(false);
    const QStringList hours = {"15:00", "16:00", "17:00", "18:00", "19:00", "20:00", "21:00", "22:00", "23:00"};
    std::atomic<int> booked = 0, failed = 0;
    for (int court : {0, 3, 4}) {
        for (const QString& hour : hours) {
            // A fresh barrier for two threads each round releases both stations together.
            std::barrier start(2);
            auto station = [&](const QString& name) {
                TestGrid grid(Day, court);
                start.arrive_and_wait();
                try {
                    if (doBooking(grid, Day, hour, "", "", name, QString::number(court), "", false, 0, 60, 0))
                        ++booked;
                } catch (const VbError&) {
                    ++failed;
                }
            };
            std::thread a(station, "Station A"), b(station, "Station B");
            a.join();
            b.join();
            EXPECT_EQ(count("tbl_booking WHERE b_field=" + QString::number(court) + " AND b_datetime='" + Day + " " +
                            hour + ":00'"),
                      1);
        }
    }
    EXPECT_EQ(booked, 27);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(counting.prompts.size(), 27);
    EXPECT_EQ(counting.prompts.filter("The field already being booked").size(), 27);
    EXPECT_EQ(count("tbl_booking WHERE b_bookername='Shared Booking'"), 18);
    EXPECT_EQ(count("tbl_remark"), 27 + 18);
}

// Shortening court 0 to 30 shortens both Shared rows too, with one remark per court, and the grid
// is refreshed twice. Extra time of 15 then brings court 0 to 45.
TEST_F(Booking, ExtraTimeAndShorteningKeepSharedCourtsInStep)
{
    IsUserAllowed(false);
    ASSERT_TRUE(book(0, "15:00"));
    TestGrid grid(Day, 0);
    grid.RefreshView();
    grid.Select({"15:00"});
    AddExtraTime(grid, grid.RowOf("15:00"), 30, LengthMethod::Shorten, false);
    EXPECT_EQ(count("tbl_booking WHERE b_playlength=30"), 3);
    EXPECT_EQ(remarks("m_job='shorten slot'"),
              QStringList({"0 shorten slot: for 30 minutes  by counter", "1 shorten slot: for 30 minutes  by counter",
                           "2 shorten slot: for 30 minutes  by counter"}));
    EXPECT_EQ(grid.refreshes, 2);

    doAddExtraTime(grid, 15);
    EXPECT_EQ(row(0, "15:00", "b_playlength"), "45");
    EXPECT_EQ(remarks("m_job='extra time'").first(), "0 extra time: for 45 minutes  by counter");
}

// Extra time on a free row and on a paid row are each refused with their own prompt, and the
// length stays 60.
TEST_F(Booking, AFreeOrPaidRowGetsNoExtraTime)
{
    IsUserAllowed(false);
    TestGrid grid(Day, 3);
    AddExtraTime(grid, grid.RowOf("16:00"), 30, LengthMethod::ExtraTime, false);
    ASSERT_TRUE(book(3, "16:00"));
    Db::Execute("UPDATE tbl_booking SET b_paid=5");
    grid.RefreshView();
    AddExtraTime(grid, grid.RowOf("16:00"), 75, LengthMethod::ExtraTime, false);
    EXPECT_EQ(prompter.prompts(), QStringList({"There is no booked slot to add 30 minutes", "The slot already paid"}));
    EXPECT_EQ(row(3, "16:00", "b_playlength"), "60");
}

// Delay is set, not added: a second delay of 15 leaves 15 and writes no further remark. The master
// keeps start 0 and stretches to 75 to cover court 2's 15 to 75, and its remark says 0 minutes.
TEST_F(Booking, DelayingADependentStretchesItsMaster)
{
    IsUserAllowed(false);
    ASSERT_TRUE(book(1, "15:00"));
    ASSERT_TRUE(book(2, "15:00"));
    TestGrid grid(Day, 2);
    grid.RefreshView();
    DelayGameTime(grid, grid.RowOf("15:00"), 15, false);
    DelayGameTime(grid, grid.RowOf("15:00"), 15, false);
    EXPECT_EQ(row(2, "15:00", "b_delaytime, b_playlength"), "15|60");
    EXPECT_EQ(row(0, "15:00", "b_delaytime, b_playlength, b_shared"), "0|75|2");
    EXPECT_EQ(remarks("m_job='delay slot'"),
              QStringList({"2 delay slot: for 15 minutes  by counter", "0 delay slot: for 0 minutes  by counter"}));
    EXPECT_EQ(grid.Rows()[grid.RowOf("15:00")].delay, 15) << "the grid is current when it returns";

    // A master with no row at that hour (the pair was set up after the booking): only its history is told.
    ASSERT_TRUE(book(2, "17:00"));
    // Removes the master row that court 2's booking made at 17:00.
    Db::Execute("DELETE FROM tbl_booking WHERE b_field=0 AND b_datetime LIKE '% 17:00:00'");
    grid.RefreshView();
    DelayGameTime(grid, grid.RowOf("17:00"), 30, false);
    AddExtraTime(grid, grid.RowOf("17:00"), 30, LengthMethod::Shorten, false);
    // Court 2 is delayed 30 and shortened to 30, while court 0 still has no row.
    EXPECT_EQ(row(2, "17:00", "b_delaytime, b_playlength") + " " + row(0, "17:00", "b_delaytime"), "30|30 none");
    EXPECT_EQ(remarks("m_field=0 AND m_datetime LIKE '% 17:00:00' AND m_job<>'book'"),
              QStringList({"0 delay slot: for 30 minutes  by counter", "0 shorten slot: for 30 minutes  by counter"}));
}

// 15:00 on court 0 is a master for court 1's booking and prompts once. The expectations show 16:00
// delayed together with its dependents and 14:00 left at 0.
TEST_F(Booking, DelayStopsAtASharedRowAndSkipsConflicts)
{
    IsUserAllowed(false);
    ASSERT_TRUE(book(0, "14:00"));
    ASSERT_TRUE(book(1, "15:00"));
    ASSERT_TRUE(book(0, "16:00"));
    TestGrid grid(Day, 0);
    grid.RefreshView();
    grid.Select({"14:00", "15:00", "16:00", "18:00"});
    doDelay(grid, 15);
    EXPECT_EQ(prompter.prompts(), QStringList({"Please delay individual slots"}));
    EXPECT_EQ(row(0, "16:00", "b_delaytime"), "15");
    EXPECT_EQ(row(1, "16:00", "b_delaytime"), "15") << "the dependents follow their master";
    EXPECT_EQ(row(0, "14:00", "b_delaytime"), "0");

    prompter.clear();
    ASSERT_TRUE(book(3, "17:00"));
    ASSERT_TRUE(book(3, "18:00"));
    TestGrid third(Day, 3);
    third.RefreshView();
    third.Select({"17:00"});
    // A 30-minute delay of 17:00 would run into 18:00's booking, so it is refused and nothing
    // changes.
    doDelay(third, 30);
    EXPECT_EQ(prompter.prompts(), QStringList({"conflicting! cannot delay"}));
    EXPECT_EQ(row(3, "17:00", "b_delaytime"), "0");
}

// The slots the races run on: every hour left of the day and the business days after it.
std::vector<std::pair<QString, QString>> raceSlots()
{
    // Twelve hours on each of three dates give 36 slots; 24:00 to 02:00 stay under their business
    // date.
    std::vector<std::pair<QString, QString>> result;
    for (const QString& date : QStringList{"2026-12-08", "2026-12-09", "2026-12-10"})
        for (const QString& time : QStringList{"15:00", "16:00", "17:00", "18:00", "19:00", "20:00", "21:00", "22:00",
                                               "23:00", "24:00", "01:00", "02:00"})
            result.emplace_back(date, time);
    return result;
}

// Two stations act at the same moment, each on a thread and connection of its own; a failure that
// reaches either is counted.
class SharedCourtRaces : public Booking {
protected:
    // Starts one thread per action and releases them all together through a barrier sized to their
    // count. A VbError is caught on its own thread and added to failures under the mutex, because
    // gtest's fatal asserts cannot stop another thread.
    template <class... Stations>
    void atOnce(Stations... stations)
    {
        std::barrier start(sizeof...(Stations));
        auto run = [&](auto& action) {
            start.arrive_and_wait();
            try {
                action();
            } catch (const VbError& e) {
                QMutexLocker lock(&mutex);
                failures << e.description();
            }
        };
        std::vector<std::thread> threads;
        (threads.emplace_back([&] { run(stations); }), ...);
        for (std::thread& thread : threads)
            thread.join();
    }
    // Uses a fresh grid with no refresh, so the name passed stands for what a station's screen
    // showed.
    static bool cancelAs(int court, const QString& date, const QString& time, const QString& shownName)
    {
        TestGrid grid(date, court);
        return doCancel(grid, date, time, shownName, QString::number(court), "moved");
    }
    // Refreshes first so the row index and booking match the database, then sets the slot's length
    // with ExtraTime.
    static void stretch(int court, const QString& date, const QString& time, int length)
    {
        TestGrid grid(date, court);
        grid.RefreshView();
        AddExtraTime(grid, grid.RowOf(time), length, LengthMethod::ExtraTime, false);
    }
    static long long slotRows(const QString& date, const QString& time)
    {
        return count("tbl_booking WHERE b_datetime='" + date + " " + time + ":00'");
    }

    QMutex mutex;
    QStringList failures;
};

// For each of the 36 slots, one station books court 0 while another books court 1, and exactly one
// wins. A master win leaves three rows, and a court 1 win leaves two: its own and a Partially
// Shared master. Each loser writes no remark and gets one prompt.
TEST_F(SharedCourtRaces, AMasterAndItsDependentBookedAtOnceAreNeverBothBooked)
{
    CountingPrompter counting;
    IsUserAllowed(false);
    for (const auto& [date, time] : raceSlots()) {
        std::atomic<bool> masterBooked = false, dependentBooked = false;
        atOnce([&] { masterBooked = book(0, time, "Hall", 0, 60, date); },
               [&] { dependentBooked = book(1, time, "Half", 0, 60, date); });
        ASSERT_NE(masterBooked, dependentBooked) << date.toStdString() << " " << time.toStdString();
        if (masterBooked) {
            EXPECT_EQ(row(1, time, "b_bookername", date), "Shared Booking");
            EXPECT_EQ(row(2, time, "b_bookername", date), "Shared Booking");
            EXPECT_EQ(slotRows(date, time), 3);
        } else {
            EXPECT_EQ(row(0, time, "b_bookername, b_shared", date), "Partially Shared|1");
            EXPECT_EQ(slotRows(date, time), 2);
        }
        EXPECT_EQ(count("tbl_remark WHERE m_datetime='" + date + " " + time + ":00'"), masterBooked ? 3 : 2)
            << "the loser wrote no audit row";
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    EXPECT_EQ(counting.prompts, QStringList(QList<QString>(raceSlots().size(), "The field already being booked")));
}

// Two dependents cancelled at once must both go and take their master with them, leaving no row in
// the slot.
TEST_F(SharedCourtRaces, TwoDependentsCancelledAtOnceLeaveNoMasterRow)
{
    CountingPrompter counting;
    IsUserAllowed(false);
    for (const auto& [date, time] : raceSlots()) {
        ASSERT_TRUE(book(1, time, "Anna", 0, 60, date));
        ASSERT_TRUE(book(2, time, "Ben", 15, 60, date));
        ASSERT_EQ(row(0, time, "b_shared", date), "2");
        std::atomic<int> cancelled = 0;
        atOnce([&] { cancelled += cancelAs(1, date, time, "Anna"); },
               [&] { cancelled += cancelAs(2, date, time, "Ben"); });
        EXPECT_EQ(cancelled, 2);
        EXPECT_EQ(slotRows(date, time), 0) << date.toStdString() << " " << time.toStdString();
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    EXPECT_TRUE(counting.prompts.isEmpty()) << counting.prompts.join("\n").toStdString();
}

// Whatever order the three cancels and the booking run in, the slot ends with Hall on court 0 and
// Shared Booking rows on 1 and 2.
TEST_F(SharedCourtRaces, AStaleGridsCancelDeletesNothingItDoesNotOwn)
{
    CountingPrompter counting;
    IsUserAllowed(false);
    // Station A still shows Anna on court 1; station B clears her and books the whole hall.
    for (const auto& [date, time] : raceSlots()) {
        ASSERT_TRUE(book(1, time, "Anna", 0, 60, date));
        atOnce([&] { cancelAs(1, date, time, "Anna"); },
               [&] {
                   cancelAs(1, date, time, "Anna");
                   book(0, time, "Hall", 0, 60, date);
               });
        EXPECT_EQ(row(0, time, "b_bookername", date), "Hall") << date.toStdString() << " " << time.toStdString();
        EXPECT_EQ(row(1, time, "b_bookername", date), "Shared Booking");
        EXPECT_EQ(row(2, time, "b_bookername", date), "Shared Booking");
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();

    // What the slot holds now decides, not the name the grid showed.
    counting.prompts.clear();
    // Court 1 now holds a Shared Booking row, so a cancel naming Anna is refused with "Please
    // delete main slots".
    EXPECT_FALSE(cancelAs(1, Day, "15:00", "Anna"));
    ASSERT_TRUE(book(3, "15:00", "Carl"));
    ASSERT_TRUE(book(3, "16:00", "Dora"));
    TestGrid grid(Day, 3);
    // Each slot is checked against the name given for it. 15:00 holds Carl, not Anna, and is
    // refused; 16:00 holds Dora and is cancelled.
    EXPECT_EQ(CancelSlots(grid, Day, {"15:00", "16:00"}, {"Anna", "Dora"}, "3", "moved"),
              std::vector<bool>({false, true}));
    EXPECT_EQ(row(3, "15:00", "b_bookername"), "Carl");
    EXPECT_EQ(row(3, "16:00", "b_bookername"), "none");
    EXPECT_EQ(counting.prompts,
              QStringList({"Please delete main slots",
                           "The slot was changed at another station since it was shown: it now holds Carl. "
                           "Please look at it again."}));
}

TEST_F(SharedCourtRaces, ExtraTimeOnDependentsKeepsTheMasterCoveringThem)
{
    CountingPrompter counting;
    IsUserAllowed(false);
    // The master keeps its span when an earlier dependent goes; stretching the later one past it
    // must stretch the master too, from the start it has.
    ASSERT_TRUE(book(1, "15:00", "Anna", 0, 60));
    ASSERT_TRUE(book(2, "15:00", "Ben", 15, 60));
    ASSERT_TRUE(cancelAs(1, Day, "15:00", "Anna"));
    stretch(2, Day, "15:00", 75);
    // The expression column yields 1 when the master ends at or after 15 + 75 = 90 and still
    // starts no later than court 2's 15.
    EXPECT_EQ(row(0, "15:00", "b_delaytime + b_playlength >= 90 AND b_delaytime <= 15, b_shared"), "1|1");

    // Every other hour, so that one round's stretched slots leave the next round's hour free.
    const auto hours = raceSlots();
    // Starts at index 2, since 15:00 on Day was used above, and steps by two.
    for (size_t i = 2; i < hours.size(); i += 2) {
        const auto& [date, time] = hours[i];
        ASSERT_TRUE(book(1, time, "Anna", 0, 60, date));
        ASSERT_TRUE(book(2, time, "Ben", 15, 60, date));
        // Court 1 at 0 for 90 and court 2 at 15 for 75 both end at 90, so the master must read
        // 0|90.
        atOnce([&] { stretch(1, date, time, 90); }, [&] { stretch(2, date, time, 75); });
        EXPECT_EQ(row(0, time, "b_delaytime, b_playlength", date), "0|90") << date.toStdString() << " "
                                                                            << time.toStdString();
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    EXPECT_TRUE(counting.prompts.isEmpty()) << counting.prompts.join("\n").toStdString();
}

// Consecutive hours of the races' days, each pair apart from the others: (15:00, 16:00), (17:00, 18:00)...
std::vector<std::tuple<QString, QString, QString>> hourPairs()
{
    // Twelve hours per date is even, so the 18 pairs never cross a date.
    const auto hours = raceSlots();
    std::vector<std::tuple<QString, QString, QString>> pairs;
    for (size_t i = 0; i + 1 < hours.size(); i += 2)
        pairs.emplace_back(hours[i].first, hours[i].second, hours[i + 1].second);
    return pairs;
}

// The master counts both dependents and spans from court 1's start at 0 to court 2's end at 15 +
// 60 = 75.
TEST_F(SharedCourtRaces, TwoDependentsBookedAtOnceAreBothCountedIntoTheirMaster)
{
    CountingPrompter counting;
    IsUserAllowed(false);
    for (const auto& [date, time] : raceSlots()) {
        std::atomic<int> booked = 0;
        atOnce([&] { booked += book(1, time, "Anna", 0, 60, date); },
               [&] { booked += book(2, time, "Ben", 15, 60, date); });
        EXPECT_EQ(booked, 2) << date.toStdString() << " " << time.toStdString();
        EXPECT_EQ(row(0, time, "b_bookername, b_shared, b_delaytime, b_playlength", date),
                  "Partially Shared|2|0|75");
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    EXPECT_TRUE(counting.prompts.isEmpty()) << counting.prompts.join("\n").toStdString();
}

// Extra time on one hour and a booking of the next at two stations: exactly one of them goes through,
// on a plain court and where the master's extra time would run into a dependent's next hour.
TEST_F(SharedCourtRaces, ExtraTimeAndABookingOfTheNextHourNeverOverlap)
{
    CountingPrompter counting;
    IsUserAllowed(false);
    for (const int court : {3, 0}) {
        // On court 0 the next hour is booked on dependent court 1, into which the master's stretch
        // to 90 would run.
        const int nextCourt = court == 0 ? 1 : court;
        for (const auto& [date, time, next] : hourPairs()) {
            ASSERT_TRUE(book(court, time, "Anna", 0, 60, date));
            std::atomic<bool> nextBooked = false;
            atOnce([&] { stretch(court, date, time, 90); },
                   [&] { nextBooked = book(nextCourt, next, "Ben", 0, 60, date); });
            const bool stretched = row(court, time, "b_playlength", date) == "90";
            EXPECT_NE(stretched, nextBooked) << court << " " << date.toStdString() << " " << time.toStdString();
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    // Two courts times 18 pairs give 36 losers, one prompt each.
    EXPECT_EQ(counting.prompts.size(), 2 * hourPairs().size()) << "each loser is told";
}

TEST_F(SharedCourtRaces, ExtraTimeAndADelayOfTheNextHourNeverOverlap)
{
    CountingPrompter counting;
    IsUserAllowed(false);
    for (const auto& [date, time, next] : hourPairs()) {
        ASSERT_TRUE(book(3, time, "Anna", 0, 60, date));
        // Ben plays from half past to the hour's end, so Anna's 90 minutes end just where he
        // starts.
        ASSERT_TRUE(book(3, next, "Ben", 30, 30, date));
        // Either fits by itself: Anna until half past, or Ben from a quarter past.
        atOnce([&] { stretch(3, date, time, 90); },
               [&] {
                   TestGrid grid(date, 3);
                   grid.RefreshView();
                   DelayGameTime(grid, grid.RowOf(next), 15, false);
               });
        const bool stretched = row(3, time, "b_playlength", date) == "90";
        const bool delayed = row(3, next, "b_delaytime", date) == "15";
        EXPECT_NE(stretched, delayed) << date.toStdString() << " " << time.toStdString();
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    // One loser per pair, one prompt each.
    EXPECT_EQ(counting.prompts.size(), hourPairs().size());
}

TEST_F(SharedCourtRaces, ASlotCommandActsOnlyOnTheBookingTheGridShowed)
{
    IsUserAllowed(false);
    ASSERT_TRUE(book(3, "15:00", "Anna"));
    ASSERT_TRUE(book(3, "18:00", "Cleo"));
    // This grid keeps showing Anna at 15:00 and Cleo at 18:00 while another station changes both.
    TestGrid stale(Day, 3);
    stale.RefreshView();
    // Another station clears Anna and books Ben, and clears Cleo.
    ASSERT_TRUE(cancelAs(3, Day, "15:00", "Anna"));
    ASSERT_TRUE(book(3, "15:00", "Ben", 0, 60));
    ASSERT_TRUE(cancelAs(3, Day, "18:00", "Cleo"));

    stale.Select({"15:00", "18:00"});
    // Both selected rows are refused: 18:00 is now free and 15:00 holds Ben.
    doDelay(stale, 30);
    stale.RefreshView();
    // Puts the old name back on the refreshed row so the grid is stale again for AddExtraTime.
    stale.rows[static_cast<size_t>(stale.RowOf("15:00"))].bookerName = "Anna";
    AddExtraTime(stale, stale.RowOf("15:00"), 75, LengthMethod::ExtraTime, false);
    EXPECT_EQ(row(3, "15:00", "b_bookername, b_delaytime, b_playlength"), "Ben|0|60");
    const QString changed =
        "The slot was changed at another station since it was shown: it now holds Ben. Please look at it again.";
    EXPECT_EQ(prompter.prompts(),
              QStringList({"The slot was changed at another station since it was shown: it is now free. "
                           "Please look at it again.",
                           changed, changed}));
    // None of the refused commands wrote a remark.
    EXPECT_EQ(count("tbl_remark WHERE m_job NOT IN ('book', 'cancel')"), 0);
}

// A court's turn covers its own date and the courts that share its space, and nothing more.
TEST_F(SharedCourtRaces, AChangeThatCannotGetItsCourtInTimeSaysAnotherStationIsChangingIt)
{
    CountingPrompter counting;
    IsUserAllowed(false);
    // Another station holds the pitch half 1 on the day longer than a change waits (twice): one whose
    // server waits longer than the stations' own for an idle transaction.
    auto holder = Db::Open({5, 10, 10, 60});
    holder->BeginTrans();
    // Holds court 1 on Day only, from a separate open transaction.
    LockCourts(*holder, 1, {Day});
    QElapsedTimer waited;
    waited.start();
    // Court 0 shares with court 1 but on another date, and court 3 is not shared, so neither
    // waits.
    EXPECT_TRUE(book(0, "15:00", "Hall", 0, 60, "2026-12-15"));
    EXPECT_TRUE(book(3, "15:00", "Anna"));
    EXPECT_LT(waited.elapsed(), LockWaitSeconds * 1000) << "other dates and courts do not wait";
    // Court 0 on Day must wait for court 1's turn; it gives up with SlotBusyMessage and writes
    // nothing.
    EXPECT_FALSE(book(0, "15:00", "Hall"));
    holder->RollbackTrans();
    EXPECT_EQ(counting.prompts, QStringList({SlotBusyMessage}));
    EXPECT_EQ(row(0, "15:00", "b_bookername"), "none");
}

// A station of the version before the turns by date takes a court's turn on its dateless row: a change
// here waits for it and it for a change here, whether or not the court had that row before.
TEST_F(SharedCourtRaces, AStationOfThePreviousVersionAndThisOneTakeTurnsOnACourt)
{
    CountingPrompter counting;
    IsUserAllowed(false);
    ASSERT_TRUE(book(3, "15:00", "Anna"));
    // Takes a court's turn on its row with no date.
    const QString olderTurn = "INSERT INTO tbl_courtlock SET cl_field=%1 ON DUPLICATE KEY UPDATE cl_changes=1";
    auto older = Db::Open({5, 10, 10, 60});
    older->BeginTrans();
    older->Execute(olderTurn.arg(3));
    auto booking = std::async(std::launch::async, [] { return book(3, "16:00", "Ben"); });
    // After 700 ms the booking is still waiting on the dateless row.
    EXPECT_EQ(booking.wait_for(std::chrono::milliseconds(700)), std::future_status::timeout) << "waits for it";
    // Stretches 15:00 to 120 minutes, into 16:00. Once committed, the waiting booking sees it and
    // refuses.
    older->Execute("UPDATE tbl_booking SET b_playlength=120" + SlotWhere(Day, "15:00", 3));
    older->CommitTrans();
    EXPECT_FALSE(booking.get());
    EXPECT_EQ(row(3, "16:00", "b_bookername"), "none") << "the court is not sold twice";
    EXPECT_EQ(counting.prompts.size(), 1);

    // Court 3 keeps its dateless row from above and court 4 has none, so both cases are tried.
    Db::Execute("DELETE FROM tbl_courtlock WHERE cl_field=4");
    for (const int court : {3, 4}) {
        auto current = Db::Open({5, 10, 10, 60});
        current->BeginTrans();
        LockCourts(*current, court, {"2026-12-20"});
        // A turn taken here for a date must hold off the dateless insert. The one-second lock wait
        // makes it throw rather than hang.
        EXPECT_THROW(older->Execute("SET STATEMENT innodb_lock_wait_timeout=1 FOR " + olderTurn.arg(court)), VbError)
            << court << " is held off, with a dateless row or without";
        current->RollbackTrans();
        // Once the turn is released, the dateless insert goes through.
        EXPECT_NO_THROW(older->Execute(olderTurn.arg(court)));
    }

    // The hall's and a half's dateless rows missing: an older station takes the hall's turn (and makes
    // them) while two stations here book the halves; its change is refused every other time, which
    // takes the rows it made away again. Nobody deadlocks.
    const auto deadlocks = [] {
        // The server's running deadlock count; the difference across the loop must stay 0.
        return scalar("SELECT variable_value FROM information_schema.global_status "
                      "WHERE variable_name='INNODB_DEADLOCKS'").toLongLong();
    };
    const long long before = deadlocks();
    bool refused = false;
    for (const auto& [date, time] : raceSlots()) {
        // Alternates commit and rollback from one slot to the next.
        refused = !refused;
        // Removes the dateless rows of courts 0 and 2 each round, so that the inserts below make
        // them afresh.
        Db::Execute("DELETE FROM tbl_courtlock WHERE cl_field IN (0, 2) AND cl_date=''");
        atOnce(
            [&] {
                auto station = Db::Open({5, 10, 10, 60});
                station->BeginTrans();
                station->Execute("INSERT INTO tbl_courtlock (cl_field) VALUES (0),(1),(2) "
                                 "ON DUPLICATE KEY UPDATE cl_changes=cl_changes+1");
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (refused)
                    station->RollbackTrans();
                else
                    station->CommitTrans();
            },
            [&] { book(1, time, "Anna", 0, 60, date); }, [&] { book(2, time, "Ben", 0, 60, date); });
        // Both halves are booked every round, so the master counts 2.
        EXPECT_EQ(row(0, time, "b_shared", date), "2") << date.toStdString() << " " << time.toStdString();
    }
    EXPECT_EQ(deadlocks() - before, 0);
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    // The only prompt is the refused booking from the first part.
    EXPECT_EQ(counting.prompts.size(), 1) << counting.prompts.join("\n").toStdString();
}

// The big pitch and its half booked at once on dates a week apart: each takes its own days' turns.
TEST_F(SharedCourtRaces, TheSharedCourtsAreBookedSideBySideOnDifferentDates)
{
    IsUserAllowed(false);
    std::atomic<int> booked = 0;
    for (const auto& [date, time] : raceSlots()) {
        // Same time a week after the slot's date, so the two bookings share courts but not dates.
        const QString weekLater = QDate::fromString(date, Qt::ISODate).addDays(7).toString(Qt::ISODate);
        atOnce([&] { booked += book(0, time, "Hall", 0, 60, date); },
               [&] { booked += book(1, time, "Half", 0, 60, weekLater); });
    }
    // Every booking of both courts went through, with no wait between dates.
    EXPECT_EQ(booked, 2 * static_cast<int>(raceSlots().size())) << failures.join("\n").toStdString();
}

TEST_F(Booking, ABlockBookingNamesEveryWeekItLeavesOutWithItsReason)
{
    IsUserAllowed(false);
    // The copied 20:00 booking is the source of the block booking.
    ASSERT_TRUE(book(3, "20:00", "Copied"));
    ASSERT_TRUE(book(3, "18:00", "Late", 0, 70));
    ASSERT_TRUE(book(3, "18:00", "Long", 0, 80, "2026-12-15"));
    ASSERT_TRUE(book(3, "19:00", "Taken", 0, 60, "2026-12-22"));
    SlotDate = Day;
    SlotTime = "20:00";
    SlotCourt = 3;
    Db::Execute("INSERT INTO tbl_booking_clipboard1 SET b_datetime='2026-12-08 20:00:00', b_field=3, "
                "b_bookername='Copied'");
    TestGrid grid(Day, 3);
    grid.Select({"13:00", "19:00"});
    // Four weekly dates at 13:00 and 19:00. 13:00 on Day is past, and 19:00 is blocked on the 8th
    // by a 70-minute 18:00, on the 15th by an 80-minute one, and on the 22nd by a booking of its
    // own. That leaves 3 + 1 new rows.
    Block_Booking(grid, QStringList{"2026-12-08", "2026-12-15", "2026-12-22", "2026-12-29"});
    EXPECT_EQ(count("tbl_booking WHERE b_bookername='Copied'"), 1 + 3 + 1) << "13:00 of three weeks, 19:00 of one";
    // Every hour left out is listed with its date, time and reason on one CRLF-separated line.
    EXPECT_EQ(prompter.prompts(), QStringList({"These hours of the block booking were not booked:\r\n"
                                               "2026-12-08 13:00: You cannot book previous entry\r\n"
                                               "2026-12-08 19:00: The slot before it runs into it.\r\n"
                                               "2026-12-15 19:00: The slot before it runs into it.\r\n"
                                               "2026-12-22 19:00: The field already being booked"}));
}

TEST_F(Booking, AFailureInTheMiddleOfASharedCourtChangeWritesNothing)
{
    IsUserAllowed(false);
    ASSERT_TRUE(book(1, "16:00"));
    // The triggers fail a remark for court 2, any update of a court 0 booking, and any booking
    // inserted at 21:00 on Day.
    PrivateDatabase::RunClient(
        "USE posdb;\nDELIMITER //\n"
        "CREATE TRIGGER lost_disk BEFORE INSERT ON tbl_remark FOR EACH ROW "
        "IF NEW.m_field=2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='disk full'; END IF//\n"
        "CREATE TRIGGER lost_master BEFORE UPDATE ON tbl_booking FOR EACH ROW "
        "IF NEW.b_field=0 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='disk full'; END IF//\n"
        "CREATE TRIGGER lost_late BEFORE INSERT ON tbl_booking FOR EACH ROW "
        "IF NEW.b_datetime='2026-12-08 21:00:00' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='disk full'; "
        "END IF//\n");
    Db::Execute("INSERT INTO tbl_waitlist SET w_id=7, w_datetime='2026-12-08 15:00', w_bookername='Wait'");
    WaitListCutId = "7";
    PasteFromWaitList = true;
    const long long remarksBefore = count("tbl_remark");

    TestGrid grid(Day, 0);
    // Booking master court 0 fails at court 2's remark. Nothing at 15:00 remains, the waiting-list
    // entry stays, and the paste flag is kept.
    EXPECT_THROW(doBooking(grid, Day, "15:00", "1", "", "Wait", "0", "", true, 0, 60, 0), VbError);
    EXPECT_EQ(count("tbl_booking WHERE b_datetime LIKE '2026-12-08 15%'"), 0);
    EXPECT_EQ(count("tbl_waitlist"), 1);
    EXPECT_TRUE(PasteFromWaitList);

    TestGrid dependent(Day, 1);
    dependent.RefreshView();
    // Delaying dependent court 1 fails at the master's update, so its own delay stays 0.
    EXPECT_THROW(DelayGameTime(dependent, dependent.RowOf("16:00"), 30, false), VbError);
    EXPECT_EQ(row(1, "16:00", "b_delaytime"), "0");

    TestGrid third(Day, 3);
    // The third hour fails, so the two booked before it must be gone as well.
    EXPECT_THROW(
        BookSlots(third, Day, {"19:00", "20:00", "21:00"}, {"1", "", "Block", "", 0}, "3", false, 0, 60), VbError);
    EXPECT_EQ(count("tbl_booking WHERE b_field=3"), 0) << "the hours before the failing one are undone as well";
    EXPECT_EQ(count("tbl_remark"), remarksBefore);
}

TEST_F(Booking, EveryOperationRefusesACourtThatIsNotThere)
{
    IsUserAllowed(false);
    // Courts 0 to 5 are valid for this test.
    LastCourtIndex = 5;
    ASSERT_TRUE(book(5, "15:00"));
    prompter.clear();
    SlotDate = "2026-12-01";
    Db::Execute("INSERT INTO tbl_booking_clipboard1 SET b_datetime='2026-12-01 10:00:00', b_field=0, b_bookername='B'");
    SlotTime = "10:00";
    SlotCourt = 0;
    // Empty, out of range, negative, fractional and non-numeric court texts are tried.
    for (const QString& court : QStringList{"", "6", "99", "-1", "1.5", "x"}) {
        TestGrid grid(Day, 5);
        grid.RefreshView();
        grid.court = court;
        grid.Select({"15:00"});
        EXPECT_FALSE(doBooking(grid, Day, "16:00", "", "", "Anna", court, "", false, 0, 60, 0));
        EXPECT_FALSE(doCancel(grid, Day, "15:00", "Anna", court, "rain"));
        Block_Booking(grid, Day);
        doDelay(grid, 15);
        doAddExtraTime(grid, 15);
        DelayGameTime(grid, grid.RowOf("15:00"), 30, false);
        AddExtraTime(grid, grid.RowOf("15:00"), 30, LengthMethod::Shorten, false);
        const QString refusal = court.isEmpty() ? "Please choose a court first."
                                                : "There is no court " + court + ": the courts are numbered 0 to 5.";
        // All seven operations give the same refusal; an empty court asks for a court to be
        // chosen.
        EXPECT_EQ(prompter.prompts(), QStringList(QList<QString>(7, refusal)));
        prompter.clear();
    }
    EXPECT_EQ(count("tbl_booking"), 1);
    // The valid booking on court 5 keeps its delay and length.
    EXPECT_EQ(row(5, "15:00", "b_delaytime, b_playlength"), "0|60");
    EXPECT_EQ(count("tbl_remark"), 1);
    // Restores the court limit for the tests that follow.
    LastCourtIndex = MaxCourts - 1;
}

} // namespace
