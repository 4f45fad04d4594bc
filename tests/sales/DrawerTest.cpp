#include "SalesFixture.h"

#include "CartPanel.h"
#include "frm_Change.h"
#include "frm_CollectCash.h"
#include "frm_DrawerOpen.h"
#include "frm_HandOver.h"

#include "Clock.h"
#include "DatabaseProxy.h"
#include "Db.h"
#include "Globals.h"
#include "ModalDialog.h"
#include "Settings.h"
#include "Verification.h"

#include "CommPort.h"
#include "VbError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSerialPort>
#include <QTest>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A cash drawer on port 1: a pty pair from socat, one end linked as ttyS0 in the serial folder,
// the other read by the test as the drawer.
class Drawer : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        qputenv("PALLOWIN_SERIAL_DIR", serialDir.path().toLocal8Bit());
        socat.start("socat", {"pty,raw,echo=0,link=" + serialDir.path() + "/ttyS0",
                              "pty,raw,echo=0,link=" + serialDir.path() + "/drawer"});
        QElapsedTimer waited;
        waited.start();
        while (!(QFile::exists(serialDir.path() + "/ttyS0") && QFile::exists(serialDir.path() + "/drawer")) &&
               waited.elapsed() < 5000)
            QTest::qWait(20);
        drawer.setPortName(serialDir.path() + "/drawer");
        ASSERT_TRUE(drawer.open(QIODevice::ReadOnly)) << drawer.errorString().toStdString();
        DrawerCommPort = 1;
        DrawerCommSettings = "9600,n,8,1";
        DrawerCommand = "OPEN";
    }
    void TearDown() override
    {
        drawer.close();
        socat.terminate();
        socat.waitForFinished(3000);
        qunsetenv("PALLOWIN_SERIAL_DIR");
        SalesTest::TearDown();
    }

    // What reached the drawer within a second.
    QByteArray received()
    {
        // An event loop that ran meanwhile may have read some already.
        QByteArray bytes = drawer.readAll();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 1000 && bytes.size() < DrawerCommand.size())
            if (drawer.waitForReadyRead(100))
                bytes += drawer.readAll();
        return bytes;
    }

    // Sells a towel paid exactly; what reached the drawer.
    QByteArray sellAMiscItem(CartPanel& cart)
    {
        CartLine misc;
        misc.text = "Towel";
        misc.unitPrice = misc.amount = Money::FromCents(500);
        misc.quantity = "1";
        cart.AddLine(misc);
        frm_Change change(cart, host);
        for (char digit : {'5', '0', '0'})
            change.Form_KeyPress(digit);
        change.btn_OK_Click();
        EXPECT_FALSE(change.btn_OK->isEnabled());
        return received();
    }

    QTemporaryDir serialDir;
    QProcess socat;
    QSerialPort drawer;
};

TEST_F(Drawer, ASaleAndNoSaleOpenTheDrawer)
{
    CartPanel cart(host);
    EXPECT_EQ(sellAMiscItem(cart), "OPEN");
    EXPECT_EQ(host.lastChange, ".00");

    auto noSale = [&] {
        QByteArray bytes;
        WhenModalShown([&](QWidget* dialog) {
            bytes = received();
            Control<QPushButton>(dialog, "Command1")->click();
        });
        cart.btn_NoSale_Click();
        return bytes;
    };
    EXPECT_EQ(noSale(), "OPEN");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(log_do ORDER BY log_do) FROM tbl_log"),
              "No Sale button pressed, drawer open,Sales made, drawer open");
    EXPECT_EQ(prompter.prompts(), QStringList());

    // The command goes as the settings file holds it: one brought from a Windows counter
    // (Windows-1252, also ending in a no-break space) and a UTF-8 one.
    for (const QByteArray command : {QByteArray("\x1bp0\x96\xfa"), QByteArray("\x1bp\x01\x19\xa0"),
                                     QByteArray("\x1bp0\xe2\x80\x93\xc3\xba")}) {
        windows.writeIniBytes("[System]\r\nhour_start=8\r\nhour_end=2\r\ncashdrawercommport=1\r\n"
                              "cashdrawercomm=9600,n,8,1\r\ncashdrawercommand=" + command + "\r\n");
        const QString database = ConnectionString;
        LoadSettings();
        ConnectionString = database;
        EXPECT_EQ(noSale().toHex(' '), command.toHex(' '));
    }
}

TEST_F(Drawer, APortHeldOpenIsToldAndTheTextStillSent)
{
    auto first = std::make_unique<frm_DrawerOpen>(nullptr);
    CommPort& port = first->MSComm1;
    port.SetPort(1);
    port.SetSettings("19200,N,8,1");
    for (const char* bad : {"9600,x,8,1", "fast,n,8,1", "9600,n,8", ""}) {
        try {
            port.SetSettings(bad);
            ADD_FAILURE() << bad;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), CommErrors::InvalidPropertyValue);
        }
    }
    EXPECT_EQ(port.Settings(), "19200,N,8,1");
    port.SetPortOpen(true);
    first->Form_Load();
    EXPECT_EQ(prompter.prompts(), QStringList{"Cannot found drawer"});
    EXPECT_EQ(received(), "OPEN");

    // A second window cannot take the port while the first holds it.
    frm_DrawerOpen second(nullptr);
    second.Form_Load();
    EXPECT_TRUE(prompter.prompts().last().contains("Error Number: 8005")) << prompter.prompts().last().toStdString();
    EXPECT_TRUE(second.Tag.isEmpty());

    // A port this user may not open is told so, not as held. Root's capabilities to pass over file
    // permissions are laid down meanwhile, on this thread only.
    first.reset();
    ASSERT_TRUE(QFile::setPermissions(serialDir.path() + "/ttyS0", {}));
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2];
    ASSERT_EQ(syscall(SYS_capget, &header, caps), 0);
    const auto held = caps[0].effective;
    caps[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    ASSERT_EQ(syscall(SYS_capset, &header, caps), 0);
    frm_DrawerOpen denied(nullptr);
    denied.Form_Load();
    caps[0].effective = held;
    syscall(SYS_capset, &header, caps);
    EXPECT_TRUE(prompter.prompts().last().contains("Error Number: 70\nError Source: MSComm\nError Description: "
                                                   "Permission denied: the user "))
        << prompter.prompts().last().toStdString();
}

TEST_F(Drawer, AMissingPortShowsTheErrorWindowAndTheSaleStaysRecorded)
{
    DrawerCommPort = 5;
    CartPanel cart(host);
    EXPECT_EQ(sellAMiscItem(cart), "");
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_TRUE(prompter.prompts()[0].startsWith("Error while opening cash drawer"));
    EXPECT_TRUE(prompter.prompts()[0].contains("Error Number: 8002"));
    EXPECT_EQ(count("tbl_counter1"), 1);
    EXPECT_EQ(host.lastChange, ".00");
}

TEST_F(Drawer, CollectingCashAndHandingOverTypeAfterTheAmountAndLogWhatTheCashierConfirmed)
{
    Succeeded_User = "admin";
    frm_CollectCash& collect = frm_CollectCash::ShowModeless();
    EXPECT_EQ(received(), "OPEN");
    QTest::keyClick(collect.txt_CashRegister, Qt::Key_7);
    EXPECT_EQ(collect.txt_CashRegister->text(), "0.007");
    EXPECT_EQ(&frm_CollectCash::ShowModeless(), &collect) << "a second click only brings it forward";
    for (const char* refused : {"1,000.50", "-5"}) {
        collect.txt_CashRegister->setText(refused);
        collect.btn_OK_Click();
    }
    EXPECT_EQ(prompter.prompts(),
              QStringList(2, "Please key in the cash as an amount of 0 or more, for example 1250.50"));
    collect.txt_CashRegister->setText("1000.50");
    prompter.Answer(Msg::Cancel);
    collect.btn_OK_Click();
    EXPECT_EQ(count("tbl_log"), 0);
    collect.txt_CashRegister->setText("12.50");
    // Logged, its reply lost, and the server not to be asked: the window stays. Cancelled, the amount is
    // typed again in a new window, whose OK finds the line.
    DatabaseProxy proxy;
    ConnectionString = proxy.ConnectionString();
    proxy.LoseNext(DatabaseProxy::Loss::CommitReply, true);
    collect.btn_OK_Click();
    ASSERT_EQ(frm_CollectCash::Current(), &collect);
    proxy.SetRefusing(false);
    collect.btn_Cancel_Click();
    QTest::qWait(10);
    frm_CollectCash& again = frm_CollectCash::ShowModeless();
    again.txt_CashRegister->setText("12.50");
    again.btn_OK_Click();
    QTest::qWait(10);
    EXPECT_EQ(prompter.prompts().last(),
              "The database did not confirm the line \"Cash Collected 12.5\", but it was logged.");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(log_staffname, ': ', log_do)) FROM tbl_log"),
              "admin: Cash Collected 12.5");
    EXPECT_EQ(frm_CollectCash::Current(), nullptr);

    // Left pending again, the database answers before the next OK: the line is looked up then and told,
    // the window that holds its amount closes, and a later collection of that amount is a line of its own.
    const auto pending = [&](DatabaseProxy::Loss loss) -> frm_CollectCash& {
        frm_CollectCash& window = frm_CollectCash::ShowModeless();
        window.txt_CashRegister->setText("12.50");
        proxy.LoseNext(loss, true);
        window.btn_OK_Click();
        proxy.SetRefusing(false);
        return window;
    };
    pending(DatabaseProxy::Loss::CommitReply);
    Db::Query("SELECT 1");
    QTest::qWait(10);
    EXPECT_EQ(prompter.prompts().last(),
              "The database did not confirm the line \"Cash Collected 12.5\" at 14:05 on 8 Dec, but it was logged.");
    EXPECT_EQ(frm_CollectCash::Current(), nullptr);
    frm_CollectCash& later = frm_CollectCash::ShowModeless();
    later.txt_CashRegister->setText("12.50");
    later.btn_OK_Click();
    // Lost before the server had it, then another amount: the clerk hears that the first is not logged.
    SetNow(Now().addSecs(60));
    frm_CollectCash& corrected = pending(DatabaseProxy::Loss::Commit);
    corrected.txt_CashRegister->setText("13");
    corrected.btn_OK_Click();
    EXPECT_EQ(prompter.prompts().last(), "The connection to the database was lost at 14:06 on 8 Dec while the line "
                                         "\"Cash Collected 12.5\" was being logged. It was not logged: nothing was "
                                         "written.");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(log_do ORDER BY log_do SEPARATOR '|') FROM tbl_log"),
              "Cash Collected 12.5|Cash Collected 12.5|Cash Collected 12.5|Cash Collected 13");

    // The hand-over's window starts as this one does: a digit typed at once follows the amount.
    SkipVerification = 1;
    QString typed;
    WhenModalShown([&](QWidget* dialog) {
        QTest::keyClick(Control<QLineEdit>(dialog, "txt_CashRegister"), Qt::Key_7);
        typed = Control<QLineEdit>(dialog, "txt_CashRegister")->text();
        Control<QPushButton>(dialog, "btn_Cancel")->click();
    });
    HandOver({&host.window, {}, {}, {}});
    SkipVerification = 0;
    EXPECT_EQ(typed, "0.007");
}

}
