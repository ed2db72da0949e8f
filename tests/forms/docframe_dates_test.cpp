// The dates a document window starts with: the query range of its activation
// and the date of the draft after a save, kind by kind.
#include "forms_test.h"

#include "app/register_forms.h"
#include "docui/docframe.h"
#include "widgets/form_registry.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>

#include <memory>

namespace {

struct DatesCase {
    const char* form;
    bool previousMonth; // the query range starts on the first day of the previous month
    bool alwaysToday; // a new draft is dated today whatever cs_djrq says
};

const DatesCase kCases[] = {
    { "TF_Cgjh", false, false },
    { "TF_Cgd", false, false },
    { "TF_Cgth", true, true },
    { "TF_Xsth", true, true },
    // Stock documents are dated today: cs_djrq is a purchase and sales setting.
    { "TF_Kcdb", false, true },
    { "TF_Bsby", false, true },
    { "TF_Kcpd", false, true },
    { "TF_Scrk", false, true },
    { "TF_Sctk", false, true },
};

class DocFrameDatesTest : public kavtest::FormsTest, public ::testing::WithParamInterface<DatesCase> {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        kav::registerForms();
    }

    std::unique_ptr<kav::DocFrameForm> open()
    {
        QDialog* d = kav::FormRegistry::instance().create(
            QString::fromLatin1(GetParam().form), set.session(), nullptr, &prompt);
        auto* f = dynamic_cast<kav::DocFrameForm*>(d);
        if (!f)
            delete d;
        return std::unique_ptr<kav::DocFrameForm>(f);
    }
};

TEST_P(DocFrameDatesTest, QueryRangeOfTheActivation)
{
    auto f = open();
    ASSERT_NE(f, nullptr);
    f->show();
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    EXPECT_EQ(f->tdate11->date(), GetParam().previousMonth ? monthStart.addMonths(-1) : monthStart);
    EXPECT_EQ(f->tdate12->date(), today);
    f->hide();
}

TEST_P(DocFrameDatesTest, DraftDateAfterASave)
{
    const QDate today = QDate::currentDate();
    const QDate earlier = today.addDays(-3);
    for (const char* setting : { "0", "1" }) {
        set.session().settings.values.insert("cs_djrq", setting);
        auto f = open();
        ASSERT_NE(f, nullptr);
        f->show();
        f->dateCg->setDate(earlier);
        // The new draft a save starts.
        f->initTab();
        const bool keeps = QString(setting) == "1" && !GetParam().alwaysToday;
        EXPECT_EQ(f->dateCg->date(), keeps ? earlier : today) << setting;
        // Its provisional number is of that date.
        const QDate numbered = keeps ? earlier : today;
        EXPECT_EQ(f->jsn->text().mid(2, 6), numbered.toString("yyMMdd")) << setting;
        f->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DocFrameDatesTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<DatesCase>& i) { return std::string(i.param.form + 3); });

} // namespace
