// The sales lines a configuration sheet becomes carry the sheet line's serial
// numbers as they stand: the front desk never fills them, so they stay NULL.
#include "frontdesk_fixture.h"

#include "frontdesk/pjxz.h"
#include "frontdesk/qt_sheet.h"
#include "frontdesk/qtdjcx.h"

using namespace kav;

namespace kavtest {
namespace {

class QtSheetColumnsTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        receive("MB1", 5, 1000);
    }
};

TEST_F(QtSheetColumnsTest, SalesLinesTakeTheSheetLinesSerialsAsTheyStand)
{
    const struct {
        const char* route;
        bool frontDesk;
    } routes[] = { { "front desk", true }, { "saved sheet", false } };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        QtSheet sheet(s(), prompt);
        sheet.start(true);
        const qint64 id = SlotEditor(s(), sheet.number()).add("1001101");
        ASSERT_NE(id, 0);
        ASSERT_TRUE(PartPicker(s()).choose(id, "MB1"));
        const QtSheetHeader h { sheet.number(), Customer, QStringLiteral("普通客户"), W, Adviser,
            QStringLiteral("现金"), QDateTime::currentDateTime(), QString() };
        ASSERT_TRUE(sheet.checkSubmit(h));
        const auto res = sheet.submit(h, { sheet.total(), 1299, 0 }, !r.frontDesk);
        ASSERT_NE(res.outcome, QtSheet::Outcome::Refused);
        if (!r.frontDesk) {
            prompt.yes();
            ASSERT_TRUE(SavedSheets(s(), prompt).submit(res.djh, {}));
        }
        EXPECT_EQ(
            text("select count(*) from qmv_lsxssp where gl_djh=? and g_sn='MB1' and g_xlh is null", { res.djh }), "1");
        EXPECT_EQ(stock("MB1"), 4 - (r.frontDesk ? 0 : 1));
    }
}

} // namespace
} // namespace kavtest
