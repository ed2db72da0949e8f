#pragma once

#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <functional>
#include <vector>

namespace kav {

class Prompt;
class Session;

// The company's own data as the parameters window edits it (qmv_company).
struct CompanyFields {
    QString name; // c_name, required
    QString jc; // c_jc, short name, required
    QString tele;
    QString lxr;
    QString address;
    QString note;
};

// One control of the page "系统参数": the settings column it edits, how the
// column holds its value and the texts around the control. The window is laid
// out from this table, and the editor reads and writes the row by it; what the
// rest of the program reads of the row is the loader's list (SystemSettings).
struct XtcsParam {
    enum class Kind {
        Flag, // yes/no column, a check box
        BindFlag, // integer column holding 1 when ticked, else 0
        Choice, // item index of a drop-down list, -1 when unset
        Integer, // whole number, clamped to [low, high]
        Decimal, // number with 4 decimals
        Text, // text of at most `high` characters, trimmed
    };
    QString column;
    Kind kind = Kind::Flag;
    QString caption; // the check box text, or the text before the control
    QString suffix; // text after the control
    QStringList choices;
    int low = 0;
    int high = 0;
    QString onlyWith; // a flag column: the value is written only when it is ticked, else 0
    bool sameLine = false; // shown on the line of the entry before
    bool hidden = false; // never shown; the loaded value is written back
    bool nonNegative = false; // a negative value is written as 0
    QString hint;
};

// The values of the page by column: bool for flags, int for choices and
// integers, double for decimals, QString for texts.
using XtcsValues = QVariantHash;

// "系统设置": the company data and the one settings row. Saving writes the row
// anew (delete, then append) and reloads the session's settings; restoring the
// defaults re-creates the row of a new account set.
class SettingsEditor {
public:
    SettingsEditor(Session& session, Prompt& prompt)
        : s_(session)
        , prompt_(prompt)
    { }

    static const std::vector<XtcsParam>& params();
    static const XtcsParam* param(const QString& column);

    // Reads the company row and the settings row. Remembers the schema stamp,
    // which a save writes back unchanged.
    void load(CompanyFields& company, XtcsValues& values);
    XtcsValues loadValues();

    // "确定": checks the company data, clamps the numbers in `values` (so the
    // window can show what is stored), writes company and settings in one
    // transaction and reloads the session's settings. False when refused.
    bool save(const CompanyFields& company, XtcsValues& values);

    // "恢复默认系统设置": after the question, re-creates the settings row (and
    // the e-mail settings) with their defaults and a stamp that makes the next
    // login run the upgrades; `values` gets the new row. The company data stay.
    // `reloadForm` (the window loading itself again) runs before the settings
    // are reloaded and the restore is reported.
    bool restoreDefaults(XtcsValues& values, const std::function<void()>& reloadForm = {});

    // The two warehouse bindings follow each other when the operator clicks
    // one: ticking the wider binding (cs_shtc) ticks the operator binding
    // (cs_cgyh); unticking the operator binding unticks the wider one.
    static void coupleBindings(XtcsValues& values, const QString& clickedColumn);

    // Edit limits of the company page.
    static constexpr int kNameLength = 64;
    static constexpr int kJcLength = 16; // what the short name keeps
    static constexpr int kTeleLength = 32;
    static constexpr int kLxrLength = 32;
    static constexpr int kAddressEditLength = 100;
    static constexpr int kAddressLength = 128;
    static constexpr int kNoteLength = 200;

private:
    QString employDate_;
    Session& s_;
    Prompt& prompt_;
};

} // namespace kav
