/*
 * Builds the cash-count window: a prompt, an amount box that starts at "0.00", and OK and Cancel
 * buttons. ShowAndLoad shows the window and then opens the drawer. ConfirmedAmount checks the
 * typed amount, has the cashier confirm it and close the drawer, and then hands back the amount as
 * a plain number.
 */
#include "CashCountDialog.h"
#include "SalesFormat.h"

#include "DialogButtons.h"
#include "ErrorDisplay.h"
#include "Prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CashCountDialog::CashCountDialog(const QString& prompt, QWidget* owner) : DrawerDialog(owner, Variant::TestFirst)
{
    auto* label = new QLabel(prompt, this);
    label->setObjectName("Label1");
    txt_CashRegister = new QLineEdit("0.00", this);
    txt_CashRegister->setObjectName("txt_CashRegister");
    // The 32-character limit bounds what ReadCashAmount is given, because the box cuts off longer
    // typing.
    txt_CashRegister->setMaxLength(32);
    const DialogButtons buttons = MakeOkCancel(this, "btn_");
    btn_OK = buttons.ok;
    btn_Cancel = buttons.cancel;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(txt_CashRegister);
    layout->addLayout(buttons.row);
}

void CashCountDialog::ShowAndLoad()
{
    show();
    Form_Load();
}

void CashCountDialog::Form_Load()
{
    Guarded("opening cash drawer", [this] {
        OpenCashDrawer();
        txt_CashRegister->setFocus();
        // The caret is moved to the end of the text, so with "0.00" it sits at position 4.
        txt_CashRegister->setCursorPosition(txt_CashRegister->text().size());
    });
}

std::optional<QString> CashCountDialog::ConfirmedAmount() const
{
    // The amount must parse as a price of 0 or more. Input such as "-5" or "abc" yields a refusal
    // that names "the cash" and the example 1250.50.
    const CashEntry entry = ReadCashAmount(txt_CashRegister->text(), "the cash", "1250.50");
    if (!entry.amount) {
        MsgBox(entry.refusal, Msg::Exclamation);
        return std::nullopt;
    }
    if (MsgBox("Are you sure that the values is correct?", Msg::OKCancel | Msg::Exclamation) == Msg::Cancel)
        return std::nullopt;
    MsgBox("Please close the cash register now!", Msg::Exclamation, "Important");
    // A formatted "12.50" comes back as "12.5" and "100.00" as "100".
    return PlainNumber(entry.amount->Format());
}
