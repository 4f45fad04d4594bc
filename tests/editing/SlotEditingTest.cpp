/*
 * Exercises the slot-editing commands of the court booking grid against the database, through the
 * EditingTest fixture's helpers for booking rows, drawing grids, reading rows and counting
 * matches. Each test sets up bookings and draws a grid. It then runs timing commands, clipboard
 * copy, cut and paste, block bookings or player-count changes, and checks the booking rows, the
 * audit rows listed by changes() and the prompts collected by the prompter. Grids are often drawn
 * before the database is changed behind them, so the commands must decide on the database as it is
 * when they run. Other tests lose commits through DatabaseProxy, or race two threads or two
 * processes released together, and check that nothing is booked or changed twice.
 */
#include "EditingTest.h"
#include "PlayerCountChange.h"
#include "SlotClipboard.h"
#include "TimingCommands.h"

#include "PlayerCount.h"
#include "RateClass.h"
#include "SlotChanges.h"

#include "CountingPrompter.h"
#include "DatabaseProxy.h"
#include "ModalDialog.h"
#include "SlotOffers.h"

#include <QProcess>

#include <barrier>
#include <thread>

namespace {

// Fixture adding one helper, changes(), whose list is compared whole against expected lists, so
// any extra or missing audit row fails a test.
class SlotEditing : public EditingTest {
protected:
    // "court job:remark by staff", in the order written, of the remark rows after the bookings.
    static QStringList changes()
    {
        QStringList list;
        // Rows with m_job 'book' are left out so the bookings a test sets up never show. Each
        // entry is field, job, remark and staff joined, as "3 extra time: for 60 minutes  by
        // counter", where the doubled space before "by" comes from the stored remark itself.
        for (Recordset rs = Db::Query("SELECT m_field, m_job, m_remark, m_staff FROM tbl_remark WHERE m_job<>'book' "
                                      "ORDER BY m_id");
             !rs.EOF_(); rs.MoveNext())
            list << rs.Fields(0).Value() + " " + rs.Fields(1).Value() + ":" + rs.Fields(2).Value() + " by " +
                        rs.Fields(3).Value();
        return list;
    }
};

TEST_F(SlotEditing, TimingCommandsOnASingleCourtAndOnACourtWithDependents)
{
    // The fourth and fifth arguments become b_delaytime and b_playlength, 15 and 75 here, as the
    // row checks read back; ClearExtraTime then brings the length back to 60 and keeps the delay,
    // giving 15|60.
    book(3, "15:00", "Anna", 15, 75);
    // Audit rows left by the setup are dropped, so changes() lists only what the commands below
    // write.
    Db::Execute("DELETE FROM tbl_remark");
    TestGrid single = gridAt(3, "15:00");
    TimingCommands::ClearExtraTime(single);
    EXPECT_EQ(row(3, "15:00", "b_delaytime, b_playlength"), "15|60");
    // Length 30 and then the delay cleared to 0, each with its own audit row; setting 60
    // afterwards is still logged as "shorten slot" although it lengthens the slot.
    TimingCommands::SetDuration(single, 30);
    TimingCommands::StartAtBeginning(single);
    EXPECT_EQ(row(3, "15:00", "b_delaytime, b_playlength"), "0|30");
    TimingCommands::SetDuration(single, 60);
    EXPECT_EQ(row(3, "15:00", "b_delaytime, b_playlength"), "0|60");
    EXPECT_EQ(changes(), QStringList({"3 extra time: for 60 minutes  by counter",
                                      "3 shorten slot: for 30 minutes  by counter",
                                      "3 delay slot: for 0 minutes  by counter",
                                      "3 shorten slot: for 60 minutes  by counter"}));

    // Court 0 carries courts 1 and 2 with it: each command on it writes the same timing to all
    // three rows and one audit row per court, court 0 first.
    book(0, "17:00", "Club", 30, 60);
    Db::Execute("DELETE FROM tbl_remark");
    TestGrid master = gridAt(0, "17:00");
    TimingCommands::SetDuration(master, 45);
    TimingCommands::StartAtBeginning(master);
    // Pressing it again when the delay is already 0 writes nothing: the expected list holds
    // exactly three delay rows, not six.
    TimingCommands::StartAtBeginning(master);
    EXPECT_EQ(count("tbl_booking WHERE b_datetime='2026-12-08 17:00:00' AND b_delaytime=0 AND b_playlength=45"), 3);
    EXPECT_EQ(changes(), QStringList({"0 shorten slot: for 45 minutes  by counter",
                                      "1 shorten slot: for 45 minutes  by counter",
                                      "2 shorten slot: for 45 minutes  by counter",
                                      "0 delay slot: for 0 minutes  by counter",
                                      "1 delay slot: for 0 minutes  by counter",
                                      "2 delay slot: for 0 minutes  by counter"}));
    EXPECT_TRUE(prompter.prompts().isEmpty());

    Db::Execute("DELETE FROM tbl_remark");
    // Court 1 at 17:00 is one of court 0's dependents, so each command on it is refused with a
    // prompt pointing to the main slot and writes no audit row.
    TestGrid dependent = gridAt(1, "17:00");
    for (int minutes : {15, 60})
        TimingCommands::SetDuration(dependent, minutes);
    TimingCommands::ClearExtraTime(dependent);
    EXPECT_EQ(prompter.prompts(), QStringList({"Please set main slots", "Please set main slots",
                                               "Please clear the extra time of main slots"}));
    EXPECT_TRUE(changes().isEmpty());
}

TEST_F(SlotEditing, ALongerSlotIsTestedFromItsOwnStartAgainstTheNextSlotAsItIsNow)
{
    book(3, "15:00", "Anna", 15, 30);
    book(3, "16:00", "Ben");
    TestGrid grid = gridAt(3, "15:00");
    // The new length is measured from 15:15, Anna's delayed start: 60 minutes end at 16:15, past
    // Ben's 16:00 start, so it is refused and the length stays 30.
    TimingCommands::SetDuration(grid, 60);
    EXPECT_EQ(prompter.prompts(), QStringList({"conflicting! cannot delay"})) << "15 + 60 runs into 16:00";
    EXPECT_EQ(row(3, "15:00", "b_playlength"), "30");

    prompter.clear();
    // With Ben delayed by 15 he starts at 16:15, exactly where a 60-minute slot from 15:15 ends,
    // so the same command now passes.
    Db::Execute("UPDATE tbl_booking SET b_delaytime=15 WHERE b_field=3 AND b_datetime LIKE '% 16:00:00'");
    grid.RefreshView();
    TimingCommands::SetDuration(grid, 60);
    EXPECT_EQ(row(3, "15:00", "b_playlength"), "60") << "it ends as the next slot starts";

    // A stale grid: the hour after was booked at another station after the grid was drawn.
    prompter.clear();
    book(4, "18:00", "Cleo", 15, 30);
    TestGrid stale = gridAt(4, "18:00");
    // Dan is booked after the grid was drawn and starts at 19:10. Clearing Cleo's extra time makes
    // her slot from 18:15 last 60 minutes, ending 19:15, so it is refused although the grid never
    // showed Dan.
    book(4, "19:00", "Dan", 10);
    TimingCommands::ClearExtraTime(stale);
    EXPECT_EQ(prompter.prompts(), QStringList({"conflicting! cannot delay"}));
    EXPECT_EQ(row(4, "18:00", "b_playlength"), "30");

    // The last row of the day: extra time that runs past closing can be taken back.
    prompter.clear();
    // Eve's 75 minutes have no following row to collide with, so clearing takes them back to 60
    // without a prompt.
    book(5, "02:00", "Eve", 0, 75);
    TestGrid last = gridAt(5, "02:00");
    TimingCommands::ClearExtraTime(last);
    EXPECT_EQ(row(5, "02:00", "b_playlength"), "60");
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

// The link breaks while slot changes are committed: each is looked up by its audit row, told as it is,
// and never done twice.
TEST_F(SlotEditing, AChangeWhoseCommitWasLostIsFoundOutAndNeverDoneTwice)
{
    book(3, "15:00", "Anna");
    TestGrid grid = gridAt(3, "15:00");
    DatabaseProxy proxy;
    // Pointing ConnectionString at the proxy routes the program's database traffic through it, so
    // the proxy can drop a commit or only its reply.
    ConnectionString = proxy.ConnectionString();
    // Written, but the server can then be neither asked nor read: the grid still shows 60 minutes.
    proxy.LoseNext(DatabaseProxy::Loss::CommitReply, true);
    Guarded("adding extra time", [&] { doAddExtraTime(grid, 15); });
    proxy.SetRefusing(false);
    // The retry finds the slot at 75 minutes, not the 60 its grid shows, and adds nothing: the
    // second prompt, and a single extra-time audit row.
    Guarded("adding extra time", [&] { doAddExtraTime(grid, 15); });
    // Without refusing, the booking can reread its row after the lost reply, reports it written
    // and returns true.
    proxy.LoseNext(DatabaseProxy::Loss::CommitReply);
    EXPECT_TRUE(doBooking(grid, Day, "17:00", "", "", "Ben", "3", "", false, 0, 60, 0));
    // Losing the commit itself means the cancel never happened: false, no cancel audit row, and
    // Ben still holds 17:00.
    proxy.LoseNext(DatabaseProxy::Loss::Commit);
    EXPECT_FALSE(doCancel(grid, Day, "17:00", "Ben", "3", "rain"));
    EXPECT_EQ(changes(), QStringList{"3 extra time: for 75 minutes  by counter"}) << "and no cancel";
    EXPECT_EQ(row(3, "17:00", "b_bookername") + row(3, "15:00", "b_playlength"), "Ben75");
    const QString lost = "The connection to the database was lost while the change was being written. It ";
    EXPECT_EQ(prompter.prompts(),
              QStringList({lost + "may or may not have been written: the database does not answer. Look at the slot "
                                  "again once it does, before you repeat the change.",
                           "The slot was changed since it was shown: it now plays 75 minutes. Nothing was added: "
                           "please look at it again.",
                           "The database did not confirm the change, but it was written.",
                           lost + "was not written: nothing was changed. Please try again."}));

    // A paste of a cut entry and a block booking that cannot be told: the next attempt says what it
    // finds, not that another station did it, and books nothing twice.
    prompter.clear();
    Db::Execute("INSERT INTO tbl_waitlist SET w_id=9, w_bookername='Wait', w_bookertel='9'");
    // Entry 9 is cut at this station; the first paste writes the booking but loses its reply.
    SlotClipboard::Cut("9");
    grid.Select({"20:00"});
    proxy.LoseNext(DatabaseProxy::Loss::CommitReply, true);
    Guarded("pasting the slot", [&] { SlotClipboard::Paste(grid); });
    proxy.SetRefusing(false);
    // The second paste finds entry 9 gone from the waiting list and books nothing more, so 20:00
    // holds Wait once.
    SlotClipboard::Paste(grid);
    grid.RefreshView();
    grid.Select({"17:00"});
    SlotClipboard::Copy(grid);
    grid.Select({"21:00", "22:00"});
    proxy.LoseNext(DatabaseProxy::Loss::CommitReply, true);
    Guarded("block booking", [&] { SlotClipboard::BlockBook(grid, 1); });
    proxy.SetRefusing(false);
    // BlockBook(grid, 1) covers this week and the next for both selected hours, four hours in all.
    // The retry finds all four booked for Ben and lists each as taken by the lost booking, not by
    // another station; Ben's count of 5 is 17:00 plus these four.
    SlotClipboard::BlockBook(grid, 1);
    EXPECT_EQ(row(3, "20:00", "b_bookername"), "Wait");
    EXPECT_EQ(count("tbl_booking WHERE b_bookername='Ben'"), 5);
    const QString unknown = lost + "may or may not have been written: the database does not answer. Look at the slot "
                                  "again once it does, before you repeat the change.";
    const QString ours = ": Already booked for Ben by the booking whose reply was lost.";
    EXPECT_EQ(prompter.prompts(),
              QStringList({unknown,
                           "The waiting-list entry cut at this station is no longer on the waiting list: the booking "
                           "of it whose reply was lost may have been written, or another station booked or cleared "
                           "it. Nothing more was booked: please look at the grid, then cut or copy the booker again.",
                           unknown,
                           "These hours of the block booking were not booked:\r\n2026-12-08 21:00" + ours +
                               "\r\n2026-12-08 22:00" + ours + "\r\n2026-12-15 21:00" + ours +
                               "\r\n2026-12-15 22:00" + ours}));

    // A booking that was not written, which could not be told then: once a press has booked its hour,
    // a refusal of the hour no longer blames it.
    prompter.clear();
    // Here the commit itself is lost while refusing, so the first press cannot tell whether it
    // wrote. The second press books 23:00 and returns true; the third is refused with the plain
    // message, since its own earlier press now holds the hour.
    proxy.LoseNext(DatabaseProxy::Loss::Commit, true);
    Guarded("booking the slot", [&] { doBooking(grid, Day, "23:00", "", "", "Cleo", "3", "", false, 0, 60, 0); });
    proxy.SetRefusing(false);
    EXPECT_TRUE(doBooking(grid, Day, "23:00", "", "", "Cleo", "3", "", false, 0, 60, 0));
    EXPECT_FALSE(doBooking(grid, Day, "23:00", "", "", "Cleo", "3", "", false, 0, 60, 0));
    EXPECT_EQ(prompter.prompts(), QStringList({unknown, "The field already being booked"}));
    // A change to a value pressed again finds it written: one audit row, and nothing said; a new value is new.
    prompter.clear();
    Db::Execute("DELETE FROM tbl_remark");
    grid.Select({"15:00"});
    // Each press runs twice: first losing its reply while refusing, then with the proxy answering.
    // The repeat finds its value already written and says nothing, so five presses give five
    // unknown-outcome prompts and one audit row each.
    for (const std::function<void()>& press : std::vector<std::function<void()>>{
             [&] { doDelay(grid, 15); }, [&] { TimingCommands::ClearExtraTime(grid); },
             [&] { SetSlotRateClass(grid, MemberClass); },
             [&] { PlayerCountChange::Write(Day, "15:00", 3, "Anna", 4, grid.ActionTime()); },
             [&] { doDelay(grid, 0); }}) {
        proxy.LoseNext(DatabaseProxy::Loss::CommitReply, true);
        Guarded("changing the slot", press);
        proxy.SetRefusing(false);
        Guarded("changing the slot", press);
    }
    // Traced through the presses: delay 15 then back to 0, the 75 minutes from the extra time
    // added earlier cleared to 60, the member rate, and four players.
    EXPECT_EQ(row(3, "15:00", "b_delaytime, b_playlength, b_specialrate, b_person"), "0|60|member|4");
    EXPECT_EQ(changes(), QStringList({"3 delay slot: for 15 minutes  by counter",
                                      "3 extra time: for 60 minutes  by counter",
                                      "3 change rate: set member rate for Anna 555-0101 by counter",
                                      "3 change: number of person playing from 0 to 4 by counter",
                                      "3 delay slot: for 0 minutes  by counter"}));
    EXPECT_EQ(prompter.prompts(), QStringList(5, unknown));
}

TEST_F(SlotEditing, ADelayOverSeveralRowsAsksAgainAfterARowRefusedBeforeTheQuestion)
{
    book(3, "15:00");
    book(3, "17:00");
    // Only the 17:00 row is marked paid, so only it is refused with "already paid".
    Db::Execute("UPDATE tbl_booking SET b_paid=10 WHERE b_datetime LIKE '% 17:00:00'");
    // What an earlier command's verification left behind.
    SkipVerification = 0;
    Succeeded_Login = true;
    Succeeded_User = "earlier";
    Succeeded_Status = "staff";
    TestGrid grid(Day, 3);
    grid.RefreshView();
    grid.Select({"15:00", "17:00"});
    int dialogs = 0;
    // Every modal dialog is counted and closed at once; closing it leaves 15:00 undelayed and
    // writes no audit row.
    WhenModalShown([&](QWidget* dialog) {
        ++dialogs;
        dialog->close();
    });
    // Both rows are selected: the paid 17:00 row is refused, and the dialog is shown once, for
    // 15:00.
    doDelay(grid, 15);
    EXPECT_EQ(dialogs, 1) << "15:00 is the first row that reaches the question";
    EXPECT_EQ(prompter.prompts(), QStringList({"The slot already paid"}));
    EXPECT_EQ(row(3, "15:00", "b_delaytime"), "0");
    EXPECT_TRUE(changes().isEmpty());
}

TEST_F(SlotEditing, SetPlayTimeChangesItsOwnCourtOnlyAndRefusesAFreeRow)
{
    book(0, "15:00");
    TestGrid grid = gridAt(0, "15:00");
    // Play time set on court 0 changes that court's row alone, so its two dependents keep 60. The
    // free 16:00 row is refused with a prompt.
    SetPlayTime(grid, grid.RowOf("15:00"), 75, false);
    SetPlayTime(grid, grid.RowOf("16:00"), 30, false);
    EXPECT_EQ(row(0, "15:00", "b_playlength"), "75");
    EXPECT_EQ(count("tbl_booking WHERE b_playlength=60"), 2);
    EXPECT_EQ(changes(), QStringList({"0 shorten slot: to 75 minutes by counter"}));
    EXPECT_EQ(prompter.prompts(), QStringList({"You cannot set empty!"}));
}

TEST_F(SlotEditing, ThePlayerCountTakesWholeNumbersInRangeAndLeavesTheCopiedSlotAlone)
{
    // Counts are rounded with halves going to the even number, 2.5 to 2 and 3.5 to 4, and leading
    // spaces are accepted.
    EXPECT_EQ(PlayerCount("4"), 4);
    EXPECT_EQ(PlayerCount(" 2.5"), 2);
    EXPECT_EQ(PlayerCount("3.5"), 4);
    EXPECT_EQ(PlayerCount("0"), 0);
    EXPECT_EQ(PlayerCount("32767"), 32767);
    // Empty, blank and negative text fail, as does anything above 32767, including 32767.5, which
    // rounds to 32768.
    for (const QString& bad : {"", "  ", "-1", "32768", "32767.5", "99999999999"})
        EXPECT_FALSE(PlayerCount(bad)) << bad.toStdString();

    book(3, "15:00", "Anna");
    book(3, "16:00", "Ben");
    TestGrid grid = gridAt(3, "15:00");
    // Copying 15:00 sets the clipboard's slot time; writing the player count of 16:00 afterwards
    // must leave SlotTime at 15:00 and the copy intact for the paste at 18:00.
    SlotClipboard::Copy(grid);
    PlayerCountChange::Write(Day, "16:00", 3, "Ben", 4, grid.ActionTime());
    EXPECT_EQ(row(3, "16:00", "b_person"), "4");
    EXPECT_EQ(changes(), QStringList({"3 change: number of person playing from 0 to 4 by counter"}));
    EXPECT_EQ(SlotTime, "15:00");

    grid.Select({"18:00"});
    SlotClipboard::Paste(grid);
    EXPECT_EQ(row(3, "18:00", "b_bookername"), "Anna") << "the copy is still what a paste books";

    // Another station gives the hour to someone else, then clears it.
    Db::Execute("UPDATE tbl_booking SET b_bookername='Carl' WHERE b_datetime LIKE '% 16:00:00'");
    // Write is given the booker it expects, Ben. With Carl now in the row it is refused, and once
    // the row is deleted it is refused as empty; neither adds an audit row.
    PlayerCountChange::Write(Day, "16:00", 3, "Ben", 5, grid.ActionTime());
    Db::Execute("DELETE FROM tbl_booking WHERE b_datetime LIKE '% 16:00:00'");
    PlayerCountChange::Write(Day, "16:00", 3, "Ben", 5, grid.ActionTime());
    EXPECT_EQ(prompter.prompts(), QStringList({"The slot was changed at another station since it was shown: it now "
                                               "holds Carl. Please look at it again.",
                                               "The field is empty"}));
    EXPECT_EQ(changes().size(), 1);
}

TEST_F(SlotEditing, ACopyWithQuotesAndBackslashesPastesTwiceAndACancelledSlotLeavesTheClipboard)
{
    // The name mixes quotes and backslashes that the copy and paste must carry through the
    // database unchanged: both pasted rows read back the same text.
    const QString name = "O'Neil \\\"Big\\\" \\'";
    TestGrid copied(Day, 3);
    ASSERT_TRUE(doBooking(copied, Day, "15:00", "555\\'1", "Club's", name, "3", "member", false, 0, 60, 3));
    copied = gridAt(3, "15:00");
    SlotClipboard::Copy(copied);
    TestGrid target = gridAt(4, "16:00");
    SlotClipboard::Paste(target);
    target.Select({"18:00"});
    SlotClipboard::Paste(target);
    for (const QString& time : {"16:00", "18:00"})
        EXPECT_EQ(row(4, time, "b_bookername, b_bookertel, b_bookerorg, b_specialrate, b_person"),
                  name + "|555\\'1|Club's|member|3");
    // Two pastes of one copy leave a single clipboard row.
    EXPECT_EQ(count("tbl_booking_clipboard1"), 1);

    // Another station cancels the slot after this grid showed it: nothing is copied.
    book(5, "20:00", "Other");
    TestGrid stale = gridAt(5, "20:00");
    // The row is deleted after the grid was drawn, so the copy finds nothing and is refused as an
    // empty slot.
    Db::Execute("DELETE FROM tbl_booking WHERE b_field=5");
    SlotClipboard::Copy(stale);
    // Nor when it then books another customer there.
    book(5, "20:00", "other");
    // A different customer in the same hour is refused with ChangedSinceShown, so the clipboard
    // still holds the first copy: it is pasted at 17:00 below, and SlotCourt stays 3.
    SlotClipboard::Copy(stale);
    target.Select({"15:00"});
    target.Select({"17:00"});
    SlotClipboard::Paste(target);
    EXPECT_EQ(row(4, "17:00", "b_bookername"), name);
    TestGrid free = gridAt(5, "21:00");
    SlotClipboard::Copy(free);
    EXPECT_EQ(prompter.prompts(), QStringList({"You cannot copy empty slot", ChangedSinceShown("other").message,
                                               "You cannot copy empty slot"}));
    EXPECT_EQ(SlotCourt, 3);
}

TEST_F(SlotEditing, APasteAfterACutDeletesExactlyThisStationsCutEntry)
{
    // The escaped quote stores Wait 'A, which the row check reads back; entry 7's phone and two
    // players are carried into the booking.
    Db::Execute("INSERT INTO tbl_waitlist SET w_id=7, w_datetime='2026-12-08 16:00', w_bookername='Wait \\'A',"
                " w_bookertel='7', w_person=2");
    Db::Execute("INSERT INTO tbl_waitlist SET w_id=8, w_datetime='2026-12-08 17:00', w_bookername='Wait B'");
    book(3, "15:00", "Copied");
    TestGrid grid = gridAt(3, "15:00");
    SlotClipboard::Copy(grid);
    SlotClipboard::Cut("7");
    // Cutting entry 7 switches the next paste to the waiting list.
    EXPECT_TRUE(PasteFromWaitList);
    // A station of an older version cuts entry 8 into the clipboard all stations once shared.
    Db::Execute("DELETE FROM tbl_waitlist_clipboard WHERE w_id>0");
    Db::Execute("INSERT INTO tbl_waitlist_clipboard SET w_bookername='Wait B'");

    grid.Select({"16:00", "17:00"});
    // Both selected hours get Wait 'A; the paste then clears PasteFromWaitList and refreshes the
    // waiting list once.
    SlotClipboard::Paste(grid);
    EXPECT_EQ(row(3, "16:00", "b_bookername, b_bookertel, b_person"), "Wait 'A|7|2");
    EXPECT_EQ(row(3, "17:00", "b_bookername"), "Wait 'A");
    EXPECT_EQ(count("tbl_waitlist"), 1);
    EXPECT_EQ(count("tbl_waitlist WHERE w_id=8"), 1);
    EXPECT_FALSE(PasteFromWaitList);
    EXPECT_EQ(grid.waitListRefreshes, 1);

    // An entry booked at another station after this one cut it books nothing, says so, and leaves
    // no earlier customer for the next paste to book unasked.
    SlotClipboard::Cut("8");
    // Entry 8 is deleted after the cut, as if booked elsewhere. The first paste books nothing and
    // prompts; the second books nothing and says nothing, so the customer copied earlier is not
    // booked either.
    Db::Execute("DELETE FROM tbl_waitlist WHERE w_id=8");
    grid.Select({"19:00"});
    SlotClipboard::Paste(grid);
    SlotClipboard::Paste(grid);
    EXPECT_EQ(row(3, "19:00", "b_bookername"), "none");
    EXPECT_FALSE(PasteFromWaitList);

    // An empty or unknown entry id is refused with the empty-slot message.
    SlotClipboard::Cut("");
    SlotClipboard::Cut("99");
    EXPECT_EQ(prompter.prompts(), QStringList({WaitListEntryGoneMessage, "You cannot copy empty slot",
                                               "You cannot copy empty slot"}));
}

TEST_F(SlotEditing, BlockBookingTwoRowsOverFourAndEightWeeksAcrossTheYearsEnd)
{
    Db::Execute("INSERT INTO tbl_waitlist SET w_id=7, w_bookername='Waiting'");
    book(3, "21:00", "Copied");
    TestGrid source = gridAt(3, "21:00");
    SlotClipboard::Copy(source);
    // The cut entry takes precedence over the copy made just before, so the first block booking
    // books Waiting.
    SlotClipboard::Cut("7");
    book(4, "19:00", "Taken", 0, 60, "2027-01-11");

    TestGrid grid("2026-12-28", 4);
    grid.Select({"18:00", "19:00"});
    // BlockBook(grid, 3) covers four weeks from the grid's day, two hours each: eight hours. The
    // one already Taken is reported and skipped, giving 7. The entry leaves the waiting list and
    // the grid refreshes once.
    SlotClipboard::BlockBook(grid, 3);
    EXPECT_EQ(prompter.prompts(), QStringList({"These hours of the block booking were not booked:\r\n"
                                               "2027-01-11 19:00: The field already being booked"}));
    EXPECT_EQ(count("tbl_booking WHERE b_field=4 AND b_bookername='Waiting'"), 7)
        << "the booker is read once for every date";
    for (const QString& date : {"2026-12-28", "2027-01-04", "2027-01-18"})
        EXPECT_EQ(count("tbl_booking WHERE b_field=4 AND b_datetime LIKE '" + date + " %'"), 2) << date.toStdString();
    EXPECT_EQ(count("tbl_waitlist"), 0);
    EXPECT_EQ(grid.refreshes, 1);

    prompter.clear();
    TestGrid eight("2026-12-28", 0);
    eight.Select({"18:00", "19:00"});
    book(0, "18:00", "Taken", 0, 60, "2027-02-08");
    // With the cut entry used up, the copied booker Copied is booked. BlockBook(eight, 7) covers
    // eight weeks, 16 hours, one Taken: 15 Copied rows. Each of the 16 court-0 bookings, Taken
    // included, brings two shared rows: 2 * 16.
    SlotClipboard::BlockBook(eight, 7);
    EXPECT_EQ(prompter.prompts(), QStringList({"These hours of the block booking were not booked:\r\n"
                                               "2027-02-08 18:00: The field already being booked"}));
    EXPECT_EQ(count("tbl_booking WHERE b_field=0 AND b_bookername='Copied'"), 15);
    EXPECT_EQ(row(0, "19:00", "b_bookername, b_person", "2027-02-08"), "Copied|0");
    EXPECT_EQ(count("tbl_booking WHERE b_bookername='Shared Booking'"), 2 * 16);
}

// Two stations book the same hours of a court with shared courts at the same moment: the hours a
// paste books (delayed and shortened as asked) and a block booking of four weeks.
TEST_F(SlotEditing, APasteAndABlockBookingRacingAnotherStationBookEachHourOnce)
{
    book(5, "21:00", "Copied");
    TestGrid source = gridAt(5, "21:00");
    SlotClipboard::Copy(source);
    // The booker is read from the clipboard before any thread starts, so the paste thread does not
    // touch the clipboard.
    const Booker booker = *ClipboardBooker();
    CountingPrompter counting;
    std::atomic<int> failures = 0;
    const QStringList hours = {"15:00", "16:00", "17:00", "18:00", "19:00", "20:00"};
    for (int round = 0; round < 4; ++round) {
        const QDate day = QDate(2026, 12, 9).addDays(7 * round);
        const QString date = day.toString("yyyy-MM-dd");
        const QString later = day.addDays(3).toString("yyyy-MM-dd");
        // Each station draws its grid and selects the six hours first, then waits at the barrier
        // so both start booking together.
        std::barrier start(2);
        auto station = [&](bool paste) {
            TestGrid grid(date, 0);
            for (const QString& hour : hours)
                grid.selected.insert(grid.RowOf(hour));
            start.arrive_and_wait();
            try {
                if (paste) {
                    std::vector<SlotToBook> pasted;
                    for (const QString& hour : hours)
                        pasted.push_back({date, hour, 10, 45});
                    // The paste books each hour delayed 10 and 45 minutes long; the block booking
                    // books the same hours on date and again three days later.
                    BookSlots(grid, pasted, booker, "0", CutEntry::Untouched);
                } else {
                    // and three days later, where no one else books
                    Block_Booking(grid, QStringList{date, later});
                }
            } catch (const VbError&) {
                ++failures;
            }
        };
        std::thread a(station, true), b(station, false);
        a.join();
        b.join();
        // For each hour exactly one station wins: one court-0 row, three rows with its shared
        // courts, and all three with the winner's timing, never a mix of both.
        for (const QString& hour : hours) {
            const QString slot = "b_datetime='" + date + " " + hour + ":00'";
            EXPECT_EQ(count("tbl_booking WHERE b_field=0 AND " + slot), 1);
            const QString timing = row(0, hour, "b_delaytime, b_playlength", date);
            EXPECT_EQ(count("tbl_booking WHERE " + slot), 3) << "a booking comes with both its shared courts";
            EXPECT_EQ(count("tbl_booking WHERE " + slot + " AND CONCAT(b_delaytime, '|', b_playlength)='" + timing +
                            "'"),
                      3)
                << "and all three have one timing";
        }
    }
    // No thread may throw, and each losing hour is told as "already being booked", once per hour
    // per round: 4 * 6.
    EXPECT_EQ(failures, 0);
    // Per round, six hours on date plus six on the later date, all booked as Copied: 4 * 6 * 2.
    EXPECT_EQ(count("tbl_booking WHERE b_field=0 AND b_bookername='Copied'"), 4 * 6 * 2);
    EXPECT_EQ(counting.prompts.filter("The field already being booked").size(), counting.prompts.size());
    EXPECT_EQ(counting.prompts.join('\n').count("The field already being booked"), 4 * 6);
    // The number of 'book' audit rows must equal the number of rows in tbl_booking.
    EXPECT_EQ(count("tbl_remark WHERE m_job='book'"), count("tbl_booking"));
}

// A paste and a Book action decide on the court as it is when they book, not as their grid was drawn:
// another station books the hour before theirs for 90 minutes, before or at the same moment.
TEST_F(SlotEditing, APasteAndABookActionNeverBookIntoAnHourBookedMeanwhile)
{
    book(5, "21:00", "Copied");
    TestGrid source = gridAt(5, "21:00");
    SlotClipboard::Copy(source);
    // The grid is drawn before 18:00 is booked for 90 minutes, running to 19:30; the paste into
    // 19:00 reads the court as it is now and refuses.
    TestGrid stale = gridAt(3, "19:00");
    book(3, "18:00", "Long", 0, 90);
    SlotClipboard::Paste(stale);
    EXPECT_EQ(row(3, "19:00", "b_bookername"), "none");
    EXPECT_EQ(prompter.prompts(), QStringList({"19:00 was not booked: the slot before it runs into it. Please look at "
                                               "the grid again."}));

    const Booker booker = *ClipboardBooker();
    CountingPrompter counting;
    std::atomic<int> failures = 0;
    int round = 0;
    for (const QString date : {"2026-12-09", "2026-12-10", "2026-12-11"}) {
        const QStringList hours = {"15:00", "16:00", "17:00", "18:00", "19:00", "20:00", "21:00", "22:00",
                                   "23:00", "24:00", "01:00", "02:00"};
        // Hours are taken in pairs, 15:00 with 16:00 up to 01:00 with 02:00: six pairs per date,
        // 18 rounds over three dates. Odd rounds plan as a paste, even ones as a Book action.
        for (qsizetype i = 0; i + 1 < hours.size(); i += 2, ++round) {
            TestGrid grid(date, 3);
            grid.RefreshView();
            grid.Select({hours[i + 1]});
            std::barrier start(2);
            std::atomic<bool> longBooked = false;
            // Thread a plans the selected later hour and books it with the planned delay and
            // length.
            std::thread a([&] {
                start.arrive_and_wait();
                try {
                    const auto plan = PlanSelectedRows(grid, round % 2 ? Planning::Paste : Planning::BookAction);
                    std::vector<SlotToBook> planned;
                    for (const PlannedRow& p : *plan)
                        planned.push_back({date, grid.RowTime(p.row), p.delay, p.playLength});
                    BookSlots(grid, planned, booker, "3", CutEntry::Untouched);
                } catch (const VbError&) {
                    ++failures;
                }
            });
            // Thread b books the earlier hour for 90 minutes on its own grid, running into the
            // later hour.
            std::thread b([&] {
                TestGrid other(date, 3);
                start.arrive_and_wait();
                try {
                    longBooked = doBooking(other, date, hours[i], "", "", "Long", "3", "", false, 0, 90, 0);
                } catch (const VbError&) {
                    ++failures;
                }
            });
            a.join();
            b.join();
            // Exactly one side wins each pair: the later hour holds Copied exactly when the
            // 90-minute booking failed.
            const bool copied = row(3, hours[i + 1], "b_bookername", date) == "Copied";
            EXPECT_NE(copied, longBooked) << date.toStdString() << " " << hours[i].toStdString();
        }
    }
    EXPECT_EQ(failures, 0);
    // round ends at 18, one prompt for each losing side.
    EXPECT_EQ(counting.prompts.size(), round) << "each loser is told";
}

// Two stations that cut the same waiting-list entry paste it onto different hours at the same moment,
// each a program of its own that read the entry before either books: the customer is booked once, and
// the other station is told.
TEST_F(SlotEditing, TwoStationsPastingTheSameCutEntryBookItOnce)
{
    // Each round uses its own date and waiting-list entry, 100 + round.
    for (int round = 0; round < 24; ++round) {
        const QString date = QDate(2026, 12, 9).addDays(round).toString("yyyy-MM-dd");
        const QString name = "Wait " + QString::number(round);
        Db::Execute("INSERT INTO tbl_waitlist SET w_id=" + QString::number(100 + round) + ", w_bookername='" + name +
                    "'");
        // Every other time the court's row without a date is missing.
        Db::Execute("DELETE FROM tbl_courtlock WHERE cl_field=3 AND cl_date='' AND " + QString::number(round % 2));
        QProcess first, second;
        // Each station is a separate process given the connection string, date, hour, entry id and
        // current time; it must print ready within 10 seconds.
        for (auto [station, time] : {std::pair{&first, "15:00"}, std::pair{&second, "17:00"}}) {
            station->start(PASTE_STATION,
                           {PrivateDatabase::ConnectionString(), date, time, QString::number(100 + round),
                            Now().toString(Qt::ISODate)});
            ASSERT_TRUE(station->waitForReadyRead(10000));
            ASSERT_EQ(station->readLine().trimmed(), "ready");
        }
        // A newline to each releases both together, once both have reported ready.
        first.write("\n");
        second.write("\n");
        QString told;
        // Both must exit with 0, with stderr shown otherwise; their outputs are joined, and the
        // trimmed text must be the entry-gone message alone.
        for (QProcess* station : {&first, &second}) {
            ASSERT_TRUE(station->waitForFinished(30000));
            EXPECT_EQ(station->exitCode(), 0) << station->readAllStandardError().toStdString();
            told += station->readAllStandardOutput();
        }
        // One booking per round, and the entry off the waiting list.
        EXPECT_EQ(count("tbl_booking WHERE b_bookername='" + name + "'"), 1) << round;
        EXPECT_EQ(told.trimmed(), WaitListEntryGoneMessage) << round;
        EXPECT_EQ(count("tbl_waitlist"), 0);
    }
}

} // namespace
