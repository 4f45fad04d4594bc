/*
 * Tests the register windows for members, students and a dynamic special group against the demo
 * database. Each test opens a RegisterWindow over a form and a table/column-prefix pair, then
 * drives its text boxes and button handlers directly. It checks the outcome three ways: the stored
 * row, read back through SQL; the prompts recorded by the ScriptedPrompter member; and the error
 * descriptions gathered by the handler installed in SetUp. Modal dialogs are answered by
 * WhenModalShown callbacks, which must be queued before the call that opens the dialog.
 */
#include "RegisterForm.h"
#include "RegisterWindow.h"

#include "DatabaseProxy.h"
#include "Db.h"
#include "ErrorDisplay.h"
#include "Globals.h"
#include "ModalDialog.h"
#include "PrivateDatabase.h"
#include "ScriptedPrompter.h"
#include "Verification.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Pairs a register form with the table and column prefix its window edits. The form is held by
// reference, so it must outlive the Register.
struct Register {
    RegisterForm& form;
    QString table;
    QString prefix;
};

class Registers : public DemoDatabaseTest {
protected:
    void SetUp() override
    {
        DemoDatabaseTest::SetUp();
        SkipVerification = 0;
        // Collects each reported error's description so that tests can count and inspect them. The
        // lambda captures this, so TearDown must remove it before the fixture is destroyed.
        SetErrorDisplayHandler([this](const VbError& e) { errors << e.description(); });
    }
    void TearDown() override { SetErrorDisplayHandler(nullptr); }

    // Resets the dynamic form's TableIndex to 1 to match the tbl_specialgroup1 entry, undoing any
    // other index an earlier test set.
    static std::vector<Register> all()
    {
        frm_Members_Dynamic().TableIndex = 1;
        return {{frm_Members(), "tbl_member", "m_"},
                {frm_Students(), "tbl_student", "st_"},
                {frm_Members_Dynamic(), "tbl_specialgroup1", "m_"}};
    }
    // The window has no parent and is owned by the caller through the unique_ptr.
    static std::unique_ptr<RegisterWindow> open(const Register& r)
    {
        return std::make_unique<RegisterWindow>(r.form, RegisterTable(r.table, r.prefix), nullptr);
    }
    // Fills boxes 1 to 5 from list entries 0 to 4; the list needs five entries. Box 0 is left
    // alone because it shows the record's key.
    static void type(RegisterWindow& w, const QStringList& boxes)
    {
        for (int i = 1; i <= 5; ++i)
            w.txt_member[static_cast<size_t>(i)]->setText(boxes[i - 1]);
    }
    // Joins the five columns of the row whose id equals key with '|', for example "M2026001|Anna
    // Lindqvist|13.00|Riverside FC|555-0111". The numeric hour reads back with two decimals. key
    // is pasted into the SQL unquoted, so it must be a number.
    static QString stored(const Register& r, const QString& key)
    {
        const QString& p = r.prefix;
        return scalar("SELECT CONCAT_WS('|', " + p + "idno, " + p + "name, " + p + "hour, " + p + "org, " + p +
                      "tel) FROM " + r.table + " WHERE " + p + "id=" + key);
    }
    static int listed(RegisterWindow& w) { return w.ListView_Member->model()->rowCount(); }
    // Queues an answer for the next modal dialog: login is typed as both user and password and
    // btn_Go is pressed. Call it before the action that opens the dialog.
    static void verifyAs(const QString& login)
    {
        WhenModalShown([login](QWidget* dialog) {
            Control<QLineEdit>(dialog, "txt_user")->setText(login);
            Control<QLineEdit>(dialog, "txt_password")->setText(login);
            Control<QPushButton>(dialog, "btn_Go")->click();
        });
    }

    // Records every prompt shown and returns the answers queued with Answer.
    ScriptedPrompter prompter;
    QStringList errors;
};

TEST_F(Registers, EveryTextIsStoredAsTypedAndFoundAgain)
{
    // Every text mixes single quotes, backslashes or double quotes, so a missing or doubled escape
    // changes the stored row. The hour "7" is stored as 7.00.
    const QStringList typed = {"ID'\\\"7", "Ann O'Neil \\ \"Jr\"", "7", "Club's \\ Org", "555'\\"};
    for (const Register& r : all()) {
        SCOPED_TRACE(r.table.toStdString());
        auto w = open(r);
        w->btn_Add_Click();
        // Delete stays disabled while a new record is being entered and is enabled once Update has
        // saved it.
        EXPECT_FALSE(w->btn_Delete->isEnabled());
        type(*w, typed);
        w->btn_Update_Click();
        EXPECT_TRUE(w->btn_Delete->isEnabled());
        // This Add is the latest insert into the table, so the highest id is its key.
        const QString key = scalar("SELECT MAX(" + r.prefix + "id) FROM " + r.table);
        EXPECT_EQ(stored(r, key), "ID'\\\"7|Ann O'Neil \\ \"Jr\"|7.00|Club's \\ Org|555'\\");

        // A quote and a backslash in the search are searched for; the user's own % stays a wildcard.
        w->txt_SearchMemberName->setText("O'Neil \\");
        // MemberRecordCount must follow the number of rows listed.
        ASSERT_EQ(listed(*w), 1);
        EXPECT_EQ(MemberRecordCount, 1);
        // The % matches " O" in "Ann O'Neil", so "n%'N" still finds the one row.
        w->txt_SearchMemberName->setText("n%'N");
        EXPECT_EQ(listed(*w), 1);
        // Clicking row 0 loads that record into the boxes; box 0 gets its key.
        w->ListView_Member_Click(0);
        EXPECT_EQ(w->txt_member[2]->text(), typed[1]);
        EXPECT_EQ(w->txt_member[0]->text(), key);

        // A second Update writes the texts as typed, never escaped twice.
        w->txt_member[5]->setText("555-0'9");
        // The second Update writes the same texts again. A double escape would show up as extra
        // backslashes in the stored row.
        w->btn_Update_Click();
        w->btn_Update_Click();
        EXPECT_EQ(stored(r, key), "ID'\\\"7|Ann O'Neil \\ \"Jr\"|7.00|Club's \\ Org|555-0'9");
        EXPECT_EQ(w->txt_member[2]->text(), typed[1]);

        // A search with no match empties both the list and the count but leaves the shown record
        // in the boxes.
        w->txt_SearchMemberName->setText("nobody here");
        EXPECT_EQ(listed(*w), 0);
        EXPECT_EQ(MemberRecordCount, 0);
        EXPECT_EQ(w->txt_member[2]->text(), typed[1]) << "a search that finds nothing keeps the record shown";
    }
    // None of the three registers asks anything or reports an error along the way.
    EXPECT_TRUE(prompter.prompts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Registers, UpdateWritesTheHoursOnlyWhenTheyWereChanged)
{
    const Register members = all()[0];
    auto w = open(members);
    // The window opens on the demo database's first member, who has 12 hours.
    ASSERT_EQ(w->txt_member[1]->text(), "M2026001");
    EXPECT_EQ(w->txt_member[3]->text(), "12");
    // Another station takes payment for an hour while the record is shown here.
    Db::Execute("UPDATE tbl_member SET m_hour=m_hour+1 WHERE m_name='Anna Lindqvist'");
    w->txt_member[5]->setText("555-0111");
    w->btn_Update_Click();
    // The hours box was not edited, so Update writes only the telephone. The 13 written elsewhere
    // survives and is shown in the box.
    EXPECT_EQ(stored(members, "1"), "M2026001|Anna Lindqvist|13.00|Riverside FC|555-0111");
    EXPECT_EQ(w->txt_member[3]->text(), "13");

    // Each value is refused with a prompt, five in all, and the row keeps 555-0111. The phone
    // typed alongside stays in its box for the next step.
    for (const QString bad : {"1.5", "-3", "ten", "1234567890", "7'"}) {
        w->txt_member[3]->setText(bad);
        w->txt_member[5]->setText("555-0999");
        w->btn_Update_Click();
        EXPECT_EQ(w->txt_member[3]->text(), bad) << "the box keeps what was typed";
    }
    EXPECT_EQ(prompter.prompts().size(), 5);
    EXPECT_EQ(prompter.prompts().value(0), "Please enter the hours played as a whole number.");
    EXPECT_EQ(stored(members, "1"), "M2026001|Anna Lindqvist|13.00|Riverside FC|555-0111");

    // Surrounding spaces are accepted: 20 is stored together with the 555-0999 left in the phone
    // box by the loop.
    w->txt_member[3]->setText(" 20 ");
    w->btn_Update_Click();
    EXPECT_EQ(stored(members, "1"), "M2026001|Anna Lindqvist|20.00|Riverside FC|555-0999");
}

TEST_F(Registers, AnUpdateOfARowDeletedElsewhereIsToldAndCanBeSavedAsNew)
{
    const Register members = all()[0];
    auto w = open(members);
    // No prompt here shows that an Update which changes nothing still finds its row.
    w->btn_Update_Click();
    EXPECT_TRUE(prompter.prompts().isEmpty()) << "an Update that changes nothing finds its row";

    Db::Execute("DELETE FROM tbl_member WHERE m_name='Anna Lindqvist'");
    w->txt_member[5]->setText("555-0111");
    // The answer is queued before the Update that asks. No writes nothing and keeps the edit in
    // the boxes.
    prompter.Answer(Msg::No);
    w->btn_Update_Click();
    EXPECT_EQ(prompter.prompts(), QStringList{"This record was deleted at another station since it was shown, so "
                                              "your changes were not saved. Save it as a new record?"});
    EXPECT_EQ(count("tbl_member WHERE m_name='Anna Lindqvist'"), 0);
    EXPECT_EQ(w->txt_member[5]->text(), "555-0111") << "the edit stays in the boxes";

    // Yes inserts the boxes as a new row, keeping the 12 hours that were shown.
    prompter.Answer(Msg::Yes);
    w->btn_Update_Click();
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', m_idno, m_name, m_hour, m_org, m_tel) FROM tbl_member "
                     "WHERE m_name='Anna Lindqvist'"),
              "M2026001|Anna Lindqvist|12.00|Riverside FC|555-0111");
}

TEST_F(Registers, TheBoxesTakeNoMoreThanTheTablesOwnColumnsHold)
{
    // Column widths 6, 20, 10 and 12 set how many characters each box accepts.
    PrivateDatabase::RunClient("USE posdb; CREATE TABLE tbl_specialgroup2 (m_id INT AUTO_INCREMENT PRIMARY KEY, "
                               "m_idno VARCHAR(6), m_name VARCHAR(20), m_hour INT, m_org VARCHAR(10), "
                               "m_tel VARCHAR(12));");
    frm_Members_Dynamic().TableIndex = 2;
    auto group = std::make_unique<RegisterWindow>(frm_Members_Dynamic(), RegisterTable("tbl_specialgroup2", "m_"),
                                                  nullptr);
    group->btn_Add_Click();
    QStringList shown;
    // Box 3, the hours box, is skipped because m_hour is an INT.
    for (int i : {1, 2, 4, 5}) {
        // Typing key by key lets each box's length limit cut the text to the first 6, 20, 10 or 12
        // characters.
        QTest::keyClicks(group->txt_member[static_cast<size_t>(i)], "12345678901234567890-too-long");
        shown << group->txt_member[static_cast<size_t>(i)]->text();
    }
    EXPECT_EQ(shown.join('|'), "123456|12345678901234567890|1234567890|123456789012");
    group->btn_Update_Click();
    // The stored row equals what the boxes showed, so nothing more was cut or refused when
    // writing.
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', m_idno, m_name, m_org, m_tel) FROM tbl_specialgroup2"), shown.join('|'));
}

TEST_F(Registers, DeleteTakesAnAdministratorAndOnlyTheRowShown)
{
    // A second member with the same ID number, giving four rows in tbl_member.
    Db::Execute("INSERT INTO tbl_member SET m_idno='M2026001', m_name='Anna Second', m_tel='555-0199'");
    auto w = open(all()[0]);
    // Equal ID numbers keep the order of their keys, so row 2 is always the second Anna.
    w->ListView_Member_Click(1);
    ASSERT_EQ(w->txt_member[2]->text(), "Anna Second");

    // The first Delete is answered No. The second is answered Yes but verified as counter staff,
    // so nothing is deleted.
    prompter.Answer(Msg::No);
    w->btn_Delete_Click();
    prompter.Answer(Msg::Yes);
    verifyAs("counter");
    w->btn_Delete_Click();
    EXPECT_EQ(count("tbl_member"), 4) << "staff may not delete";
    EXPECT_EQ(w->txt_member[2]->text(), "Anna Second");

    prompter.Answer(Msg::Yes);
    verifyAs("admin");
    w->btn_Delete_Click();
    EXPECT_EQ(count("tbl_member WHERE m_name='Anna Second'"), 0);
    EXPECT_EQ(count("tbl_member WHERE m_name='Anna Lindqvist'"), 1);
    EXPECT_EQ(prompter.prompts(), QStringList({"Confirm delete ?", "Confirm delete ?", "Confirm delete ?"}));
    // The first confirmation carries the DefaultButton2 style bit.
    EXPECT_TRUE(prompter.asked()[0].style & Msg::DefaultButton2) << "a careless Enter must not delete";
    EXPECT_EQ(prompter.asked()[0].title, "Confirmation");
    // After the delete the boxes are cleared and RecordPosition goes back to 1.
    EXPECT_TRUE(w->txt_member[0]->text().isEmpty());
    EXPECT_EQ(RecordPosition, 1);

    // With no record shown there is nothing to update: the typed record is kept, not written.
    prompter.clear();
    type(*w, {"M777", "New Member", "", "", ""});
    w->btn_Update_Click();
    EXPECT_EQ(prompter.prompts(), QStringList({"There is no record shown to update. Press Add to enter a new one."}));
    // Three rows remain: the insert above was refused.
    EXPECT_EQ(count("tbl_member"), 3);
    EXPECT_EQ(w->txt_member[2]->text(), "New Member");

    // A member another station deleted since the list was read is not shown; the list loses it.
    Db::Execute("DELETE FROM tbl_member WHERE m_idno='M2026002'");
    // Row 1 no longer exists in the database, so the boxes keep the typed record and the list
    // reloads with two rows.
    w->ListView_Member_Click(1);
    EXPECT_EQ(w->txt_member[2]->text(), "New Member");
    EXPECT_EQ(listed(*w), 2);
}

TEST_F(Registers, ALargeRegisterIsPagedToItsEnd)
{
    // Adds 100000 students, T000001 to T100000, from MariaDB's sequence table.
    PrivateDatabase::RunClient("USE posdb; INSERT INTO tbl_student (st_idno, st_name, st_hour, st_org, st_tel) "
                               "SELECT CONCAT('T', LPAD(seq, 6, '0')), CONCAT('Student ', seq), 0, '', '' "
                               "FROM seq_1_to_100000");
    auto w = open(all()[1]);
    // 100002 is the 100000 added plus the two demo students.
    ASSERT_EQ(listed(*w), 100002);
    EXPECT_FALSE(w->btn_Next->isHidden());
    EXPECT_FALSE(w->btn_Next->isEnabled()) << "stepping starts with the first Update";

    // The last row, 100001, holds T100000.
    w->ListView_Member_Click(100001);
    EXPECT_EQ(w->txt_member[1]->text(), "T100000");
    // Next on the last record leaves it shown, at position 100002, which equals the count.
    w->btn_Next_Click();
    EXPECT_EQ(w->txt_member[1]->text(), "T100000");
    EXPECT_EQ(RecordPosition, 100002);
    EXPECT_EQ(MemberRecordCount, 100002);

    // A narrower search leaves the position past its end: the view stays, showing no other student.
    w->txt_SearchMemberName->setText("Tomas");
    w->btn_Refresh_Click();
    EXPECT_EQ(w->txt_member[1]->text(), "T100000");
    // Previous steps back from the stale position into the narrowed list and shows its student,
    // Tomas Novak.
    w->btn_Previous_Click();
    EXPECT_EQ(w->txt_member[2]->text(), "Tomas Novak");
}

TEST_F(Registers, TheGroupRegisterOpensOnlyOnAGroupThatHasATable)
{
    // Group 2 gets a table with one row, so its window shows one entry.
    PrivateDatabase::RunClient("CREATE TABLE posdb.tbl_specialgroup2 LIKE posdb.tbl_member; INSERT INTO "
                               "posdb.tbl_specialgroup2 SET m_idno='G201', m_name='Veterans', m_tel='555-0401'");
    QString seen;
    // Records the window title, the first row's column 1 and the row count, then closes the
    // window.
    WhenModalShown([&](QWidget* dialog) {
        auto* w = static_cast<RegisterWindow*>(dialog);
        seen = w->windowTitle() + "|" + w->ListView_Member->model()->index(0, 1).data().toString() + "|" +
               QString::number(w->ListView_Member->model()->rowCount());
        w->btn_Close->click();
    });
    frm_Members_Dynamic().TableIndex = 2;
    frm_Members_Dynamic().Show(nullptr);
    EXPECT_EQ(seen, "Membership|Veterans|1");

    // A group whose table went after the buttons were made opens on the table's error; a number out of
    // range names no table at all.
    WhenModalShown([&](QWidget* dialog) {
        seen = QString::number(static_cast<RegisterWindow*>(dialog)->ListView_Member->model()->rowCount());
        static_cast<RegisterWindow*>(dialog)->btn_Close->click();
    });
    QLineEdit target;
    // Group 3 has no table, while 0, 6 and -1 are out of range. Only group 3 reports an error,
    // naming tbl_specialgroup3. The last window shown had an empty list, and the booker flag is
    // cleared after each look-up.
    for (int group : {3, 0, 6, -1}) {
        frm_Members_Dynamic().TableIndex = group;
        frm_Members_Dynamic().LookUp(RegisterForm::Opener::Booker, &target, nullptr);
        EXPECT_FALSE(frm_Members_Dynamic().isFromBookerForm);
    }
    EXPECT_EQ(seen, "0");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("tbl_specialgroup3")) << errors[0].toStdString();
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(Registers, EveryCloseEndsTheLookUp)
{
    QLineEdit target;
    bool pasteShown = false;
    WhenModalShown([&](QWidget* dialog) {
        pasteShown = Control<QPushButton>(dialog, "btn_MemberPaste")->isVisible();
        // The title-bar close must clear the waiting-list flag just as the buttons do.
        dialog->close();  // the title-bar close
    });
    frm_Students().LookUp(RegisterForm::Opener::WaitingList, &target, nullptr);
    EXPECT_TRUE(pasteShown);
    EXPECT_FALSE(frm_Students().isFromWaitingList);

    WhenModalShown([&](QWidget* dialog) {
        pasteShown = Control<QPushButton>(dialog, "btn_MemberPaste")->isVisible();
        // In a plain opening the Paste button is hidden and pasting writes nothing to the earlier
        // target.
        static_cast<RegisterWindow*>(dialog)->btn_MemberPaste_Click();
    });
    frm_Students().Show(nullptr);
    EXPECT_FALSE(pasteShown) << "a plain opening after a closed look-up";
    EXPECT_TRUE(target.text().isEmpty());

    // Selecting row 1 and pressing Paste writes that student's ID number into the target, then
    // clears both the flag and PasteTarget.
    WhenModalShown([](QWidget* dialog) {
        auto* w = static_cast<RegisterWindow*>(dialog);
        w->ListView_Member_Click(1);
        w->btn_MemberPaste->click();
    });
    frm_Students().LookUp(RegisterForm::Opener::WaitingList, &target, nullptr);
    EXPECT_EQ(target.text(), "S2026002");
    EXPECT_FALSE(frm_Students().isFromWaitingList);
    EXPECT_EQ(frm_Students().PasteTarget, nullptr);
}

TEST_F(Registers, ALostDatabaseShowsTheErrorWindowAndKeepsWhatWasTyped)
{
    auto w = open(all()[0]);
    // An Add whose reply is lost, and the server then not to be asked: the next Update finds it added.
    DatabaseProxy proxy;
    ConnectionString = proxy.ConnectionString();
    w->btn_Add_Click();
    type(*w, {"M77", "Ben Ray", "0", "", ""});
    // The next commit's reply is dropped. With true, the proxy then refuses connections until
    // SetRefusing(false).
    proxy.LoseNext(DatabaseProxy::Loss::CommitReply, true);
    w->btn_Update_Click();
    proxy.SetRefusing(false);
    type(*w, {"M77", "Ben Ray", "3", "", "555-0177"});
    // This Update finds the row added by the unconfirmed commit and updates it instead of
    // inserting again, leaving one row with 555-0177 and 3 hours.
    w->btn_Update_Click();
    EXPECT_EQ(prompter.prompts().last(), "The database did not confirm the record of Ben Ray, but it was added.");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(m_tel, ' ', m_hour)) FROM tbl_member WHERE m_name='Ben Ray'"),
              "555-0177 3.00") << "one record, with what was typed last";
    // Port 1 does not answer, so Update and Refresh each report one error, and the typed name
    // stays in its box.
    ConnectionString = "DRIVER={MySQL ODBC 3.51 Driver};SERVER=127.0.0.1;PORT=1;DATABASE=posdb;UID=x;PWD=y";
    w->txt_member[2]->setText("Anna Changed");
    w->btn_Update_Click();
    w->btn_Refresh_Click();
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(w->txt_member[2]->text(), "Anna Changed");
}

} // namespace
