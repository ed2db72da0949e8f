#pragma once

#include "core/db/shown_row.h"
#include "masterdata/goods/goods_editor.h"

#include <QString>

namespace kav {

// The goods modify dialog "修改商品": edits one goods row, logs the change and
// carries a new name, unit, model number or colour into the goods' ledger
// rows and a new code into its auxiliary units and extra barcodes. Its units
// and barcodes are edited directly (SpxxglDw, SpxxglTm).
class SpxxglModi : public GoodsEditor {
public:
    SpxxglModi(Session& session, Prompt& prompt);

    // Reads the goods with that id into `f`; false when it is gone.
    bool load(qint64 id, GoodsFields& f);
    qint64 id() const { return id_; }
    const QString& oldCode() const { return oldCode_; }
    // The code may change only while no purchase-receipt line and no stock
    // row names the goods.
    bool codeEditable() const { return codeEditable_; }

    // "保存(F5)"; false when refused. Writes only what the operator changed
    // over what the dialog read, and carries a change of code, name, unit,
    // model number or colour into the other rows only when this operator
    // made it. Refused, with nothing written, when the goods is gone, when
    // another PC changed its code or a value this operator changes too, when
    // its code may no longer change, or when the chosen category went.
    bool saveValue(const GoodsFields& f);
    // The last save was refused because of another PC's change: the dialog
    // closes and the list reads the goods again.
    bool reread() const { return reread_; }

    static inline const QString kCodeFixed
        = QStringLiteral("该商品已有进货记录或库存，商品编号不能修改，本次操作没有保存！");

private:
    bool refuseStale(const QString& text);

    ShownRow shown_;
    bool reread_ = false;
    qint64 id_ = 0;
    QString oldCode_;
    bool codeEditable_ = false;
};

} // namespace kav
