#pragma once

#include "core/combo_lists.h"
#include "core/db/shown_row.h"

#include <QDate>
#include <QString>

namespace kav {

class Prompt;
class Session;

// The header of a repair order as the editor shows it.
struct RepairOrderFields {
    qint64 id = 0; // the order being modified; 0 while it is new
    QString number; // gl_djh
    QDate date; // the date part of wx_wxrq
    QString customerName; // wx_khmc
    QString customer; // kh_sn
    QString lxr, tele, address;
    QString spmc, ggxh, gzms;
    QString bxlx, wxlx, gdlx, bxqx;
    int wxcs = 1;
    QString gmrq, cppz, sjfj, wxqk, wxry, wxrdh, bxdh;
    QString warehouse; // ck_sn
    QString clerk; // u_sn
    QString account; // wx_kmmc: the account's name as shown
    double pjfy = 0, gsje = 0, wxfy = 0, clje = 0, hjfy = 0, sfje = 0;
    QString clmc;
    QString zt; // repair state (written when the order is added)
    QString jszt, jsrq;
    QString note;
    QString enteredBy; // a_name
    // The stored order as the editor read it (by its id), which a change is
    // written against; none while the order is new.
    ShownRow shown;
};

// The logic of the repair order editor: the defaults of a new order, an
// order loaded for a change, the number that follows the date, the fees and
// the save.
class RepairOrderEditor {
public:
    RepairOrderEditor(Session& session, Prompt& prompt);

    // A new order with the documented defaults and a provisional number.
    RepairOrderFields newOrder() const;
    // An open order by its number; id 0 when there is none.
    RepairOrderFields load(const QString& number) const;
    // The order by its id, as it is stored now (the editor reads it again).
    RepairOrderFields loadId(qint64 id) const;

    // The number a new date gives: the next one of that date. The lines
    // follow only when the order is saved.
    QString numberFor(const QDate& date) const;

    // The total is the sum of the fees, and the amount received follows it.
    static void recomputeTotal(RepairOrderFields& f);

    enum class Result {
        Saved, // saved; the editor closes
        SavedOpen, // saved as open after the cancellation question was answered No; stays open
        Refused, // a check refused; nothing written
        Changed, // another PC changed what this change was made on: nothing written, the editor reads it again
        Gone, // deleted, picked up or cancelled on another PC: nothing written, the editor closes
    };
    // Saves the order (adding it when f.id is 0) in one transaction. A change
    // writes only what the operator changed against what the editor read
    // (f.shown); a column the operator changed that another PC changed
    // meanwhile, or a fee typed over fees that changed meanwhile, refuses it.
    // The parts fee and labour fee come from the order's lines and the total
    // from the fees, all read inside the transaction. On a save f.id, f.number
    // and f.shown are those of the stored row, so a second save of the same
    // editor changes the same order.
    Result save(RepairOrderFields& f);

    // Lists of the editor's combos.
    ComboList warehouses() const;
    ComboList clerks() const;
    ComboList accounts() const;
    ComboList phrases(int list) const; // 1..5

    static inline const QString kPrefix = QStringLiteral("WX");
    // The columns of the order the editor reads and a change is compared on.
    static const QStringList kColumns;

private:
    RepairOrderFields fieldsOf(const Rows& r) const;
    Result change(RepairOrderFields& f);
    bool numberTaken(const QString& number, qint64 ownId) const;

    Session& s_;
    Prompt& p_;
};

} // namespace kav
