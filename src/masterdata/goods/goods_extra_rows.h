#pragma once

#include "core/db/shown_row.h"

#include <QString>

#include <array>
#include <optional>

namespace kav {

class Prompt;
class Session;

// The auxiliary-unit and extra-barcode dialogs work in four modes (the
// openMode their opener sets): on the operator's scratch rows of a goods item
// being added, or on the rows of an existing goods item; each for a new row
// or the focused one.
enum class ExtraRowMode {
    Add, // "spxxgl_add": new scratch row
    Modi, // "spxxgl_modi": the focused scratch row
    Add2, // "spxxgl_add2": new row of the goods
    Modi2 // "spxxgl_modi2": the focused row of the goods
};
std::optional<ExtraRowMode> extraRowModeOf(const QString& openMode);

// What the dialogs know of the goods dialog that opened them.
struct ExtraRowContext {
    ExtraRowMode mode = ExtraRowMode::Add;
    QString goodsCode; // the goods of Add2/Modi2
    QString baseUnit; // the goods dialog's unit
    QString mainBarcode; // the goods dialog's barcode
    qint64 rowId = 0; // the edited row of Modi/Modi2

    bool scratch() const { return mode == ExtraRowMode::Add || mode == ExtraRowMode::Modi; }
    bool editing() const { return mode == ExtraRowMode::Modi || mode == ExtraRowMode::Modi2; }
};

struct UnitPrices {
    double jj = 0;
    double sj = 0;
    std::array<double, 5> levels {};
    double lsj = 0;
};

struct UnitValues {
    QString unit;
    double factor = 1;
    QString barcode;
    UnitPrices prices;
};

// "辅助单位设置" (TF_Spxxgl_Dw).
class SpxxglDw {
public:
    SpxxglDw(Session& session, Prompt& prompt, ExtraRowContext context);

    // The edited row's values (edit modes); a fresh row otherwise. The row
    // read is what the save writes over: gone meanwhile, reread() is set.
    UnitValues load();
    // A new unit proposes factor × the goods dialog's prices.
    static UnitPrices proposePrices(double factor, const UnitPrices& goodsPrices);
    // "保存(F5)"; false when refused. An edit writes only what the operator
    // changed over the row load() read; refused with the reason, and
    // reread() set, when another PC deleted the row (or the goods of a new
    // row) or changed what is changed here meanwhile.
    bool saveValue(const UnitValues& v);
    // "删除" of a unit row of the goods dialog; asks first. A row another PC
    // deleted meanwhile is told.
    bool remove(qint64 id);
    bool reread() const { return reread_; }

private:
    QString table() const;
    bool refuse(const char* text);

    Session& session_;
    Prompt& prompt_;
    ExtraRowContext ctx_;
    ShownRow shown_;
    bool reread_ = false;
};

// "一品多码设置" (TF_Spxxgl_Tm).
class SpxxglTm {
public:
    SpxxglTm(Session& session, Prompt& prompt, ExtraRowContext context);

    struct Values {
        QString barcode;
        QString note;
    };
    // As the units' dialog: the row read is what the save writes over.
    Values load();
    bool saveValue(const Values& v);
    bool remove(qint64 id);
    bool reread() const { return reread_; }

private:
    QString table() const;

    Session& session_;
    Prompt& prompt_;
    ExtraRowContext ctx_;
    ShownRow shown_;
    bool reread_ = false;
};

} // namespace kav
