#pragma once

#include "core/combo_lists.h"
#include "core/db/db.h"
#include "core/db/shown_row.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace kav {

class Prompt;
class Session;
struct PartnerKind;

// What the operator typed and chose in a customer or supplier dialog, as the
// boxes hold it (nothing trimmed or cleaned yet).
struct PartnerInput {
    QString name;
    QString contact;
    QString phone;
    QString address;
    QString note;
    QString zone;
    double amount = 0; // opening amount (add) or new opening amount (modify)
    bool isDefault = false;
    bool forbid = false;
    QString typeCode; // customers: kt_sn of the chosen type
    QString typeName; // customers: the type's name; suppliers: the type box's text
    bool warehouseChosen = false;
    QString warehouseCode; // "-1" for all warehouses
    QString warehouseName;
    QStringList salesmen; // customers: the ticked staff names in tree order
};

// A stored customer or supplier as the modify dialog shows it.
struct PartnerRecord {
    qint64 id = 0;
    QString code;
    QString name, contact, phone, address, note, zone;
    double balance = 0;
    bool isDefault = false;
    bool forbid = false;
    QString typeCode; // customers: kt_sn
    QString typeName; // customers: name of the type kt_sn; suppliers: gt_name
    QString warehouseCode, warehouseName;
    QString salesmanNames; // kh_uname: "张三,李四,"
    ShownRow shown; // what the dialog read of the row, by id
};

// One staff member of the salesman tree.
struct StaffItem {
    QString code;
    QString name;
};

// The logic of the customer and supplier add and modify dialogs.
class PartnerEditor {
public:
    PartnerEditor(Session& session, Prompt& prompt, const PartnerKind& kind);

    const PartnerKind& kind() const { return kind_; }

    // Activation. Customers: the types with their codes, the first chosen.
    // Suppliers: an empty item, then the type names; the empty item chosen.
    ComboList typeItems() const;
    // The warehouses a party may be bound to; `current` receives the item
    // chosen for a new party.
    ComboList warehouseItems(int* current = nullptr) const;
    // The warehouse box shows only while partners are bound to warehouses.
    bool warehouseVisible() const;
    // Every staff member in id order (disabled ones too).
    std::vector<StaffItem> staff() const;
    // Which staff of `staff` the stored list ticks: the names are matched in
    // order against the children in tree order; a listed name that no longer
    // occurs at its place stops the matching of the names after it.
    static std::vector<bool> tickedSalesmen(const std::vector<StaffItem>& staff, const QString& storedNames);

    // Adds the party; its code, or "" when refused or the operator said no.
    QString add(const PartnerInput& in);

    // The stored party with this code (id 0 when there is none).
    PartnerRecord load(const QString& code) const;
    bool amountEditable(const QString& code) const;
    // Saves the changes of the party `rec` (as loaded); with `amountEnabled`
    // the opening amount becomes in.amount. Writes only what the operator
    // changed over what the dialog read. False when refused; refused with
    // nothing written, and reread() set, when the party is gone meanwhile (or
    // another under its code), another PC changed a value this operator
    // changes too, or business came after the opening amount this operator
    // changes.
    bool modify(const PartnerRecord& rec, const PartnerInput& in, bool amountEnabled);
    // The last save was refused because of another PC's change: the dialog
    // closes and the list reads the parties again.
    bool reread() const { return reread_; }

    // The date the opening amounts are booked on (today unless set).
    void setToday(const QDate& d) { today_ = d; }

private:
    struct Cleaned {
        QString name, jm, contact, phone, address, note, zone, uname, usn;
    };
    // Column names and values of one insert or update, in the same order.
    struct FieldList {
        QStringList cols;
        Params values;
        void add(const QString& c, const QVariant& v)
        {
            cols << c;
            values.push_back(v);
        }
    };
    Cleaned clean(const PartnerInput& in) const;
    // The fields the add and the modify both write.
    FieldList commonFields(const Cleaned& c, const PartnerInput& in) const;
    // Refusals and questions before a save; false stops it.
    bool checkName(const QString& name, qint64 exceptId);
    // The type, and the warehouse when one is chosen (a new party without
    // one belongs to all warehouses; a stored one keeps its own).
    void writeTypeAndWarehouse(FieldList& f, const PartnerInput& in, const PartnerRecord* rec) const;

    bool refuseStale(const QString& text);

    Session& session_;
    Prompt& prompt_;
    const PartnerKind& kind_;
    QDate today_;
    bool reread_ = false;
};

} // namespace kav
