// The client library's texts of failed connections to a server, as the
// library and the server write them (plain and with error states, English
// and a server speaking Chinese), and the words the operator gets for them.
#include "core/db/db_faults.h"
#include "core/db/server_engine.h"
#include "core/exception_text.h"

#include <gtest/gtest.h>

using namespace kav;

namespace {

TEST(ServerFaultTexts, TheLibrarysReasonsAreSaidInChinese)
{
    const QString at = QStringLiteral("postgresql://kav@192.168.1.20:5432/shop");
    const char* const hostPart = "connection to server at \"192.168.1.20\", port 5432 failed: ";
    const struct {
        const char* why;
        const QString& text;
    } cases[] = {
        { "No route to host\n\tIs the server running on that host and accepting TCP/IP connections?", kServerNoRoute },
        { "Network is unreachable\n\tIs the server running on that host and accepting TCP/IP connections?",
            kServerNoRoute },
        { "FATAL:  the database system is starting up", kServerStartingUp },
        { "FATAL:  57P03: the database system is starting up\nLOCATION:  ProcessStartupPacket, postmaster.c:2343",
            kServerStartingUp },
        { "FATAL:  the database system is not yet accepting connections\nDETAIL:  Consistent recovery state has not "
          "been yet reached.",
            kServerStartingUp },
        { "FATAL:  the database system is in recovery mode", kServerStartingUp },
        { "致命错误:  57P03: 数据库系统启动中\nLOCATION:  ProcessStartupPacket, postmaster.c:2343", kServerStartingUp },
        { "FATAL:  the database system is shutting down", kServerShuttingDown },
        { "FATAL:  57P03: the database system is shutting down\nLOCATION:  ProcessStartupPacket, postmaster.c:2351",
            kServerShuttingDown },
        { "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally\n\tbefore "
          "or while processing the request.",
            kServerClosed },
        { "Connection refused\n\tIs the server running on that host and accepting TCP/IP connections?",
            kServerRefused },
        { "FATAL:  28P01: password authentication failed for user \"kav\"\nLOCATION:  auth_failed, auth.c:323",
            kServerBadLogin },
        { "FATAL:  3D000: database \"shop\" does not exist\nLOCATION:  InitPostgres, postinit.c:885",
            kServerNoDatabase },
        // Another service on the port (a web server answering "HTTP/1.1 ...").
        { "received invalid response to SSL negotiation: H", kServerNotADatabase },
        { "expected authentication request from server, but received H", kServerNotADatabase },
        // The location asks for SSL (sslmode=require) of a server without it.
        { "server does not support SSL, but SSL was required", kServerNoSsl },
        // Every session taken: the role's limit, the server's, its reserve.
        { "FATAL:  53300: too many connections for role \"kav\"\nLOCATION:  InitializeSessionUserId, miscinit.c:757",
            kServerFull },
        { "FATAL:  sorry, too many clients already", kServerFull },
        { "FATAL:  remaining connection slots are reserved for non-replication superuser connections", kServerFull },
    };
    for (const auto& c : cases) {
        const QString why = QString::fromUtf8(hostPart) + QString::fromUtf8(c.why);
        SCOPED_TRACE(why.toStdString());
        const QString said = connectFaultText(why, at);
        EXPECT_EQ(said, c.text.arg(at));
        EXPECT_EQ(describeException(said).text, said.toLower());
    }
}

// A reason without words of its own keeps the server's text, as the library
// writes it by default: without the error state and the place in the
// server's source.
TEST(ServerFaultTexts, OtherReasonsKeepTheServersTextWithoutItsStateAndPlace)
{
    const QString at = QStringLiteral("postgresql://kav@127.0.0.1:5432/shop");
    const QString why = QStringLiteral("connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  42501: "
                                       "permission denied for database \"shop\"\nLOCATION:  CheckMyDatabase, postinit.c:343");
    EXPECT_EQ(connectFaultText(why, at),
        kServerOtherFault.arg(at, QStringLiteral("connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  "
                                                 "permission denied for database \"shop\"")));
}

// A location the client library cannot read is said in Chinese, naming the
// location as it was typed (without its password and options) and what is
// wrong in it: no English of the library's. (The library's texts of
// version 15, as psql shows them.)
TEST(ServerFaultTexts, ALocationTheLibraryCannotReadIsSaidInChineseWithTheLocation)
{
    const struct {
        QString location;
        const char* why;
        QString text;
    } cases[] = {
        { "postgresql://kav@192.168.1.20:99999/shop", "invalid port number: \"99999\"",
            kServerBadPort.arg("postgresql://kav@192.168.1.20:99999/shop") },
        { "postgresql://kav:secret@192.168.1.20:99999/shop", "invalid port number: \"99999\"",
            kServerBadPort.arg("postgresql://kav@192.168.1.20:99999/shop") },
        { "postgresql://kav@192.168.1.20:54x2/shop", "invalid integer value \"54x2\" for connection option \"port\"",
            kServerBadPort.arg("postgresql://kav@192.168.1.20:54x2/shop") },
        { "postgresql://kav@192.168.1.20:5432/shop?sslmod=require", "invalid URI query parameter: \"sslmod\"",
            kServerUnknownOption.arg("postgresql://kav@192.168.1.20:5432/shop", "sslmod") },
        { "postgresql://kav@192.168.1.20:5432/shop?connect_timeout",
            "missing key/value separator \"=\" in URI query parameter: \"connect_timeout\"",
            kServerBadLocation.arg("postgresql://kav@192.168.1.20:5432/shop") },
        { "postgresql://kav@192.168.1.20:5432/shop?a=b=c", "extra key/value separator \"=\" in URI query parameter: \"a\"",
            kServerBadLocation.arg("postgresql://kav@192.168.1.20:5432/shop") },
        { "postgresql://kav@192.168.1.20:5432/shop?sslmode=xx", "invalid sslmode value: \"xx\"",
            kServerBadLocation.arg("postgresql://kav@192.168.1.20:5432/shop") },
        { "postgresql://kav@[::1/shop",
            "end of string reached when looking for matching \"]\" in IPv6 host address in URI: "
            "\"postgresql://kav@[::1/shop\"",
            kServerBadLocation.arg("postgresql://kav@[::1/shop") },
        { "postgresql://kav@[::1]x/shop",
            "unexpected character \"x\" at position 23 in URI (expected \":\" or \"/\"): \"postgresql://kav@[::1]x/shop\"",
            kServerBadLocation.arg("postgresql://kav@[::1]x/shop") },
        { "postgresql://kav@192.168.1.20:5432/shop?application_name=%zz", "invalid percent-encoded token: \"%zz\"",
            kServerBadLocation.arg("postgresql://kav@192.168.1.20:5432/shop") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        const QString shown = shownLocation(c.location);
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_FALSE(shown.contains("secret"));
        const QString said = connectFaultText(QString::fromUtf8(c.why), shown);
        EXPECT_EQ(said, c.text) << said.toStdString();
        EXPECT_EQ(locationFaultText(QString::fromUtf8(c.why), shown), c.text);
    }
    // A location the library reads names no mistake.
    EXPECT_EQ(locationFaultText("connection to server at \"127.0.0.1\", port 5432 failed: Connection refused",
                  "postgresql://kav@127.0.0.1:5432/shop"),
        "");
}

} // namespace
