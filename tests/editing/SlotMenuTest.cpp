/*
 * Drives SlotMenu, the menu of a booking grid, against a test database. Each test builds a
 * TestGrid for Day and a field number that book() and row() also take, books rows, selects slots
 * and triggers menu actions. It then reads stored booking columns back with row() and count().
 * Questions the menu asks go to the fixture's prompter, whose queued answers are used in the order
 * asked and whose recorded prompts are compared afterwards. LoadItems is called before the
 * special-group and player-count items are checked. The last test links the menu to a
 * WaitListPanel and checks the globals its Cut item sets.
 */
#include "EditingTest.h"
#include "SlotMenu.h"
#include "WaitListHost.h"
#include "WaitListPanel.h"

#include "ModalDialog.h"
#include "TempWindowsDir.h"

#include "SpecialGroups.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Adds to EditingTest a scratch Windows folder, whose ini some tests write before building the
// menu, and a plain widget that parents every menu.
class SlotMenuTest : public EditingTest {
protected:
    TempWindowsDir windows;
    QWidget window;
};

// "name|caption" of each item, "-" for a hidden one, submenus' items indented.
QStringList items(const QMenu& menu, const QString& indent = {})
{
    // Walks the actions depth first, so a submenu's items follow their parent entry and each level
    // is indented two more spaces; separators show as a name followed by an empty caption.
    QStringList list;
    for (const QAction* action : menu.actions()) {
        list << indent + (action->isVisible() ? "" : "-") + action->objectName() + "|" + action->text();
        if (action->menu())
            list << items(*action->menu(), indent + "  ");
    }
    return list;
}

TEST_F(SlotMenuTest, ItemsCaptionsAndHiddenItemsInOrder)
{
    // Only special groups 2 and 4 get tables. In the expected list, group 1's item is built but
    // hidden, and group 3 has no item at all.
    PrivateDatabase::RunClient("USE posdb; CREATE TABLE tbl_specialgroup2 (m_idno VARCHAR(8)); "
                               "CREATE TABLE tbl_specialgroup4 (m_idno VARCHAR(8));");
    // Group 4 is named in the ini and its caption keeps a trailing space; unnamed group 2 gets a
    // default caption with its number between two spaces.
    windows.writeIni("[SpecialGroup]\n 4=Seniors\n");
    TestGrid grid(Day, 3);
    SlotMenu menu(grid, &window);
    menu.LoadItems(SpecialGroupsWithTables());
    EXPECT_EQ(menu.objectName(), "mnu_Mouse");
    EXPECT_EQ(menu.title(), "mousemenu");
    // Order, names and captions must match exactly. A leading '-' marks an item built but hidden
    // under this configuration, such as the player-count item, which shows only under per-person
    // charging.
    EXPECT_EQ(items(menu), QStringList({"mnu_Copy|Copy Slot",
                                        "-mnu_ChangePlayerCount|Change Player Count",
                                        "mnu_Paste|Paste Slot",
                                        "mnu_Delete|Delete Slot",
                                        "mnu_Pay|Pay Slot",
                                        "mnu_PrintInvoice|Print Invoice",
                                        "mnu_bar1|",
                                        "mnu_setStudent|Set this slot as 'student' slot",
                                        "mnu_SetMember|Set this slot as 'member' slot",
                                        "mnu_SetNormal|Set this slot as 'normal' slot",
                                        "-mnu_SetSpecialGroup|Set this slot as 'special group 1' slot",
                                        "mnu_SetSpecialGroup|Set this slot as 'Special Group  2 ' slot",
                                        "mnu_SetSpecialGroup|Set this slot as 'Seniors ' slot",
                                        "-mnu_ba5|",
                                        "-mnu_Move|Move To",
                                        "mnu_bar2|",
                                        "mnu_ExtraTime|Extra Time",
                                        "  mnu_Add15|Add 15 minutes extra time",
                                        "  mnu_Add30|Add 30 minutes extra time",
                                        "  mnu_Add45|Add 45 minutes extra time",
                                        "  mnu_ClearAddition|Clear extra time",
                                        "mnu_bar4|",
                                        "mnu_Delay|Delay Bookings",
                                        "  mnu_Delay15|Delay for 15 minutes",
                                        "  mnu_Delay30|Delay for 30 minutes",
                                        "  mnu_Delay45|Delay for 45 minutes",
                                        "  mnu_DelayClear|Start at beginning of the slot",
                                        "mnu_bar5|",
                                        "mnu_Duration|Shorten Bookings",
                                        "  mnu_Duration15|Set Duration for 15 minutes",
                                        "  mnu_Duration30|Set Duration for 30 minutes",
                                        "  mnu_Duration45|Set Duration for 45 minutes",
                                        "  mnu_DurationDefault|Clear custom duration",
                                        "mnu_bar3|",
                                        "mnu_BlockBook1|Block Booking for 1 month",
                                        "mnu_BlockBook2|Block Booking for 2 month"}));
    // The array is indexed by group number, so with five entries and group 3 lacking a table,
    // index 3 stays null while 2 and 4 hold actions.
    ASSERT_EQ(menu.mnu_SetSpecialGroup.size(), 5u);
    EXPECT_EQ(menu.mnu_SetSpecialGroup[3], nullptr);
    book(3, "15:00", "Anna");
    grid.RefreshView();
    grid.Select({"15:00"});
    QStringList rates;
    // Each trigger overwrites the rate of the same 15:00 booking, so reading it after every step
    // shows that each item stores its own class; the normal item leaves an empty string.
    for (QAction* item : {menu.mnu_SetSpecialGroup[4], menu.mnu_setStudent, menu.mnu_SetSpecialGroup[2],
                          menu.mnu_SetMember, menu.mnu_SetNormal}) {
        item->trigger();
        rates << row(3, "15:00", "b_specialrate");
    }
    EXPECT_EQ(rates, QStringList({"specialgroup4", "student", "specialgroup2", "member", ""}));
}

TEST_F(SlotMenuTest, EachTimingItemChangesTheFocusedSlotByItsOwnMinutes)
{
    book(3, "15:00", "Anna");
    TestGrid grid(Day, 3);
    grid.RefreshView();
    grid.Select({"15:00"});
    SlotMenu menu(grid, &window);
    // Each pair is b_delaytime|b_playlength after that step, carried on from the step before. From
    // 0|60, Add15 gives 75 and ClearAddition returns 60. Duration15 then Duration30 leave 30
    // minutes. The Delay items change only the delay and keep the length 30, until DelayClear sets
    // the delay back to 0.
    const std::pair<QAction*, QString> steps[] = {
        {menu.mnu_Add15, "0|75"},      {menu.mnu_ClearAddition, "0|60"}, {menu.mnu_Add30, "0|90"},
        {menu.mnu_Duration45, "0|45"}, {menu.mnu_DurationDefault, "0|60"}, {menu.mnu_Add45, "0|105"},
        {menu.mnu_Duration15, "0|15"}, {menu.mnu_Duration30, "0|30"},   {menu.mnu_Delay30, "30|30"},
        {menu.mnu_Delay15, "15|30"},   {menu.mnu_Delay45, "45|30"},     {menu.mnu_DelayClear, "0|30"}};
    for (const auto& [action, expected] : steps) {
        action->trigger();
        EXPECT_EQ(row(3, "15:00", "b_delaytime, b_playlength"), expected) << action->objectName().toStdString();
    }
    // None of these steps asks anything, so no answer was queued for them.
    EXPECT_TRUE(prompter.prompts().isEmpty());

    // Older versions stored 0 for the full hour: such an hour is timed as it is priced.
    book(3, "17:00", "Ben", 0, 0);
    book(3, "18:00", "Cleo");
    book(3, "20:00", "Dan", 0, 0);
    grid.RefreshView();
    grid.Select({"17:00"});
    // Ben's 0 length counts as a full hour, so a 45-minute delay would run into Cleo's 18:00
    // booking; it is refused and the row stays 0|0.
    menu.mnu_Delay45->trigger();
    grid.Select({"20:00"});
    // Nothing follows Dan at 20:00, so Add15 counts his 0 length as 60 and stores 75.
    menu.mnu_Add15->trigger();
    EXPECT_EQ(row(3, "17:00", "b_delaytime, b_playlength") + " " + row(3, "20:00", "b_delaytime, b_playlength"),
              "0|0 0|75");
    EXPECT_EQ(prompter.prompts(), QStringList{"conflicting! cannot delay"}) << "17:00 would run 45 minutes into 18:00";
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SlotMenuTest, PasteAsksEachFreeRowItsOwnQuestionsInOrderAndTimesOnlyWhatItBooked)
{
    book(3, "21:00", "Copied");
    // Prev runs from 15:20 to 16:20 and Next from 17:10 to 18:10, so the 16:00 and 18:00 rows each
    // start partly used.
    book(3, "15:00", "Prev", 20, 60);
    book(3, "17:00", "Next", 10, 60);
    book(3, "20:00", "Other");
    TestGrid grid(Day, 3);
    grid.RefreshView();
    grid.Select({"21:00"});
    SlotMenu menu(grid, &window);
    // Copies the 21:00 booking. The second menu below pastes it later, so the copy outlives the
    // menu that made it.
    menu.mnu_Copy_Click();

    grid.Select({"16:00", "18:00", "19:00", "20:00"});
    // Five answers for the five prompts, used in order. The first, No, goes to the 16:00 question
    // about Prev's 20 minutes, so that row stays unbooked.
    prompter.Answer(Msg::No);
    prompter.Answer(Msg::Yes);
    prompter.Answer(Msg::Yes);
    prompter.Answer(Msg::Yes);
    // The OK answers the notice for 20:00, which Other already holds and keeps.
    prompter.Answer(Msg::OK);
    menu.mnu_Paste->trigger();
    EXPECT_EQ(prompter.prompts(),
              QStringList({"The slot already occupied for 20 minutes by previous slot.\r\n Do you wish to delay the "
                           "slot too?",
                           "Cannot make for complete 1 hour\r\nDo you wish to book for only 50 minutes?",
                           "The slot already occupied for 10 minutes by previous slot.\r\n Do you wish to delay the "
                           "slot too?",
                           "Cannot make for complete 1 hour\r\nDo you wish to book for only 50 minutes?",
                           "The field already being booked"}));
    EXPECT_EQ(prompter.asked()[0].title, "Information");
    EXPECT_EQ(prompter.asked()[0].style, Msg::YesNoCancel);
    EXPECT_EQ(row(3, "16:00", "b_bookername"), "none") << "a row that cannot start on the hour is not pasted";
    EXPECT_EQ(row(3, "18:00", "b_bookername, b_delaytime, b_playlength"), "Copied|10|60");
    // 18:00 is pasted as 18:10 to 19:10, so 19:00 also starts at 10 past and runs only to Other's
    // 20:00, 50 minutes in all.
    EXPECT_EQ(row(3, "19:00", "b_bookername, b_delaytime, b_playlength"), "Copied|10|50")
        << "it starts as late as the pasted slot before it and ends when the next one starts";
    // The shortening is recorded once, for the one row stored with 50 minutes.
    EXPECT_EQ(count("tbl_remark WHERE m_job='shorten slot' AND m_remark=' to 50 minutes'"), 1);
    EXPECT_EQ(row(3, "20:00", "b_bookername, b_delaytime, b_playlength"), "Other|0|60");
    EXPECT_EQ(prompter.unexpected(), 0);

    // The slot before fills the whole hour: nothing of the paste is booked.
    prompter.clear();
    // Long on field 4 runs 120 minutes from 18:00, so 19:00 is used for its whole hour. After that
    // single prompt, 17:00 is not booked either: the refusal ends the whole paste.
    book(4, "18:00", "Long", 0, 120);
    TestGrid full(Day, 4);
    full.RefreshView();
    full.Select({"17:00", "19:00"});
    SlotMenu other(full, &window);
    other.mnu_Paste_Click();
    EXPECT_EQ(prompter.prompts(), QStringList({"The time for this slot has been used by previous slot"}));
    EXPECT_EQ(row(4, "17:00", "b_bookername"), "none");
}

TEST_F(SlotMenuTest, PlayerCountIsAskedOnlyUnderPerPersonChargingAndRefusesWhatIsNotACount)
{
    book(3, "15:00", "Anna");
    TestGrid grid(Day, 3);
    grid.RefreshView();
    // Before PerPersonChargingOn is set to 1, this menu's player-count item is hidden.
    SlotMenu hidden(grid, &window);
    hidden.LoadItems(SpecialGroupsWithTables());
    EXPECT_FALSE(hidden.mnu_ChangePlayerCount->isVisible());

    PerPersonChargingOn = 1;
    SlotMenu menu(grid, &window);
    menu.LoadItems(SpecialGroupsWithTables());
    EXPECT_TRUE(menu.mnu_ChangePlayerCount->isVisible());
    // 16:00 holds no booking, so the item refuses with the same message the copy uses for an empty
    // slot.
    grid.Select({"16:00"});
    menu.mnu_ChangePlayerCount->trigger();
    EXPECT_EQ(prompter.prompts(), QStringList({"You cannot copy empty slot"}));

    grid.Select({"15:00"});
    QString caption;
    // The hook types three values into the count dialog and presses OK after each. -3 and 40000
    // are each refused with a prompt, and 6 is accepted.
    WhenModalShown([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        auto* box = Control<QLineEdit>(dialog, "txt_NPlayer");
        auto* ok = Control<QPushButton>(dialog, "cmd_AskNPlayer");
        for (const char* typed : {"-3", "40000", "6"}) {
            box->setText(typed);
            ok->click();
        }
    });
    menu.mnu_ChangePlayerCount->trigger();
    EXPECT_EQ(caption, "Enter new player count");
    // mid(1) skips the first prompt, the empty-slot refusal from 16:00, which the prompter still
    // holds.
    EXPECT_EQ(prompter.prompts().mid(1), QStringList({"Please enter number of person playing!",
                                                      "Please enter number of person playing!"}));
    EXPECT_EQ(row(3, "15:00", "b_person"), "6");
    // The remark records the change from 0 to 6, the count this booking had before.
    EXPECT_EQ(count("tbl_remark WHERE m_job='change' AND m_remark=' number of person playing from 0 to 6'"), 1);
}

// Gives the panel a fixed day, court type '0' and its own widget as owner.
class TestWaitHost : public WaitListHost {
public:
    QWidget window;
    QString WaitListDate() const override { return Day; }
    QString WaitListFieldType() const override { return "0"; }
    QWidget* Owner() override { return &window; }
};

TEST_F(SlotMenuTest, CutSlotOfTheWaitingListCutsItsChosenEntry)
{
    LastCourtTypeIndex = 1;
    Db::Execute("INSERT INTO tbl_waitlist SET w_id=5, w_datetime='2026-12-08 16:00:00', w_bookername='First'");
    Db::Execute("INSERT INTO tbl_waitlist SET w_id=6, w_datetime='2026-12-08 17:00:00', w_bookername='Second'");
    TestGrid grid(Day, 3);
    SlotMenu menu(grid, &window);
    TestWaitHost host;
    WaitListPanel panel(host);
    menu.ConnectWaitList(panel);
    // Before RefreshWaitList the panel lists nothing, so Cut refuses as it does for an empty slot
    // and sets no paste.
    panel.mnu_Cut->trigger();
    EXPECT_EQ(prompter.prompts(), QStringList({"You cannot copy empty slot"}));
    EXPECT_FALSE(PasteFromWaitList);

    panel.RefreshWaitList();
    // An entry that another station booked since the list was read cannot be cut.
    Db::Execute("DELETE FROM tbl_waitlist WHERE w_id=5");
    panel.mnu_Cut->trigger();
    EXPECT_EQ(prompter.prompts(), QStringList({"You cannot copy empty slot", "You cannot copy empty slot"}));
    EXPECT_FALSE(PasteFromWaitList);
    // Entry 6, in the second row, still exists, so the cut goes through and stores its id as text.
    panel.ListView_Wait->setCurrentItem(panel.ListView_Wait->topLevelItem(1));
    panel.mnu_Cut->trigger();
    EXPECT_TRUE(PasteFromWaitList);
    EXPECT_EQ(WaitListCutId, "6");
}

} // namespace
