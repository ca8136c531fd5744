// Where "ege-robot --sheet ... --pdf" writes: "-" is standard output, and a run interrupted
// at the PDF's fsync or rename leaves the old file and no temporary.
#include "robot_taskfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace {

// Every test works in its own temporary directory that starts with just the task file, so a test
// can compare the complete listing afterwards.
class SheetOutput : public ::testing::Test {
protected:
    void SetUp() override {
        Task = Dir.filePath("t.robot.json");
        // The stream is a temporary that closes at the end of this statement, so the task is fully
        // on disk before a child process reads it.
        std::ofstream(Task.toStdString(), std::ios::binary)
            << robot::WriteTask(robot::DefaultTask(6, 6));
    }
    // Hidden entries count too, so a leftover with a dot name shows up. The list comes sorted by
    // name, and expected lists must follow that order.
    QStringList Entries() const {
        return QDir(Dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir Dir;
    QString Task;
};

TEST_F(SheetOutput, DashIsStandardOutput) {
    QProcess run;
    // Run inside Dir, a file literally named "-" would appear in Entries().
    run.setWorkingDirectory(Dir.path());
    run.start(QStringLiteral(EGE_ROBOT_PATH), {"--sheet", Task, "--pdf", "-"});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const QByteArray out = run.readAllStandardOutput();
    EXPECT_TRUE(out.startsWith("%PDF-")) << out.left(20).toStdString();
    EXPECT_TRUE(out.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(Entries(), QStringList{"t.robot.json"});
}

#ifdef __linux__
TEST_F(SheetOutput, InterruptedAtTheFsyncOrRenameLeavesTheOldFileAndNoTemporary) {
    // Finding strace is not enough, as tracing may be forbidden; a trial run on "true" must also
    // exit with 0.
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty() ||
        QProcess::execute(QStringLiteral("strace"), {"-o", "/dev/null", "true"}) != 0)
        GTEST_SKIP()
            << "strace is missing or may not trace here (scripts/setup --test installs it)";
    const QString pdf = Dir.filePath("s.pdf");
    for (const char* inject :
         {"inject=fsync:signal=SIGINT:when=1", "inject=rename:signal=SIGTERM:when=1"}) {
        SCOPED_TRACE(inject);
        {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("old");
        }
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ASAN_OPTIONS", "detect_leaks=0"); // no leak checker under ptrace
        run.setProcessEnvironment(env);
        run.start(QStringLiteral("strace"),
                  {"-f", "-o", "/dev/null", "-e", inject, QStringLiteral(EGE_ROBOT_PATH), "--sheet",
                   Task, "--pdf", pdf});
        ASSERT_TRUE(run.waitForFinished(60000));
        // strace ends itself with the signal that killed its child; had the injected call never
        // happened, this would be a normal exit.
        EXPECT_EQ(run.exitStatus(), QProcess::CrashExit) << "not ended by the signal";
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        // The signal does not suppress the system call, so the rename may still take effect:
        // either content is valid, a mixture is not.
        EXPECT_TRUE(now == "old" || now.startsWith("%PDF-"));
        EXPECT_EQ(Entries(), (QStringList{"s.pdf", "t.robot.json"}));
    }
}
#endif

} // namespace
