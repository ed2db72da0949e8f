// Write paths of the two-PC walk: the lines of pending documents (their lower lists) and of the operator's drafts.
#include "write_paths_walk.h"

#include "docui/docframe.h"
#include "docui/docframe_line_editor.h"
#include "posting/approval/approve_stock.h"
#include "posting/documents/doc_service.h"
#include "posting/documents/order_docs.h"
#include "posting/kinds/posting_kind.h"
#include "purchase/cgd.h"
#include "sales/spdd.h"
#include "stock/forms/bmth.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace kavtest::writepaths {

namespace {

// The price column of a line of `kind`: shown in the lines' lists, read and
// written back by the line editor.
QString priceOf(const QString& kind)
{
    return kav::postingKind(kind).window().line.price;
}

// A line (its table, its id) of a document of `kind` numbered as the
// document; (a) the other PC changes its price.
Target lineOf(const QString& kind)
{
    const kav::PostingKind& k = kav::postingKind(kind);
    Target t;
    t.table = k.lineTable;
    t.numberCol = QStringLiteral("gl_djh");
    t.changeCol = priceOf(kind);
    t.changeValue = 7;
    return t;
}

// A pending document of a kind the walk's makers do not make: a stocktake
// (PD) of goods A counted 45 of 50, a department return (LT) of 2 of the 4
// pieces of goods A an approved requisition issued.
QString newLineDoc(WalkTest& w, const QString& kind)
{
    const QString now = today();
    if (kind == QLatin1String("PD"))
        return w.stockDoc(kind, now, {},
            { { { "g_sn", "A" }, { "pd_sl", 45 }, { "kc_sl", 50 }, { "kc_zsl", 50 }, { "pd_dj", 5 }, { "pd_zje", -25 } } });
    if (kind == QLatin1String("LT")) {
        const QString ly = w.stockDoc(QStringLiteral("LY"), now, { { "de_sn", "100001" }, { "ly_zje", 20 }, { "ly_flag", 1 } },
            { { { "g_sn", "A" }, { "ly_sl", 4 }, { "ly_zsl", 4 }, { "g_zhxs", 1 }, { "ly_dj", 5 }, { "ly_zje", 20 },
                { "ly_flag", 1 } } });
        approveDoc(w, QStringLiteral("LY"), ly);
        const QString line = w.db().value(QStringLiteral("select id from qmv_bmlysp where gl_djh=?"), { ly });
        return w.stockDoc(kind, now, { { "de_sn", "100001" }, { "ly_zje", -10 }, { "ly_flag", -1 } },
            { { { "g_sn", "A" }, { "ly_sl", 2 }, { "ly_zsl", 2 }, { "g_zhxs", 1 }, { "ly_dj", 5 }, { "ly_zje", 10 },
                { "id2", line }, { "ly_flag", -1 } } });
    }
    return newDoc(w, kind);
}

// The only pending document of `kind` on the walk's set.
QString onlyPending(WalkTest& w, const QString& kind)
{
    // Every goods item the program adds lies in a category, and the lines'
    // lists of some kinds show a line with its goods' category only.
    w.db().exec(QStringLiteral("update qmv_goods set gc_sn=(select gc_sn from qmv_goodsclass where gc_pid<>0 order by "
                               "gc_key limit 1) where gc_sn is null or gc_sn=''"));
    const kav::PostingKind& k = kav::postingKind(kind);
    // Requisitions and department returns share their tables: a kind's own
    // are told by their numbers.
    const QString own = QStringLiteral(" and gl_djh like '%1%'").arg(kind);
    w.db().exec(QStringLiteral("delete from %1 where gl_djh in (select gl_djh from %2 where %3=0%4)")
                    .arg(k.lineTable, k.headerTable, k.statusCol, own));
    w.db().exec(QStringLiteral("delete from %1 where %2=0%3").arg(k.headerTable, k.statusCol, own));
    return newLineDoc(w, kind);
}


// The line of the only pending document of `kind`; put to use: the other PC
// approves the document.
Target pendingLine(const QString& kind)
{
    Target t = lineOf(kind);
    t.make = [kind](WalkTest& w) { return onlyPending(w, kind); };
    t.use = [kind](WalkTest& w, const QString& number) { approveDoc(w, kind, number); };
    return t;
}

// A draft line of `kind` of the walk's operator under the number the entry
// tab takes when it opens (a pending document's lines without its header);
// put to use: the same login on the other PC saves the draft (its header
// written under the number, as a save writes it).
Target draftLine(const QString& kind)
{
    Target t = lineOf(kind);
    auto header = std::make_shared<kav::Rows>();
    t.make = [kind, header](WalkTest& w) {
        const QString number = onlyPending(w, kind);
        const kav::PostingKind& k = kav::postingKind(kind);
        *header = w.db().rows(QStringLiteral("select * from %1 where gl_djh=?").arg(k.headerTable), { number });
        w.db().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(k.headerTable), { number });
        return number;
    };
    t.use = [kind, header](WalkTest& w, const QString&) {
        const kav::Rows& r = *header;
        Fields f;
        for (int c = 0; c < r.columnCount() && !r.empty(); ++c)
            if (r.columns().at(c).compare(QLatin1String("id"), Qt::CaseInsensitive) != 0)
                f.push_back({ r.columns().at(c), r.raw(0, c) });
        w.insert(kav::postingKind(kind).headerTable, f);
    };
    return t;
}

// Selects the document `number` in the pending list and its line `id` in
// the lower list.
kav::DataGrid* pendingLineIn(QDialog* d, QWidget*, qint64 id, const QString& number)
{
    auto* f = qobject_cast<kav::DocFrameForm*>(d);
    if (!f || !f->cxGrid2View->locate(QStringLiteral("gl_djh"), number))
        return nullptr;

    QApplication::processEvents();
    return f->cxGrid3View->locate(QStringLiteral("id"), id) ? f->cxGrid3View : nullptr;
}

// Selects the draft line `id` in the entry tab's lines.
kav::DataGrid* draftLineIn(QDialog* d, QWidget*, qint64 id, const QString& number)
{
    auto* f = qobject_cast<kav::DocFrameForm*>(d);
    if (!f || f->djh() != number)
        return nullptr;
    return f->gridLines->locate(QStringLiteral("id"), id) ? f->gridLines : nullptr;
}

// The operator's one change in the line editor: a quantity of 3 typed over
// the one shown, then 确定.
// (The department return's editor of a line against its requisition line
// has a quantity box of its own.)
bool typeQuantity(QDialog* md, const Target&)
{
    QLineEdit* qty = nullptr;
    QPushButton* ok = nullptr;
    if (auto* e = qobject_cast<kav::DocLineEditorDialog*>(md)) {
        qty = e->tsl;
        ok = e->btnOK;
    } else if (auto* r = qobject_cast<kav::TF_Bmth_Sele*>(md)) {
        qty = r->tsl;
        ok = r->btnOK;
    }
    if (!qty || !qty->isVisibleTo(md) || !qty->isEnabled() || qty->isReadOnly())
        return false;
    qty->setFocus();
    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("3"));
    ok->click();
    return true;
}

// 修改商品 (the line editor, one quantity typed, 确定) or 删除商品 on a line
// of the pending tab's lower list or of the entry tab's draft.
WritePath linePath(const char* w, const char* page, const char* caption, const char* kind, bool draft)
{
    const QString k = QString::fromLatin1(kind);
    auto target = [k, draft] { return draft ? draftLine(k) : pendingLine(k); };
    const bool edits = QString::fromUtf8(caption) == QStringLiteral("修改商品");
    WritePath p = edits ? editPath(w, page, caption, target) : rowPath(w, page, caption, target);
    p.locate = draft ? draftLineIn : pendingLineIn;
    if (edits)
        p.fill = typeQuantity;
    return p;
}

} // namespace

std::vector<WritePath> pathsOfLines()
{
    const auto open = openPath;
    // The walk's page of a command is its tab's caption up to a '/': the
    // loss/overflow window's entry and pending tabs ("报损/报溢",
    // "报损/报溢审核") both come out as "报损".
    const QString kBsbyPages = QStringLiteral("the commands of the tabs 报损/报溢 and 报损/报溢审核, which the walk lists under the caption "
                                              "up to its '/': driven under their full captions");
    // A stocktake's window drops the operator's draft lines under its number
    // each time it opens, so that a count never starts with left-over lines:
    // a window opened after the other PC acted lists no draft line, and the
    // walk's oracle has no fresh scene to compare with.
    const QString kCountDraft = QStringLiteral("the stocktake's entry tab drops the operator's draft lines when it opens: no line of a "
                                               "draft made before it opens is listed, nor one in a window opened after the other PC "
                                               "acted, so no scene of a fresh window has the line to act on");
    std::vector<WritePath> paths {
        open("TF_Bsby", "报损", "修改商品", kBsbyPages),
        open("TF_Bsby", "报损", "删除商品", kBsbyPages),
        open("TF_Kcpd", "库存盘点单", "修改商品", kCountDraft),
        open("TF_Kcpd", "库存盘点单", "删除商品", kCountDraft),
    };
    // The pages whose lines take 修改商品 and 删除商品: a pending tab, or an
    // entry tab with the operator's draft.
    struct LinesPage {
        const char* window;
        const char* page;
        const char* kind;
        bool draft;
    };
    const LinesPage pages[] = {
        { "TF_Bmly", "待审核领用单", "LY", false },
        { "TF_Bmly", "部门领用单", "LY", true },
        { "TF_Bmth", "待审核退回单", "LT", false },
        { "TF_Bmth", "部门退回单", "LT", true },
        { "TF_Bsby", "报损/报溢审核", "BS", false },
        { "TF_Bsby", "报损/报溢审核", "BY", false },
        { "TF_Bsby", "报损/报溢", "BS", true },
        { "TF_Cgd", "待审核采购订单", "CD", false },
        { "TF_Cgd", "采购订单", "CD", true },
        { "TF_Cgjh", "待审核采购单", "CJ", false },
        { "TF_Cgjh", "采购进货", "CJ", true },
        { "TF_Cgth", "待审核退货单", "CT", false },
        { "TF_Cgth", "采购退货", "CT", true },
        { "TF_Kcdb", "待审核调拨单", "DB", false },
        { "TF_Kcdb", "库存调拨单", "DB", true },
        { "TF_Kcpd", "待审核盘点单", "PD", false },
        { "TF_Scrk", "待审核入库单", "SC", false },
        { "TF_Scrk", "生产入库单", "SC", true },
        { "TF_Sctk", "待审核退库单", "ST", false },
        { "TF_Spdd", "待审核销售订单", "XD", false },
        { "TF_Spdd", "销售订单", "XD", true },
        { "TF_Spxs", "待审核销售单", "XS", false },
        { "TF_Spxs", "商品销售", "XS", true },
        { "TF_Xsth", "待审核退货单", "XT", false },
        { "TF_Xsth", "销售退货", "XT", true },
    };
    for (const LinesPage& p : pages)
        for (const char* command : { "修改商品", "删除商品" })
            paths.push_back(linePath(p.window, p.page, command, p.kind, p.draft));
    return paths;
}

} // namespace kavtest::writepaths
