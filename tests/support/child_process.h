#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kavtest {

// A routine of a test program that a test runs in a second process of that
// program: another copy of kavrend working on the same account set.
using ChildMain = std::function<int(const QStringList& args)>;

// Registers `fn` under `name`; meant for a namespace-scope initializer of the
// test file that uses it.
bool registerChild(const QString& name, ChildMain fn);

// Starts this test program again, running the child `name` with `args`; its
// standard output is read through the process, standard error is passed on.
std::unique_ptr<QProcess> startChild(const QString& name, const QStringList& args);

// In test_main: when this process was started as a child, runs it and
// answers its exit code; nothing otherwise.
std::optional<int> runChildIfAsked();

} // namespace kavtest
