#pragma once

#include "core/db/db.h"
#include "core/lookups.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// The bills of materials "产品配料": the products (goods marked g_tssp) and
// the components each consists of (qmv_plxx), with the commands of the list
// window. Components are written at once; there is no save step.
class BomList {
public:
    BomList(Session& session, Prompt& prompt);

    // Enabled products (the pseudo goods left out) whose code, short code or
    // name contains the key, by code.
    SqlQuery products(const QString& key) const;
    // The search key: trimmed and cleaned.
    static QString searchKey(const QString& text);

    // The components of a product with their goods data and their stock in
    // their warehouse, by id; components whose warehouse is gone are left out.
    // None for an empty product code (no product listed).
    static SqlQuery components(const QString& product);
    // Every component of every product ("导出全部").
    static SqlQuery allComponents();
    // The caption above the components: name + " 的配料信息".
    static QString componentsCaption(const QString& productName);

    // "删除配料": asks, then deletes the component row. True when deleted.
    bool deleteComponent(qint64 id);
    // "全部清除": asks, then deletes every component; the goods stays a product.
    bool clearComponents(const QString& product);
    // "删除": asks, then the goods is no product any more and loses its bill.
    bool deleteProduct(const QString& product);

    // "复制该商品的配料(&W)" and "粘贴商品配料(&Z)": the target gains the
    // components of the copied product that it lacks.
    void copy(const QString& product);
    bool hasCopy() const { return !copied_.isEmpty(); }
    void forgetCopy() { copied_.clear(); }
    bool paste(const QString& target);

    // On close: component rows without a component code are removed.
    void cleanUp();

private:
    Session& session_;
    Prompt& prompt_;
    QString copied_;
};

} // namespace kav
