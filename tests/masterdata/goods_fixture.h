#pragma once

#include "core/prompt.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "forms_test.h"
#include "masterdata/goods/goods_fields.h"
#include "qt_print.h"

#include <gtest/gtest.h>

namespace kavtest {

// A fresh account set with the administrator logged in and the settings
// loaded (FormsTest), plus a few helpers to make goods.
class GoodsTest : public FormsTest {
protected:
    kav::Session& session() { return set.session(); }
    kav::Db& db() { return set.db(); }
    QString value(const QString& sql, const kav::Params& params = {}) { return db().value(sql, params); }

    void setSetting(const QString& column, const QVariant& v)
    {
        db().exec(QStringLiteral("update qmv_xtcs set %1=?").arg(column), { v });
        reloadSettings();
    }
    void reloadSettings() { kav::loadSystemSettings(session()); }

    // A goods item in the default category ("1000") through the add dialog's
    // logic, saved from the goods list.
    QString addGoods(const QString& code, const QString& name, double qty = 0, double price = 0);

    // A goods form's fields with a unit and the default warehouse.
    kav::GoodsFields fields(const QString& code, const QString& name);

    // "second unit/factor" of a goods item.
    QString units(const QString& code)
    {
        const kav::Rows r = db().rows("select dw_name2,g_zhxs from qmv_goods where g_sn=?", { code });
        return r.text(0, "dw_name2") + "/" + r.text(0, "g_zhxs");
    }

    // The key of the default category "1000".
    int defaultClassKey();
};

} // namespace kavtest
