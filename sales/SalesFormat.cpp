/*
 * Converts Money to and from the texts the till shows, reads and logs. It groups thousands for
 * shop items, reads till digits as cents, and trims trailing zeros for plain numbers. Prices, cash
 * amounts and quantities are parsed within fixed bounds.
 */
#include "SalesFormat.h"

#include <QRegularExpression>

namespace {

constexpr int64_t LargestPriceCents = 99999999999;

}

QString GroupedAmount(Money amount)
{
    const QString plain = amount.Format();
    const bool negative = plain.startsWith('-');
    QString whole = plain.mid(negative ? 1 : 0, plain.indexOf('.') - (negative ? 1 : 0));
    // Commas are inserted every three digits from the right, so "1234567" becomes "1,234,567". The
    // sign is held aside, so "-123456" gives "-123,456".
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, ',');
    return (negative ? "-" : "") + whole + plain.mid(plain.indexOf('.'));
}

QString ShownAmount(const CartLine& line)
{
    return line.kind == CartLine::Kind::ShopItem ? GroupedAmount(line.amount) : line.amount.Format();
}

QString TillAmount(Money amount)
{
    QString text = amount.Format();
    // The leading zero is dropped: "0.50" shows as ".50" and "-0.50" as "-.50".
    if (text.startsWith("0."))
        text.remove(0, 1);
    else if (text.startsWith("-0."))
        text.remove(1, 1);
    return text;
}

std::optional<Money> TillDigitsAmount(const QString& digits)
{
    static const QRegularExpression onlyDigits("^[0-9]{0,13}$");
    if (!onlyDigits.match(digits).hasMatch())
        return std::nullopt;
    // The digits are cents: "1250" is 12.50 and empty is 0. The 13-digit cap keeps toLongLong in
    // range.
    return Money::FromCents(digits.isEmpty() ? 0 : digits.toLongLong());
}

QString PlainNumber(const QString& decimal)
{
    QString text = decimal.trimmed();
    if (!text.contains('.'))
        return text;
    // Zeros are chopped only after a point, so "100" is kept. "12.50" gives "12.5", and ".00"
    // empties to "" and is returned as "0".
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text.isEmpty() || text == "-" ? QStringLiteral("0") : text;
}

std::optional<Money> ParsePrice(const QString& text)
{
    // Accepts "12", "12.", "12.5", ".5" and "-3.25". Rejects three decimals and thousands commas.
    static const QRegularExpression price("^-?([0-9]+\\.?[0-9]{0,2}|\\.[0-9]{1,2})$");
    const QString t = text.trimmed();
    if (!price.match(t).hasMatch())
        return std::nullopt;
    const Money m = Money::Parse(t);
    // Refuses amounts beyond 999,999,999.99 either way and any text with more than ten whole
    // digits.
    if (m.Cents() > LargestPriceCents || m.Cents() < -LargestPriceCents || t.section('.', 0, 0).size() > 10)
        return std::nullopt;
    return m;
}

CashEntry ReadCashAmount(const QString& text, const QString& what, const QString& example)
{
    // A drawer holds no less than nothing; only the shift's sales, money less float, may come out negative.
    if (const std::optional<Money> amount = ParsePrice(text); amount && amount->Cents() >= 0)
        return {amount, {}};
    return {std::nullopt, "Please key in " + what + " as an amount of 0 or more, for example " + example};
}

std::optional<int> ParseQuantity(const QString& text)
{
    static const QRegularExpression digits("^[0-9]{1,9}$");
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int q = text.toInt();
    // Nine digits pass the pattern, but anything above 32767, such as "40000", is refused.
    if (q > 32767)
        return std::nullopt;
    return q;
}
