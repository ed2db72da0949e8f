#pragma once

#include "core/db/db.h"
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
    // The warehouse with that code, for the modify dialog.
    bool load(const QString& code, Fields& f);
    // The ticked operators of a stored list, matched in tree order.
    static QStringList tickedNames(const QString& storedNames, const QList<Operator>& tree);

    // "保存(F5)" of the add dialog (`code` empty) or the modify dialog.
    bool save(const QString& code, const Fields& f);
    // "删除" of the warehouse with that code.
    bool remove(const QString& code);
    // Is the warehouse named by any document, ledger row or stock?
    bool inUse(const QString& code);

    static constexpr const char* kBuiltin = "100001";

private:
    Session& session_;
    Prompt& prompt_;
};

} // namespace kav
