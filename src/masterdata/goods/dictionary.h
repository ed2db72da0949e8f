#pragma once

#include <optional>

#include "core/combo_lists.h"
#include "core/db/db.h"
#include "core/db/shown_row.h"

#include <QString>
#include <QStringList>

namespace kav {

class Prompt;
class Session;

// The four small dictionaries the goods records pick names from. They differ
// only by the texts and columns of their Kind; goods keep the picked name as
// text, never the code.
class Dictionary {
public:
    enum class Kind { Unit, Colour, ModelNo, Shelf };

    struct Info {
        QString table;
        QString codeColumn;
        QString nameColumn;
        QString listForm; // list dialog class name
        QString listCaption;
        QString addForm; // add dialog class name
        QString addCaption;
        QString nameLabel; // label of the name edit
        int nameMaxLength = 64;
        QString emptyNameMessage;
        QString deleteQuestion;
        QString codeCaption; // grid caption of the code column
        QString nameCaption; // grid caption of the name column
        bool newestFirst = true;
        QString extraItem; // first entry of a refilled combo ("增加新单位...")
        QStringList callers; // the forms (callerForm) a pick is written back to
    };
    static const Info& info(Kind kind);

    Dictionary(Session& session, Prompt& prompt, Kind kind);
    const Info& info() const { return info(kind_); }
    Kind kind() const { return kind_; }

    // The list in its order (all columns).
    Rows list();
    // The names for a goods form's combo, in the list's order, the extra
    // entry first where the kind has one.
    ComboList comboItems();

    // "保存(F5)" of the add dialog: the new entry's name as stored (empty
    // when the cleaning took every character), nothing when refused.
    std::optional<QString> add(const QString& typedName);
    // The code the last add gave its entry.
    const QString& addedCode() const { return addedCode_; }
    // "删除" of the entry as the list read it (by id: code and name); asks
    // first. Refused (told, nothing deleted) when another PC deleted it (or
    // made a new entry under its code) meanwhile. By code: as it stands now.
    bool remove(const ShownRow& entry);
    bool remove(const QString& code);
    QStringList listColumns() const { return { info().codeColumn, info().nameColumn }; }

    // Is a pick written back to the form named in callerForm? After an add
    // only the goods dialogs get it, and never for shelves.
    bool writesBack(const QString& callerForm, bool afterAdd = false) const;

    // The built-in shelf that cannot be deleted.
    static constexpr const char* kBuiltinShelf = "100001";

private:
    Session& session_;
    Prompt& prompt_;
    Kind kind_;
    QString addedCode_;
};

} // namespace kav
