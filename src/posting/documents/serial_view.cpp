/*
 * Reads one goods row by its code and fills SerialViewGoods by column position, so the select list
 * and the struct's fields must keep the same order.
 */
#include "posting/documents/serial_view.h"

#include "core/session.h"

namespace kav {

SerialViewGoods serialViewGoods(Session& session, const QString& code)
{
    const Rows r = session.db().rows(
        QStringLiteral("select g_sn,g_name,gg_name,color_name from qmv_goods where g_sn=?"), { code });
    if (r.empty())
        return {};
    return { r.text(0, 0), r.text(0, 1), r.text(0, 2), r.text(0, 3) };
}

} // namespace kav
