/*
 * Moves the system settings between one database row and the settings page, driven by a table that
 * describes each control. Loading turns the stored text of every table entry into a typed value;
 * saving turns the values back, adds the fixed columns and replaces the row in the same
 * transaction as the company data. The schema stamp stays in the object between the two, so a load
 * has to come before a save. Saving and restoring the defaults both reload the session's settings
 * after their commit.
 */
#include "masterdata/sets/settings_editor.h"

#include "core/prompt.h"
#include "core/rounding.h"
#include "core/schema/schema_ops.h"
#include "core/session.h"
#include "core/system_settings.h"
#include "core/text_clean.h"
#include "core/text_helpers.h"

#include <algorithm>

namespace kav {

namespace {

using K = XtcsParam::Kind;

XtcsParam flag(const char* column, const QString& caption, const char* onlyWith = nullptr)
{
    XtcsParam p;
    p.column = QString::fromUtf8(column);
    p.caption = caption;
    if (onlyWith)
        p.onlyWith = QString::fromUtf8(onlyWith);
    return p;
}

// Read and written as the number 1 or 0, where a plain flag is read through isTrueValue and stored
// as a bool.
XtcsParam bindFlag(const char* column, const QString& caption)
{
    XtcsParam p = flag(column, caption);
    p.kind = K::BindFlag;
    return p;
}

// The position of an item is what the column stores: with 平均进价, 最近进价, 预设进价, a stored 1 means 最近进价.
// Reordering the items or inserting one before others changes what existing rows mean, so new
// items belong at the end.
XtcsParam choice(const char* column, const QString& caption, const QStringList& items, const QString& suffix = {})
{
    XtcsParam p;
    p.column = QString::fromUtf8(column);
    p.kind = K::Choice;
    p.caption = caption;
    p.choices = items;
    p.suffix = suffix;
    return p;
}

// Kept in the table though not shown, because a save deletes the row and writes only listed
// columns; an entry left out would lose its stored value.
XtcsParam hiddenChoice(const char* column, const QString& caption, const QStringList& items)
{
    XtcsParam p = choice(column, caption, items);
    p.hidden = true;
    return p;
}

XtcsParam integer(const char* column, const QString& caption, int low, int high, const QString& suffix = {},
    const char* onlyWith = nullptr)
{
    XtcsParam p;
    p.column = QString::fromUtf8(column);
    p.kind = K::Integer;
    p.caption = caption;
    p.suffix = suffix;
    p.low = low;
    p.high = high;
    if (onlyWith) {
        // A number that belongs to a check box stands on its line.
        p.onlyWith = QString::fromUtf8(onlyWith);
        p.sameLine = true;
    }
    return p;
}

XtcsParam decimal(const char* column, const QString& caption, const char* onlyWith, const QString& suffix,
    bool nonNegative, const QString& hint = {})
{
    XtcsParam p;
    p.column = QString::fromUtf8(column);
    p.kind = K::Decimal;
    p.caption = caption;
    p.suffix = suffix;
    p.onlyWith = QString::fromUtf8(onlyWith);
    p.nonNegative = nonNegative;
    p.hint = hint;
    return p;
}

XtcsParam text(const char* column, const QString& caption, int maxLength)
{
    XtcsParam p;
    p.column = QString::fromUtf8(column);
    p.kind = K::Text;
    p.caption = caption;
    p.high = maxLength;
    return p;
}

// The order matters to the layout: an entry with sameLine shares the line of the one before, so
// the dependent integers stand right after their check boxes. No column may occur twice, here or
// in fixedValues, since save joins both lists into one insert and a repeated column would be given
// two values there.
std::vector<XtcsParam> makeParams()
{
    const QString decimalsCaption = QStringLiteral("位小数，单价位数不变");
    return {
        choice("cs_cgdj", QStringLiteral("采购进货、采购退货的单价显示为："),
            { QStringLiteral("平均进价"), QStringLiteral("最近进价"), QStringLiteral("预设进价") }),
        choice("cs_xsdj", QStringLiteral("销售时默认销售价格显示为："),
            { QStringLiteral("预设售价"), QStringLiteral("该客户上次售价") }),
        flag("cs_xgdj", QStringLiteral("销售时允许修改销售单价")),
        flag("cs_kc", QStringLiteral("库存为零时允许采购退货、销售")),
        flag("cs_ysdh", QStringLiteral("采购进货或销售时有原始单号")),
        flag("cs_spbh", QStringLiteral("增加商品基本信息时商品自动编号")),
        flag("cs_hcj", QStringLiteral("选择商品时，按回车键开始查询")),
        flag("cs_tmzdsc", QStringLiteral("选择商品时，双击商品可以自动选择")),
        flag("cs_ct", QStringLiteral("采购退货时只能退该供货商供应的商品")),
        flag("cs_xt", QStringLiteral("销售退货时只能退向该客户销售过的商品")),
        flag("cs_shdj", QStringLiteral("单据保存后直接审核(选中后审核权限将被忽略)")),
        flag("cs_hs", QStringLiteral("启用商品含税功能(采购、销售类单据)")),
        decimal("cs_tax", QStringLiteral("默认税率："), "cs_hs", QStringLiteral("%"), false),
        flag("cs_lsj", QStringLiteral("启用商品销售零售价")),
        flag("cs_jhzk", QStringLiteral("启用商品折扣功能")),
        decimal("cs_zdzk", QStringLiteral("最低销售折扣："), "cs_jhzk", QString(), true,
            QStringLiteral("1为不打折,0.8为打8折")),
        flag("cs_possk", QStringLiteral("同一条码重复扫描时数量自动累加")),
        flag("cs_fzdw", QStringLiteral("启用商品辅助单位、一品多码功能")),
        flag("cs_cs003", QStringLiteral("商品库存中显示第一个辅助单位的数量"), "cs_fzdw"),
        flag("cs_kddy", QStringLiteral("采购、销售添加运费、包装费")),
        flag("cs_xjyh", QStringLiteral("启用现金银行功能")),
        flag("cs_zerocost", QStringLiteral("启用单据收款功能")),
        flag("cs_barunique", QStringLiteral("启用单据付款功能")),
        flag("cs_cs007", QStringLiteral("启用采购订单功能")),
        flag("cs_cs008", QStringLiteral("启用销售订单功能")),
        flag("cs_cs013", QStringLiteral("启用商品等级批发价(1--5级)")),
        flag("cs_cs001", QStringLiteral("客户预付款不足时给出提醒")),
        flag("cs_cs002", QStringLiteral("销售时允许修改销售成本价")),
        flag("cs_employ", QStringLiteral("采购时显示当前供货商历史信息")),
        flag("cs_activate", QStringLiteral("销售时显示当前客户历史信息")),
        flag("cs_cs012", QStringLiteral("在商品信息中加入货架信息")),
        flag("cs_cs026", QStringLiteral("在商品信息中加入颜色信息")),
        flag("cs_cs023", QStringLiteral("进销存汇总表显示差额")),
        flag("cs_shtc", QStringLiteral("操作员、供货商、客户、经办人与仓库绑定")),
        bindFlag("cs_cgyh", QStringLiteral("操作员与仓库绑定")),
        bindFlag("cs_xsyh", QStringLiteral("商品销售时业务员与客户绑定")),
        flag("cs_tx", QStringLiteral("程序启动时弹出提醒窗口")),
        flag("cs_mryt", QStringLiteral("程序启动时显示每日一贴")),
        integer("cs_xsws", QStringLiteral("系统金额小数位数："), 0, 8),
        integer("cs_cbjs", QStringLiteral("系统数量小数位数："), 0, 8),
        flag("cs_zjews", QStringLiteral("合计金额保留")),
        integer("cs_jews", QString(), 0, 8, decimalsCaption, "cs_zjews"),
        text("cs_hbfh", QStringLiteral("金额前面货币符号："), 3),
        choice("cs_dysx", QStringLiteral("采购单、销售单商品打印顺序"),
            { QStringLiteral("默认顺序"), QStringLiteral("商品编号顺序"), QStringLiteral("商品名称顺序") }),
        choice("cs_djrq", QStringLiteral("采购、销售单据日期默认为"),
            { QStringLiteral("系统日期"), QStringLiteral("上单日期") }),
        choice("cs_xsjgts", QStringLiteral("应收应付与实收实付之间的差额用"),
            { QStringLiteral("平摊法"), QStringLiteral("优惠商品") }, QStringLiteral("平衡")),
        choice("cs_activatets", QStringLiteral("支付方式默认为"),
            { QStringLiteral("实付结算"), QStringLiteral("余额记帐") }),
        choice(
            "cs_cgje", QStringLiteral("采购进货实付金额默认为"), { QStringLiteral("应付金额"), QStringLiteral("零") }),
        choice(
            "cs_xsje", QStringLiteral("商品销售实收金额默认为"), { QStringLiteral("应收金额"), QStringLiteral("零") }),
        choice("cs_cs031", QStringLiteral("界面字体大小："),
            { QStringLiteral("8号"), QStringLiteral("9号"), QStringLiteral("10号(最佳)"),
                QStringLiteral("11号(不推荐)"), QStringLiteral("12号(不推荐)") }),
        flag("cs_cs010", QStringLiteral("打印销售单时选择打印格式")),
        flag("cs_cs011", QStringLiteral("打印采购单时选择打印格式")),
        flag("cs_bcqdy", QStringLiteral("单据保存之前不能打印")),
        flag("cs_djzddy", QStringLiteral("销售单据保存时自动打印")),
        flag("cs_cs016", QStringLiteral("采购单保存时自动打印")),
        flag("cs_cs015", QStringLiteral("销售单使用固定")),
        integer("cs_cs005", QString(), 0, 99, QStringLiteral("行打印"), "cs_cs015"),
        flag("cs_cs019", QStringLiteral("采购单使用固定")),
        integer("cs_cs006", QString(), 0, 99, QStringLiteral("行打印"), "cs_cs019"),
        hiddenChoice("cs_dbdj", QStringLiteral("库存调拨单价使用"),
            { QStringLiteral("成本均价"), QStringLiteral("预设售价"), QStringLiteral("预设进价") }),
        hiddenChoice("cs_cs032", QStringLiteral("软件中成本、利润计算方法采用"),
            { QStringLiteral("加权平均法"), QStringLiteral("先进先出法") }),
    };
}

// Columns every save writes with the same value: features this program does
// not offer on the page.
const std::vector<std::pair<QString, QVariant>>& fixedValues()
{
    static const std::vector<std::pair<QString, QVariant>> fixed = [] {
        std::vector<std::pair<QString, QVariant>> out;
        for (const char* c :
            { "cs_tjcyjf", "cs_posdj", "cs_kp", "cs_sprk", "cs_spck", "cs_ht", "cs_spcz", "cs_poshooktoday",
                "cs_barcode", "cs_cs004", "cs_cs009", "cs_cs014", "cs_sms", "cs_djsh", "cs_wxzf", "cs_posrq" })
            out.emplace_back(QString::fromUtf8(c), 0);
        out.emplace_back(QStringLiteral("cs_posfkws"), 2);
        for (const char* c : { "cs_mchid", "cs_key", "cs_ts" })
            out.emplace_back(QString::fromUtf8(c), QString());
        return out;
    }();
    return fixed;
}

// A value of the page as read from the stored text.
QVariant readValue(const XtcsParam& p, const QString& stored)
{
    bool ok = false;
    switch (p.kind) {
    case K::Flag:
        return isTrueValue(stored);
    case K::BindFlag:
        // An exact match without trimming: "1" is ticked, while "true" or " 1" is not.
        return stored == QLatin1String("1");
    case K::Choice: {
        // An empty column reads as 0, as the loader reads it: the first item.
        if (stored.trimmed().isEmpty())
            return 0;
        // Text that is no number gives -1, no selection, and not the first item that an empty
        // column gives.
        const int v = stored.trimmed().toInt(&ok);
        return ok ? v : -1;
    }
    case K::Integer:
        // Text that is no number gives 0. The range is not applied on loading: in a column limited
        // to 8, a stored 12 loads as 12 until a save clamps it.
        return stored.trimmed().toInt();
    case K::Decimal:
        return stored.trimmed().toDouble();
    case K::Text:
        return stored;
    }
    return QVariant();
}

bool ticked(const XtcsValues& values, const QString& column)
{
    return column.isEmpty() || values.value(column).toBool();
}

// Clamps the value in `values` where the page shows the clamped value, and
// answers what is stored.
QVariant storedValue(const XtcsParam& p, XtcsValues& values)
{
    const QVariant v = values.value(p.column);
    switch (p.kind) {
    case K::Flag:
        // With cs_fzdw unticked, a ticked cs_cs003 is stored as false, but its tick stays in the
        // map.
        return ticked(values, p.onlyWith) && v.toBool();
    case K::BindFlag:
        return v.toBool() ? 1 : 0;
    case K::Choice: {
        // An unset choice stays unset.
        const int i = v.isValid() ? v.toInt() : -1;
        return i < 0 ? QVariant() : QVariant(i);
    }
    case K::Integer: {
        const int n = std::clamp(v.toInt(), p.low, p.high);
        // The clamped number goes back to the map even when 0 is stored: 12 for cs_jews becomes 8
        // in the map, and the row gets 8 with cs_zjews ticked, 0 without.
        values.insert(p.column, n);
        return ticked(values, p.onlyWith) ? n : 0;
    }
    case K::Decimal: {
        // With cs_jhzk ticked, a discount of 0.85678 is stored as 0.8568 and one of -0.5 as 0;
        // unlike with an integer, the map keeps what was typed.
        const double d = roundTo(v.toDouble(), 4);
        if (!ticked(values, p.onlyWith) || (p.nonNegative && d < 0))
            return 0.0;
        return d;
    }
    case K::Text:
        // Trimming first keeps leading blanks from using up the length: "  HK$ " is stored as
        // "HK$" under a limit of 3.
        return v.toString().trimmed().left(p.high);
    }
    return QVariant();
}

QString cleaned(const QString& typed, int limit)
{
    return toSafeName(typed.trimmed()).left(limit);
}

} // namespace

const std::vector<XtcsParam>& SettingsEditor::params()
{
    // The list is built once and never changed, so the pointers that param hands out stay valid
    // for the rest of the run.
    static const std::vector<XtcsParam> list = makeParams();
    return list;
}

const XtcsParam* SettingsEditor::param(const QString& column)
{
    for (const XtcsParam& p : params())
        if (p.column == column)
            return &p;
    return nullptr;
}

XtcsValues SettingsEditor::loadValues()
{
    const Rows r = s_.db().rows(QStringLiteral("select * from qmv_xtcs"));
    auto stored = [&r](const QString& column) { return r.empty() ? QString() : r.text(0, column); };
    // Besides filling the map, a load refreshes this stamp, which save writes back; load and
    // restoreDefaults both pass through here.
    employDate_ = stored(QStringLiteral("cs_employdate"));
    XtcsValues values;
    for (const XtcsParam& p : params())
        values.insert(p.column, readValue(p, stored(p.column)));
    return values;
}

void SettingsEditor::load(CompanyFields& company, XtcsValues& values)
{
    const Rows c = s_.db().rows(QStringLiteral("select * from qmv_company"));
    auto t = [&c](const char* column) { return c.empty() ? QString() : c.text(0, QString::fromUtf8(column)); };
    // Filled by position, so the order has to follow the members of CompanyFields: c_lxr fourth,
    // c_address fifth. Exchanging two would still compile and store swapped data at the next save.
    company = { t("c_name"), t("c_jc"), t("c_tele"), t("c_lxr"), t("c_address"), t("c_note") };
    values = loadValues();
}

bool SettingsEditor::save(const CompanyFields& company, XtcsValues& values)
{
    // Tested before values is touched, so a refused save leaves both the map and the database as
    // they were. A name of blanks alone is refused too.
    if (company.name.trimmed().isEmpty() || company.jc.trimmed().isEmpty()) {
        prompt_.info(QStringLiteral("公司信息必须填写！"));
        return false;
    }
    // The two lists grow in step, one name and one value per column, because the insert pairs them
    // by position. The stamp is added by hand, as it is neither a page entry nor a fixed value.
    QStringList columns { QStringLiteral("cs_employdate") };
    Params row { employDate_ };
    for (const XtcsParam& p : params()) {
        columns << p.column;
        row.push_back(storedValue(p, values));
    }
    for (const auto& [column, value] : fixedValues()) {
        columns << column;
        row.push_back(value);
    }
    Db& db = s_.db();
    // The three statements stand or fall together: were the delete kept without the insert, no
    // settings row would be left.
    Transaction tx(db);
    db.exec(QStringLiteral("update qmv_company set c_name=?,c_jc=?,c_tele=?,c_lxr=?,c_address=?,c_note=?"),
        { cleaned(company.name, kNameLength), cleaned(company.jc, kJcLength), cleaned(company.tele, kTeleLength),
            cleaned(company.lxr, kLxrLength), cleaned(company.address, kAddressLength),
            cleaned(company.note, kNoteLength) });
    // The row is written anew, so the columns the page does not hold start
    // empty.
    db.exec(QStringLiteral("delete from qmv_xtcs"));
    // Column names cannot be bound, so they are joined into the text, while the values are bound.
    // Three columns a, b and c would give "a,b,c" and "?,?,?".
    db.exec(QStringLiteral("insert into qmv_xtcs (%1) values (%2)")
                .arg(columns.join(QLatin1Char(',')),
                    QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
        row);
    tx.commit();
    // After the commit, so the session takes up the row just written, including the clamped
    // numbers.
    loadSystemSettings(s_);
    return true;
}

bool SettingsEditor::restoreDefaults(XtcsValues& values, const std::function<void()>& reloadForm)
{
    if (!prompt_.ask(QStringLiteral("您的操作要恢复系统默认设置，确认吗？")))
        return false;
    Db& db = s_.db();
    Transaction tx(db);
    createXtcsTable(s_.dm());
    createEmailTable(s_.dm());
    // The next login runs the schema upgrades again.
    db.exec(QStringLiteral("update qmv_xtcs set cs_employdate='1900-01-01'"));
    tx.commit();
    // Reading after the update puts 1900-01-01 into employDate_ as well. With the old stamp left
    // there, the next save would write it back and cancel the upgrade run.
    values = loadValues();
    // The window shows the restored settings before it says so.
    if (reloadForm)
        reloadForm();
    loadSystemSettings(s_);
    prompt_.info(QStringLiteral("默认系统设置已恢复！"));
    return true;
}

// Keeps the rule that a ticked cs_shtc implies a ticked cs_cgyh. The map must already hold the
// state after the click, since the new value decides what follows. Unticking cs_shtc or ticking
// cs_cgyh changes nothing else, so the operator binding can stand without the wider one.
void SettingsEditor::coupleBindings(XtcsValues& values, const QString& clickedColumn)
{
    const QString wide = QStringLiteral("cs_shtc");
    const QString operators = QStringLiteral("cs_cgyh");
    if (clickedColumn == wide && values.value(wide).toBool())
        values.insert(operators, true);
    else if (clickedColumn == operators && !values.value(operators).toBool())
        values.insert(wide, false);
}

} // namespace kav
