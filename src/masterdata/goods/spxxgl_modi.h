#pragma once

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

    // "保存(F5)"; false when refused.
    bool saveValue(const GoodsFields& f);

private:
    qint64 id_ = 0;
    QString oldCode_;
    bool codeEditable_ = false;
};

} // namespace kav
