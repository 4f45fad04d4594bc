#pragma once

#include "CashCountDialog.h"
#include "ShiftHooks.h"

#include "WriteOnce.h"

// The station passes to the next staff member: the drawer opens, the outgoing staff member types
// the cash counted, and OK logs it and starts the program over at the login window.
class frm_HandOver : public CashCountDialog {
    Q_OBJECT

public:
    frm_HandOver(const ShiftHooks& hooks);

    void btn_OK_Click();
    void btn_Cancel_Click();

private:
    ShiftHooks m_hooks;
    // The amount's log row, looked up before it is written again when the reply to its commit was lost.
    WriteOnce m_amountLog{{"log", "logged", "OK"}};
};

// The main window's "Hand Over": any verified staff member may hand over; the request is logged and
// the hand-over window opens. A refused verification writes and opens nothing.
void HandOver(const ShiftHooks& hooks);
