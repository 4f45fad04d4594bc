/*
 * Tests WaitListPanel and its entry dialog frm_WaitingList against the demo database. The fixture
 * sets the hour range, court-type range, group count and staff login, collects error windows into
 * errors, and gives the panel a TestHost whose date and type tests change before RefreshWaitList.
 * Entries are inserted straight into tbl_waitlist with entry() and read back through rows(), which
 * shows each list row's id, name and time. Add and clear are driven through the scripted prompter,
 * modal hooks and a DatabaseProxy that can lose a commit reply; the prompts shown and the table
 * contents are checked afterwards.
 */
#include "WaitListHost.h"
#include "WaitListPanel.h"
#include "frm_WaitingList.h"

#include "DatabaseProxy.h"
#include "ModalDialog.h"
#include "PrivateDatabase.h"
#include "ScriptedPrompter.h"

#include "Db.h"
#include "ErrorDisplay.h"
#include "Globals.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Members are public, so a test can switch the date or court type between refreshes and the next
// refresh uses the new values.
class TestHost : public WaitListHost {
public:
    QString date = "2026-12-08";
    QString type = "0";
    QWidget window;

    QString WaitListDate() const override { return date; }
    QString WaitListFieldType() const override { return type; }
    QWidget* Owner() override { return &window; }
};

class WaitListTest : public DemoDatabaseTest {
protected:
    void SetUp() override
    {
        DemoDatabaseTest::SetUp();
        // HourEnd 2 is below HourStart 9, so the day runs past midnight and the time list ends 23,
        // 24, 01, 02. With LastCourtTypeIndex 10, type 10 is accepted and 11 is refused.
        HourStart = 9;
        HourEnd = 2;
        LastCourtTypeIndex = 10;
        SpecialGroupCount = 5;
        // This login is stored as w_staffname on entries added through the dialog.
        StaffLogin = "counter";
        SetErrorDisplayHandler([this](const VbError& e) { errors << e.description(); });
    }
    // The handler captures this fixture, so it is cleared before the fixture goes.
    void TearDown() override { SetErrorDisplayHandler(nullptr); }

    static void entry(int id, const QString& slot, int type, const QString& name)
    {
        // Builds the INSERT by concatenation, so names passed here must hold no quote. Every entry
        // gets telephone 555.
        Db::Execute("INSERT INTO tbl_waitlist SET w_id=" + QString::number(id) + ", w_datetime='" + slot +
                    "', w_field=" + QString::number(type) + ", w_bookername='" + name + "', w_bookertel='555'");
    }
    QStringList rows() const
    {
        QStringList shown;
        for (int i = 0; i < panel.ListView_Wait->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = panel.ListView_Wait->topLevelItem(i);
            // Columns 0, 1 and 3 are the entry id, booker name and time, joined with spaces.
            shown << row->text(0) + " " + row->text(1) + " " + row->text(3);
        }
        return shown;
    }

    ScriptedPrompter prompter;
    QStringList errors;
    TestHost host;
    WaitListPanel panel{host};
};

TEST_F(WaitListTest, ListsTheEntriesOfTheDateAndCourtTypeAfterMidnightToo)
{
    entry(1, "2026-12-08 18:00:00", 2, "Anna");
    // The 24:00:00 and 01:00:00 rows carry the same date as 18:00 and are listed with it. Entry 5,
    // on the next date, and entry 4, of type 10, are left out, while the second Anna, 6, gets its
    // own row.
    entry(2, "2026-12-08 24:00:00", 2, "Ben");
    entry(3, "2026-12-08 01:00:00", 2, "Cleo");
    entry(4, "2026-12-08 18:00:00", 10, "Dan");
    entry(5, "2026-12-09 18:00:00", 2, "Eve");
    entry(6, "2026-12-08 18:00:00", 2, "Anna");

    host.type = "2";
    EXPECT_EQ(panel.RefreshWaitList(), 1);
    EXPECT_EQ(rows(), QStringList({"1 Anna 18:00:00", "2 Ben 24:00:00", "3 Cleo 01:00:00", "6 Anna 18:00:00"}));
    // After a refresh the first row is current.
    EXPECT_EQ(panel.ListView_Wait->currentItem()->text(0), "1");
    host.type = "10";
    panel.RefreshWaitList();
    EXPECT_EQ(rows(), QStringList({"4 Dan 18:00:00"}));
    EXPECT_TRUE(errors.isEmpty());

    // A type above the range, a quoted string and an empty type each empty the list and name the
    // refused value in lbl_ReadFailure instead of opening an error window.
    for (const char* bad : {"11", "2' OR '1'='1", ""}) {
        host.type = bad;
        panel.RefreshWaitList();
        EXPECT_TRUE(rows().isEmpty()) << bad;
        EXPECT_TRUE(panel.lbl_ReadFailure->text().contains("court type \"" + QString(bad) + "\""))
            << panel.lbl_ReadFailure->text().toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << "no error window, whose Close would end the program";
    host.type = "10";
    panel.RefreshWaitList();
    // A valid type hides the failure label again.
    EXPECT_TRUE(panel.lbl_ReadFailure->isHidden());
}

TEST_F(WaitListTest, AddStoresWhatWasTypedUnderTheChosenDateAndCourtType)
{
    // A group-1 member the special-group ID field can find.
    Db::Execute("INSERT INTO tbl_specialgroup1 SET m_idno='G000007', m_name='North Schools', m_org='Ed', m_tel='5'");
    host.type = "10";
    bool seen = false;
    WhenModalShown([&](QWidget* shown) {
        auto* dialog = qobject_cast<frm_WaitingList*>(shown);
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), "Waiting List");
        EXPECT_FALSE(dialog->cmb_Time->isEditable());
        QStringList hours;
        for (int i = 0; i < dialog->cmb_Time->count(); ++i)
            hours << dialog->cmb_Time->itemText(i);
        EXPECT_EQ(hours.first(), "09:00:00");
        // From HourStart 9 there are 14 hours before 23:00, after which the list runs past
        // midnight to HourEnd 2.
        EXPECT_EQ(hours.mid(14), QStringList({"23:00:00", "24:00:00", "01:00:00", "02:00:00"}));
        EXPECT_EQ(dialog->txt_BookerName->maxLength(), 255);
        EXPECT_TRUE(dialog->btn_LookMember[0]->isEnabled());
        ASSERT_NE(dialog->txt_SpecialGroupID[1], nullptr);
        EXPECT_EQ(dialog->txt_SpecialGroupID[2], nullptr);
        EXPECT_EQ(TabOrder(dialog->txt_BookerName),
                  QStringList({"txt_BookerName", "txt_BookerMemberID", "txt_BookerStudentID", "txt_SpecialGroupID_1",
                               "txt_BookerTel", "txt_BookerOrg", "cmb_Time", "cmd_OK", "cmd_Cancel",
                               "btn_LookMember_0", "btn_LookMember_1", "btn_LookSpecialGroup_1"}));

        // The next modal, the register the look-up button opens, is closed at once.
        WhenModalShown([](QWidget* reg) { Control<QPushButton>(reg, "btn_Close")->click(); });
        dialog->btn_LookMember[0]->setFocus();
        dialog->btn_LookMember[0]->click();
        dialog->activateWindow(); // as the window system does when the register closes
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        EXPECT_TRUE(dialog->txt_BookerName->hasFocus()) << "after a look-up the clerk types the name";

        // Seven characters find nothing. The eighth completes the ID, which fills the name and
        // sets Tag to 'student'.
        QTest::keyClicks(dialog->txt_BookerStudentID, "S202600");
        EXPECT_TRUE(dialog->txt_BookerName->text().isEmpty()) << "seven characters are no student ID";
        QTest::keyClicks(dialog->txt_BookerStudentID, "1");
        EXPECT_EQ(dialog->txt_BookerName->text(), "Tomas Novak");
        EXPECT_EQ(dialog->Tag, "student");
        // setText alone runs the look-up, so an ID pasted without key presses still fills the
        // name.
        dialog->txt_BookerMemberID->setText("M2026001"); // a demo member pasted from the register
        EXPECT_EQ(dialog->txt_BookerName->text(), "Anna Lindqvist");
        // A group ID sets the group rate class and empties the member ID.
        QTest::keyClicks(dialog->txt_SpecialGroupID[1], "G000007");
        EXPECT_EQ(dialog->Tag, "specialgroup1");
        EXPECT_TRUE(dialog->txt_BookerMemberID->text().isEmpty());
        dialog->txt_SpecialGroupID[1]->clear();
        // With the group table renamed away the look-up query fails and shows one error window;
        // the table is put back before anything else reads it.
        Db::Execute("RENAME TABLE tbl_specialgroup1 TO tbl_specialgroup1_away");
        QTest::keyClicks(dialog->txt_SpecialGroupID[1], "G000007");
        Db::Execute("RENAME TABLE tbl_specialgroup1_away TO tbl_specialgroup1");
        EXPECT_EQ(errors.size(), 1) << "a failed look-up shows the error window";
        dialog->txt_SpecialGroupID[1]->clear();

        // An empty name is refused with a prompt, and the dialog stays open.
        dialog->txt_BookerName->clear();
        dialog->cmd_OK_Click();
        EXPECT_EQ(prompter.prompts(), QStringList({"Please enter booker's name!"}));
        EXPECT_TRUE(dialog->isVisible());

        // Double quotes, backslashes and an apostrophe must be stored exactly as typed, as the
        // CONCAT_WS check below compares.
        dialog->txt_BookerName->setText("Anna \"Lindqvist\" \\ O'Neil");
        dialog->txt_BookerOrg->setText("C:\\club's");
        dialog->cmb_Time->setCurrentText("01:00:00");
        QTest::mouseClick(dialog->cmd_OK, Qt::LeftButton);
    });
    panel.btn_AddEntry_Click();
    ASSERT_TRUE(seen);
    // Row fields in order: the chosen time under the host's date, type 10, the typed name and
    // organisation, and telephone 5, left by the group look-up that clearing the ID did not undo.
    // The rate is empty and the staff name comes from StaffLogin.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', w_datetime, w_field, w_bookername, w_bookerorg, w_bookertel, "
                     "w_specialrate, w_staffname) FROM tbl_waitlist"),
              "2026-12-08 01:00:00|10|Anna \"Lindqvist\" \\ O'Neil|C:\\club's|5||counter")
        << "the emptied group ID takes its rate class with it";
    EXPECT_EQ(rows().size(), 1) << "OK reloads the list";
    // errors still holds only the failure from the renamed table.
    EXPECT_EQ(errors.size(), 1);
}

// The link breaks while an entry is committed: OK finds out before it stores anything again.
TEST_F(WaitListTest, AnEntryWhoseStoringWasLostIsLookedUpBeforeItIsStoredAgain)
{
    DatabaseProxy proxy;
    // Every following query goes through the proxy once ConnectionString points at it.
    ConnectionString = proxy.ConnectionString();
    frm_WaitingList dialog(host, panel);
    dialog.txt_BookerName->setText("Anna");
    dialog.cmb_Time->setCurrentText("18:00:00");
    // The server stores it, its reply is lost, and then it cannot be reached to be asked.
    proxy.LoseNext(DatabaseProxy::Loss::CommitReply, true);
    dialog.cmd_OK_Click();
    ASSERT_TRUE(proxy.Lost());
    EXPECT_EQ(prompter.prompts(),
              QStringList{"The connection to the database was lost while the entry of Anna was being stored, and "
                          "whether it was stored cannot be told while the database does not answer. Press OK again "
                          "later: it is looked up before it is stored again."});
    proxy.SetRefusing(false);
    // Typed again in a dialog opened anew, while it is still not known.
    frm_WaitingList again(host, panel);
    again.txt_BookerName->setText("Anna");
    again.cmb_Time->setCurrentText("18:00:00");
    again.cmd_OK_Click();
    EXPECT_EQ(prompter.prompts().last(), "The database did not confirm the entry of Anna, but it was stored.");
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(rows().size(), 1) << "the list shows the entry found, stored once";
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(WaitListTest, ClearDeletesTheChosenEntryOnlyAfterYes)
{
    // With no entries there is no current row, so Clear asks nothing.
    panel.btn_ClearEntry_Click();
    EXPECT_TRUE(prompter.asked().empty()) << "an empty list asks nothing";
    // (5, 5) lies inside the empty list's viewport.
    QTest::mouseClick(panel.ListView_Wait->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(panel.mnu_WaitList->isVisible()) << "only the right button opens the pop-up menu";
    QTest::mouseClick(panel.ListView_Wait->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(panel.mnu_WaitList->isVisible()) << "the pop-up menu opens on an empty list too";
    panel.mnu_WaitList->hide();

    entry(1, "2026-12-08 18:00:00", 0, "Anna");
    entry(2, "2026-12-08 19:00:00", 0, "Ben");
    panel.RefreshWaitList();
    // Selects Ben's row. The No answer leaves both entries stored.
    panel.ListView_Wait->setCurrentItem(panel.ListView_Wait->topLevelItem(1));
    prompter.Answer(Msg::No);
    panel.btn_ClearEntry_Click();
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].prompt, "Confirm delete?");
    EXPECT_EQ(prompter.asked()[0].style, Msg::YesNo);
    EXPECT_EQ(prompter.asked()[0].title, "Important");
    EXPECT_EQ(count("tbl_waitlist"), 2);

    panel.ListView_Wait->setCurrentItem(panel.ListView_Wait->topLevelItem(1));
    prompter.Answer(Msg::Yes);
    // Yes deletes Ben, and the reloaded list holds Anna alone.
    panel.btn_ClearEntry_Click();
    EXPECT_EQ(rows(), QStringList({"1 Anna 18:00:00"}));

    // Deleted, its reply lost: that it stays is not said.
    DatabaseProxy proxy;
    ConnectionString = proxy.ConnectionString();
    // Anna's delete goes through the proxy with its commit reply lost. The proxy keeps answering,
    // yet the panel reports that it cannot tell whether entry 1 was deleted.
    proxy.LoseNext(DatabaseProxy::Loss::CommitReply);
    prompter.Answer(Msg::Yes);
    panel.btn_ClearEntry_Click();
    EXPECT_TRUE(prompter.prompts().last().startsWith("Whether entry 1 was deleted cannot be told: "));

    // Another station cleared it first: nothing to say, the list shows what is left.
    Db::Execute("DELETE FROM tbl_waitlist");
    prompter.Answer(Msg::Yes);
    panel.btn_ClearEntry_Click();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
