#pragma once

#include "account_set.h"
#include "app/register_forms.h"
#include "core/prompt.h"
#include "core/session.h"
#include "core/shared_routines.h"
#include "core/system_settings.h"
#include "docui/docframe_line_editor.h"
#include "docui/docframe_picker.h"
#include "widgets/data_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <functional>

namespace kavtest {

// The stock documents' windows: the administrator logged in; negative stock
// forbidden, approve-on-save off, repeated scans add up, transfers at cost;
// two goods stocked in the main warehouse "100001" (10010001: 20 at 150,
// 10010002: 8 at 260) and a second warehouse "100002" holding none of them.
class StockFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        acc.session().login = { "100001", "admin", "100001", "qmv.mdb", QString::fromUtf8("默认帐套") };
        // The main window reads the settings anew when it starts.
        acc.db().exec("update qmv_xtcs set cs_shdj=0,cs_kc=0,cs_possk=1,cs_dbdj=0");
        kav::loadSystemSettings(acc.session());
        acc.db().exec(
            "insert into qmv_ckxx (ck_sn,ck_name,ck_default) values ('100002',?,0)", { QString::fromUtf8("门店仓库") });
        const struct {
            const char* sn;
            const char* name;
            double cost, stock;
        } goods[] = { { "10010001", "金士顿内存条8G", 150, 20 }, { "10010002", "希捷硬盘1TB", 260, 8 } };
        for (const auto& g : goods) {
            acc.db().exec("insert into qmv_goods (g_sn,g_name,g_jm,g_pjjj,g_jj,g_scjj,g_sj,g_kc,g_cgpl,g_jy,dw_name,"
                          "g_sptm,gc_sn) values (?,?,?,?,?,?,?,?,0,0,?,?,'')",
                { QString::fromUtf8(g.sn), QString::fromUtf8(g.name), QString::fromUtf8(g.sn), g.cost, g.cost, g.cost,
                    g.cost * 1.2, g.stock, QString::fromUtf8("个"), QStringLiteral("69") + QString::fromUtf8(g.sn) });
            for (const auto& [warehouse, qty] : { std::pair { "100001", g.stock }, std::pair { "100002", 0.0 } })
                acc.db().exec("insert into qmv_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_xssl,kc_cbj,kc_zcb) values "
                              "(?,?,?,?,0,?,?)",
                    { QString::fromUtf8(g.sn), QString::fromUtf8(warehouse), qty, qty, qty > 0 ? g.cost : 0.0,
                        g.cost * qty });
        }
        kav::checkYhspKc(acc.session());
        kav::registerForms();
    }

    // Runs `step` on the modal window that opens next.
    template <class D> void onModal(std::function<void(D*)> step)
    {
        QTimer::singleShot(0, [step] {
            auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            step(d);
        });
    }

    // `open` shows a document window's picker: goods row `row` is picked, given
    // `qty` in the line editor as typed, and confirmed. `picker` and `editor`
    // look at the two dialogs first.
    void pickRow(const std::function<void()>& open, int row, const QString& qty,
        const std::function<void(kav::DocPickerDialog*)>& picker = {},
        const std::function<void(kav::DocLineEditorDialog*)>& editor = {})
    {
        onModal<kav::DocPickerDialog>([=, this](kav::DocPickerDialog* p) {
            if (picker)
                picker(p);
            ASSERT_GT(p->gridGoods->rowCount(), row);
            p->gridGoods->setCurrentRow(row);
            auto* sel = p->gridGoods->view()->selectionModel();
            sel->clearSelection();
            sel->select(p->gridGoods->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            onModal<kav::DocLineEditorDialog>([=](kav::DocLineEditorDialog* e) {
                if (editor)
                    editor(e);
                e->tsl->setText(qty);
                Q_EMIT e->tsl->textEdited(qty);
                e->btnOKClick();
            });
            p->btnSele->click();
            p->btnOK->click();
        });
        open();
    }

    // The stock of a goods item in the main warehouse.
    double stock(const char* goods)
    {
        return acc.db()
            .value("select kc_sl from qmv_kcsp where g_sn=? and ck_sn='100001'", { QString::fromUtf8(goods) })
            .toDouble();
    }

    AccountSet acc;
    kav::ScriptedPrompt prompt;
};

} // namespace kavtest
