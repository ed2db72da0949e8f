#include "child_process.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcessEnvironment>

#include <optional>

namespace kavtest {

namespace {

const char* const kChildVariable = "KAV_TEST_CHILD";

QMap<QString, ChildMain>& children()
{
    static QMap<QString, ChildMain> map;
    return map;
}

} // namespace

bool registerChild(const QString& name, ChildMain fn)
{
    children().insert(name, std::move(fn));
    return true;
}

std::unique_ptr<QProcess> startChild(const QString& name, const QStringList& args)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), name);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(), args);
    return p;
}

std::optional<int> runChildIfAsked()
{
    const QString name = qEnvironmentVariable(kChildVariable);
    if (name.isEmpty())
        return std::nullopt;
    const auto it = children().constFind(name);
    if (it == children().constEnd())
        return 2;
    return (*it)(QCoreApplication::arguments().mid(1));
}

} // namespace kavtest
