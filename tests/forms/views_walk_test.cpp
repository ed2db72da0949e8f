// Every view of every window opens without a message: the walk opens each
// registered window, chooses each of its pages and each view its radio
// buttons offer, and fails on any text that comes up meanwhile (a database
// error among them), for the administrator and for a clerk who may see
// neither cost nor sale prices and opens what his few module buttons give.
#include "window_walk.h"

#include "app/module_gates.h"
#include "core/system_settings.h"

namespace kavtest {

namespace {

// A rights string of `n` positions granting only those in `on` (1-based).
QString rightsWith(int n, std::initializer_list<int> on)
{
    QString f(n, QLatin1Char('0'));
    for (int p : on)
        f[p - 1] = QLatin1Char('1');
    return f;
}

} // namespace

class ViewsWalkTest : public WalkTest {
protected:
    // Walks the windows `only` names (every one when it names none).
    void walk(const std::function<bool(const QString&)>& only = {})
    {
        QStringList unopened;
        const int walked = walkWindows(s(), &prompt, [](const QString&, QDialog*, QWidget*) {}, unopened, {}, only);
        EXPECT_GT(walked, 0);
        EXPECT_TRUE(unopened.isEmpty()) << unopened.join('\n').toStdString();
    }
};

TEST_F(ViewsWalkTest, EveryViewOpensForTheAdministrator)
{
    walk();
}

TEST_F(ViewsWalkTest, EveryViewOpensForAClerkWithFewRights)
{
    // Purchase receipts and orders, sales bills and orders, the stock query
    // and transfers, the two statements, the ledger detail and summary and
    // the goods list; neither cost (qtcz 16) nor sale prices (qtcz 18).
    db().exec("insert into qmv_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,qtcz) values ('300001','店员',?,?,?,?,?,?)",
        { rightsWith(20, { 1, 18 }), rightsWith(21, { 1, 18 }), rightsWith(14, { 1, 2 }), rightsWith(15, { 3, 6 }),
            rightsWith(11, { 1, 2 }), rightsWith(19, { 1 }) });
    s().login.r_sn = "300001";
    kav::loadSystemSettings(s());
    ASSERT_FALSE(s().settings.canSeeCbj);
    ASSERT_FALSE(s().settings.canSeeXsj);
    // The windows his menus open.
    QStringList given;
    kav::ScriptedPrompt quiet;
    for (const kav::ModuleGate& g : kav::moduleGates())
        if (kav::passGate(s(), g, quiet))
            given << g.form;
    if (kav::passGate(s(), kav::stockPictureGate(), quiet))
        given << kav::stockPictureGate().form;
    given.removeDuplicates();
    ASSERT_GE(given.size(), 10) << given.join(',').toStdString();
    walk([&](const QString& name) { return given.contains(name); });
}

} // namespace kavtest
