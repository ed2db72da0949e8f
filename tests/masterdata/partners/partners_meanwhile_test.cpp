// Another PC changes, deletes, deletes and re-creates under the same code, or
// puts to use a customer, a supplier, an area or a type after a window of this
// PC read it (or while its question is open): the window's write refuses with
// the reason and writes nothing, or stores what a fresh window would.
#include "meanwhile.h"
#include "partner_fixture.h"

#include "masterdata/partners/area_editor.h"
#include "masterdata/partners/customer_types.h"
#include "masterdata/partners/partner_list.h"
#include "masterdata/partners/supplier_types.h"
#include "posting/ledger/running_balances.h"

#include <memory>

namespace kavtest {

namespace {

// The two refusals the cases expect. kGone also covers a row deleted and replaced by another under
// the same code, because the row that was read no longer exists. kChanged means the row is still
// there but holds a different value where the write looks.
const QString kGone = kav::kRowGone;
const QString kChanged = kav::kRowChanged;

// Keeps what one simulated dialog knows between its steps: make sets code_, the open step fills
// editor_, rec_ and amountEnabled_, and the save step uses them after the other PC has acted.
class PartnersMeanwhileTest : public PartnerTest {
protected:
    // The party of `kind` named 张三, made afresh with an opening amount.
    QString make(const kav::PartnerKind& kind)
    {
        // Customers and suppliers share these ledger tables and are told apart by k_type. Rows
        // left by an earlier case would otherwise count as business of a new party that gets the
        // same code.
        for (const char* t : { "qmv_ysyfk", "qmv_ysyfk_dj" })
            db().exec(QStringLiteral("delete from %1 where k_type=?").arg(QString::fromUtf8(t)), { kind.ledgerType });
        // Party 100001 is kept; the others of this kind go, so that 张三 can be added again for the
        // next case.
        db().exec(QStringLiteral("delete from %1 where %2<>'100001'").arg(kind.table, kind.col("sn")));
        code_
            = kind.isCustomer() ? addCustomer(QStringLiteral("张三"), 1500) : addSupplier(QStringLiteral("张三"), 1500);
        return code_;
    }
    // Starts from what was read, so that a case differs from the record just in the field it
    // changes. A field left out here would be submitted as its default and look like an edit by
    // the operator. The amount comes from the record's balance.
    static kav::PartnerInput inputOf(const kav::PartnerRecord& r)
    {
        kav::PartnerInput in;
        in.name = r.name;
        in.contact = r.contact;
        in.phone = r.phone;
        in.address = r.address;
        in.note = r.note;
        in.zone = r.zone;
        in.amount = r.balance;
        in.isDefault = r.isDefault;
        in.forbid = r.forbid;
        in.typeCode = r.typeCode;
        in.typeName = r.typeName;
        return in;
    }
    // The modify dialog of `kind`: opens on the party, saves `change`d input.
    std::vector<MeanwhileCase> modifyCases(const kav::PartnerKind& kind)
    {
        // The lambdas below are returned inside the cases and run after this method has ended, so
        // table and sn are captured by copy. `kind` is captured by reference and must live until
        // the cases have run; calling this method within the runMeanwhile argument list guarantees
        // that even for a temporary.
        const QString table = kind.table;
        const QString sn = kind.col("sn");
        // The editor stays alive in a member, because the save step must work with the same editor
        // and the record it loaded here. The save step ignores the prompt it is given, so messages
        // go to the prompt passed in here.
        const auto open = [this, &kind](kav::Prompt& p) {
            editor_ = std::make_unique<kav::PartnerEditor>(s(), p, kind);
            // A fixed day, one before the date of the business the other PC posts.
            editor_->setToday(QDate(2026, 3, 5));
            rec_ = editor_->load(code_);
            // Asked before the other PC acts and handed unchanged to modify. In the business case
            // this answer is therefore older than the posting, and modify has to judge again for
            // itself.
            amountEnabled_ = editor_->amountEditable(code_);
        };
        // Returns the save step instead of running it. The input is built from rec_ when that step
        // runs; while the cases are being listed, rec_ has not been loaded for them yet.
        const auto save = [this](std::function<void(kav::PartnerInput&)> change) {
            return [this, change](kav::Prompt&) {
                kav::PartnerInput in = inputOf(rec_);
                change(in);
                return editor_->modify(rec_, in, amountEnabled_);
            };
        };
        const auto rename = save([](kav::PartnerInput& in) { in.name = QStringLiteral("张三商行"); });
        // The party is made with 1500, so 1200 is a real change of the opening amount.
        const auto newAmount = save([](kav::PartnerInput& in) { in.amount = 1200; });
        // `set` goes into the statement as SQL text and must bring its own quotes: the phone
        // column plus ='123' gives "update table set phone column='123' where code column=?".
        // code_ is read when the step runs.
        const auto elsewhere = [table, sn, this](const QString& set) {
            return [table, sn, set, this](kav::Session& o) {
                o.db().exec(QStringLiteral("update %1 set %2 where %3=?").arg(table, set, sn), { code_ });
            };
        };
        const auto gone = [table, sn, this](kav::Session& o) {
            o.db().exec(QStringLiteral("delete from %1 where %2=?").arg(table, sn), { code_ });
        };
        // The new row has the same code but is another party, 李四 with amount 0. A write that
        // looked for the code alone would find it and rename the wrong party.
        const auto madeAgain = [table, sn, &kind, this](kav::Session& o) {
            o.db().exec(QStringLiteral("delete from %1 where %2=?").arg(table, sn), { code_ });
            o.db().exec(QStringLiteral("insert into %1 (%2,%3,%4) values (?,'李四',0)")
                            .arg(table, sn, kind.col("name"), kind.col("lwje")),
                { code_ });
        };
        // A sale (a purchase) on account posted for the party.
        const auto business = [&kind, this](kav::Session& o) {
            // Both kinds get the same document type and number; k_type alone makes the row belong
            // to the customer or to the supplier side.
            o.db().exec("insert into qmv_ysyfk (k_ghskh,k_type,k_djlx,k_djtxt,k_rq,gl_djh,k_qcje,k_yfje,k_sfje,k_ljje) "
                        "values (?,?,'XS','销售单','2026-03-06','XS26030610001',0,300,0,0)",
                { code_, kind.ledgerType });
            // The row went in with k_ljje at 0, so the recalculation follows the insert, for the
            // same party, kind and date.
            kav::recalcYsyfkLjje(o, code_, kind.ledgerType, "2026-03-06");
        };
        const auto makeIt = [this, &kind] { make(kind); };
        const QString phone = kind.col("tele");
        return {
            { kind.table + ": phone changed elsewhere, renamed here", makeIt, open,
                elsewhere(phone + QStringLiteral("='123'")), false, rename, {},
                [this, table, sn, &kind, phone] {
                    // Expects 张三商行 from this window next to 123 from the other PC. Writing back
                    // the whole record as read would bring the old phone back.
                    return rowsText(
                        QStringLiteral("select %1,%2 from %3 where %4=?").arg(kind.col("name"), phone, table, sn),
                        { code_ });
                },
                "张三商行/123" },
            { kind.table + ": renamed elsewhere too", makeIt, open,
                elsewhere(kind.col("name") + QStringLiteral("='张老三'")), false, rename, kChanged },
            { kind.table + ": deleted", makeIt, open, gone, false, rename, kGone },
            { kind.table + ": deleted and made again under its code", makeIt, open, madeAgain, false, rename, kGone },
            { kind.table + ": opening amount after business posted meanwhile", makeIt, open, business, false, newAmount,
                kind.openingLocked },
            { kind.table + ": opening amount, nothing meanwhile", makeIt, open, {}, false, newAmount, {},
                [this, table, sn, &kind] {
                    // The control for the case before it: the same change from 1500 to 1200 is
                    // stored when nothing was posted, so the refusal there comes from the business
                    // and not from the edit.
                    return value(
                        QStringLiteral("select %1 from %2 where %3=?").arg(kind.col("lwje"), table, sn), { code_ });
                },
                "1200" },
        };
    }

    // Read by the lambdas when they run, not when they are created, so they act on the party made
    // last.
    QString code_;
    std::unique_ptr<kav::PartnerEditor> editor_;
    // The party as the dialog showed it. It is not read again before saving, which is what makes
    // it out of date in these cases.
    kav::PartnerRecord rec_;
    bool amountEnabled_ = false;
};

} // namespace

// 修改 of a customer or supplier writes only the operator's changes over the
// party it read, and judges the opening amount again inside its transaction.
TEST_F(PartnersMeanwhileTest, ModifyWritesOnlyTheOperatorsChangesOverThePartyItRead)
{
    runMeanwhile(s(), prog.dir(), modifyCases(kav::customerKind()));
    runMeanwhile(s(), prog.dir(), modifyCases(kav::supplierKind()));
}

// The list's 删除, 禁用 and 修改简码 act on the party as listed.
TEST_F(PartnersMeanwhileTest, ListCommandsActOnThePartyAsListed)
{
    // Filled by the read step and used by the disable and short code commands. The deletions go by
    // code_, so their cases have no read step.
    kav::ShownRow listed;
    const auto makeIt = [this] { make(kav::customerKind()); };
    // The list object is gone after this line and the commands create their own, so `listed` is
    // all that carries over from reading to writing.
    const auto read
        = [this, &listed](kav::Prompt& p) { listed = kav::PartnerList(s(), p, kav::customerKind()).shownParty(code_); };
    const auto remove
        = [this](kav::Prompt& p) { return kav::PartnerList(s(), p, kav::customerKind()).deletePartner(code_); };
    const auto gone = [this](kav::Session& o) { o.db().exec("delete from qmv_khxx where kh_sn=?", { code_ }); };
    // Puts 李四 under the code of 张三, so that a deletion agreed to for one party would hit the other
    // if the code alone decided.
    const auto madeAgain = [this](kav::Session& o) {
        o.db().exec("delete from qmv_khxx where kh_sn=?", { code_ });
        o.db().exec("insert into qmv_khxx (kh_sn,kh_name,kh_lwje) values (?,'李四',0)", { code_ });
    };
    // Disabling is refused even when the other PC has already set kh_forbid to 1, the very value
    // wanted here, because the row differs from the one listed.
    const auto forbid = [this, &listed](kav::Prompt& p) {
        return kav::PartnerList(s(), p, kav::customerKind()).setForbid(listed, true);
    };
    // A changed kh_jm stops this write, a changed kh_name does not: the last case expects 张老三/ZSX,
    // the other PC's name with this window's short code.
    const auto jm = [this, &listed](kav::Prompt& p) {
        return kav::PartnerList(s(), p, kav::customerKind()).saveJm(listed, QStringLiteral("ZSX"));
    };
    // The deletions carry true, since the other PC's step has to come while their question is
    // open. make does not clear qmv_lsxsd, so a deletion case added after the sale case could
    // still meet that sale if its party gets the same code.
    std::vector<MeanwhileCase> cases {
        { "delete, deleted", makeIt, {}, gone, true, remove, kGone },
        { "delete, made again under its code", makeIt, {}, madeAgain, true, remove, kGone },
        { "delete, a sale saved", makeIt, {},
            [this](
                kav::Session& o) { o.db().exec("insert into qmv_lsxsd (gl_djh,kh_sn) values ('XS9',?)", { code_ }); },
            true, remove, kav::customerKind().hasBusiness },
        { "disable, disabled meanwhile", makeIt, read,
            [this](kav::Session& o) { o.db().exec("update qmv_khxx set kh_forbid=1 where kh_sn=?", { code_ }); }, false,
            forbid, kChanged },
        { "disable, made again under its code", makeIt, read, madeAgain, false, forbid, kGone },
        { "short code, changed meanwhile", makeIt, read,
            [this](kav::Session& o) { o.db().exec("update qmv_khxx set kh_jm='ABC' where kh_sn=?", { code_ }); }, false,
            jm, kChanged },
        { "short code, renamed: still the party", makeIt, read,
            [this](kav::Session& o) { o.db().exec("update qmv_khxx set kh_name='张老三' where kh_sn=?", { code_ }); },
            false, jm, {}, [this] { return rowsText("select kh_name,kh_jm from qmv_khxx where kh_sn=?", { code_ }); },
            "张老三/ZSX" },
    };
    runMeanwhile(s(), prog.dir(), cases);
}

// Areas and the party types: a rename over the entry as read; a deletion
// looks at the entry and its use again after the question.
TEST_F(PartnersMeanwhileTest, AreasAndTypesActOnTheEntryAsRead)
{
    // Shared by the area and supplier type cases; the read step of a case overwrites what the
    // previous one left.
    kav::ShownRow entry;
    qint64 areaId = 0, typeId = 0;
    // Empties the whole table, so 华东 is the single area. The other PC's statements without a where
    // clause and the result read from the full table depend on that.
    const auto makeArea = [this, &areaId] {
        db().exec("delete from qmv_zone");
        // Id 0 adds a new entry, while the rename below passes the row that was read. A failed
        // ASSERT leaves just this lambda, not the test.
        ASSERT_TRUE(kav::saveArea(s(), prompt, 0, QStringLiteral("华东"), false));
        areaId = value("select id from qmv_zone where z_name='华东'").toLongLong();
    };
    // Removes just the two names this window uses and leaves other types alone, which is why the
    // other PC's statements pick the row by 甲级.
    const auto makeType = [this, &typeId] {
        db().exec("delete from qmv_ghstype where gt_name in ('甲级','乙级')");
        ASSERT_TRUE(kav::saveSupplierType(s(), prompt, 0, QStringLiteral("甲级"), false));
        typeId = value("select id from qmv_ghstype where gt_name='甲级'").toLongLong();
    };
    const auto readArea = [this, &entry, &areaId](kav::Prompt&) { entry = kav::shownArea(s(), areaId); };
    const auto readType = [this, &entry, &typeId](kav::Prompt&) { entry = kav::shownSupplierType(s(), typeId); };
    // Passes the same final false as makeArea did. When the other PC has set z_default meanwhile,
    // the case expects 华南/True: the new name is stored and the other PC's default stays.
    const auto renameArea
        = [this, &entry](kav::Prompt& p) { return kav::saveArea(s(), p, entry, QStringLiteral("华南"), false); };
    // Customers hold the area by name, so the other PC puts it to use by writing 华东 into z_name of
    // customer 100001.
    const auto removeArea = [this, &entry](kav::Prompt& p) { return kav::deleteArea(s(), p, entry); };
    const auto renameType = [this, &entry](kav::Prompt& p) {
        return kav::saveSupplierType(s(), p, entry, QStringLiteral("乙级"), false);
    };
    const auto removeType = [this, &entry](kav::Prompt& p) { return kav::deleteSupplierType(s(), p, entry); };
    // Has its own variable and a case without a setup step: type 1001 must already be there.
    kav::ShownRow customerType;
    std::vector<MeanwhileCase> cases {
        { "area renamed, renamed meanwhile", makeArea, readArea,
            [](kav::Session& o) { o.db().exec("update qmv_zone set z_name='华北'"); }, false, renameArea, kChanged },
        { "area renamed, made default meanwhile", makeArea, readArea,
            [](kav::Session& o) { o.db().exec("update qmv_zone set z_default=1"); }, false, renameArea, {},
            [this] { return rowsText("select z_name,z_default from qmv_zone"); }, "华南/True" },
        { "area renamed, deleted", makeArea, readArea, [](kav::Session& o) { o.db().exec("delete from qmv_zone"); },
            false, renameArea, kGone },
        { "area deleted, deleted", makeArea, readArea, [](kav::Session& o) { o.db().exec("delete from qmv_zone"); },
            true, removeArea, kGone },
        { "area deleted, given to a customer", makeArea, readArea,
            [](kav::Session& o) { o.db().exec("update qmv_khxx set z_name='华东' where kh_sn='100001'"); }, true,
            removeArea, "该地区供货商在使用，不能删除！" },
        { "type renamed, renamed meanwhile", makeType, readType,
            [](kav::Session& o) { o.db().exec("update qmv_ghstype set gt_name='丙级' where gt_name='甲级'"); }, false,
            renameType, kChanged },
        { "type renamed, deleted", makeType, readType,
            [](kav::Session& o) { o.db().exec("delete from qmv_ghstype where gt_name='甲级'"); }, false, renameType,
            kGone },
        { "type deleted, given to a supplier", makeType, readType,
            [](kav::Session& o) { o.db().exec("update qmv_ghsxx set gt_name='甲级' where ghs_sn='100001'"); }, true,
            removeType, "该类型供货商在使用，不能删除！" },
        { "customer type renamed, renamed meanwhile", {},
            [this, &customerType](kav::Prompt&) { customerType = kav::shownCustomerType(s(), "1001"); },
            [](kav::Session& o) { o.db().exec("update qmv_khtype set kt_name='批发' where kt_sn='1001'"); }, false,
            [this, &customerType](
                kav::Prompt& p) { return kav::renameCustomerType(s(), p, customerType, QStringLiteral("VIP")); },
            kChanged },
    };
    runMeanwhile(s(), prog.dir(), cases);
    // The in-use cases left 华东 and 甲级 on customer and supplier 100001, which no setup step here
    // makes afresh, so both are cleared by hand.
    db().exec("update qmv_khxx set z_name='' where kh_sn='100001'");
    db().exec("update qmv_ghsxx set gt_name='' where ghs_sn='100001'");
}

} // namespace kavtest
