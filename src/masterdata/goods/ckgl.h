#pragma once

#include "core/db/db.h"
#include "core/db/shown_row.h"
#include "core/lookups.h"

#include <QString>
#include <QStringList>

namespace kav {

class Prompt;
class Session;

// The warehouse list "仓库管理" with its add, modify and search dialogs.
class Ckgl {
public:
    Ckgl(Session& session, Prompt& prompt);

    // The quick search: name, short code, person in charge, phone, address.
    SqlQuery listQuery(const QString& text) const;
    // The search dialog "仓库查找".
    struct Search {
        QString name;
        QString fzr;
        QString tele;
        QString address;
    };
    SqlQuery searchQuery(const Search& s) const;

    // The operators of the check tree, by role: names and codes.
    struct Operator {
        QString sn;
        QString name;
    };
    QList<Operator> operators();

    struct Fields {
        QString name;
        QString fzr;
        QString tele;
        QString address;
        QString note;
        bool isDefault = false;
        bool isPos = false;
        QStringList operatorNames; // ticked, in tree order
    };
    // The warehouse with that code, for the modify dialog; the row read is
    // what the modify's save writes over.
    bool load(const QString& code, Fields& f);
    // The ticked operators of a stored list, matched in tree order.
    static QStringList tickedNames(const QString& storedNames, const QList<Operator>& tree);

    // "保存(F5)" of the add dialog (`code` empty) or the modify dialog. The
    // modify writes only what the operator changed over the row load() read,
    // and is refused (told, nothing written) when that warehouse is gone or
    // another PC changed a value this operator changes too.
    bool save(const QString& code, const Fields& f);
    // The last save was refused because of another PC's change: the dialog
    // closes and the list reads the warehouses again.
    bool reread() const { return reread_; }
    // "删除" of the warehouse as the list read it (by id: code and name); the
    // use is looked at again after the question. By code: as it stands now.
    bool remove(const ShownRow& warehouse);
    bool remove(const QString& code);
    static const QStringList& listColumns();
    // Is the warehouse named by any document, ledger row or stock?
    bool inUse(const QString& code);

    static constexpr const char* kBuiltin = "100001";

private:
    bool modify(const Fields& f, const QString& aname, const QString& asn);

    Session& session_;
    Prompt& prompt_;
    ShownRow shown_; // the row load() read
    QString shownCode_;
    bool reread_ = false;
};

} // namespace kav
