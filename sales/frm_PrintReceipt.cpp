/*
 * Builds the content of a receipt or an invoice in one shared form and paints it onto a printer,
 * page by page. GenerateReceiptContent reads a stored receipt's total and item rows, and
 * GenerateInvoiceContent prices the slots selected in a booking grid. Both start from fillHeader,
 * which clears the previous content and stamps the staff, time, date and number line. PrintForm
 * then draws a fixed layout in twips, scaled to the printer's resolution, once per page of
 * LinesPerPage rows. The form from Default keeps the logo and the address and contact lines read
 * once at construction, so a generate call must come before each PrintForm.
 */
#include "frm_PrintReceipt.h"
#include "Rates.h"
#include "SalesFormat.h"
#include "SlotPayment.h"

#include "SlotGrid.h"
#include "SlotInfo.h"

#include "Clock.h"
#include "Db.h"
#include "Globals.h"
#include "Numbering.h"
#include "Prompter.h"
#include "Settings.h"

#include "Vb.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

namespace {

// The form is laid out in twips, 1/1440 inch, from the page's top left.
constexpr int Twips = 1440;
// Vertical layout of the item table in twips: the header row's top, the first item row's top, the
// step from one row to the next, and each row's text height. The step is larger than the height,
// which leaves a gap between rows.
constexpr int HeaderTop = 2010;
constexpr int FirstRowTop = 2280;
constexpr int RowStep = 360;
constexpr int RowHeight = 285;

// One table column: its left edge and width in twips and how its cells are aligned.
struct Column {
    int left;
    int width;
    Qt::Alignment align;
};
// The five columns from left to right. Headers and rowText's cases use the same order, so all
// three must change together.
const Column Columns[] = {{375, 840, Qt::AlignHCenter},
                          {1290, 4830, Qt::AlignLeft},
                          {6255, 1785, Qt::AlignRight},
                          {8235, 1140, Qt::AlignRight},
                          {9555, 1545, Qt::AlignRight}};
const char* const Headers[] = {"Item", "Description", "Price / Unit", "Quantity", "Price"};

// Since the painter is scaled so that one unit is one twip, setting the pixel size gives a height
// in twips; for example, 170 is 170/1440 inch.
QFont font(const QString& family, int twips, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(twips);
    f.setBold(bold);
    return f;
}

// A caller that passes only a horizontal flag gets text centred vertically in its box.
void text(QPainter& p, const QRect& box, Qt::Alignment align, const QString& s)
{
    if (!(align & Qt::AlignVertical_Mask))
        align |= Qt::AlignVCenter;
    p.drawText(box, static_cast<int>(align), s);
}

// Maps a column index, in Columns order, to a line's cell; any index above 3 gives the price.
QString rowText(const ReceiptLine& line, int column)
{
    switch (column) {
    case 0: return line.item;
    case 1: return line.description;
    case 2: return line.unitPrice;
    case 3: return line.quantity;
    default: return line.price;
    }
}

} // namespace

// Rounds the line count up to whole pages and never gives fewer than one, so an empty receipt
// still prints its header and frame. With 10 lines per page, 21 lines give (21 + 9) / 10 = 3
// pages.
int ReceiptContent::PageCount() const
{
    return std::max<int>(1, (static_cast<int>(lines.size()) + LinesPerPage - 1) / LinesPerPage);
}

// The counter becomes a letter at 64 + counter, so counter 1 is A. Counter 2 with number 37 gives
// "NO B 0037"; a number longer than four digits is padded to nothing and kept whole.
QString ReceiptNumberLine(int counter, int number)
{
    return "NO " + QString(QChar(64 + counter)) + " " + QString::number(number).rightJustified(4, '0');
}

// A painter that cannot begin, or a page that cannot be added, is reported to staff as a critical
// message.
void PrintStationReceipt(QPrinter& printer, int receipt)
{
    frm_PrintReceipt& form = frm_PrintReceipt::Default();
    form.GenerateReceiptContent(receipt);
    if (!form.PrintForm(printer))
        MsgBox("The receipt could not be printed: the printer cannot be written to.", Msg::Critical);
}

// One form for the whole program, built on first use, so the logo and the INI lines are read only
// once.
frm_PrintReceipt& frm_PrintReceipt::Default()
{
    static frm_PrintReceipt form;
    return form;
}

frm_PrintReceipt::frm_PrintReceipt()
{
    // A logo that is missing or unreadable is left out of the page.
    m_logo.load(QCoreApplication::applicationDirPath() + "/" + LogoPictureFile);
    // Reads the keys address0 to address4 and contact0 to contact3, adding one entry per key.
    for (int i = 0; i <= 4; ++i)
        m_address << ReadIni("Address", "address" + QString::number(i), {}, IniFile);
    for (int i = 0; i <= 3; ++i)
        m_contact << ReadIni("Contact", "contact" + QString::number(i), {}, IniFile);
}

// Replaces the whole content, including earlier lines and amount, so nothing carries over from the
// last print. Time and date come from one reading of the clock, so they always agree.
void frm_PrintReceipt::fillHeader(int number)
{
    const QDateTime now = Now();
    m_content = ReceiptContent();
    m_content.title = Label2;
    m_content.address = m_address;
    m_content.contact = m_contact;
    m_content.issued = "Issued By: " + StaffLogin;
    m_content.time = "Time: " + now.toString("h:mm:ss AP");
    m_content.date = "Date: " + now.toString("dd/MM/yyyy");
    SetNumber(number);
}

// The total comes from GetReceiptTotal, and the items come from this counter's own table. Items
// are numbered from 1 in the order the query returns them.
void frm_PrintReceipt::GenerateReceiptContent(int ReceiptNumber)
{
    fillHeader(ReceiptNumber);
    m_content.amount = "$ " + GetReceiptTotal(ReceiptNumber).Format();
    Recordset rs = Db::Query("SELECT * FROM tbl_counter" + QString::number(CounterNumber) + " WHERE c_receipt ='" +
                             QString::number(ReceiptNumber) + "'");
    for (int i = 1; !rs.EOF_(); rs.MoveNext(), ++i)
        m_content.lines.push_back({QString::number(i), rs["c_item"].Value(),
                                   Money::Parse(rs["c_itemprice"].Value()).Format(),
                                   PlainNumber(rs["c_itemquantity"].Value()),
                                   Money::Parse(rs["c_itemtotal"].Value()).Format()});
}

void frm_PrintReceipt::SetNumber(int number) { m_content.numberLine = ReceiptNumberLine(CounterNumber, number); }

// Number 0 is passed for the invoice, so its number line ends in 0000. Only the selected grid rows
// become lines, and the total is the sum of their amounts.
void frm_PrintReceipt::GenerateInvoiceContent(SlotGrid& grid, const QString& courtName)
{
    fillHeader(0);
    const QString date = grid.GridDate();
    const QDate day = QDate::fromString(date, "yyyy-MM-dd");
    const auto court = static_cast<int16_t>(Vb::CInt(grid.CourtText()));
    Money total;
    for (int row = 1; row <= grid.RowCount(); ++row) {
        if (!grid.IsSelected(row))
            continue;
        const QString time = grid.RowTime(row);
        const QString rateClass = ShowSpecialRateInfo(grid, date, time);
        // The hour is the first two characters of the row time, so "15:00" gives 15. A rate that
        // CalcFieldRate cannot give counts as a default Money.
        int16_t hour = Vb::CInt(time.left(2));
        const Money rate = CalcFieldRate(court, hour, WeekdayName(day), rateClass).value_or(Money());
        const SlotPrice price = PriceWithExtraTime(rate, ShowExtraTimeInfo(grid, date, time));
        // Line numbers continue from the lines already added, so they run 1, 2, 3 even when
        // unselected rows lie between them.
        m_content.lines.push_back({QString::number(m_content.lines.size() + 1),
                                   courtName + " " + day.toString("dd/MM/yyyy") + " " + time, rate.Format(),
                                   price.quantity, price.amount.Format()});
        total += price.amount;
    }
    m_content.amount = "$ " + total.Format();
}

// Returns false if the painter cannot begin or a new page cannot be added, and otherwise whatever
// ending the painter reports. Full-page mode puts the origin at the paper's corner rather than
// inside the margins.
bool frm_PrintReceipt::PrintForm(QPrinter& printer) const
{
    printer.setFullPage(true);
    QPainter p;
    if (!p.begin(&printer))
        return false;
    // Device pixels per twip; at 600 dpi this is 600 / 1440 ≈ 0.417.
    const double scale = printer.resolution() / double(Twips);
    const ReceiptContent& c = m_content;
    const int pages = c.PageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !printer.newPage())
            return false;
        // The scale is set again from scratch on each page so that it does not compound across
        // pages.
        p.resetTransform();
        p.scale(scale, scale);
        p.setPen(QPen(Qt::black, 15));

        if (!m_logo.isNull())
            p.drawImage(QRect(660, 645, 2505, 990), m_logo);
        p.setFont(font("Verdana", 170));
        text(p, QRect(3675, 660, 4900, 1250), Qt::AlignLeft | Qt::AlignTop, c.address.join('\n'));

        // The total's label stands only where its amount does: on the last page.
        if (page == pages - 1) {
            p.setFont(font("Verdana", 170, true));
            text(p, QRect(8500, 300, 2600, 260), Qt::AlignRight, "TOTAL AMOUNT");
            p.setFont(font("MS Sans Serif", 300, true));
            text(p, QRect(8000, 580, 3100, 380), Qt::AlignRight, c.amount);
        }
        p.setFont(font("Verdana", 240, true));
        text(p, QRect(7600, 1005, 3500, 300), Qt::AlignRight, c.title);
        p.setFont(font("Verdana", 200));
        text(p, QRect(8400, 1320, 2700, 280), Qt::AlignRight, c.numberLine);

        p.setFont(font("Verdana", 160, true));
        // Column headers are repeated on every page.
        for (int col = 0; col < 5; ++col)
            text(p, QRect(Columns[col].left, HeaderTop, Columns[col].width, RowHeight), Columns[col].align,
                 Headers[col]);
        // The frame always spans LinesPerPage rows, so a short last page still shows the full
        // empty grid.
        const int bottom = FirstRowTop + ReceiptContent::LinesPerPage * RowStep;
        p.drawRect(QRect(330, HeaderTop - 45, 10800, bottom - HeaderTop + 45));
        // Rule under the header row; the column separators below sit 30 twips left of each column
        // from the second one on.
        p.drawLine(330, FirstRowTop - 15, 11130, FirstRowTop - 15);
        for (int col = 1; col < 5; ++col)
            p.drawLine(Columns[col].left - 30, HeaderTop - 45, Columns[col].left - 30, bottom);

        p.setFont(font("Verdana", 160));
        const int first = page * ReceiptContent::LinesPerPage;
        const int last = std::min<int>(first + ReceiptContent::LinesPerPage, static_cast<int>(c.lines.size()));
        for (int i = first; i < last; ++i) {
            // Each row is inset 30 twips below its slot, and each cell is inset 30 twips on both
            // sides so its text stays clear of the grid lines.
            const int top = FirstRowTop + (i - first) * RowStep + 30;
            for (int col = 0; col < 5; ++col)
                text(p, QRect(Columns[col].left + 30, top, Columns[col].width - 60, RowHeight), Columns[col].align,
                     rowText(c.lines[static_cast<size_t>(i)], col));
        }

        // Footer with contact lines, staff, time and date, repeated on every page.
        p.setFont(font("Verdana", 160));
        text(p, QRect(405, 6885, 6000, 1000), Qt::AlignLeft | Qt::AlignTop, c.contact.join('\n'));
        text(p, QRect(8775, 6915, 2400, 260), Qt::AlignLeft, c.issued);
        text(p, QRect(8775, 7200, 2400, 260), Qt::AlignLeft, c.time);
        text(p, QRect(8775, 7470, 2400, 260), Qt::AlignLeft, c.date);
    }
    return p.end();
}
