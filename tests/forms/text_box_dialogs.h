#pragma once

// The dialogs the sweeps of the text boxes open on a document, a goods line
// or a master record, beside the registered windows: payments, header
// changes, every kind's line editor and picker, and the add and change
// dialogs the windows open.
#include "dialog_makers.h"
#include "window_walk.h"

#include "accounts/forms/dept.h"
#include "accounts/forms/fyjsr_add.h"
#include "accounts/forms/fylx.h"
#include "accounts/forms/xjyh_entries.h"
#include "accounts/forms/yhzh.h"
#include "core/system_settings.h"
#include "docui/djbz_add.h"
#include "docui/docframe_kit_picker.h"
#include "docui/docframe_picker.h"
#include "docui/modi_date.h"
#include "docui/modi_date_ly.h"
#include "frontdesk/forms/bxsm_forms.h"
#include "frontdesk/forms/mbgl_forms.h"
#include "frontdesk/forms/qt_fukuan.h"
#include "frontdesk/forms/wxgl_add.h"
#include "frontdesk/forms/wxgl_add2.h"
#include "frontdesk/forms/wxgl_cs.h"
#include "masterdata/goods/forms/ckgl.h"
#include "masterdata/goods/forms/qcjz.h"
#include "masterdata/goods/forms/spxxgl_modi.h"
#include "masterdata/kits/forms/bom_forms.h"
#include "masterdata/partners/forms/ghsgl_copy.h"
#include "masterdata/partners/forms/ghsgl_jm.h"
#include "masterdata/partners/forms/ghsgl_type.h"
#include "masterdata/partners/forms/khgl_type.h"
#include "masterdata/partners/forms/zone.h"
#include "masterdata/sets/forms/ztgl.h"
#include "masterdata/staff/forms/admin.h"
#include "masterdata/staff/forms/role.h"
#include "purchase/cgd.h"
#include "purchase/cgjh.h"
#include "purchase/cgth.h"
#include "purchase/forms/cgd_modi.h"
#include "reports/forms/ywyxstj.h"
#include "sales/forms/spdd_modi.h"
#include "sales/spdd.h"
#include "sales/spxs.h"
#include "sales/xsth.h"
#include "stock/bmly_doc.h"
#include "stock/bsby_doc.h"
#include "stock/forms/bmth.h"
#include "stock/forms/kccx_cx.h"
#include "stock/forms/kccx_hd.h"
#include "stock/kcdb_doc.h"
#include "stock/kcpd_doc.h"
#include "stock/scrk_doc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <memory>

namespace kavtest {

// The walk of the text box sweeps: invoices, freight and source numbers
// on, and every price shown, so that their boxes show.
class TextBoxWalkTest : public WalkTest {
protected:
    void SetUp() override
    {
        WalkTest::SetUp();
        db().exec("update qmv_xtcs set cs_kp=1,cs_kddy=1,cs_ysdh=1");
        kav::loadSystemSettings(s());
        s().settings.canSeeCbj = s().settings.canSeeXsj = true;
    }
};

// Sees a page of a dialog: its name, the page's tab text (empty outside the
// pages), and boxes inside `except` left to another call.
using DialogPageVisitor = std::function<void(
    const QString& name, const QString& pageName, QDialog* dialog, QWidget* page, QWidget* except)>;

// Opens each of the dialogs in turn, shows the boxes outside its pages and
// then each page to `visit`, and closes it; a dialog one of them opens on
// its own is closed.
inline void walkTextBoxDialogs(kav::Session& s, kav::Prompt* prompt, const DialogPageVisitor& visit)
{
    auto text = [&s](const QString& sql) { return s.db().value(sql); };
    const QString receipt = text(QStringLiteral("select gl_djh from qmv_jhd where j_status=1 order by id limit 1"));
    const QString sale = text(QStringLiteral("select gl_djh from qmv_lsxsd where ls_status=1 order by id limit 1"));
    const QString pendingReceipt = text(QStringLiteral("select gl_djh from qmv_jhd where j_status=0 order by id limit 1"));
    const QString pendingSale = text(QStringLiteral("select gl_djh from qmv_lsxsd where ls_status=0 order by id limit 1"));
    const qint64 requisitionLine = text(QStringLiteral("select id from qmv_bmlysp where ly_flag=1 order by id limit 1")).toLongLong();
    const QString requisition = text(QStringLiteral("select gl_djh from qmv_bmlyd order by id limit 1"));
    const QString purchaseOrder = text(QStringLiteral("select gl_djh from qmv_cgd order by id limit 1"));
    const QString salesOrder = text(QStringLiteral("select gl_djh from qmv_xsd order by id limit 1"));
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const qint64 goodsId = text(QStringLiteral("select id from qmv_goods where g_sn='A'")).toLongLong();
    using Make = std::function<QDialog*()>;
    const DialogMakers makers { s, prompt, today };
    auto payment = [&makers](const QString& number) { return makers.payment(number); };
    auto change = [&makers](const QString& number) { return makers.change(number); };
    auto editor = [&makers](const kav::DocKind& (*kind)()) { return makers.editor(kind); };
    auto picker = [&s, prompt](const kav::DocKind& (*kind)()) -> Make {
        return [&s, prompt, kind] { return new kav::DocPickerDialog(s, kind(), QStringLiteral("x"), nullptr, prompt); };
    };
    const struct {
        const char* name;
        Make make;
    } dialogs[] = {
        { "单据付款", payment(receipt) },
        { "单据收款", payment(sale) },
        { "修改开单日期(进货)", change(pendingReceipt) },
        { "修改开单日期(销售)", change(pendingSale) },
        { "修改开单日期(采购订单)",
            [&s, prompt, purchaseOrder] { return new kav::TF_Cgd_Modi(s, purchaseOrder, nullptr, prompt); } },
        { "修改开单日期(销售订单)",
            [&s, prompt, salesOrder] { return new kav::TF_Spdd_Modi(s, salesOrder, nullptr, prompt); } },
        { "修改开单日期(库存)", [&s, prompt] { return new kav::TF_ModiDate(s, nullptr, prompt); } },
        { "修改开单日期(领用)",
            [&s, prompt, requisition] { return new kav::TF_ModiDateLy(s, nullptr, prompt, requisition); } },
        { "编辑CJ", editor(kav::purchaseReceiptKind) },
        { "编辑CT", editor(kav::purchaseReturnKind) },
        { "编辑CD", editor(kav::purchaseOrderKind) },
        { "编辑XS", editor(kav::salesBillKind) },
        { "编辑XT", editor(kav::salesReturnKind) },
        { "编辑XD", editor(kav::salesOrderKind) },
        { "编辑BS", editor(kav::lossKind) },
        { "编辑BY", editor(kav::overflowKind) },
        { "编辑DB", editor(kav::stockTransferKind) },
        { "编辑PD", editor(kav::stocktakeKind) },
        { "编辑LY", editor(kav::requisitionKind) },
        { "编辑SC", editor(kav::productionReceiptKind) },
        { "编辑ST", editor(kav::productionReturnKind) },
        { "编辑LT",
            [&] {
                return new kav::TF_Bmth_Sele(s, kav::ReturnLineEditor::Mode::StageAdd, requisitionLine, "100001",
                    today, nullptr, prompt);
            } },
        { "选择CJ", picker(kav::purchaseReceiptKind) },
        { "选择CT", picker(kav::purchaseReturnKind) },
        { "选择CD", picker(kav::purchaseOrderKind) },
        { "选择XS", picker(kav::salesBillKind) },
        { "选择赠品", picker(kav::salesGiftKind) },
        { "选择XT", picker(kav::salesReturnKind) },
        { "选择XD", picker(kav::salesOrderKind) },
        { "选择BS", picker(kav::lossKind) },
        { "选择DB", picker(kav::stockTransferKind) },
        { "选择PD", picker(kav::stocktakeKind) },
        { "选择LY", picker(kav::requisitionKind) },
        { "选择SC", picker(kav::productionReceiptKind) },
        { "选择LT", [&s, prompt] { return new kav::TF_Bmth_Add(s, nullptr, prompt); } },
        { "商品套料选择", [&s] { return new kav::TF_Spxs_Clsele(s); } },
        { "TF_Qcjz_Add", [&s, prompt] { return new kav::TF_Qcjz_Add(s, nullptr, prompt, "A", "100001"); } },
        { "TF_Admin_Add", [&s, prompt] { return new kav::TF_Admin_Add(s, nullptr, prompt); } },
        { "TF_Role_Add", [&s, prompt] { return new kav::TF_Role_Add(s, nullptr, prompt); } },
        { "TF_Ckgl_Add", [&s, prompt] { return new kav::TF_Ckgl_Add(s, nullptr, prompt); } },
        { "TF_Spxxgl_Modi", [&s, prompt, goodsId] { return new kav::TF_Spxxgl_Modi(s, nullptr, prompt, goodsId); } },
        { "TF_Ghsgl_Copy", [&s, prompt] { return new kav::TF_Ghsgl_Copy(s, nullptr, prompt); } },
        { "TF_Ghsgl_Jm", [&s, prompt] { return new kav::TF_Ghsgl_Jm(s, nullptr, prompt); } },
        { "TF_Ghsgl_Type", [&s, prompt] { return new kav::TF_Ghsgl_Type(s, nullptr, prompt); } },
        { "TF_Khgl_Type", [&s, prompt] { return new kav::TF_Khgl_Type(s, nullptr, prompt); } },
        { "TF_Zone", [&s, prompt] { return new kav::TF_Zone(s, nullptr, prompt); } },
        { "TF_Ztgl_Add", [&s, prompt] { return new kav::TF_Ztgl_Add(s, nullptr, prompt); } },
        { "TF_Djbz_Add", [&s, prompt] { return new kav::TF_Djbz_Add(s, nullptr, prompt, QStringLiteral("1")); } },
        { "TF_Cppl_Sele",
            [&s, prompt] { return new kav::TF_Cppl_Sele(s, nullptr, prompt, kav::BomQuantity::Mode::Add, "A"); } },
        { "TF_Fyjsr_Add", [&s, prompt] { return new kav::TF_Fyjsr_Add(s, {}, nullptr, prompt); } },
        { "TF_Fyjsr_Add1", [&s, prompt] { return new kav::TF_Fyjsr_Add1(s, {}, nullptr, prompt); } },
        { "TF_Fylx", [&s, prompt] { return new kav::TF_Fylx(s, nullptr, prompt); } },
        { "TF_Dept_Sele", [&s, prompt] { return new kav::TF_Dept_Sele(s, QString(), nullptr, prompt); } },
        { "TF_Yhzh_Add", [&s, prompt] { return new kav::TF_Yhzh_Add(s, nullptr, prompt); } },
        { "TF_Xjyh_Ck", [&s, prompt] { return new kav::TF_Xjyh_Ck(s, -1, nullptr, prompt); } },
        { "TF_Xjyh_Jk", [&s, prompt] { return new kav::TF_Xjyh_Jk(s, -1, nullptr, prompt); } },
        { "TF_Xjyh_Zz", [&s, prompt] { return new kav::TF_Xjyh_Zz(s, nullptr, prompt); } },
        { "TF_Fukuan", [&s, prompt] { return new kav::TF_Fukuan(s, nullptr, prompt); } },
        { "TF_Wxgl_Add", [&s, prompt] { return new kav::TF_Wxgl_Add(s, nullptr, prompt, kav::ShownRow {}); } },
        { "TF_Wxgl_Add2", [&s, prompt] { return new kav::TF_Wxgl_Add2(s, nullptr, prompt, QString()); } },
        { "TF_Wxgl_Cs", [&s, prompt] { return new kav::TF_Wxgl_Cs(s, nullptr, prompt); } },
        { "TF_Mbgl_Add", [&s, prompt] { return new kav::TF_Mbgl_Add(s, nullptr, prompt); } },
        { "TF_Kccx_Cx", [&s, prompt] { return new kav::TF_Kccx_Cx(s, nullptr, prompt); } },
        { "TF_kccx_Hd", [&s, prompt] { return new kav::TF_kccx_Hd(s, nullptr, prompt); } },
        { "TF_Ywyxstj_Cx", [&s, prompt] { return new kav::TF_Ywyxstj_Cx(s, nullptr, prompt); } },
    };
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto* md = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            md->reject();
    });
    watchdog.start(20);
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        std::unique_ptr<QDialog> d(dialog.make());
        d->show();
        QApplication::processEvents();
        const QString name = QString::fromUtf8(dialog.name);
        auto* tabs = d->findChild<QTabWidget*>();
        if (!tabs) {
            visit(name, QString(), d.get(), d.get(), nullptr);
        } else {
            // The boxes outside the pages, then each page's.
            visit(name, QString(), d.get(), d.get(), tabs);
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabEnabled(i))
                    continue;
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                visit(name, tabs->tabText(i), d.get(), tabs->widget(i), nullptr);
            }
        }
        d->hide();
        s.dlg = {};
    }
}

} // namespace kavtest
