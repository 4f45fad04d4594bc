/*
 * Builds the administration tab, which has a grid of operation buttons, a membership frame and two
 * portal frames. The membership frame holds the member and student register buttons, plus
 * special-group buttons placed at fixed coordinates. Clicks open the options or items dialog after
 * the user is verified, hand over or end a shift, or open the member, student or special-group
 * register. Special-group buttons are added after construction by AddSpecialGroupButton. It places
 * each one from a hidden template button and stores it in btn_MemberDynamic under its group
 * number. Work that can throw runs inside Guarded, with a caption saying what was being done.
 */
#include "AdministrationPage.h"

#include "RegisterForm.h"

#include "frm_HandOver.h"
#include "frm_Item.h"
#include "frm_ShiftEnd.h"

#include "ErrorDisplay.h"
#include "Globals.h"
#include "Verification.h"
#include "frm_Options.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int ButtonWidth = 200;
constexpr int ButtonHeight = 32;
constexpr int Gap = 6;
constexpr int FrameMargin = 24;

// Only the height is fixed here. Width comes from the layout, or from setGeometry inside the
// membership frame.
QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumHeight(ButtonHeight);
    return b;
}

} // namespace

AdministrationPage::AdministrationPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("frame_AdministrationTab");
    auto* operations = new QGroupBox("Operations", this);
    operations->setObjectName("frame_Operation");
    btn_Options = button("btn_Options", "Options", operations);
    btn_Item = button("btn_Item", "Items", operations);
    btn_CollectCash = button("btn_CollectCash", "Collect Cash", operations);
    btn_EndMorningShift = button("btn_EndMorningShift", "End of Morning Shift ", operations);
    btn_HandOver = button("btn_HandOver", "Hand Over", operations);
    btn_EndEveningShift = button("btn_EndEveningShift", "End of Evening Shift", operations);
    btn_PrintOldReceipt = button("btn_PrintOldReceipt", "Old Receipt", operations);
    auto* ops = new QGridLayout(operations);
    QPushButton* order[] = {btn_Options,  btn_Item,            btn_CollectCash,    btn_EndMorningShift,
                            btn_HandOver, btn_EndEveningShift, btn_PrintOldReceipt};
    // Seven buttons, two per row: i / 2 gives the row and i % 2 the column. The last one,
    // btn_PrintOldReceipt at i = 6, therefore sits alone at row 3, column 0.
    for (int i = 0; i < 7; ++i)
        ops->addWidget(order[i], i / 2, i % 2);
    connect(btn_Options, &QPushButton::clicked, this, &AdministrationPage::btn_Options_Click);
    connect(btn_Item, &QPushButton::clicked, this, &AdministrationPage::btn_Item_Click);
    connect(btn_HandOver, &QPushButton::clicked, this, &AdministrationPage::btn_HandOver_Click);
    connect(btn_EndMorningShift, &QPushButton::clicked, this, &AdministrationPage::btn_EndMorningShift_Click);
    connect(btn_EndEveningShift, &QPushButton::clicked, this, &AdministrationPage::btn_EndEveningShift_Click);

    // The special-group buttons stand at fixed places below the register buttons.
    frame_MemberShip = new QGroupBox("Membership", this);
    frame_MemberShip->setObjectName("frame_MemberShip");
    btn_Membership = button("btn_Membership", "Members", frame_MemberShip);
    // Absolute placement inside the frame, at x 24 and y 48. Students sits 200 + 6 = 206 pixels
    // further right.
    btn_Membership->setGeometry(FrameMargin, 2 * FrameMargin, ButtonWidth, ButtonHeight);
    btn_Student = button("btn_Student", "Students", frame_MemberShip);
    btn_Student->setGeometry(FrameMargin + ButtonWidth + Gap, 2 * FrameMargin, ButtonWidth, ButtonHeight);
    auto* first = button("btn_MemberDynamic0", "Special #1", frame_MemberShip);
    // The hidden template sits one gap below Members. AddSpecialGroupButton copies its position
    // and size, so moving it moves every special-group button.
    first->setGeometry(FrameMargin, btn_Membership->geometry().bottom() + 1 + Gap, ButtonWidth, ButtonHeight);
    first->hide();
    // Sized so that index n holds the button of special group n, for n up to SpecialGroupLimit.
    // Index 0 holds the template.
    btn_MemberDynamic.assign(SpecialGroupLimit + 1, nullptr);
    btn_MemberDynamic[0] = first;
    connect(btn_Membership, &QPushButton::clicked, this, &AdministrationPage::btn_Membership_Click);
    connect(btn_Student, &QPushButton::clicked, this, &AdministrationPage::btn_Student_Click);
    // The width fits two buttons, their gap and a margin on each side. The height runs from the
    // template's top through SpecialGroupLimit rows of button height plus gap, then a margin,
    // which covers the lowest group's button.
    frame_MemberShip->setMinimumSize(2 * FrameMargin + 2 * ButtonWidth + Gap,
                                     first->y() + SpecialGroupLimit * (ButtonHeight + Gap) + FrameMargin);

    auto* schedule = new QGroupBox("Quorrin Schedule", this);
    schedule->setObjectName("frame_QuorrinSchedule");
    auto* scheduleButtons = new QVBoxLayout(schedule);
    scheduleButtons->addWidget(button("btn_quorrinScheduleAuto", "Start Auto Update", schedule));
    btn_quorrinScheduleForce = button("btn_quorrinScheduleForce", "Force Update", schedule);
    connect(btn_quorrinScheduleForce, &QPushButton::clicked, this, &AdministrationPage::btn_quorrinScheduleForce_Click);
    scheduleButtons->addWidget(btn_quorrinScheduleForce);
    auto* banList = new QGroupBox("Quorrin Ban List", this);
    banList->setObjectName("frame_QuorrinBanList");
    auto* banButtons = new QVBoxLayout(banList);
    banButtons->addWidget(button("btn_quorrinBanListForce", "Force Exchange", banList));
    banButtons->addWidget(button("btn_quorrinBanListAuto", "Start Auto Exchange", banList));

    auto* all = new QGridLayout(this);
    all->addWidget(operations, 0, 0);
    // Membership spans both rows on the right, beside the operations grid and the portal frames
    // under it. Row 2 and column 2 take the spare space, so the frames stay at the top left.
    all->addWidget(frame_MemberShip, 0, 1, 2, 1, Qt::AlignTop);
    auto* portal = new QHBoxLayout;
    portal->addWidget(schedule);
    portal->addWidget(banList);
    all->addLayout(portal, 1, 0, Qt::AlignTop);
    all->setRowStretch(2, 1);
    all->setColumnStretch(2, 1);
}

void AdministrationPage::AddSpecialGroupButton(int n, const QString& caption)
{
    // Group 1 lands exactly where the template is, and each later group sits one button height
    // plus gap lower. With the constants above, group 3 sits 2 × (32 + 6) = 76 pixels below it. n
    // must lie in 1 to SpecialGroupLimit to fit the vector and the frame's height.
    const QPushButton* first = btn_MemberDynamic[0];
    // qPrintable's buffer lives until the end of the full expression, which is long enough for
    // button to set the object name.
    auto* b = button(qPrintable("btn_MemberDynamic" + QString::number(n)), caption, frame_MemberShip);
    connect(b, &QPushButton::clicked, this, [this, n] { btn_MemberDynamic_Click(n); });
    b->setGeometry(first->x(), first->y() + (n - 1) * (first->height() + Gap), first->width(), first->height());
    b->show();
    btn_MemberDynamic[static_cast<size_t>(n)] = b;
}

void AdministrationPage::btn_Options_Click()
{
    // Verification and the options dialog both run inside Guarded, so a throw from either is
    // handled under this caption.
    Guarded("opening the options", [this] {
        ShowVerifyUser(window());
        if (!IsUserAllowed(true))
            return;
        frm_Options options(window());
        options.exec();
    });
}

void AdministrationPage::btn_Item_Click()
{
    // Only verification is guarded here. If it throws, allowed stays false and the items dialog is
    // not opened.
    bool allowed = false;
    Guarded("verifying the user", [&] {
        ShowVerifyUser(window());
        allowed = IsUserAllowed(true);
    });
    if (!allowed)
        return;
    frm_Item items(RefreshStore, window());
    items.exec();
}

void AdministrationPage::btn_HandOver_Click()
{
    Guarded("handing over", [this] { HandOver(Shift); });
}

void AdministrationPage::btn_EndMorningShift_Click() { EndShift(Shift, "morning"); }

void AdministrationPage::btn_EndEveningShift_Click() { EndShift(Shift, "evening"); }

void AdministrationPage::btn_Membership_Click() { frm_Members().Show(window()); }

void AdministrationPage::btn_Student_Click() { frm_Students().Show(window()); }

void AdministrationPage::btn_MemberDynamic_Click(int Index)
{
    // TableIndex is set before Show, so the shared special-group register opens on the clicked
    // group's table.
    frm_Members_Dynamic().TableIndex = Index;
    frm_Members_Dynamic().Show(window());
}

// The portal takes no schedule from this station: the button is there as the counter knows it and
// changes nothing.
void AdministrationPage::btn_quorrinScheduleForce_Click() {}
