/*
 * Puts the session into a known state before a test and gives tests helpers to read rows, bring in
 * stock and open a second session. SetUp loads the settings first and then overrides some in
 * memory, so the fixed values win over the loaded ones.
 */
#include "frontdesk_fixture.h"

#include "pc_parts.h"

#include "core/system_settings.h"

#include <QStringList>

namespace kavtest {

void FrontDeskTest::SetUp()
{
    s().login.a_sn = QStringLiteral("100001");
    s().login.a_name = QStringLiteral("admin");
    s().login.r_sn = QStringLiteral("100001");
    kav::loadSystemSettings(s());
    for (const char* c : { "cs_cbjs", "cs_xsws", "cs_jews" })
        setting(QString::fromLatin1(c), QStringLiteral("2"));
    s().settings.amountDecimals = 2;
    s().settings.qtyDecimals = 2;
    setting(QStringLiteral("cs_kc"), QStringLiteral("False"));
    setting(QStringLiteral("cs_kp"), QStringLiteral("False"));
    setting(QStringLiteral("cs_cs001"), QStringLiteral("False"));
    setting(QStringLiteral("cs_cs008"), QStringLiteral("False"));
    setting(QStringLiteral("cs_xsyh"), QStringLiteral("0"));
    setting(QStringLiteral("cs_cgyh"), QStringLiteral("0"));
    addPcParts(s());
}

// No row gives an empty string, just as a single empty column does; a row holding 办公 and n1 gives
// "办公/n1".
QString FrontDeskTest::row(const QString& sql, const kav::Params& params)
{
    const kav::Rows r = db().rows(sql, params);
    QStringList out;
    for (int c = 0; !r.empty() && c < r.columnCount(); ++c)
        out << r.text(0, c);
    return out.join('/');
}

void FrontDeskTest::receive(const QString& goods, double qty, double price)
{
    receiveStock(s(), goods, qty, price, W);
}

std::unique_ptr<kav::Session> FrontDeskTest::otherOperator(const QString& name)
{
    auto other = std::make_unique<kav::Session>(prog.dir());
    // A server account set is reached by its location, a file by its name.
    other->dm().connectDb(db().isServer() ? db().path() : QStringLiteral("qmv.mdb"));
    other->login = s().login;
    // Must follow the login copy, which would overwrite it; a_sn and r_sn stay the first
    // operator's.
    other->login.a_name = name;
    // Copied, not loaded, so overrides made through setting() carry over; later ones do not.
    other->settings = s().settings;
    return other;
}

} // namespace kavtest
