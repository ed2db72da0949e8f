#pragma once

#include "core/combo_lists.h"
#include "core/db/db.h"
#include "core/lookups.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// "配料内容": the components of one product. Choosing a goods item as the
// product marks it a product at once; components are added from the goods
// not yet in its bill, with the quantity dialog or at once.
class BomEditor {
public:
    BomEditor(Session& session, Prompt& prompt);

    // Goods that may become products (enabled, not yet products), by code.
    static SqlQuery productCandidates();
    // The goods row of a product (empty when none).
    Rows productRow(const QString& code);

    // Picking a product: it is a product from now on.
    void chooseProduct(const QString& code);
    const QString& product() const { return product_; }
    void setProduct(const QString& code) { product_ = code; }
    // Refuses (with the message) while no product is chosen.
    bool checkProduct();

    // Goods not yet components of the product (the product itself included).
    SqlQuery candidates() const;
    // The components shown here: enabled goods in a warehouse that exists.
    SqlQuery components() const;

    // Adds a candidate at once: quantity 1, warehouse "100002" when it
    // exists, else "100001". False while no product is chosen.
    bool addAtOnce(const QString& goods);
    // "删除(Del)": asks, then deletes the component row.
    bool deleteComponent(qint64 id);

private:
    Session& session_;
    Prompt& prompt_;
    QString product_;
};

// "添加配料" / "修改配料": the quantity, warehouse and note of one component.
class BomQuantity {
public:
    enum class Mode {
        List, // "cppl": a component of the list window (logged)
        Add, // "cppl_add": a new component of the editor's product
        Modify // "cppl_modi": a component in the editor
    };
    struct Values {
        QString warehouse; // ck_sn
        double qty = 0;
        QString note;
    };

    // `goods` is the component's goods code; `componentId` the row changed
    // (List, Modify); `product` the product a new row belongs to (Add).
    BomQuantity(
        Session& session, Prompt& prompt, Mode mode, QString goods, qint64 componentId = 0, QString product = {});

    QString caption() const; // "添加配料" / "修改配料"
    Rows goodsRow();
    ComboList warehouses();
    // What the dialog shows first.
    Values initial();
    // "确定(F5)": false (with the message) when refused.
    bool confirm(const Values& v);

private:
    Session& session_;
    Prompt& prompt_;
    Mode mode_;
    QString goods_;
    qint64 componentId_;
    QString product_;
};

} // namespace kav
