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

// Runs one child `name` per argument list and lets them start their work at
// the same moment: each child calls readyAndWait(go) once it is set up (the
// go file is the last argument of its list), and the file appears when all
// of them are ready. Answers each child's standard output after "ready",
// trimmed, in the order of the lists ("" for a child that failed to run).
// `beforeGo` runs once all are ready, before the go file is made.
QStringList runAtOnce(const QString& name, const QList<QStringList>& args, const QString& go,
    const std::function<void()>& beforeGo = {});
// In a child of runAtOnce: says it is ready and waits for the go file (up to
// 60 s); false when it never came.
bool readyAndWait(const QString& go);
// In a child: waits for the file `path`, which the test makes when the child
// may go on (up to `timeoutMs`, only so that a test gone wrong ends); false
// when it never came.
bool waitForFile(const QString& path, int timeoutMs = 600000);

// Reads the child's standard output line by line until a line equal to
// `line` (trimmed) comes, the child ends, or `timeoutMs` pass. The lines read
// are appended to `seen` when given. True when the line came.
bool waitForLine(QProcess& child, const QString& line, int timeoutMs, QStringList* seen = nullptr);
// The rest of the child's output once it ended (waits up to `timeoutMs`),
// lines trimmed.
QStringList finishChild(QProcess& child, int timeoutMs);

// In test_main: when this process was started as a child, runs it and
// answers its exit code; nothing otherwise.
std::optional<int> runChildIfAsked();

} // namespace kavtest
