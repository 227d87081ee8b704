/*
 * Subtracts the value of "-1" through minusCents, then keeps the whole part.
 */
#include "NumericText.h"

#include "Decimal.h"

QString NumericText::plusOne(const QString& text) {
    const Decimal next =
        Decimal::numericValue(text).minusCents(Decimal::numericValue(QStringLiteral("-1")));
    return next.wholePart();
}
