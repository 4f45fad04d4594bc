#include "frm_CollectCash.h"

#include "SalesFormat.h"

#include "ErrorDisplay.h"
#include "PendingWrites.h"
#include "StaffLog.h"
#include "Verification.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

frm_CollectCash* instance = nullptr;

const QString CollectedKind = QStringLiteral("cash-collected");
// Outlives its window: a line whose reply was lost is looked up also from a window opened anew.
LogOnce amountLog(CollectedKind);

QString collectedLine(const QString& amount) { return "Cash Collected " + amount; }

}

frm_CollectCash& frm_CollectCash::ShowModeless()
{
    if (!instance) {
        instance = new frm_CollectCash;
        instance->ShowAndLoad();
    }
    instance->raise();
    instance->activateWindow();
    return *instance;
}

frm_CollectCash* frm_CollectCash::Current() { return instance; }

frm_CollectCash::frm_CollectCash()
    : CashCountDialog("Please enter the amount of cash COLLECTED from the drawer", nullptr)
{
    setObjectName("frm_CollectCash");
    setAttribute(Qt::WA_DeleteOnClose);
    connect(btn_OK, &QPushButton::clicked, this, &frm_CollectCash::btn_OK_Click);
    connect(btn_Cancel, &QPushButton::clicked, this, &frm_CollectCash::btn_Cancel_Click);
    // A line left pending and found logged once the database answers ends the window that still holds
    // its amount, whose OK would log it a second time.
    PendingWrites::OnSettled(this, [this](const PendingWrite& line, bool logged) {
        const CashEntry typed = ReadCashAmount(txt_CashRegister->text(), {}, {});
        if (logged && line.kind == CollectedKind && typed.amount &&
            line.request == collectedLine(PlainNumber(typed.amount->Format())))
            close();
    });
}

frm_CollectCash::~frm_CollectCash()
{
    if (instance == this)
        instance = nullptr;
}

void frm_CollectCash::btn_OK_Click()
{
    const std::optional<QString> amount = ConfirmedAmount();
    if (!amount)
        return;
    // Cash logged twice would be counted twice: until its line is known to be logged, the window stays
    // open with the amount for another OK.
    bool logged = false;
    Guarded("updating log", [&] { logged = amountLog.Write(Succeeded_User, collectedLine(*amount)); });
    if (logged)
        close();
}

void frm_CollectCash::btn_Cancel_Click() { close(); }
